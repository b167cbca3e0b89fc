#pragma once

#include "cli/command.h"

// The entries that the parser adds to every level it reads, after the declared ones.
namespace quelp::cli {

inline constexpr Argument help_flag{
    .name = "help",
    .kind = ArgumentKind::flag,
    .short_name = 'h',
    .long_name = "help",
    .help = "Prints help information",
};

inline constexpr Argument version_flag{
    .name = "version",
    .kind = ArgumentKind::flag,
    .short_name = 'V',
    .long_name = "version",
    .help = "Prints version information",
};

inline constexpr Argument help_subcommand_arguments[] = {{
    .name = "subcommand",
    .kind = ArgumentKind::positional,
    .multiple = true,
    .help = "The subcommand whose help message to display",
}};

// Added to every level that has subcommands: shows the help of the level named by its words.
inline constexpr Command help_subcommand{
    .name = "help",
    .about = "Prints this message or the help of the given subcommand(s)",
    .arguments = help_subcommand_arguments,
};

}  // namespace quelp::cli
