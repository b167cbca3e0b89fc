/*
 * Runs each command that works on a registered distro against the substitute WSL, and checks the
 * printed text, the exit status and the calls that reached WSL. Most tests put a distro straight
 * into the registry first and then run one command on it. The log shows the common path: a command
 * asks whether the name is registered, stops there if it is not, and otherwise goes on to its own
 * WSL call. Environment variables make the substitute report other flags or fail a chosen
 * function, and a reduced WSL shows what happens when a function is absent.
 */
#include <filesystem>

#include "e2e_fixture.h"
#include "expected/report.h"

namespace quelp::e2e {
namespace {

class DistroCommands : public E2eFixture {};

TEST_F(DistroCommands, GetConfigurationPrintsTheReport) {
    register_directly("Debian", 1000, 7,
                      {"HOSTTYPE=x86_64", "LANG=en_US.UTF-8", "TERM=xterm-256color"});
    // The distro was registered as "Debian" but is asked for as "debian": the lookup ignores case,
    // and the report and the calls keep the spelling from the command line.
    const RunResult result = run({"get-configuration", "debian"});
    EXPECT_EQ(result.output,
              expected::report({.table = "debian",
                                .default_uid = "1000",
                                .environment = "[\"HOSTTYPE=x86_64\", \"LANG=en_US.UTF-8\", "
                                               "\"TERM=xterm-256color\"]"}));
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(calls(), (std::vector<std::string>{"WslIsDistributionRegistered\tdebian",
                                                 "WslGetDistributionConfiguration\tdebian"}));
}

TEST_F(DistroCommands, GetConfigurationQuotesANameThatIsNoBareKeyAndKeepsThreeFlagBits) {
    register_directly("Ubuntu-22.04", 0, 7, {"WSLENV=A\\B"});
    // 15 is 1111 in binary. The report keeps the lowest three bits, 111, and so equals that of a
    // distro with flags 7. The dot in the name is what forces the quotes around the table name,
    // and the backslash in the environment value is doubled as TOML requires.
    const RunResult result =
        run_with({"get-configuration", "Ubuntu-22.04"}, {{"WSLSIM_REPORT_FLAGS", "15"}});
    EXPECT_EQ(result.output, expected::report({.table = "\"Ubuntu-22.04\"",
                                               .environment = "[\"WSLENV=A\\\\B\"]"}));
    EXPECT_EQ(result.status, 0);
}

TEST_F(DistroCommands, TheReportReachesATerminalAsTheSameCharacters) {
    // A console takes text as UTF-16; written there as UTF-8 bytes, the report would show in the
    // console's code page instead. (Wine's console shows characters outside the Basic
    // Multilingual Plane as U+FFFD, so this report keeps within it.)
    const std::string name =
        "D\xC3\xA9"
        "bian \xE4\xB8\xAD";
    register_directly(percent_encoded(name));
    QuelpRun on_terminal = run_here({"get-configuration", name});
    on_terminal.on_terminal = true;
    const RunResult result = quelp.run(on_terminal);
    // Collects the text a reader would see. Carriage returns are dropped because a terminal may
    // end lines with "\r\n", while the expected report has "\n" alone.
    std::string shown;
    for (std::size_t i = 0; i < result.output.size(); ++i) {
        if (result.output[i] == '\x1b') {  // a terminal control sequence, such as Wine's cursor
            i = result.output.find_first_of("ABCDEFGHJKSTfhlmnsu", i + 2);
        } else if (result.output[i] != '\r') {
            shown += result.output[i];
        }
    }
    EXPECT_EQ(shown,
              expected::report({.table = "\"" + name + "\"",
                                .environment = "[\"HOSTTYPE=x86_64\", \"LANG=en_US.UTF-8\"]"}));
    EXPECT_EQ(result.status, 0);
}

TEST_F(DistroCommands, EveryCommandRefusesANameThatIsNotRegistered) {
    // The arguments after the name are valid, so the name is the only cause of the refusal, and
    // the single logged query proves that no command goes further.
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {"unregister", "Nope"},
             {"get-configuration", "Nope"},
             {"set-configuration", "Nope", "-d", "1000", "-f", "111"},
             {"launch", "Nope", "-c", "true"}}) {
        SCOPED_TRACE(arguments[0]);
        // Each command must be judged by its own log; entries left from the one before would break
        // the comparison below.
        std::filesystem::remove(state_ / "calls.log");
        const RunResult result = run(arguments);
        EXPECT_EQ(result.error, "\"Nope\" is not a registered WSL distro name\n");
        EXPECT_EQ(result.output, "");
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(calls(), std::vector<std::string>{"WslIsDistributionRegistered\tNope"});
    }
}

TEST_F(DistroCommands, SetConfigurationWritesBothValuesBackInOneCall) {
    register_directly("Debian", 0, 7);
    // `--flags` takes binary digits while the log and the registry show decimal numbers: 011
    // becomes 3. The configuration is read before it is written because one WSL call sets both
    // values, so a value not given on the command line has to be filled in from the current one.
    const RunResult result =
        run({"set-configuration", "Debian", "--default-uid", "1000", "--flags", "011"});
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(calls(), (std::vector<std::string>{"WslIsDistributionRegistered\tDebian",
                                                 "WslGetDistributionConfiguration\tDebian",
                                                 "WslConfigureDistribution\tDebian\t1000\t3"}));
    EXPECT_NE(registry().find("default_uid=1000\nflags=3\n"), std::string::npos) << registry();
}

