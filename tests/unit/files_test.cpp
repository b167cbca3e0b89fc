#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "base/path.h"
#include "support/scratch_files.h"
#include "sys/host.h"

namespace quelp::sys {
namespace {

const Host& host = system_host();

// The system call that makes a hard link in each build, and its codes, the same everywhere: for
// a link to another file system (under Wine, Z: is the host's root) and for a name taken (of a
// link or of a folder).
struct HardLinkCall {
    std::string_view executable_suffix;  // of the build that the row is for
    std::string operation;
    std::string other_file_system;
    std::uint32_t across_file_systems;
    std::uint32_t name_taken;
};
const HardLinkCall hard_link_calls[] = {
    {"", "link", "/dev/shm", 18, 17},
    {".exe", "CreateHardLinkW", "Z:\\dev\\shm", 17, 183},
};

const HardLinkCall& hard_link_call_here() {
    return *std::ranges::find(hard_link_calls, QUELP_EXECUTABLE_SUFFIX,
                              &HardLinkCall::executable_suffix);
}

class Files : public ::testing::Test {
  protected:
    std::string in_folder(std::string_view name) const { return join_path(folder_, name); }
    void write(const std::string& path, const std::string& content) const {
        // The temporary stream closes at the end of the statement, so the content is on file when
        // the caller goes on. Binary mode keeps the bytes unchanged, which the copy of the program
        // below relies on.
        std::ofstream(path, std::ios::binary) << content;
    }
    // Initialised anew for each test, as GoogleTest builds a new fixture object every time.
    const std::string folder_ = testing::make_temporary_folder();
};

// What a hold finds at a path: a folder, which it holds, something else, or nothing (a file on
// the way is nothing either).
TEST_F(Files, MetadataAndHoldsTellFilesFromFoldersAndMissingPaths) {
    write(in_folder("file.tar.gz"), "x");
    using Kind = HoldFailure::Kind;
    struct Case {
        std::string path;
        bool regular, exists;
        std::optional<Kind> hold_failure;  // none: held
    };
    const Case cases[] = {
        {in_folder("file.tar.gz"), true, true, Kind::not_a_folder},
        {folder_, false, true, std::nullopt},
        {in_folder("missing"), false, false, Kind::missing},
        {join_path(in_folder("file.tar.gz"), "sub"), false, false, Kind::missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(host.is_regular_file(c.path), c.regular);
        EXPECT_EQ(host.exists(c.path), c.exists);
        const auto held = host.hold_folder(c.path);
        EXPECT_EQ(held ? std::nullopt : std::optional(held.error().kind), c.hold_failure);
    }
}

// A folder made in a held one is held in turn, where the held one is; one that is there already
// counts as made, and a file of its name makes it fail with the system's code.
TEST_F(Files, AFolderIsMadeInTheHeldOneAndHeldThere) {
    const auto held = host.hold_folder(folder_);
    ASSERT_TRUE(held.has_value());
    const auto made = (*held)->make_folder("sub");
    ASSERT_TRUE(made.has_value());
    const std::string where = host.canonical_path(in_folder("sub")).value();
    EXPECT_EQ((*made)->final_path().value_or(""), where);
    EXPECT_EQ((*held)->make_folder("sub").value()->final_path().value_or(""), where);

    write(in_folder("file"), "x");
    const auto taken = (*held)->make_folder("file");
    ASSERT_FALSE(taken.has_value());
    EXPECT_EQ(taken.error().kind, HoldFailure::Kind::not_made);
    EXPECT_EQ(taken.error().fault.code, hard_link_call_here().name_taken);
}

TEST_F(Files, CanonicalPathIsAbsoluteAndStable) {
    ASSERT_TRUE(testing::make_folders(in_folder("sub")));
    const auto canonical = host.canonical_path(join_path(in_folder("sub"), join_path("..", "sub")));
    ASSERT_TRUE(canonical.has_value());
    EXPECT_EQ(last_component(*canonical), "sub");
    EXPECT_EQ(host.canonical_path(*canonical).value_or(""), *canonical);
    EXPECT_FALSE(host.canonical_path(in_folder("missing")).has_value());
}

TEST_F(Files, CanonicalPathReturnsLongPathsWhole) {
    std::string deep = folder_;
    for (int i = 0; i < 12; ++i) {
        deep = join_path(deep, std::string(30, static_cast<char>('a' + i)));
    }
    ASSERT_TRUE(testing::make_folders(deep));
    const auto canonical = host.canonical_path(deep);
    ASSERT_TRUE(canonical.has_value());
    EXPECT_GT(canonical->size(), 360u);
    EXPECT_EQ(last_component(*canonical), std::string(30, 'l'));
}

TEST_F(Files, ExecutablePathNamesThisProgram) {
    const auto self = host.executable_path();
    ASSERT_TRUE(self.has_value());
    EXPECT_EQ(last_component(*self), std::string("unit_tests") + QUELP_EXECUTABLE_SUFFIX);
}

TEST_F(Files, HardLinkAcrossFileSystemsFailsWithTheSystemCode) {
    const HardLinkCall& here = hard_link_call_here();
    if (!host.hold_folder(here.other_file_system)) {
        GTEST_SKIP() << "no second file system at " << here.other_file_system;
    }
    write(in_folder("original"), "x");
    const std::string link = join_path(here.other_file_system, "quelp-link-test");
    const auto linked = host.create_hard_link(in_folder("original"), link);
    ASSERT_FALSE(linked.has_value());
    EXPECT_EQ(linked.error().operation, here.operation);
    EXPECT_EQ(linked.error().code, here.across_file_systems);
    EXPECT_FALSE(host.exists(link));
}

TEST_F(Files, HardLinkIsANewNameOfTheSameFile) {
    write(in_folder("original"), "before");
    ASSERT_TRUE(host.create_hard_link(in_folder("original"), in_folder("link")).has_value());
    write(in_folder("original"), "after");
    EXPECT_EQ(testing::read_file(in_folder("link")), "after");
    const auto again = host.create_hard_link(in_folder("original"), in_folder("link"));
    ASSERT_FALSE(again.has_value());
    EXPECT_EQ(again.error().operation, hard_link_call_here().operation);
    EXPECT_EQ(again.error().code, hard_link_call_here().name_taken);
}

// The check that register makes of the link it is about to run: a copy of the running program is
// another file. (That its own link is the program shows in every hand-off of the end-to-end
// tests: a link of a running program cannot be removed again here.)
TEST_F(Files, AHeldCopyOfTheRunningProgramIsNotTheRunningExecutable) {
    const auto self = host.executable_path();
    ASSERT_TRUE(self.has_value());
    write(in_folder("copy"), testing::read_file(*self));
    const auto copy = host.hold_file(in_folder("copy"));
    ASSERT_TRUE(copy.has_value()) << copy.error().operation;
    EXPECT_EQ((*copy)->is_running_executable(), false);
    EXPECT_FALSE(host.hold_file(in_folder("missing")).has_value());
}

}  // namespace
}  // namespace quelp::sys
