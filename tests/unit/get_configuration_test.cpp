#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "expected/report.h"
#include "fake_loader.h"
#include "handler_run.h"

namespace quelp::commands {
namespace {

using testing::run_command;
using testing::wsl_function_calls;
using Lines = std::vector<std::string>;

class GetConfiguration : public testing::FakeWslTest {};

// The environment of the fake's distro, as the report's TOML array.
constexpr char report_environment[] =
    "[\"HOSTTYPE=x86_64\", \"LANG=en_US.UTF-8\", \"TERM=xterm-256color\"]";

TEST_F(GetConfiguration, WritesTheWholeReportWithOneLineFeedToStandardOutput) {
    fake.version = 1;
    fake.default_uid = 1000;
    fake.flags = 7;
    fake.environment = {"HOSTTYPE=x86_64", "LANG=en_US.UTF-8", "TERM=xterm-256color"};

    const auto run = run_command({"get-configuration", "Debian"});

    EXPECT_EQ(run.output, expected::report({.table = "Debian",
                                            .version = "1",
                                            .default_uid = "1000",
                                            .environment = report_environment}));
    EXPECT_EQ(run.error, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(wsl_function_calls(), (Lines{"WslIsDistributionRegistered(\"Debian\")",
                                           "WslGetDistributionConfiguration(\"Debian\")"}));
}

TEST_F(GetConfiguration, NamesTheTableAsTheNameWasTyped) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"dEBIAN", "dEBIAN"},
        {"Ubuntu-22.04", "\"Ubuntu-22.04\""},
        {"my \"own\" distro", "\"my \\\"own\\\" distro\""},
    };
    for (const auto& [name, table] : cases) {
        SCOPED_TRACE(name);
        fake = {};
        fake.flags = 5;
        fake.environment = {};

        const auto run = run_command({"get-configuration", name});

        EXPECT_EQ(run.output,
                  expected::report({.table = table,
                                    .flag_bits = "0b101",
                                    .flag_names = "ENABLE_INTEROP (1) | ENABLE_DRIVE_MOUNTING (4)",
                                    .flags = "5"}));
        EXPECT_EQ(run.error, "");
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(wsl_function_calls(),
                  (Lines{"WslIsDistributionRegistered(\"" + name + "\")",
                         "WslGetDistributionConfiguration(\"" + name + "\")"}));
    }
}

}  // namespace
}  // namespace quelp::commands