TEST_F(DistroCommands, SetConfigurationRefusesAUidAbove32BitsWithoutWriting) {
    register_directly("Debian", 1000, 7);
    // 4294967296 is 2^32, one more than the largest 32-bit value. It passes the command-line parse
    // and is refused only later, so the message is that of a failed operation, without usage
    // lines.
    const RunResult result = run({"set-configuration", "Debian", "-d", "4294967296"});
    EXPECT_EQ(result.error,
              "I cannot set a configuration of \"Debian\"\n"
              "Error: The default Linux user ID must be between 0 and 4294967295\n");
    EXPECT_EQ(result.status, 1);
    // The two calls are the query and the read; a third would be the write.
    EXPECT_EQ(calls().size(), 2u);
}

TEST_F(DistroCommands, AWslWithoutConfigureStillReadsButCannotSet) {
    if (!quelp.offers(Wsl::without_configure)) {
        GTEST_SKIP() << "the native quelp loads the substitute WSL from the one folder fixed when "
                        "it was built, which holds the full one";
    }
    register_directly("Debian", 1000, 7);
    // Reading must still work, because a missing function matters only to the operation that looks
    // it up.
    EXPECT_EQ(run({"get-configuration", "Debian"}, Wsl::without_configure).status, 0);
    const RunResult result =
        run({"set-configuration", "Debian", "-f", "000"}, Wsl::without_configure);
    EXPECT_EQ(result.error,
              "I cannot set a configuration of \"Debian\"\n"
              "Error: Wslapi::configure_distro Procedure not found. (os error 127)\n");
    EXPECT_EQ(result.status, 1);
}

TEST_F(DistroCommands, LaunchRunsTheCommandAndEndsWithItsExitCode) {
    register_directly("Debian");
    const RunResult command = run({"launch", "Debian", "-c", "exit 3", "-u"});
    EXPECT_EQ(command.output, "wslsim: launch Debian: exit 3 [cwd]\n");
    EXPECT_EQ(command.error, "");
    EXPECT_EQ(command.status, 3);
    const RunResult shell = run({"launch", "Debian"});
    EXPECT_EQ(shell.output, "wslsim: launch Debian: (default shell)\n");
    EXPECT_EQ(shell.status, 0);
    const auto log = calls();
    ASSERT_EQ(log.size(), 4u);
    // Each launch logs its query first, so the launches themselves are entries 1 and 3. The last
    // field is 1 with `-u` and 0 without it.
    EXPECT_EQ(log[1], "WslLaunchInteractive\tDebian\texit 3\t1");
    EXPECT_EQ(log[3], "WslLaunchInteractive\tDebian\t\t0");
}

TEST_F(DistroCommands, FailuresOfTheWslCallsAreReportedWithStatusOne) {
    register_directly("Debian");
    struct Case {
        std::vector<std::string> arguments;
        std::string fail;
        std::string error;
    };
    // Each `fail` entry names one WSL function and the HRESULT it is to return. The value 0x1 is
    // not negative, and so not a failure by the usual HRESULT test, yet it must be reported as an
    // error like the rest. It is printed as 0x000001, padded to six digits, while longer values
    // appear in full.
    const Case cases[] = {
        {{"launch", "Debian"},
         "WslLaunchInteractive=0x80004005",
         "I cannot launch \"Debian\"\nError: HRESULT == 0x80004005\n"},
        {{"unregister", "Debian"},
         "WslUnregisterDistribution=0x80070005",
         "I cannot unregister \"Debian\"\nError: HRESULT == 0x80070005\n"},
        {{"get-configuration", "Debian"},
         "WslGetDistributionConfiguration=0x1",
         "I cannot get a configuration of \"Debian\"\nError: HRESULT == 0x000001\n"},
        {{"set-configuration", "Debian"},
         "WslConfigureDistribution=0x8000FFFF",
         "I cannot set a configuration of \"Debian\"\nError: HRESULT == 0x8000FFFF\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fail);
        const RunResult result = run_with(c.arguments, {{"WSLSIM_FAIL", c.fail}});
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(result.output, "");
        EXPECT_EQ(result.status, 1);
    }
    // The failed unregister among the cases must leave the distro registered.
    EXPECT_NE(registry().find("name=Debian"), std::string::npos);
}

TEST_F(DistroCommands, UnregisterRemovesTheDistroAndTouchesNoFileOfItsFolder) {
    make_archive("rootfs.tar.gz");
    // Registered through the program itself, not directly, because the folder needs the files that
    // registering puts there.
    ASSERT_EQ(run({"register", "Gone", "-s", "rootfs.tar.gz", "-d", "gone"}).status, 0);
    const RunResult result = run({"unregister", "Gone"});
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(registry().find("Gone"), std::string::npos);
    // Registering leaves an entry with the program's own file name in the folder; it must outlast
    // the registration.
    EXPECT_TRUE(std::filesystem::exists(work_ / "gone" / quelp.program().filename()));
}

}  // namespace
}  // namespace quelp::e2e
