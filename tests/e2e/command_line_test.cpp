/*
 * Runs the program with good and bad command lines and compares its output, error text and exit
 * status to the letter. Help and version requests that are asked for go to standard output with
 * status 0; refused command lines go to standard error with status 1. Most runs use
 * `Wsl::missing`, so a test passes only if the answer comes before the WSL library is needed. The
 * later tests give the program a working substitute and read its call log, to show that a refused
 * command line never reaches WSL and an accepted one does.
 */
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "e2e_fixture.h"
#include "expected/top_level_help.h"

namespace quelp::e2e {
namespace {

// Only the title line carries the name the program was started under; the usage line says
// "quelp.exe" whatever that name is. The space before the first line break is part of the expected
// output.
std::string unregister_help(const std::string& run_name) {
    return run_name +
           "-unregister \n"
           "Unregisters a WSL distro\n"
           "\n"
           "USAGE:\n"
           "    quelp.exe unregister <NAME>\n"
           "\n"
           "FLAGS:\n"
           "    -h, --help       Prints help information\n"
           "    -V, --version    Prints version information\n"
           "\n"
           "ARGS:\n"
           "    <NAME>    A WSL distro name to unregister\n";
}

class CommandLine : public E2eFixture {};

TEST_F(CommandLine, HelpGoesToStandardOutputAndNoArgumentsToStandardErrorAsAnError) {
    const std::string name = quelp.program_name();
    // Only the first element names its type; the braced ones after it are converted to the type
    // deduced from it.
    for (const auto& arguments : {std::vector<std::string>{"--help"}, {"-h"}, {"help"}}) {
        SCOPED_TRACE(arguments[0]);
        const RunResult result = run(arguments, Wsl::missing);
        EXPECT_EQ(result.output, expected::top_level_help(QUELP_VERSION, name));
        EXPECT_EQ(result.error, "");
        EXPECT_EQ(result.status, 0);
    }
    // The same help text as above, but on standard error and with status 1, since nothing was
    // asked for.
    const RunResult empty = run({}, Wsl::missing);
    EXPECT_EQ(empty.output, "");
    EXPECT_EQ(empty.error, expected::top_level_help(QUELP_VERSION, name));
    EXPECT_EQ(empty.status, 1);
}

// `unregister` lacks its required name and so counts as an error, while `help unregister` asks for
// the same text and succeeds. Only the stream and the status tell the two apart.
TEST_F(CommandLine, ASubcommandAloneShowsItsHelpAsAnError) {
    const RunResult alone = run({"unregister"}, Wsl::missing);
    EXPECT_EQ(alone.error, unregister_help(quelp.program_name()));
    EXPECT_EQ(alone.status, 1);
    const RunResult asked = run({"help", "unregister"}, Wsl::missing);
    EXPECT_EQ(asked.output, unregister_help(quelp.program_name()));
    EXPECT_EQ(asked.status, 0);
}

TEST_F(CommandLine, VersionLines) {
    const RunResult program = run({"-V"}, Wsl::missing);
    // `QUELP_VERSION` has to be a macro for a string literal, because it is joined to its
    // neighbours by literal concatenation.
    EXPECT_EQ(program.output, "quelp " QUELP_VERSION "\n");
    EXPECT_EQ(program.status, 0);
    const RunResult subcommand = run({"register", "--version"}, Wsl::missing);
    // A subcommand's version line holds its full name and a trailing space, but no version number.
    EXPECT_EQ(subcommand.output, quelp.program_name() + "-register \n");
    EXPECT_EQ(subcommand.status, 0);
}

TEST_F(CommandLine, UsageErrorsGoToStandardErrorWithStatusOne) {
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    const std::string name = quelp.program_name();
    // Messages about the program as a whole show the name it was started under, so these strings
    // are built at run time; those about a subcommand show the fixed "quelp.exe". 'regster' is
    // close enough to a subcommand to get a suggestion, 'foo' is not. The `--flags` case fails
    // because "2" is neither three digits long nor binary, and its message has no usage part. The
    // register case lists only the option that is absent, not the source that was given.
    const Case cases[] = {
        {{"regster"},
         "error: The subcommand 'regster' wasn't recognized\n\tDid you mean 'register'?\n\n"
         "If you believe you received this message in error, try re-running with '" +
             name + " -- regster'\n\nUSAGE:\n    " + name +
             " [SUBCOMMAND]\n\nFor more information try --help\n"},
        {{"--hepl"},
         "error: Found argument '--hepl' which wasn't expected, or isn't valid in this context\n"
         "\tDid you mean --help?\n\nUSAGE:\n    " +
             name + " --help\n\nFor more information try --help\n"},
        {{"set-configuration", "x", "--flags", "2"},
         "error: Invalid value for '--flags <flags>': 3 binary digits are expected\n"},
        {{"register", "x", "-s", "a.tar.gz"},
         "error: The following required arguments were not provided:\n    --dest <destination>\n\n"
         "USAGE:\n    quelp.exe register <NAME> -s <source> -d <destination>\n\n"
         "For more information try --help\n"},
        {{"launch", "x", "-u", "-u"},
         "error: The argument '--use-cwd' was provided more than once, but cannot be used multiple "
         "times\n\nUSAGE:\n    quelp.exe launch <NAME> [-c <command>] [-u]\n\n"
         "For more information try --help\n"},
        {{"help", "foo"},
         "error: The subcommand 'foo' wasn't recognized\n\nUSAGE:\n\t" + name +
             " help <subcommands>...\n\nFor more information try --help\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0]);
        const RunResult result = run(c.arguments, Wsl::missing);
        EXPECT_EQ(result.output, "");
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(result.status, 1);
    }
}

TEST_F(CommandLine, TheRunNameIsTheProgramFileAsStarted) {
    // The extension is empty where programs have none, and then the names tried are "QUELP" and
    // "quelp-copy"; with ".exe" they are "QUELP.EXE" and "quelp-copy.exe". The capitals check that
    // the name is shown as the file is spelled, neither lowered nor stripped of its extension.
    const std::string extension = quelp.program().extension().string();
    for (const std::string& file_name : {"QUELP" + (extension.empty() ? "" : std::string(".EXE")),
                                         std::string("quelp-copy") + extension}) {
        SCOPED_TRACE(file_name);
        const std::filesystem::path renamed = work_ / file_name;
        std::filesystem::copy_file(quelp.program(), renamed);
        QuelpRun copy;
        copy.program = renamed;
        copy.arguments = {"unregister", "--version"};
        copy.wsl = Wsl::missing;
        EXPECT_EQ(quelp.run(copy).output, file_name + "-unregister \n");
    }
}

TEST_F(CommandLine, AMissingWslLibraryIsReportedAfterTheParse) {
    if (!quelp.offers(Wsl::missing)) {
        GTEST_SKIP() << "the native build always has its substitute WSL";
    }
    // The command line is complete and valid, so the parse succeeds and the first thing that can
    // fail is loading the library.
    const RunResult result = run({"unregister", "Debian"}, Wsl::missing);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.error, "Error: Wslapi::new Module not found. (os error 126)\n");
    EXPECT_EQ(result.status, 1);
}

TEST_F(CommandLine, AValueThatIsNotValidUnicodeIsRefusedBeforeWslIsTouched) {
    if (quelp.under_wine()) {
        GTEST_SKIP() << "Wine turns every host argument into valid UTF-16";
    }
    // The byte 0xFF never occurs in UTF-8, so the name cannot be converted. All required arguments
    // are present, which leaves the name as the only reason to refuse.
    const RunResult result = run({"register", "Deb\xFFian", "-s", "a", "-d", "b"});
    EXPECT_EQ(result.error, "error: Invalid value for '<NAME>': the value is not valid Unicode\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(calls().empty());
}

// The usage lines that end a usage error of a subcommand.
constexpr std::string_view launch_usage =
    "\n\nUSAGE:\n    quelp.exe launch <NAME> [-c <command>] [-u]\n\nFor more information try "
    "--help\n";
// Subcommand usage names "quelp.exe" and can be a constant; the usage of the whole program
// contains the run name and is put together inside the test.
constexpr std::string_view register_usage =
    "\n\nUSAGE:\n    quelp.exe register <NAME> -s <source> -d <destination>\n\n"
    "For more information try --help\n";

// A dropped value would turn `--use-cwd=no` into its opposite, a launch in the working folder.
// "Debian" is registered so that such a launch would succeed and show up in the log.
TEST_F(CommandLine, AValueAttachedToAFlagIsAUsageErrorAndNothingIsLaunched) {
    register_directly("Debian");
    const std::string program_usage = "\n\nUSAGE:\n    " + quelp.program_name() +
                                      " [SUBCOMMAND]\n\nFor more information try --help\n";
    struct Case {
        std::vector<std::string> arguments;
        std::string flag;
        std::string value;
        std::string usage;
    };
    // An empty value after "=" is still a value and is refused too. The refusal comes before a
    // later `--help` is honoured, and before the missing name, source and destination of `register
    // --help=x` are noticed.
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
        // Removing a file that does not exist is no error here, so this also works for the first
        // case and after runs that logged nothing.
        std::filesystem::remove(state_ / "calls.log");
        const RunResult result = run(c.arguments);
        EXPECT_EQ(result.output, "");
        EXPECT_EQ(result.error, "error: The argument '" + c.flag + "' takes no value, but '" +
                                    c.value + "' was given" + c.usage);
        EXPECT_EQ(result.status, 1);
        EXPECT_TRUE(calls().empty());
    }
}

TEST_F(CommandLine, TheFlagWithoutAValueStillLaunchesInTheWorkingFolder) {
    register_directly("Debian");
    // The forms cover the long and the short flag, the flag before the name, and the cluster
    // `-uc`, in which "u" is the flag and "c" takes the next word as its value.
    for (const auto& arguments : {std::vector<std::string>{"launch", "Debian", "--use-cwd"},
                                  {"launch", "Debian", "-u"},
                                  {"launch", "-u", "Debian", "-c", "exit 3"},
                                  {"launch", "Debian", "-uc", "exit 3"}}) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        std::filesystem::remove(state_ / "calls.log");
        const RunResult result = run(arguments);
        // Works because the forms without a command end in the flag or its short form, never in
        // this text.
        const bool has_command = arguments.back() == "exit 3";
        EXPECT_EQ(result.output, has_command ? "wslsim: launch Debian: exit 3 [cwd]\n"
                                             : "wslsim: launch Debian: (default shell) [cwd]\n");
        EXPECT_EQ(result.error, "");
        EXPECT_EQ(result.status, has_command ? 3 : 0);
        const auto log = calls();
        ASSERT_EQ(log.size(), 2u);
        // A launch without a command leaves the third field empty, hence the two tabs in a row;
        // the closing 1 stands for the working folder.
        EXPECT_EQ(log[1], has_command ? "WslLaunchInteractive\tDebian\texit 3\t1"
                                      : "WslLaunchInteractive\tDebian\t\t1");
    }
}

}  // namespace
}  // namespace quelp::e2e
