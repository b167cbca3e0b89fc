#pragma once

#include <span>
#include <string_view>

#include "cli/level.h"
#include "cli/parse_end.h"
#include "cli/parsed_args.h"

// The usage errors of the parser: texts for standard error with exit status 1. Those that show a
// usage line take the arguments recorded at the level so far, which shape a generated one.
namespace quelp::cli {

// `shown` is the word or the unknown part of it, as it is quoted in the message.
ParseEnd unknown_argument(const Level& level, const ParsedArgs& recorded, std::string_view shown);

// For "--name" that names no flag or option of the level. It suggests the closest long name of
// the level, which it records so that the usage line shows it, or else the closest one declared
// by a subcommand.
ParseEnd unknown_long_argument(const Level& level, ParsedArgs& recorded, std::string_view name);

// For a plain word that found no place at the level. Unless `may_name_subcommand` is false, it
// suggests the closest subcommand name.
ParseEnd unknown_plain_word(const Level& level, const ParsedArgs& recorded, std::string_view word,
                            bool may_name_subcommand);

// For a word after the help subcommand that names no subcommand.
ParseEnd unknown_help_subcommand(std::string_view run_name, std::string_view word);

ParseEnd missing_required_arguments(const Level& level, const ParsedArgs& recorded,
                                    std::span<const Argument* const> missing);
ParseEnd empty_value(const Level& level, const ParsedArgs& recorded, const Argument& option);
// For a flag written with a value attached, as in "--flag=value"; `value` is what follows the
// first "=".
ParseEnd value_given_to_flag(const Level& level, const ParsedArgs& recorded, const Argument& flag,
                             std::string_view value);
ParseEnd invalid_value(const Argument& option, std::string_view message);
ParseEnd given_more_than_once(const Level& level, const ParsedArgs& recorded,
                              const Argument& argument);

}  // namespace quelp::cli
