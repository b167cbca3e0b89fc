#pragma once

#include <expected>
#include <span>

#include "cli/command.h"
#include "cli/parse_end.h"
#include "cli/parsed_args.h"
#include "outcome.h"
#include "sys/command_line.h"

// The parser run on the process's command line: its words as the parser takes them, and the end
// of a parse as the run's outcome.
namespace quelp::app {

// Reads `words`, the program path first, against `program`, which the help and the usage lines
// call by the last component of that path.
[[nodiscard]] std::expected<cli::ParsedArgs, Outcome> parse_command_line(
    const cli::Command& program, std::span<const sys::CommandLineWord> words);

// The outcome that writes what the parse ended with.
Outcome parse_outcome(const cli::ParseEnd& end);

}  // namespace quelp::app
