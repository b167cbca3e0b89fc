#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "commands/handlers.h"
#include "fake_loader.h"
#include "handler_run.h"
#include "sys/error_text.h"

namespace quelp::commands {
namespace {

using testing::run_command;
using testing::wsl_function_calls;
using Lines = std::vector<std::string>;

class UnregisterTest : public testing::FakeWslTest {};

TEST_F(UnregisterTest, UnregisterRemovesARegisteredDistroByItsNameAsTypedAndWritesNothing) {
    const Lines names = {"Debian", "ubuntu-22.04", "my distro", "D\xC3\xA9\x62ian \"1\""};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        fake = {};

        const auto run = run_command({"unregister", name});

        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.error, "");
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(wsl_function_calls(), (Lines{"WslIsDistributionRegistered(\"" + name + "\")",
                                               "WslUnregisterDistribution(\"" + name + "\")"}));
    }
}

TEST_F(UnregisterTest, UnregisterReportsAFailedUnregistrationWithTheBindingsText) {
    struct Case {
        std::string failing;
        std::function<void(testing::FakeWsl&)> script;
        std::string error_text;
        Lines calls;
    };
    const std::vector<Case> cases = {
        {"unregistration",
         [](testing::FakeWsl& wsl) {
             wsl.hresults["WslUnregisterDistribution"] = static_cast<std::int32_t>(0x80040302);
         },
         "HRESULT == 0x80040302",
         {"WslIsDistributionRegistered(\"Debian\")", "WslUnregisterDistribution(\"Debian\")"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        fake = {};
        c.script(fake);

        const auto run = run_command({"unregister", "Debian"});

        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.error, "I cannot unregister \"Debian\"\nError: " + c.error_text + "\n");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(wsl_function_calls(), c.calls);
    }
}

}  // namespace
}  // namespace quelp::commands
