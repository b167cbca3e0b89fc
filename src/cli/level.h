#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/command.h"
#include "cli/parsed_args.h"

namespace quelp::cli {

// A command level as the parser reads and shows it: the declared command together with where it
// was reached on the command line and the settings that reach it.
struct Level {
    const Command* command;
    // The last component of the program path as started, or the program's declared name.
    std::string_view run_name;
    // The run name followed by the subcommand names that lead to this level, blank-separated.
    std::string path;
    // The level's own settings together with those passed down from the levels above.
    Settings settings;
    bool is_program;
    // Whether the level has the automatic help and version flags and, when it has subcommands,
    // the help subcommand. The help subcommand itself has none: all its words name subcommands.
    bool has_automatic_entries;
};

Level program_level(const Command& program, std::string_view run_name);
Level subcommand_level(const Level& parent, const Command& subcommand);

// The name that heads the level's help and version line.
std::string header_name(const Level& level);

// How an argument is named in listings and messages: "--long", "--long <value>" or "<NAME>".
std::string display_form(const Argument& argument);

// The usage line of the level: its declared usage, else one built from the arguments recorded
// so far or, before any, from what the level declares.
std::string usage_line(const Level& level, const ParsedArgs& recorded);

// The level's entries of each kind: the declared ones in declaration order, then the automatic
// ones.
std::vector<const Argument*> flags(const Level& level);
std::vector<const Argument*> options(const Level& level);
std::vector<const Argument*> positionals(const Level& level);
std::vector<const Command*> subcommands(const Level& level);
// The flags, then the options.
std::vector<const Argument*> switches(const Level& level);

}  // namespace quelp::cli
