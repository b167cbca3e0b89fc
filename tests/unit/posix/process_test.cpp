#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sys/host.h"

namespace quelp::sys {
namespace {

// A child that a signal ended has no exit code of its own: it gives 128 and the signal's
// number, as a shell reports it, never the 0 that the status's exit bits hold.
TEST(PosixProcess, AChildEndedByASignalGives128AndTheSignalsNumber) {
    struct Case {
        std::string command;
        std::uint32_t status;
    };
    const std::vector<Case> cases = {
        {"kill -TERM $$", 143},
        {"kill -KILL $$", 137},
        {"exit 3", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const std::vector<std::string> arguments = {"-c", c.command};
        const auto status =
            system_host().run_program(system_host().program_start("/bin/sh", arguments).value());
        ASSERT_TRUE(status.has_value()) << status.error().operation;
        EXPECT_EQ(*status, c.status);
    }
}

}  // namespace
}  // namespace quelp::sys
