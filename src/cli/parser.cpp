#include "cli/parser.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/text.h"
#include "cli/automatic_entries.h"
#include "cli/help.h"
#include "cli/insertion_sort.h"
#include "cli/level.h"
#include "cli/usage_errors.h"

namespace quelp::cli {
namespace {

using ParseResult = std::expected<ParsedArgs, ParseEnd>;

struct LevelReading {
    Level level;
    ParsedArgs arguments;
    // The option whose value is expected from the next word.
    const Argument* waiting = nullptr;
    // After "--" every word is a positional value.
    bool options_ended = false;
};

// A word that is neither "--" nor a flag or option: a value, a positional or a subcommand name.
bool is_plain_word(std::string_view word) {
    return !word.starts_with('-') || word == "-";
}

std::string_view without_leading(std::string_view text, char character) {
    // When the text holds nothing but that character the search gives npos, which the minimum
    // turns into an empty result instead of an out-of-range substr.
    return text.substr(std::min(text.find_first_not_of(character), text.size()));
}

const Argument* find_long(const Level& level, std::string_view name) {
    // The order of switches() decides between equal names: declared flags, automatic flags, then
    // options. Entries without a long name are skipped so that "---", whose name is empty, matches
    // none.
    for (const Argument* argument : switches(level)) {
        if (!argument->long_name.empty() && argument->long_name == name) {
            return argument;
        }
    }
    return nullptr;
}

const Argument* find_short(const Level& level, char32_t letter) {
    for (const Argument* argument : switches(level)) {
        // Zero stands for no short name. The cast keeps a char above 127 from becoming a huge code
        // point through sign extension where char is signed.
        if (argument->short_name != 0 &&
            static_cast<unsigned char>(argument->short_name) == letter) {
            return argument;
        }
    }
    return nullptr;
}

const Command* find_subcommand(const Level& level, std::string_view name) {
    for (const Command* subcommand : subcommands(level)) {
        if (subcommand->name == name) {
            return subcommand;
        }
    }
    return nullptr;
}

const Argument* next_free_positional(const LevelReading& reading) {
    for (const Argument* positional : positionals(reading.level)) {
        // A repeatable positional is never used up, so it takes every further positional word and
        // those declared after it get none.
        if (positional->multiple || !reading.arguments.has(positional->name)) {
            return positional;
        }
    }
    return nullptr;
}

// A flag or option met by its short or long name, with the value attached to it if any.
std::optional<ParseEnd> take_switch(LevelReading& reading, const Argument& argument,
                                    std::optional<std::string_view> attached, bool is_unicode) {
    // The automatic entries are told apart by address and end the parse at once, before this level
    // is validated, so help is shown even when its required arguments are missing.
    if (&argument == &help_flag) {
        return ParseEnd::shown(help_text(reading.level));
    }
    if (&argument == &version_flag) {
        return ParseEnd::shown(version_line(reading.level));
    }
    reading.arguments.add_occurrence(argument);
    if (argument.kind == ArgumentKind::option) {
        if (attached) {
            // Lets "-o=5" and "-o5" both give "5". An empty attached text, as in "--opt=", still
            // adds a value, so it does not count as missing.
            const std::string value(without_leading(*attached, '='));
            reading.arguments.add_value(argument, {.text = value, .is_unicode = is_unicode});
        } else {
            reading.waiting = &argument;
        }
    }
    return std::nullopt;
}

std::optional<ParseEnd> read_long(LevelReading& reading, const sys::CommandLineWord& word) {
    const std::string_view text = without_leading(word.text, '-');
    const std::size_t equals = text.find('=');
    const std::string_view name = text.substr(0, equals);
    const Argument* argument = find_long(reading.level, name);
    if (argument == nullptr) {
        return unknown_long_argument(reading.level, reading.arguments, name);
    }
    const auto attached =
        equals == std::string_view::npos ? std::nullopt : std::optional(text.substr(equals + 1));
    // Taking "--flag=no" as the flag would do the opposite of what was asked.
    if (argument->kind == ArgumentKind::flag && attached) {
        return value_given_to_flag(reading.level, reading.arguments, *argument, *attached);
    }
    return take_switch(reading, *argument, attached, word.is_unicode);
}

// Letters one by one: flags are recorded, an option takes the rest of the word or the next one.
std::optional<ParseEnd> read_short_cluster(LevelReading& reading,
                                           const sys::CommandLineWord& word) {
    std::string_view letters = std::string_view(word.text).substr(1);
    while (!letters.empty()) {
        const sys::CodePoint letter = sys::first_code_point(letters);
        const Argument* argument = find_short(reading.level, letter.value);
        if (argument == nullptr) {
            return unknown_argument(reading.level, reading.arguments,
                                    "-" + std::string(letters.substr(0, letter.size)));
        }
        letters.remove_prefix(letter.size);
        if (argument->kind == ArgumentKind::option) {
            const auto attached = letters.empty() ? std::nullopt : std::optional(letters);
            return take_switch(reading, *argument, attached, word.is_unicode);
        }
        if (auto end = take_switch(reading, *argument, std::nullopt, word.is_unicode)) {
            return end;
        }
    }
    return std::nullopt;
}

std::optional<ParseEnd> take_positional(LevelReading& reading, const sys::CommandLineWord& word) {
    const Argument* positional = next_free_positional(reading);
    if (positional == nullptr) {
        return unknown_plain_word(reading.level, reading.arguments, word.text,
                                  !reading.options_ended);
    }
    reading.arguments.add_occurrence(*positional);
    reading.arguments.add_value(*positional, word);
    return std::nullopt;
}

std::vector<const Argument*> missing_required(const LevelReading& reading) {
    std::vector<const Argument*> missing;
    for (const Argument* positional : positionals(reading.level)) {
        if (positional->required && !reading.arguments.has(positional->name)) {
            missing.push_back(positional);
        }
    }
    std::vector<const Argument*> others;
    for (const Argument& argument : reading.level.command->arguments) {
        if (argument.kind != ArgumentKind::positional && argument.required &&
            !reading.arguments.has(argument.name)) {
            others.push_back(&argument);
        }
    }
    insertion_sort(others, &Argument::name);
    std::ranges::copy(others, std::back_inserter(missing));
    return missing;
}

std::optional<ParseEnd> check_missing_required(const LevelReading& reading) {
    const std::vector<const Argument*> missing = missing_required(reading);
    if (missing.empty()) {
        return std::nullopt;
    }
    return missing_required_arguments(reading.level, reading.arguments, missing);
}

std::optional<ParseEnd> check_given(const LevelReading& reading, const ParsedArgs::Entry& entry) {
    const Argument& argument = *entry.argument;
    if (argument.kind == ArgumentKind::option && entry.values.empty()) {
        return empty_value(reading.level, reading.arguments, argument);
    }
    if (argument.validator != nullptr) {
        for (const sys::CommandLineWord& value : entry.values) {
            if (auto refused = argument.validator(value.text); !refused) {
                return invalid_value(argument, refused.error());
            }
        }
    }
    if (entry.occurrences > 1 && !argument.multiple) {
        return given_more_than_once(reading.level, reading.arguments, argument);
    }
    return std::nullopt;
}

// The checks after the level's last word. A level that hands the rest of the command line to a
// subcommand has received an argument.
std::optional<ParseEnd> validate(const LevelReading& reading, bool subcommand_chosen) {
    // The words ran out while a value was still awaited. An earlier occurrence may have stored
    // one, as in "-o 1 -o", so the check for empty values in check_given would not notice it.
    if (reading.waiting != nullptr) {
        if (auto missing = check_missing_required(reading)) {
            return missing;
        }
        return empty_value(reading.level, reading.arguments, *reading.waiting);
    }
    // Depends on recorded entries, so "--" alone also counts as nothing given. It comes before the
    // required check, which would otherwise report the missing arguments instead of showing the
    // help.
    if (reading.level.settings.help_when_empty && !subcommand_chosen &&
        reading.arguments.entries().empty()) {
        // Shown for a level that was given nothing, the help is a usage error.
        return ParseEnd::usage_error(help_text(reading.level));
    }
    if (auto missing = check_missing_required(reading)) {
        return missing;
    }
    for (const ParsedArgs::Entry& entry : reading.arguments.entries()) {
        if (auto failure = check_given(reading, entry)) {
            return failure;
        }
    }
    return std::nullopt;
}

// The words after "help" name a subcommand, then a subcommand of that one, and so on.
ParseEnd help_of_named_level(const Level& level, std::span<const sys::CommandLineWord> words) {
    Level named = level;
    for (const sys::CommandLineWord& word : words) {
        const Command* subcommand = find_subcommand(named, word.text);
        if (subcommand == nullptr) {
            return unknown_help_subcommand(level.run_name, word.text);
        }
        named = subcommand_level(named, *subcommand);
    }
    return ParseEnd::shown(help_text(named));
}

ParseResult read_level(Level level, std::span<const sys::CommandLineWord> words);

ParseResult enter_subcommand(LevelReading& reading, const Command& subcommand,
                             std::span<const sys::CommandLineWord> rest) {
    if (&subcommand == &help_subcommand) {
        return std::unexpected(help_of_named_level(reading.level, rest));
    }
    if (auto failure = validate(reading, true)) {
        return std::unexpected(std::move(*failure));
    }
    ParseResult below = read_level(subcommand_level(reading.level, subcommand), rest);
    if (!below) {
        return below;
    }
    reading.arguments.set_subcommand(subcommand.name, std::move(*below));
    return std::move(reading.arguments);
}

std::optional<ParseEnd> read_word(LevelReading& reading, const sys::CommandLineWord& word) {
    if (reading.options_ended) {
        return take_positional(reading, word);
    }
    if (word.text == "--") {
        reading.options_ended = true;
        return std::nullopt;
    }
    if (word.text.starts_with("--")) {
        return read_long(reading, word);
    }
    if (word.text.starts_with('-') && word.text.size() > 1) {
        return read_short_cluster(reading, word);
    }
    return take_positional(reading, word);
}

ParseResult read_level(Level level, std::span<const sys::CommandLineWord> words) {
    LevelReading reading{.level = std::move(level), .arguments = {}};
    for (std::size_t i = 0; i < words.size(); ++i) {
        const sys::CommandLineWord& word = words[i];
        if (reading.waiting != nullptr && is_plain_word(word.text)) {
            reading.arguments.add_value(*reading.waiting, word);
            reading.waiting = nullptr;
            continue;
        }
        reading.waiting = nullptr;
        if (!reading.options_ended && is_plain_word(word.text)) {
            if (const Command* subcommand = find_subcommand(reading.level, word.text)) {
                return enter_subcommand(reading, *subcommand, words.subspan(i + 1));
            }
        }
        if (auto end = read_word(reading, word)) {
            return std::unexpected(std::move(*end));
        }
    }
    if (auto failure = validate(reading, false)) {
        return std::unexpected(std::move(*failure));
    }
    return std::move(reading.arguments);
}

}  // namespace

ParseResult parse(const Command& program, std::string_view run_name,
                  std::span<const sys::CommandLineWord> words) {
    return read_level(program_level(program, run_name.empty() ? program.name : run_name), words);
}

std::optional<ParseEnd> refuse_non_unicode(const ParsedArgs& level) {
    for (const ParsedArgs::Entry& entry : level.entries()) {
        for (const sys::CommandLineWord& value : entry.values) {
            if (!value.is_unicode) {
                return invalid_value(*entry.argument, "the value is not valid Unicode");
            }
        }
    }
    return std::nullopt;
}

}  // namespace quelp::cli
