#include "app/grammar.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "app/decimal.h"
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

constexpr Argument name_to(std::string_view help) {
    return {.name = distro_name, .kind = ArgumentKind::positional, .required = true, .help = help};
}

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

constexpr Argument use_cwd{
    .name = "use_cwd",
    .kind = ArgumentKind::flag,
    .short_name = 'u',
    .long_name = "use-cwd",
    .help = "Uses the current working directory as a directory to start",
};

constexpr Argument register_arguments[] = {name_to("A WSL distro name to register"), source,
                                           destination};
constexpr Argument unregister_arguments[] = {name_to("A WSL distro name to unregister")};
constexpr Argument get_configuration_arguments[] = {
    name_to("A WSL distro name to get a configuration"),
};
constexpr Argument set_configuration_arguments[] = {
    name_to("A WSL distro name to set a configuration"),
    default_uid,
    flags,
};
constexpr Argument launch_arguments[] = {name_to("A WSL distro name to launch"), command, use_cwd};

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

constexpr Command program{
    .name = "quelp",
    .version = QUELP_VERSION,
    .author = "quelp developers",
    .about = "A tweaker for Windows Subsystem for Linux distros",
    .subcommands = subcommands,
    .settings = {.help_when_empty = true, .declaration_order = true},
};

// The value of an argument that the parser guarantees: a required one, or one that passed its
// validator.
std::string given(const ParsedArgs& arguments, std::string_view name) {
    const auto value = arguments.value(name);
    if (!value) {
        sys::fail(sys::Fault{"no value for " + std::string(name), 0});
    }
    return std::string(*value);
}

std::string name_of(const ParsedArgs& arguments) {
    return given(arguments, distro_name);
}

// The program's own words after the program path, as typed.
std::vector<std::string> own_arguments(std::span<const sys::CommandLineWord> words) {
    std::vector<std::string> texts;
    for (const sys::CommandLineWord& word : words.subspan(1)) {
        texts.push_back(word.text);
    }
    return texts;
}

using RequestReader = Request (*)(const ParsedArgs& arguments,
                                  std::span<const sys::CommandLineWord> words);

// One reader for each subcommand, in the order of `subcommands`.
constexpr RequestReader request_readers[] = {
    [](const ParsedArgs& arguments, std::span<const sys::CommandLineWord> words) -> Request {
        return commands::RegisterRequest{.name = name_of(arguments),
                                         .source = given(arguments, source.name),
                                         .destination = given(arguments, destination.name),
                                         .own_arguments = own_arguments(words)};
    },
    [](const ParsedArgs& arguments, std::span<const sys::CommandLineWord>) -> Request {
        return commands::UnregisterRequest{.name = name_of(arguments)};
    },
    [](const ParsedArgs& arguments, std::span<const sys::CommandLineWord>) -> Request {
        return commands::GetConfigurationRequest{.name = name_of(arguments)};
    },
    [](const ParsedArgs& arguments, std::span<const sys::CommandLineWord>) -> Request {
        commands::SetConfigurationRequest request{.name = name_of(arguments)};
        if (arguments.has(default_uid.name)) {
            request.default_uid = read_decimal(given(arguments, default_uid.name));
        }
        if (arguments.has(flags.name)) {
            request.flags = read_flags(given(arguments, flags.name));
        }
        return request;
    },
    [](const ParsedArgs& arguments, std::span<const sys::CommandLineWord>) -> Request {
        return commands::LaunchRequest{
            .name = name_of(arguments),
            .command = std::string(arguments.value(command.name).value_or("")),
            .use_cwd = arguments.has(use_cwd.name)};
    },
};
static_assert(std::size(request_readers) == std::size(subcommands));

}  // namespace

const Command& quelp_grammar() {
    return program;
}

std::expected<Request, Outcome> read_request(std::span<const sys::CommandLineWord> words) {
    auto parsed = cli::parse(program, words);
    if (!parsed) {
        return std::unexpected(std::move(parsed.error()));
    }
    const ParsedArgs* arguments = parsed->subcommand();
    if (arguments == nullptr) {
        return std::unexpected(
            Outcome{.text = "", .stream = sys::Stream::output, .exit_status = 0});
    }
    if (auto refusal = cli::refuse_non_unicode(*arguments)) {
        return std::unexpected(std::move(*refusal));
    }
    const auto chosen = std::ranges::find(subcommands, parsed->subcommand_name(), &Command::name);
    if (chosen == std::end(subcommands)) {
        sys::fail(sys::Fault{"no request for " + parsed->subcommand_name(), 0});
    }
    return request_readers[chosen - std::begin(subcommands)](*arguments, words);
}

}  // namespace quelp::app
