/*
 * Runs distro commands through run_command against the fake WSL and compares the error text, the
 * status and the recorded WSL calls with what a failure should leave behind. Two tests loop over a
 * shared command table, one with the registration answer set to no and the other with the query
 * function missing. The third lets the query succeed and scripts a failure of a later call. The
 * script is written into the fixture's fake, so it has to be complete before run_command starts.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fake_loader.h"
#include "handler_run.h"
#include "sys/error_text.h"

// How the distro commands end when WSL says no: each asks WSL whether the name is registered
// and ends there, with status 1, when the answer is no or the question fails; a WSL call of its
// own that fails ends it the same way. Every failure names the command by its verb phrase.
namespace quelp::commands {
namespace {

using testing::run_command;
using testing::wsl_function_calls;
using Lines = std::vector<std::string>;

struct Command {
    std::vector<std::string> words;  // the name is always "Arch Linux"
    std::string verb_phrase;
};

// The first word doubles as the trace label, so a failing row can be told apart. The default user
// 4294967296 is 2^32, one more than a std::uint32_t can hold; the tests still expect nothing but
// the registration failure for that row, which pins that the query comes before any complaint
// about the number.
const std::vector<Command> commands_needing_a_registered_name = {
    {{"unregister", "Arch Linux"}, "unregister"},
    {{"launch", "Arch Linux", "-c", "uname", "-u"}, "launch"},
    {{"get-configuration", "Arch Linux"}, "get a configuration of"},
    {{"set-configuration", "Arch Linux", "-d", "4294967296", "-f", "011"},
     "set a configuration of"},
};

class HandlerFailures : public testing::FakeWslTest {};

TEST_F(HandlerFailures, ANameThatIsNotRegisteredEndsTheCommandAfterTheQuery) {
    for (const Command& command : commands_needing_a_registered_name) {
        SCOPED_TRACE(command.words[0]);
        // The rows share one fixture, so whatever the previous row scripted has to be dropped
        // before the next one is set up.
        fake = {};
        fake.registered = 0;

        const auto run = run_command(command.words);

        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.error, "\"Arch Linux\" is not a registered WSL distro name\n");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(wsl_function_calls(), Lines{"WslIsDistributionRegistered(\"Arch Linux\")"});
    }
}

TEST_F(HandlerFailures, AFailedQueryIsReportedWithTheCommandsVerbPhrase) {
    std::vector<Command> commands = commands_needing_a_registered_name;
    // register is added to a copy because it belongs to this test alone: it also asks the query
    // first, but it isn't among the commands that the test above expects to refuse an unregistered
    // name.
    commands.push_back(
        {{"register", "Arch Linux", "-s", "rootfs.tar.gz", "-d", "distros"}, "register"});
    for (const Command& command : commands) {
        SCOPED_TRACE(command.words[0]);
        fake = {};
        fake.missing_functions["WslIsDistributionRegistered"] = testing::procedure_not_found;

        const auto run = run_command(command.words);

        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.error, "I cannot " + command.verb_phrase + " \"Arch Linux\"\nError: " +
                                 "Wslapi::is_distribution_registered " +
                                 sys::system_error_text(testing::procedure_not_found) + "\n");
        EXPECT_EQ(run.status, 1);
        // The lookup of the query function fails, so the function is never entered and the fake
        // has no call to record.
        EXPECT_EQ(wsl_function_calls(), Lines{});
    }
}

// Each fails in WSL's call or in the lookup of its function, after the query.
TEST_F(HandlerFailures, AFailedCallOfTheCommandsOwnIsReportedWithTheBindingsText) {
    struct Case {
        std::string failing;
        Lines words;
        std::string verb_phrase;
        std::function<void(testing::FakeWsl&)> script;
        std::string error_text;
        Lines calls;
    };
    // Both helpers return a closure that runs later, in the loop below, so it captures the
    // function name and the code by value. The code is taken unsigned because a literal such as
    // 0x80040302 is above the largest std::int32_t, and is cast when it is stored.
    const auto failing_hresult = [](const std::string& function, std::uint32_t hresult) {
        return [function, hresult](testing::FakeWsl& wsl) {
            wsl.hresults[function] = static_cast<std::int32_t>(hresult);
        };
    };
    const auto missing = [](const std::string& function) {
        return [function](testing::FakeWsl& wsl) {
            wsl.missing_functions[function] = testing::procedure_not_found;
        };
    };
    const std::string query = "WslIsDistributionRegistered(\"Debian\")";
    const std::string read = "WslGetDistributionConfiguration(\"Debian\")";
    const std::string not_found = sys::system_error_text(testing::procedure_not_found);
    // The calls column shows how far a command gets: a failing HRESULT leaves the failing call in
    // the list, a missing function doesn't. In the write row the user becomes 1000 while the 5 is
    // the flags value the fake was given, so flags that the command line doesn't mention are
    // written back as read.
    const std::vector<Case> cases = {
        {"unregistration",
         {"unregister", "Debian"},
         "unregister",
         failing_hresult("WslUnregisterDistribution", 0x80040302),
         "HRESULT == 0x80040302",
         {query, "WslUnregisterDistribution(\"Debian\")"}},
        {"launch",
         {"launch", "Debian", "-c", "uname -a"},
         "launch",
         failing_hresult("WslLaunchInteractive", 0x80070005),
         "HRESULT == 0x80070005",
         {query, "WslLaunchInteractive(\"Debian\", \"uname -a\", 0)"}},
        {"launch function lookup",
         {"launch", "Debian", "-c", "uname -a"},
         "launch",
         missing("WslLaunchInteractive"),
         "Wslapi::launch " + not_found,
         {query}},
        {"read for get-configuration",
         {"get-configuration", "Debian"},
         "get a configuration of",
         failing_hresult("WslGetDistributionConfiguration", 0x80040302),
         "HRESULT == 0x80040302",
         {query, read}},
        {"read for set-configuration",
         {"set-configuration", "Debian", "-d", "1000"},
         "set a configuration of",
         failing_hresult("WslGetDistributionConfiguration", 0x80040302),
         "HRESULT == 0x80040302",
         {query, read}},
        {"write",
         {"set-configuration", "Debian", "-d", "1000"},
         "set a configuration of",
         failing_hresult("WslConfigureDistribution", 0x80070057),
         "HRESULT == 0x80070057",
         {query, read, "WslConfigureDistribution(\"Debian\", 1000, 5)"}},
        {"write function lookup",
         {"set-configuration", "Debian", "-d", "1000"},
         "set a configuration of",
         missing("WslConfigureDistribution"),
         "Wslapi::configure_distro " + not_found,
         {query, read}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        fake = {};
        fake.flags = 5;
        // This must follow the reset, which would otherwise wipe the scripted failure and let the
        // command succeed.
        c.script(fake);

        const auto run = run_command(c.words);

        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.error,
                  "I cannot " + c.verb_phrase + " \"Debian\"\nError: " + c.error_text + "\n");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(wsl_function_calls(), c.calls);
    }
}

}  // namespace
}  // namespace quelp::commands
