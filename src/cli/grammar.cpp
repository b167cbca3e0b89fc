/*
 * Describes the whole command line as constant tables that the parser and the help read. The
 * tables nest: argument arrays are referred to by the subcommand entries, and those by the program
 * entry, through spans that copy nothing. That is why each array has static lifetime and is
 * defined before the table that uses it.
 */
#include "cli/grammar.h"

#include "cli/validators.h"

namespace quelp::cli {
namespace {

// Gives every subcommand the same required positional under the key "NAME", so that one lookup
// serves them all; only the help text differs. The text is kept as a view, so pass a string
// literal.
constexpr Argument name_to(std::string_view help) {
    return {.name = "NAME", .kind = ArgumentKind::positional, .required = true, .help = help};
}

// Both options are required here, and neither has a validator, so the grammar itself puts no check
// on the paths.
constexpr Argument register_arguments[] = {
    name_to("A WSL distro name to register"),
    {
        .name = "src",
        .kind = ArgumentKind::option,
        .short_name = 's',
        .long_name = "src",
        .value_name = "source",
        .required = true,
        .help = "A .tar.gz archive that contains all files using a WSL distro",
    },
    {
        .name = "dest",
        .kind = ArgumentKind::option,
        .short_name = 'd',
        .long_name = "dest",
        .value_name = "destination",
        .required = true,
        .help = "A folder to register a WSL distro",
    },
};

constexpr Argument unregister_arguments[] = {name_to("A WSL distro name to unregister")};

constexpr Argument get_configuration_arguments[] = {
    name_to("A WSL distro name to get a configuration"),
};

// Both options may be left out. The key "default_uid" is what lookups use, while the user types
// "--default-uid". The letter "d" also stands for "dest" under register, which does not clash
// because each level has its own arguments.
constexpr Argument set_configuration_arguments[] = {
    name_to("A WSL distro name to set a configuration"),
    {
        .name = "default_uid",
        .kind = ArgumentKind::option,
        .short_name = 'd',
        .long_name = "default-uid",
        .value_name = "default_uid",
        .help = "The default Linux user ID (number) for this WSL distro",
        .validator = validate_default_uid,
    },
    {
        .name = "flags",
        .kind = ArgumentKind::option,
        .short_name = 'f',
        .long_name = "flags",
        .value_name = "flags",
        .help = "Flags (3 binary digits) for this WSL distro",
        .validator = validate_flags,
    },
};

// The command is an option and carries a value; "use_cwd" is a flag, so its presence is the whole
// message and it has no value name.
constexpr Argument launch_arguments[] = {
    name_to("A WSL distro name to launch"),
    {
        .name = "command",
        .kind = ArgumentKind::option,
        .short_name = 'c',
        .long_name = "command",
        .value_name = "command",
        .help = "Command to execute. If no command is supplied, the default shell is executed",
    },
    {
        .name = "use_cwd",
        .kind = ArgumentKind::flag,
        .short_name = 'u',
        .long_name = "use-cwd",
        .help = "Uses the current working directory as a directory to start",
    },
};

// The usage lines are written by hand and replace the generated ones, so a change to an argument
// array must be repeated here. Square brackets mark what the arrays leave optional. The order of
// the entries is also the order in which help lists them.
constexpr Command subcommands[] = {
    {
        .name = "register",
        .about = "Registers a WSL distro",
        .usage = "quelp.exe register <NAME> -s <source> -d <destination>",
        .arguments = register_arguments,
    },
    {
        .name = "unregister",
        .about = "Unregisters a WSL distro",
        .usage = "quelp.exe unregister <NAME>",
        .arguments = unregister_arguments,
    },
    {
        .name = "get-configuration",
        .about = "Gets a configuration of a WSL distro and prints it as TOML",
        .usage = "quelp.exe get-configuration <NAME>",
        .arguments = get_configuration_arguments,
    },
    {
        .name = "set-configuration",
        .about = "Sets a configuration of a WSL distro",
        .usage = "quelp.exe set-configuration <NAME> [-d <default_uid>] [-f <flags>]",
        .arguments = set_configuration_arguments,
    },
    {
        .name = "launch",
        .about = "Launches a WSL process",
        .usage = "quelp.exe launch <NAME> [-c <command>] [-u]",
        .arguments = launch_arguments,
    },
};

// Has no usage text of its own, so its usage line is generated. The settings reach the subcommands
// too: "launch" with nothing after it shows the help of launch as a usage error.
constexpr Command program{
    .name = "quelp",
    .version = "0.1.4",
    .author = "quelp developers",
    .about = "A tweaker for Windows Subsystem for Linux distros",
    .subcommands = subcommands,
    .settings = {.help_when_empty = true, .declaration_order = true},
};

}  // namespace

// Returns a reference to a constant that lives for the whole program, so callers may keep it.
const Command& quelp_grammar() {
    return program;
}

}  // namespace quelp::cli
