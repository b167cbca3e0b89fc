#pragma once

#include <expected>
#include <optional>
#include <span>
#include <string_view>

#include "cli/command.h"
#include "cli/parse_end.h"
#include "cli/parsed_args.h"

namespace quelp::cli {

// Reads the command-line words after the program path against the program's grammar. The help
// and the usage lines call the program `run_name`, or by its declared name when that is empty.
// Help, version and every usage error end the parse, for the caller to write.
[[nodiscard]] std::expected<ParsedArgs, ParseEnd> parse(
    const Command& program, std::string_view run_name, std::span<const sys::CommandLineWord> words);

// The refusal of the first value of this level that was not valid Unicode, if there is one.
std::optional<ParseEnd> refuse_non_unicode(const ParsedArgs& level);

}  // namespace quelp::cli
