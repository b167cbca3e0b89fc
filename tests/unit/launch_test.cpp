/*
 * Runs the launch command against the fake WSL and checks both directions: what reaches
 * WslLaunchInteractive, and how the exit code that comes back becomes the status of the run.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fake_loader.h"
#include "handler_run.h"

namespace quelp::commands {
namespace {

using testing::run_command;
using testing::wsl_function_calls;
using Lines = std::vector<std::string>;

class Launch : public testing::FakeWslTest {};

TEST_F(Launch, PassesTheCommandWholeOrEmptyAndWhetherToUseTheWorkingFolder) {
    struct Case {
        Lines words;
        std::string launch_call;
    };
    // The last argument of the recorded call is 1 when the working folder is asked for. The
    // command must arrive unchanged, with its pipe, inner quotes and double blank; without -c it
    // is empty.
    const std::vector<Case> cases = {
        {{"launch", "Debian"}, "WslLaunchInteractive(\"Debian\", \"\", 0)"},
        {{"launch", "Debian", "-u"}, "WslLaunchInteractive(\"Debian\", \"\", 1)"},
        {{"launch", "Debian", "-c", "uname"}, "WslLaunchInteractive(\"Debian\", \"uname\", 0)"},
        {{"launch", "Debian", "--command", "ls -l /tmp | wc -l", "--use-cwd"},
         "WslLaunchInteractive(\"Debian\", \"ls -l /tmp | wc -l\", 1)"},
        {{"launch", "-u", "--command=echo \"a  b\"", "Debian"},
         "WslLaunchInteractive(\"Debian\", \"echo \"a  b\"\", 1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.launch_call);
        fake = {};

        const auto run = run_command(c.words);

        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.error, "");
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(wsl_function_calls(),
                  (Lines{"WslIsDistributionRegistered(\"Debian\")", c.launch_call}));
    }
}

TEST_F(Launch, EndsWithTheExitCodeOfTheLaunchedProcessAndWritesNothing) {
    // The codes come from the fake, not from the command text "exit 3". 0xC000013A is above the
    // largest int, so its status is the negative number with the same 32 bits, -1073741510.
    for (const std::uint32_t exit_code : {0u, 1u, 3u, 255u, 0xC000013Au}) {
        SCOPED_TRACE(exit_code);
        fake = {};
        fake.exit_code = exit_code;

        const auto run = run_command({"launch", "Debian", "-c", "exit 3"});

        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.error, "");
        EXPECT_EQ(run.status, static_cast<int>(exit_code));
    }
}

}  // namespace
}  // namespace quelp::commands
