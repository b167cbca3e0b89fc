/*
 * Checks that set-configuration reads a distribution's current default UID and flags, replaces
 * those given as options and writes both back in one call. The fixture scripts the values that the
 * fake WSL reports, and the tests compare the messages, the status and, except after a failed
 * read, the exact sequence of WSL calls. A failed read or a UID out of range must end the run with
 * an error.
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

class SetConfiguration : public testing::FakeWslTest {
  protected:
    // The base set-up runs first, so the scripted values are the ones in force when a test starts.
    void SetUp() override {
        FakeWslTest::SetUp();
        script_current_configuration();
    }

    // The configuration that WSL reports before the change: default UID 500, flags 5.
    void script_current_configuration() {
        // Starting from a fresh fake drops the calls logged by an earlier pass of a loop. The
        // registered state is left at the fake's default, which has to answer that Debian is
        // registered, or no run would get as far as the read.
        fake = {};
        fake.default_uid = 500;
        fake.flags = 5;
    }
};

TEST_F(SetConfiguration, WritesBothValuesBackReplacingOnlyThoseGiven) {
    struct Case {
        Lines options;
        std::string configure_call;
    };
    // An option left out keeps 500 or 5, while an explicit 0 or 000 must replace it, so zero
    // cannot serve as the mark of a missing option. UIDs are decimal despite leading zeros:
    // 0001000 is 1000. Flags are three binary digits: 110 gives 4 + 2 = 6.
    const std::vector<Case> cases = {
        {{}, "WslConfigureDistribution(\"Debian\", 500, 5)"},
        {{"-d", "1000"}, "WslConfigureDistribution(\"Debian\", 1000, 5)"},
        {{"-d", "0"}, "WslConfigureDistribution(\"Debian\", 0, 5)"},
        {{"--default-uid", "+1000"}, "WslConfigureDistribution(\"Debian\", 1000, 5)"},
        {{"--default-uid", "0001000"}, "WslConfigureDistribution(\"Debian\", 1000, 5)"},
        {{"-d", "4294967295"}, "WslConfigureDistribution(\"Debian\", 4294967295, 5)"},
        {{"-d", "+0004294967295"}, "WslConfigureDistribution(\"Debian\", 4294967295, 5)"},
        {{"-f", "000"}, "WslConfigureDistribution(\"Debian\", 500, 0)"},
        {{"-f", "001"}, "WslConfigureDistribution(\"Debian\", 500, 1)"},
        {{"-f", "010"}, "WslConfigureDistribution(\"Debian\", 500, 2)"},
        {{"-f", "011"}, "WslConfigureDistribution(\"Debian\", 500, 3)"},
        {{"--flags", "100"}, "WslConfigureDistribution(\"Debian\", 500, 4)"},
        {{"--flags", "110"}, "WslConfigureDistribution(\"Debian\", 500, 6)"},
        {{"--flags", "111"}, "WslConfigureDistribution(\"Debian\", 500, 7)"},
        {{"-d", "1000", "-f", "011"}, "WslConfigureDistribution(\"Debian\", 1000, 3)"},
        {{"--flags=010", "--default-uid=7"}, "WslConfigureDistribution(\"Debian\", 7, 2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.configure_call);
        script_current_configuration();
        Lines words = {"set-configuration", "Debian"};
        words.insert(words.end(), c.options.begin(), c.options.end());

        const auto run = run_command(words);

        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.error, "");
        EXPECT_EQ(run.status, 0);
        // The read has to come before the write, because it supplies whichever value the options
        // leave out.
        EXPECT_EQ(wsl_function_calls(),
                  (Lines{"WslIsDistributionRegistered(\"Debian\")",
                         "WslGetDistributionConfiguration(\"Debian\")", c.configure_call}));
    }
}

TEST_F(SetConfiguration, RefusesADefaultUidAbove32BitsWithoutWriting) {
    // The values lie past 32 bits, where a plain truncation would go unnoticed: 4294967296 would
    // become 0 and 18446744073709551615 would become 4294967295, both valid UIDs.
    const Lines too_large = {"4294967296", "+4294967296", "00004294967296", "18446744073709551615"};
    for (const std::string& default_uid : too_large) {
        SCOPED_TRACE(default_uid);
        script_current_configuration();

        const auto run =
            run_command({"set-configuration", "Debian", "-d", default_uid, "-f", "111"});

        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.error,
                  "I cannot set a configuration of \"Debian\"\n"
                  "Error: The default Linux user ID must be between 0 and 4294967295\n");
        EXPECT_EQ(run.status, 1);
        // The list ends at the read: the valid flags 111 must not be written alone when the UID is
        // refused.
        EXPECT_EQ(wsl_function_calls(), (Lines{"WslIsDistributionRegistered(\"Debian\")",
                                               "WslGetDistributionConfiguration(\"Debian\")"}));
    }
}

TEST_F(SetConfiguration, AFailedReadIsReportedBeforeAnyOptionIsLookedAt) {
    // The UID passed below is out of range as well, so the message tells which failure is met
    // first: it must show this HRESULT and not the UID's limits.
    fake.hresults["WslGetDistributionConfiguration"] = static_cast<std::int32_t>(0x80040302);

    const auto run = run_command({"set-configuration", "Debian", "-d", "4294967296"});

    EXPECT_EQ(run.error,
              "I cannot set a configuration of \"Debian\"\nError: HRESULT == 0x80040302\n");
    EXPECT_EQ(run.status, 1);
}

}  // namespace
}  // namespace quelp::commands
