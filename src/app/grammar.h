#pragma once

#include <expected>
#include <span>

#include "cli/command.h"
#include "commands/requests.h"
#include "outcome.h"
#include "sys/command_line.h"

namespace quelp::app {

// quelp's command line: the program level and its five subcommands.
[[nodiscard]] const cli::Command& quelp_grammar();

// What the command line asks for. `words` are the process's command-line words, the program
// path first. The error is what to write instead of doing anything: the parser's help, version
// or usage error, the refusal of a value that is not valid Unicode, or nothing, with status 0,
// when no subcommand was chosen.
[[nodiscard]] std::expected<commands::Request, Outcome> read_request(
    std::span<const sys::CommandLineWord> words);

}  // namespace quelp::app
