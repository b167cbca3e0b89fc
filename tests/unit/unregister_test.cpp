/*
 * Runs the unregister command against the fake WSL and checks its output and status, then the
 * exact calls behind them: a query whether the name is registered, followed by the removal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_loader.h"
#include "handler_run.h"

namespace quelp::commands {
namespace {

using testing::run_command;
using testing::wsl_function_calls;
using Lines = std::vector<std::string>;

class Unregister : public testing::FakeWslTest {};

TEST_F(Unregister, RemovesARegisteredDistroByItsNameAsTypedAndWritesNothing) {
    const Lines names = {"Debian", "ubuntu-22.04", "my distro", "D\xC3\xA9\x62ian \"1\""};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // Each name starts from a fresh fake, since the comparison below expects two calls and no
        // others.
        fake = {};

        const auto run = run_command({"unregister", name});

        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.error, "");
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(wsl_function_calls(), (Lines{"WslIsDistributionRegistered(\"" + name + "\")",
                                               "WslUnregisterDistribution(\"" + name + "\")"}));
    }
}

}  // namespace
}  // namespace quelp::commands
