#pragma once

#include <expected>
#include <optional>
#include <span>

#include "cli/command.h"
#include "cli/parsed_args.h"
#include "outcome.h"
#include "sys/command_line.h"

namespace quelp::cli {

// Reads the command-line words, the program path first, against the program's grammar. Help,
// version and every usage error end the parse as an outcome for the caller to write.
[[nodiscard]] std::expected<ParsedArgs, Outcome> parse(const Command& program,
                                                       std::span<const sys::CommandLineWord> words);

// The refusal of the first value of this level that was not valid Unicode, if there is one.
std::optional<Outcome> refuse_non_unicode(const ParsedArgs& level);

}  // namespace quelp::cli
