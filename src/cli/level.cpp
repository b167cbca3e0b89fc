/*
 * Derives what the parser, the help and the messages need from a declared command. A level is
 * built from the program, then one from its parent for each subcommand entered, so the path and
 * settings accumulate on the way down. The list functions filter the command's declarations by
 * kind and hand out pointers into them, so the command must outlive both the level and the lists.
 * Automatic entries are appended as shared objects whose address identifies them.
 */
#include "cli/level.h"

#include <algorithm>
#include <iterator>

#include "cli/automatic_entries.h"

namespace quelp::cli {
namespace {

// A setting switched on at one level stays on in the levels below it, since a subcommand's own
// false cannot undo an inherited true.
Settings merged(const Settings& inherited, const Settings& own) {
    return {
        .help_when_empty = inherited.help_when_empty || own.help_when_empty,
        .declaration_order = inherited.declaration_order || own.declaration_order,
    };
}

std::string with_dashes_for_blanks(std::string_view text) {
    std::string result(text);
    std::ranges::replace(result, ' ', '-');
    return result;
}

std::vector<const Argument*> declared(const Level& level, ArgumentKind kind) {
    std::vector<const Argument*> result;
    for (const Argument& argument : level.command->arguments) {
        if (argument.kind == kind) {
            result.push_back(&argument);
        }
    }
    return result;
}

std::string generated_usage(const Level& level) {
    std::string line = level.path;
    // Asks for the declared flags rather than flags(), so the automatic ones alone do not produce
    // [FLAGS]. With path "tool", one declared flag, a required repeatable FILE and a subcommand,
    // the line is "tool [FLAGS] <FILE>... [SUBCOMMAND]".
    if (!declared(level, ArgumentKind::flag).empty()) {
        line += " [FLAGS]";
    }
    if (!declared(level, ArgumentKind::option).empty()) {
        line += " [OPTIONS]";
    }
    for (const Argument* positional : positionals(level)) {
        line += positional->required ? " <" : " [";
        line += positional->name;
        line += positional->required ? ">" : "]";
        line += positional->multiple ? "..." : "";
    }
    if (!level.command->subcommands.empty()) {
        line += " [SUBCOMMAND]";
    }
    return line;
}

}  // namespace

Level program_level(const Command& program, std::string_view run_name) {
    return {
        .command = &program,
        .run_name = run_name,
        .path = std::string(run_name),
        .settings = program.settings,
        .is_program = true,
        .has_automatic_entries = true,
    };
}

Level subcommand_level(const Level& parent, const Command& subcommand) {
    return {
        .command = &subcommand,
        .run_name = parent.run_name,
        .path = parent.path + " " + std::string(subcommand.name),
        .settings = merged(parent.settings, subcommand.settings),
        .is_program = false,
        .has_automatic_entries = &subcommand != &help_subcommand,
    };
}

std::string header_name(const Level& level) {
    // Only a program started under a run name without blanks shows its declared name. Otherwise
    // the path is joined with dashes, so "tool add" becomes "tool-add".
    if (level.is_program && level.run_name.find(' ') == std::string_view::npos) {
        return std::string(level.command->name);
    }
    return with_dashes_for_blanks(level.path);
}

std::string display_form(const Argument& argument) {
    if (argument.kind == ArgumentKind::positional) {
        return "<" + std::string(argument.name) + ">" + (argument.multiple ? "..." : "");
    }
    // The braces make a string of two characters; with parentheses '-' would be taken as a repeat
    // count.
    std::string form = argument.long_name.empty() ? std::string{'-', argument.short_name}
                                                  : "--" + std::string(argument.long_name);
    if (argument.kind == ArgumentKind::option) {
        form += " <" + std::string(argument.value_name) + ">";
    }
    return form;
}

std::string usage_line(const Level& level, const ParsedArgs& recorded) {
    if (!level.command->usage.empty()) {
        return std::string(level.command->usage);
    }
    if (recorded.entries().empty()) {
        return generated_usage(level);
    }
    std::string line = level.path;
    // An argument appears once here however often it was given, because its occurrences share one
    // entry.
    for (const ParsedArgs::Entry& entry : recorded.entries()) {
        line += " " + display_form(*entry.argument);
    }
    return line;
}

std::vector<const Argument*> flags(const Level& level) {
    std::vector<const Argument*> result = declared(level, ArgumentKind::flag);
    if (level.has_automatic_entries) {
        result.push_back(&help_flag);
        result.push_back(&version_flag);
    }
    return result;
}

std::vector<const Argument*> options(const Level& level) {
    return declared(level, ArgumentKind::option);
}

std::vector<const Argument*> positionals(const Level& level) {
    return declared(level, ArgumentKind::positional);
}

std::vector<const Command*> subcommands(const Level& level) {
    std::vector<const Command*> result;
    for (const Command& subcommand : level.command->subcommands) {
        result.push_back(&subcommand);
    }
    // Tested once the declared ones are in, so a level without subcommands does not get one
    // through the help entry alone.
    if (level.has_automatic_entries && !result.empty()) {
        result.push_back(&help_subcommand);
    }
    return result;
}

std::vector<const Argument*> switches(const Level& level) {
    std::vector<const Argument*> result = flags(level);
    std::ranges::copy(options(level), std::back_inserter(result));
    return result;
}

}  // namespace quelp::cli
