#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "held_program.h"
#include "support/scratch_files.h"
#include "sys/host.h"
#include "sys/path.h"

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
        const auto status = testing::run_held_program(system_host(), "/bin/sh", arguments);
        ASSERT_TRUE(status.has_value()) << status.error().operation;
        EXPECT_EQ(*status, c.status);
    }
}

// Another program renamed over the held one's path before the start does not run: the start is
// made from the held file itself.
TEST(PosixProcess, TheHeldProgramRunsEvenWhereAnotherWasRenamedOverItsPath) {
    namespace fs = std::filesystem;
    const std::string folder = testing::make_temporary_folder();
    const std::string link = join_path(folder, "copy");
    const std::string other = join_path(folder, "other");
    const std::string written = join_path(folder, "words");
    fs::create_hard_link(testing::program_beside_tests("echo_arguments"), link);
    fs::copy_file(testing::program_beside_tests("load_wslapi"), other);
    const std::vector<std::string> arguments = {written, "word"};
    const auto held = system_host().hold_file(link);
    ASSERT_TRUE(held.has_value());
    fs::rename(other, link);

    EXPECT_EQ(system_host().run_program(**held, system_host().start_of(link, arguments).value()),
              0u);
    EXPECT_EQ(testing::read_file(written), std::string("1word\0", 6));
}

}  // namespace
}  // namespace quelp::sys
