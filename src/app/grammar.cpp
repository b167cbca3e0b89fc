#include "app/grammar.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "app/decimal.h"
#include "app/parse.h"
#include "app/validators.h"
#include "cli/parser.h"
#include "sys/fault.h"
#include "version.h"

// The one place that names quelp's subcommands and arguments: their declarations for the parser,
// and how each subcommand's parsed arguments become its request.
namespace quelp::app {
namespace {

using cli::Argument;
using cli::ArgumentKind;
using cli::Command;
using cli::ParsedArgs;

constexpr std::string_view distro_name = "NAME";

// The help text differs by subcommand, but the name and the required setting are the same, so
// distro_name_of can read the argument for any row.
constexpr Argument distro_name_argument(std::string_view help) {
    return {.name = distro_name, .kind = ArgumentKind::positional, .required = true, .help = help};
}

// Its `name` is also the key by which the register row fetches the value, so the two cannot drift
// apart.
constexpr Argument source{
    .name = "src",
    .kind = ArgumentKind::option,
    .short_name = 's',
    .long_name = "src",
    .value_name = "source",
    .required = true,
    .help = "A .tar.gz archive that contains all files using a WSL distro",
};

constexpr Argument destination{
    .name = "dest",
    .kind = ArgumentKind::option,
    .short_name = 'd',
    .long_name = "dest",
    .value_name = "destination",
    .required = true,
    .help = "A folder to register a WSL distro",
};

// Shares the short name "d" with `destination`. The two must stay in different subcommands, as
// they are in the argument lists below.
constexpr Argument default_uid{
    .name = "default_uid",
    .kind = ArgumentKind::option,
    .short_name = 'd',
    .long_name = "default-uid",
    .value_name = "default_uid",
    .help = "The default Linux user ID (number) for this WSL distro",
    .validator = validate_default_uid,
};

constexpr Argument flags{
    .name = "flags",
    .kind = ArgumentKind::option,
    .short_name = 'f',
    .long_name = "flags",
    .value_name = "flags",
    .help = "Flags (3 binary digits) for this WSL distro",
    .validator = validate_flags,
};

constexpr Argument command{
    .name = "command",
    .kind = ArgumentKind::option,
    .short_name = 'c',
    .long_name = "command",
    .value_name = "command",
    .help = "Command to execute. If no command is supplied, the default shell is executed",
};

// A flag carries no value; the launch row asks only whether it was given.
constexpr Argument use_cwd{
    .name = "use_cwd",
    .kind = ArgumentKind::flag,
    .short_name = 'u',
    .long_name = "use-cwd",
    .help = "Uses the current working directory as a directory to start",
};

constexpr Argument register_arguments[] = {
    distro_name_argument("A WSL distro name to register"),
    source,
    destination,
};
constexpr Argument unregister_arguments[] = {
    distro_name_argument("A WSL distro name to unregister"),
};
constexpr Argument get_configuration_arguments[] = {
    distro_name_argument("A WSL distro name to get a configuration"),
};
constexpr Argument set_configuration_arguments[] = {
    distro_name_argument("A WSL distro name to set a configuration"),
    default_uid,
    flags,
};
constexpr Argument launch_arguments[] = {
    distro_name_argument("A WSL distro name to launch"),
    command,
    use_cwd,
};

// The value of an argument that the parser guarantees: a required one, or one that was given
// and passed its validator.
std::string guaranteed_value(const ParsedArgs& arguments, std::string_view name) {
    const auto value = arguments.value(name);
    if (!value) {
        sys::fail_invariant("no value for " + std::string(name));
    }
    return std::string(*value);
}

std::string distro_name_of(const ParsedArgs& arguments) {
    return guaranteed_value(arguments, distro_name);
}

// The texts of the program's own words after the program path, as the platform split them.
std::vector<std::string> words_after_program_path(std::span<const sys::CommandLineWord> words) {
    // The first word is the program path. `words` must hold at least that one, since subspan(1) of
    // an empty span is undefined; a path alone gives an empty list.
    std::vector<std::string> texts;
    for (const sys::CommandLineWord& word : words.subspan(1)) {
        texts.push_back(word.text);
    }
    return texts;
}

// One subcommand: its declaration for the parser, and how the arguments that the parser read
// for it, with the process's command-line words, become its request.
struct Subcommand {
    Command declaration;
    // A plain function pointer, so a row's lambda may capture nothing; all it needs comes in as
    // parameters or is a constant of this namespace.
    commands::Request (*read_request)(const ParsedArgs& arguments,
                                      std::span<const sys::CommandLineWord> words);
};

// To add a subcommand, add a row here: both the parser's list and the lookup in read_request are
// drawn from this table.
constexpr Subcommand subcommands[] = {
    {
        .declaration =
            {
                .name = "register",
                .about = "Registers a WSL distro",
                .usage = "quelp.exe register <NAME> -s <source> -d <destination>",
                .arguments = register_arguments,
            },
        .read_request = [](const ParsedArgs& arguments,
                           std::span<const sys::CommandLineWord> words) -> commands::Request {
            // The one row that uses the words: the request carries them along with the parsed
            // values, so "quelp.exe register Debian -s a.tar.gz -d out" passes on the six words
            // from "register" on.
            return commands::RegisterRequest{
                .name = distro_name_of(arguments),
                .source = guaranteed_value(arguments, source.name),
                .destination = guaranteed_value(arguments, destination.name),
                .arguments_for_copy = words_after_program_path(words),
            };
        },
    },
    {
        .declaration =
            {
                .name = "unregister",
                .about = "Unregisters a WSL distro",
                .usage = "quelp.exe unregister <NAME>",
                .arguments = unregister_arguments,
            },
        .read_request = [](const ParsedArgs& arguments,
                           std::span<const sys::CommandLineWord>) -> commands::Request {
            return commands::UnregisterRequest{.name = distro_name_of(arguments)};
        },
    },
    {
        .declaration =
            {
                .name = "get-configuration",
                .about = "Gets a configuration of a WSL distro and prints it as TOML",
                .usage = "quelp.exe get-configuration <NAME>",
                .arguments = get_configuration_arguments,
            },
        .read_request = [](const ParsedArgs& arguments,
                           std::span<const sys::CommandLineWord>) -> commands::Request {
            return commands::GetConfigurationRequest{.name = distro_name_of(arguments)};
        },
    },
    {
        .declaration =
            {
                .name = "set-configuration",
                .about = "Sets a configuration of a WSL distro",
                .usage = "quelp.exe set-configuration <NAME> [-d <default_uid>] [-f <flags>]",
                .arguments = set_configuration_arguments,
            },
        .read_request = [](const ParsedArgs& arguments,
                           std::span<const sys::CommandLineWord>) -> commands::Request {
            // Only options that were given are assigned; the others leave their field at the
            // request's default.
            commands::SetConfigurationRequest request{.name = distro_name_of(arguments)};
            if (arguments.has(default_uid.name)) {
                request.default_uid = read_decimal(guaranteed_value(arguments, default_uid.name));
            }
            if (arguments.has(flags.name)) {
                request.flags = read_flags(guaranteed_value(arguments, flags.name));
            }
            return request;
        },
    },
    {
        .declaration =
            {
                .name = "launch",
                .about = "Launches a WSL process",
                .usage = "quelp.exe launch <NAME> [-c <command>] [-u]",
                .arguments = launch_arguments,
            },
        .read_request = [](const ParsedArgs& arguments,
                           std::span<const sys::CommandLineWord>) -> commands::Request {
            // A command that was not given becomes an empty text, the same as an empty one would.
            return commands::LaunchRequest{
                .name = distro_name_of(arguments),
                .command = std::string(arguments.value(command.name).value_or("")),
                .use_cwd = arguments.has(use_cwd.name),
            };
        },
    },
};

// The rows' declarations side by side, as the parser takes a level's subcommands.
constexpr auto subcommand_declarations = [] {
    // Sized from the table, so a new row is picked up with no count to change. It is computed at
    // compile time, as the constexpr `program` needs.
    std::array<Command, std::size(subcommands)> declarations{};
    std::ranges::transform(subcommands, declarations.begin(), &Subcommand::declaration);
    return declarations;
}();

constexpr Command program{
    .name = "quelp",
    .version = QUELP_VERSION,
    .author = "quelp developers",
    .about = "A tweaker for Windows Subsystem for Linux distros",
    .subcommands = subcommand_declarations,
    .settings = {.help_when_empty = true, .declaration_order = true},
};

}  // namespace

const Command& quelp_grammar() {
    return program;
}

std::expected<commands::Request, Outcome> read_request(
    std::span<const sys::CommandLineWord> words) {
    auto parsed = parse_command_line(program, words);
    if (!parsed) {
        return std::unexpected(std::move(parsed.error()));
    }
    const ParsedArgs* arguments = parsed->subcommand();
    if (arguments == nullptr) {
        return std::unexpected(Outcome::silent());
    }
    if (auto refusal = cli::refuse_non_unicode(*arguments)) {
        return std::unexpected(parse_outcome(*refusal));
    }
    const auto chosen =
        std::ranges::find(subcommands, parsed->subcommand_name(),
                          [](const Subcommand& row) { return row.declaration.name; });
    if (chosen == std::end(subcommands)) {
        sys::fail_invariant("no request for " + parsed->subcommand_name());
    }
    return chosen->read_request(*arguments, words);
}

}  // namespace quelp::app
