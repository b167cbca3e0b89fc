#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "support/scratch_files.h"
#include "sys/host.h"
#include "sys/path.h"

namespace quelp::sys {
namespace {

const Host& host = system_host();

class Files : public ::testing::Test {
  protected:
    std::string in_folder(std::string_view name) const { return join_path(folder_, name); }
    void write(const std::string& path, const std::string& content) const {
        std::ofstream(path, std::ios::binary) << content;
    }
    const std::string folder_ = testing::make_temporary_folder();
};

TEST_F(Files, MetadataTellsFilesFromFoldersAndMissingPaths) {
    write(in_folder("file.tar.gz"), "x");
    struct Case {
        std::string path;
        bool regular, exists, folder;
    };
    const Case cases[] = {
        {in_folder("file.tar.gz"), true, true, false},
        {folder_, false, true, true},
        {in_folder("missing"), false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(host.is_regular_file(c.path), c.regular);
        EXPECT_EQ(host.exists(c.path), c.exists);
        EXPECT_EQ(host.is_folder(c.path), c.folder);
    }
}

TEST_F(Files, FolderTreeCreatesEveryMissingLevelAndAcceptsAnExistingOne) {
    const std::string deep = join_path(join_path(in_folder("a"), "b"), "c");
    ASSERT_TRUE(host.create_folder_tree(deep).has_value());
    EXPECT_TRUE(host.is_folder(deep));
    EXPECT_TRUE(host.create_folder_tree(deep).has_value());
}

TEST_F(Files, FolderTreeOfTheEmptyPathFailsForWantOfAnythingAboveIt) {
    const auto created = host.create_folder_tree("");
    ASSERT_FALSE(created.has_value());
    EXPECT_EQ(created.error().text, "failed to create whole tree");
}

TEST_F(Files, FolderTreeFailsWithTheSystemTextWhereAFileStandsInTheWay) {
    write(in_folder("file"), "x");
    const auto created = host.create_folder_tree(join_path(in_folder("file"), "sub"));
    ASSERT_FALSE(created.has_value());
    EXPECT_NE(created.error().text.find(" (os error "), std::string::npos) << created.error().text;
    EXPECT_FALSE(host.is_folder(in_folder("file")));
}

TEST_F(Files, CanonicalPathIsAbsoluteAndStable) {
    ASSERT_TRUE(host.create_folder_tree(in_folder("sub")).has_value());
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
    ASSERT_TRUE(host.create_folder_tree(deep).has_value());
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

// A file system of its own beside the temporary folder, for each build: under Wine, Z: is the
// host's root. The system's code is the same everywhere; Windows words the message in the
// language it runs in.
TEST_F(Files, HardLinkAcrossFileSystemsFailsWithTheSystemCode) {
    struct Case {
        std::string_view executable_suffix;  // of the build that the case is for
        std::string other_file_system;
        ::testing::Matcher<std::string> error_text;
    };
    const Case cases[] = {
        {"", "/dev/shm", ::testing::Eq("Invalid cross-device link (os error 18)")},
        {".exe", "Z:\\dev\\shm", ::testing::EndsWith(" (os error 17)")},
    };
    const auto here = std::ranges::find(cases, QUELP_EXECUTABLE_SUFFIX, &Case::executable_suffix);
    ASSERT_NE(here, std::end(cases));
    if (!host.is_folder(here->other_file_system)) {
        GTEST_SKIP() << "no second file system at " << here->other_file_system;
    }
    write(in_folder("original"), "x");
    const std::string link = join_path(here->other_file_system, "quelp-link-test");
    const auto linked = host.create_hard_link(in_folder("original"), link);
    ASSERT_FALSE(linked.has_value());
    EXPECT_THAT(linked.error().text, here->error_text);
    EXPECT_FALSE(host.exists(link));
}

TEST_F(Files, HardLinkIsANewNameOfTheSameFile) {
    write(in_folder("original"), "before");
    ASSERT_TRUE(host.create_hard_link(in_folder("original"), in_folder("link")).has_value());
    write(in_folder("original"), "after");
    EXPECT_EQ(testing::read_file(in_folder("link")), "after");
    const auto again = host.create_hard_link(in_folder("original"), in_folder("link"));
    ASSERT_FALSE(again.has_value());
    EXPECT_NE(again.error().text.find(" (os error "), std::string::npos);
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
