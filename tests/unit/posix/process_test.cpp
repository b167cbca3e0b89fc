#include <fcntl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "base/path.h"
#include "held_program.h"
#include "helpers/posix/open_descriptors.h"
#include "support/scratch_files.h"
#include "sys/host.h"

namespace quelp::sys {
namespace {

// The descriptors of this process that every program it starts inherits: those left open on exec.
std::vector<int> descriptors_left_open_on_exec() {
    std::vector<int> left_open = testing::open_descriptors();
    std::erase_if(left_open,
                  [](int descriptor) { return (::fcntl(descriptor, F_GETFD) & FD_CLOEXEC) != 0; });
    std::ranges::sort(left_open);
    return left_open;
}

std::vector<int> numbers_in(const std::string& text) {
    std::istringstream lines(text);
    std::vector<int> numbers;
    for (int number = 0; lines >> number;) {
        numbers.push_back(number);
    }
    return numbers;
}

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

    EXPECT_EQ((*held)->run(system_host().start_of(link, arguments).value()), 0u);
    EXPECT_EQ(testing::read_file(written), std::string("1word\0", 6));
}

// The started program holds what this process hands every program it starts (the standard three
// among them) and nothing of its own start: neither the held file it was started from, nor the
// folder held around it, as register holds the destination, nor the pipe that would have
// reported a failed start.
TEST(PosixProcess, TheStartedProgramInheritsNoDescriptorOfItsStart) {
    namespace fs = std::filesystem;
    const std::string folder = testing::make_temporary_folder();
    const std::string link = join_path(folder, "copy");
    const std::string listed = join_path(folder, "descriptors");
    fs::create_hard_link(testing::program_beside_tests("list_open_descriptors"), link);
    const std::vector<int> handed_down = descriptors_left_open_on_exec();
    ASSERT_TRUE(std::ranges::includes(handed_down, std::vector<int>{0, 1, 2}));
    const auto held_folder = system_host().hold_folder(folder);
    ASSERT_TRUE(held_folder.has_value());

    const std::vector<std::string> arguments = {listed};
    EXPECT_EQ(testing::run_held_program(system_host(), link, arguments), 0u);
    std::vector<int> inherited = numbers_in(testing::read_file(listed));
    std::ranges::sort(inherited);
    EXPECT_EQ(inherited, handed_down);
}

}  // namespace
}  // namespace quelp::sys
