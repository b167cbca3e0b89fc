/*
 * Runs the get-configuration command against a fake of the WSL functions and compares the printed
 * TOML, the error text, the exit status and the WSL calls with exact values. A test fills `fake`
 * first, then calls run_command, then reads wsl_function_calls, since the command reads its data
 * from the fake while it runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "fake_loader.h"
#include "handler_run.h"

namespace quelp::commands {
namespace {

using testing::run_command;
using testing::wsl_function_calls;
using Lines = std::vector<std::string>;

class GetConfiguration : public testing::FakeWslTest {};

TEST_F(GetConfiguration, WritesTheWholeReportWithOneLineFeedToStandardOutput) {
    fake.version = 1;
    fake.default_uid = 1000;
    // 7 is 1 + 2 + 4, so the report must show 0b111 and name all three flags.
    fake.flags = 7;
    fake.environment = {"HOSTTYPE=x86_64", "LANG=en_US.UTF-8", "TERM=xterm-256color"};

    const auto run = run_command({"get-configuration", "Debian"});

    EXPECT_EQ(run.output,
              "[Debian]\n"
              "version = 1\n"
              "default_uid = 1000\n"
              "# flags: 0b111\n"
              "# ENABLE_INTEROP (1) | APPEND_NT_PATH (2) | ENABLE_DRIVE_MOUNTING (4)\n"
              "flags = 7\n"
              "default_environment_values = [\"HOSTTYPE=x86_64\", \"LANG=en_US.UTF-8\", "
              "\"TERM=xterm-256color\"]\n");
    EXPECT_EQ(run.error, "");
    EXPECT_EQ(run.status, 0);
    // Comparing the whole list fixes the order too: registration is checked before the
    // configuration is read, and no further call is made.
    EXPECT_EQ(wsl_function_calls(), (Lines{"WslIsDistributionRegistered(\"Debian\")",
                                           "WslGetDistributionConfiguration(\"Debian\")"}));
}

TEST_F(GetConfiguration, NamesTheTableAsTheNameWasTyped) {
    // A bare TOML key may hold letters, digits, hyphens and underscores. The dot in Ubuntu-22.04
    // would split the key into nested tables, so that name is quoted, and inner quotes are
    // escaped.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"dEBIAN", "[dEBIAN]"},
        {"Ubuntu-22.04", "[\"Ubuntu-22.04\"]"},
        {"my \"own\" distro", "[\"my \\\"own\\\" distro\"]"},
    };
    for (const auto& [name, header] : cases) {
        SCOPED_TRACE(name);
        // Starts each name from a fresh fake; the expected version 2 and uid 0 are its defaults.
        fake = {};
        // 5 is 4 + 1, so APPEND_NT_PATH (2) drops out of the comment line.
        fake.flags = 5;
        fake.environment = {};

        const auto run = run_command({"get-configuration", name});

        EXPECT_EQ(run.output, header +
                                  "\n"
                                  "version = 2\n"
                                  "default_uid = 0\n"
                                  "# flags: 0b101\n"
                                  "# ENABLE_INTEROP (1) | ENABLE_DRIVE_MOUNTING (4)\n"
                                  "flags = 5\n"
                                  "default_environment_values = []\n");
        EXPECT_EQ(run.error, "");
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(wsl_function_calls(),
                  (Lines{"WslIsDistributionRegistered(\"" + name + "\")",
                         "WslGetDistributionConfiguration(\"" + name + "\")"}));
    }
}

}  // namespace
}  // namespace quelp::commands
