/*
 * Checks that options which take no value are refused when one is attached with an equals sign,
 * and that the working-folder option still works in its plain forms. The first test runs a table
 * of command lines and builds the expected message from the option, the value and the usage text
 * that applies. The second runs several spellings of the same request and expects the same kind of
 * launch. Both remove the call log before each run, since they check it per command line.
 */
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "e2e_fixture.h"

namespace quelp::e2e {
namespace {

class FlagValue : public E2eFixture {};

// The usage texts of the subcommands name quelp.exe in every build, unlike the program's own usage
// below, which carries the actual program name.
constexpr std::string_view launch_usage =
    "\n\nUSAGE:\n    quelp.exe launch <NAME> [-c <command>] [-u]\n\nFor more information try "
    "--help\n";
constexpr std::string_view register_usage =
    "\n\nUSAGE:\n    quelp.exe register <NAME> -s <source> -d <destination>\n\n"
    "For more information try --help\n";

TEST_F(FlagValue, AValueAttachedToAFlagIsAUsageErrorAndNothingIsLaunched) {
    register_directly("Debian");
    const std::string program_usage = "\n\nUSAGE:\n    " + quelp.program_name() +
                                      " [SUBCOMMAND]\n\nFor more information try --help\n";
    struct Case {
        std::vector<std::string> arguments;
        std::string flag;
        std::string value;
        std::string usage;
    };
    // An equals sign with nothing after it still counts as a value, the empty one. The error comes
    // before a later --help takes effect, and before register complains about its missing
    // arguments. An option placed after a subcommand is reported with that subcommand's usage.
    const Case cases[] = {
        {{"launch", "Debian", "--use-cwd=no"}, "--use-cwd", "no", std::string(launch_usage)},
        {{"launch", "Debian", "--use-cwd="}, "--use-cwd", "", std::string(launch_usage)},
        {{"launch", "Debian", "-c", "exit 3", "--use-cwd=j\xC3\xA4"},
         "--use-cwd",
         "j\xC3\xA4",
         std::string(launch_usage)},
        {{"launch", "Debian", "--use-cwd=no", "--help"},
         "--use-cwd",
         "no",
         std::string(launch_usage)},
        {{"launch", "Debian", "--version=1"}, "--version", "1", std::string(launch_usage)},
        {{"register", "--help=x"}, "--help", "x", std::string(register_usage)},
        {{"--help=x"}, "--help", "x", program_usage},
        {{"--version=1"}, "--version", "1", program_usage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        std::filesystem::remove(state_ / "calls.log");
        const RunResult result = run(c.arguments);
        EXPECT_EQ(result.output, "");
        EXPECT_EQ(result.error, "error: The argument '" + c.flag + "' takes no value, but '" +
                                    c.value + "' was given" + c.usage);
        EXPECT_EQ(result.status, 1);
        // The arguments are rejected before WSL is asked anything, so not even the registration
        // query is logged.
        EXPECT_TRUE(calls().empty());
    }
}

TEST_F(FlagValue, TheFlagWithoutAValueStillLaunchesInTheWorkingFolder) {
    register_directly("Debian");
    // The first list spells out its type, and the others take theirs from it. In the last one, -uc
    // joins two short options, and the c takes the next argument as its command.
    for (const auto& arguments : {std::vector<std::string>{"launch", "Debian", "--use-cwd"},
                                  {"launch", "Debian", "-u"},
                                  {"launch", "-u", "Debian", "-c", "exit 3"},
                                  {"launch", "Debian", "-uc", "exit 3"}}) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        std::filesystem::remove(state_ / "calls.log");
        const RunResult result = run(arguments);
        const bool has_command = arguments.back() == "exit 3";
        EXPECT_EQ(result.output, has_command ? "wslsim: launch Debian: exit 3 [cwd]\n"
                                             : "wslsim: launch Debian: (default shell) [cwd]\n");
        EXPECT_EQ(result.error, "");
        EXPECT_EQ(result.status, has_command ? 3 : 0);
        const auto log = calls();
        ASSERT_EQ(log.size(), 2u);
        // The final 1 is the request for the working folder, which must be there with and without
        // a command.
        EXPECT_EQ(log[1], has_command ? "WslLaunchInteractive\tDebian\texit 3\t1"
                                      : "WslLaunchInteractive\tDebian\t\t1");
    }
}

}  // namespace
}  // namespace quelp::e2e
