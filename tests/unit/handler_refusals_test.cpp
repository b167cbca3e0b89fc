/*
 * Runs a table of distro commands against the fake WSL, once with the name unregistered and once
 * with the registration query unavailable, and checks the message, the status and the recorded
 * calls. The call list is what proves that a command stopped: one query in the first test, nothing
 * in the second.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/handlers.h"
#include "fake_loader.h"
#include "handler_run.h"
#include "sys/error_text.h"

// What every distro command does before its own work: it asks WSL whether the name is
// registered, and ends there, with status 1, when the answer is no or the question fails.
namespace quelp::commands {
namespace {

using testing::run_command;
using testing::wsl_function_calls;
using Lines = std::vector<std::string>;

struct Command {
    std::vector<std::string> words;  // the name is always "Arch Linux"
    std::string verb_phrase;
};

// The set-configuration row carries 4294967296, which is 2^32 and doesn't fit in 32 bits, yet the
// expected message is about the name: the registration answer comes first.
const std::vector<Command> commands_needing_a_registered_name = {
    {{"unregister", "Arch Linux"}, "unregister"},
    {{"launch", "Arch Linux", "-c", "uname", "-u"}, "launch"},
    {{"get-configuration", "Arch Linux"}, "get a configuration of"},
    {{"set-configuration", "Arch Linux", "-d", "4294967296", "-f", "011"},
     "set a configuration of"},
};

class HandlerRefusals : public testing::FakeWslTest {};

TEST_F(HandlerRefusals, ANameThatIsNotRegisteredEndsTheCommandAfterTheQuery) {
    for (const Command& command : commands_needing_a_registered_name) {
        SCOPED_TRACE(command.words[0]);
        fake = {};
        fake.registered = 0;

        const auto run = run_command(command.words);

        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.error, "\"Arch Linux\" is not a registered WSL distro name\n");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(wsl_function_calls(), Lines{"WslIsDistributionRegistered(\"Arch Linux\")"});
    }
}

TEST_F(HandlerRefusals, AFailedQueryIsReportedWithTheCommandsVerbPhrase) {
    std::vector<Command> commands = commands_needing_a_registered_name;
    // register joins the copy only, since the shared table also feeds the test that expects an
    // unregistered name to be refused.
    commands.push_back(
        {{"register", "Arch Linux", "-s", "rootfs.tar.gz", "-d", "distros"}, "register"});
    for (const Command& command : commands) {
        SCOPED_TRACE(command.words[0]);
        // Without this reset a row would run with the script of the row before it.
        fake = {};
        fake.missing_functions["WslIsDistributionRegistered"] = testing::procedure_not_found;

        const auto run = run_command(command.words);

        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.error, "I cannot " + command.verb_phrase + " \"Arch Linux\"\nError: " +
                                 "Wslapi::is_distribution_registered " +
                                 sys::system_error_text(testing::procedure_not_found) + "\n");
        EXPECT_EQ(run.status, 1);
        // A function that can't be looked up is never called, hence the empty list.
        EXPECT_EQ(wsl_function_calls(), Lines{});
    }
}

}  // namespace
}  // namespace quelp::commands
