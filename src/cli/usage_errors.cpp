/*
 * Builds the text of each usage error and wraps it in a ParseEnd for standard error. Apart from
 * refused values and unknown help words, the messages close with a usage line drawn from the level
 * and the arguments recorded so far, so what the parser records before calling can show up in the
 * output. Misspelt long names and subcommands are compared with the known ones, and a close match
 * adds a suggestion.
 */
#include "cli/usage_errors.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "cli/similarity.h"

namespace quelp::cli {
namespace {

std::string usage_block(const Level& level, const ParsedArgs& recorded) {
    return "\n\nUSAGE:\n    " + usage_line(level, recorded) +
           "\n\nFor more information try --help\n";
}

std::vector<std::string_view> long_names(const std::vector<const Argument*>& arguments) {
    std::vector<std::string_view> names;
    for (const Argument* argument : arguments) {
        // An empty name would equal the empty name of a word like "---" and be suggested for it.
        if (!argument->long_name.empty()) {
            names.push_back(argument->long_name);
        }
    }
    return names;
}

// Also changes `recorded`: the suggested argument is added so that a usage line built from the
// recorded arguments includes it. For "--colr" with a declared "color" the score is about 0.95,
// above the limit of 0.8, and that line lists --color.
std::string suggestion_for_same_level(const Level& level, ParsedArgs& recorded,
                                      std::string_view name) {
    const std::vector<const Argument*> candidates = switches(level);
    // The list of names is gone after this statement, but the result views the argument's own name
    // and stays valid.
    const auto closest = closest_candidate(name, long_names(candidates));
    if (!closest) {
        return {};
    }
    recorded.add_occurrence(**std::ranges::find(candidates, *closest, &Argument::long_name));
    return "\n\tDid you mean --" + std::string(*closest) + "?";
}

std::string suggestion_for_subcommand(const Level& level, std::string_view name) {
    // The first subcommand in declaration order with a close enough name is used, even if a later
    // one has a closer match.
    for (const Command& subcommand : level.command->subcommands) {
        // Only what the subcommand declares counts, not the entries that every level gets.
        Level below = subcommand_level(level, subcommand);
        below.has_automatic_entries = false;
        if (const auto closest = closest_candidate(name, long_names(switches(below)))) {
            return "\n\tDid you mean to put '--" + std::string(*closest) +
                   "' after the subcommand '" + std::string(subcommand.name) + "'?";
        }
    }
    return {};
}

std::optional<std::string_view> closest_subcommand(const Level& level, std::string_view word) {
    std::vector<std::string_view> names;
    for (const Command* subcommand : subcommands(level)) {
        names.push_back(subcommand->name);
    }
    return closest_candidate(word, names);
}

}  // namespace

ParseEnd unknown_argument(const Level& level, const ParsedArgs& recorded, std::string_view shown) {
    return ParseEnd::usage_error("error: Found argument '" + std::string(shown) +
                                 "' which wasn't expected, or isn't valid in this context" +
                                 usage_block(level, recorded));
}

ParseEnd unknown_long_argument(const Level& level, ParsedArgs& recorded, std::string_view name) {
    // Has to run before usage_block, which reads the argument this may add to `recorded`.
    // Subcommands are searched only when the level itself has nothing close.
    std::string suggestion = suggestion_for_same_level(level, recorded, name);
    if (suggestion.empty()) {
        suggestion = suggestion_for_subcommand(level, name);
    }
    return ParseEnd::usage_error("error: Found argument '--" + std::string(name) +
                                 "' which wasn't expected, or isn't valid in this context" +
                                 suggestion + usage_block(level, recorded));
}

ParseEnd unknown_plain_word(const Level& level, const ParsedArgs& recorded, std::string_view word,
                            bool may_name_subcommand) {
    // Without a close name the word is reported as an unexpected argument; with one, the message
    // also shows how to pass the word as a value after "--".
    const auto closest = may_name_subcommand ? closest_subcommand(level, word) : std::nullopt;
    if (!closest) {
        return unknown_argument(level, recorded, word);
    }
    const std::string shown(word);
    return ParseEnd::usage_error(
        "error: The subcommand '" + shown + "' wasn't recognized\n\tDid you mean '" +
        std::string(*closest) +
        "'?\n\nIf you believe you received this message in error, try re-running "
        "with '" +
        std::string(level.run_name) + " -- " + shown + "'" + usage_block(level, recorded));
}

// The usage shown is that of the help subcommand itself, so no level or recorded arguments are
// needed.
ParseEnd unknown_help_subcommand(std::string_view run_name, std::string_view word) {
    return ParseEnd::usage_error("error: The subcommand '" + std::string(word) +
                                 "' wasn't recognized\n\nUSAGE:\n\t" + std::string(run_name) +
                                 " help <subcommands>...\n\nFor more information try --help\n");
}

ParseEnd missing_required_arguments(const Level& level, const ParsedArgs& recorded,
                                    std::span<const Argument* const> missing) {
    std::string text = "error: The following required arguments were not provided:";
    for (const Argument* argument : missing) {
        text += "\n    " + display_form(*argument);
    }
    return ParseEnd::usage_error(text + usage_block(level, recorded));
}

ParseEnd empty_value(const Level& level, const ParsedArgs& recorded, const Argument& option) {
    return ParseEnd::usage_error("error: The argument '" + display_form(option) +
                                 "' requires a value but none was supplied" +
                                 usage_block(level, recorded));
}

// The parser calls this before recording the flag, so a usage line built from recorded arguments
// shows only the earlier ones.
ParseEnd value_given_to_flag(const Level& level, const ParsedArgs& recorded, const Argument& flag,
                             std::string_view value) {
    return ParseEnd::usage_error("error: The argument '" + display_form(flag) +
                                 "' takes no value, but '" + std::string(value) + "' was given" +
                                 usage_block(level, recorded));
}

// Has no level at hand, so no usage block follows and the line feed that ends the text is added
// here.
ParseEnd invalid_value(const Argument& option, std::string_view message) {
    return ParseEnd::usage_error("error: Invalid value for '" + display_form(option) +
                                 "': " + std::string(message) + "\n");
}

// The repetition does not show in the usage line, since repeated occurrences share one entry.
ParseEnd given_more_than_once(const Level& level, const ParsedArgs& recorded,
                              const Argument& argument) {
    return ParseEnd::usage_error(
        "error: The argument '" + display_form(argument) +
        "' was provided more than once, but cannot be used multiple times" +
        usage_block(level, recorded));
}

}  // namespace quelp::cli
