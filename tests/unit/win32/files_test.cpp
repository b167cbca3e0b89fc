#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/scratch_files.h"
#include "support/win32/ntdll.h"
#include "sys/host.h"
#include "sys/path.h"
#include "sys/win32/wide.h"

namespace quelp::sys {
namespace {

const Host& host = system_host();

TEST(Win32Files, CanonicalPathIsInTheExtendedLengthForm) {
    const auto canonical = host.canonical_path(testing::make_temporary_folder());
    ASSERT_TRUE(canonical.has_value());
    EXPECT_TRUE(canonical->starts_with("\\\\?\\")) << *canonical;
}

TEST(Win32Files, FolderTreeOnADriveThatDoesNotExistCannotBeCreatedWhole) {
    const auto created = host.create_folder_tree("Q:\\quelp\\distros");
    ASSERT_FALSE(created.has_value());
    EXPECT_EQ(created.error().text, "failed to create whole tree");
}

// While the link is held, no other file can take its name: renaming or deleting it fails.
TEST(Win32Files, AHeldFileCanBeNeitherRenamedNorDeletedUntilItIsReleased) {
    const std::string folder = testing::make_temporary_folder();
    const std::wstring held_path = to_wide(join_path(folder, "held"));
    const std::wstring moved_path = to_wide(join_path(folder, "moved"));
    std::ofstream(join_path(folder, "held")) << "x";
    auto held = host.hold_file(join_path(folder, "held"));
    ASSERT_TRUE(held.has_value()) << held.error().operation;

    EXPECT_FALSE(::MoveFileW(held_path.c_str(), moved_path.c_str()));
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_FALSE(::DeleteFileW(held_path.c_str()));
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));

    held->reset();
    EXPECT_TRUE(::MoveFileW(held_path.c_str(), moved_path.c_str()));
}

// What keeps the held link's path fixed on Windows: NTFS renames no folder while a file below it
// is open. Wine does, so there the test has nothing to show.
TEST(Win32Files, NoFolderAboveAHeldFileCanBeRenamedUntilItIsReleased) {
    if (testing::runs_under_wine()) {
        GTEST_SKIP() << "Wine renames a folder above an open file; only Windows keeps its path";
    }
    const std::string above = join_path(testing::make_temporary_folder(), "above");
    const std::string holding = join_path(above, "holding");
    ASSERT_TRUE(host.create_folder_tree(holding).has_value());
    std::ofstream(join_path(holding, "held")) << "x";
    auto held = host.hold_file(join_path(holding, "held"));
    ASSERT_TRUE(held.has_value()) << held.error().operation;
    const auto rename = [](const std::string& folder) {
        return ::MoveFileW(to_wide(folder).c_str(), to_wide(folder + "-moved").c_str()) != 0;
    };

    for (const std::string& folder : {holding, above}) {
        EXPECT_FALSE(rename(folder)) << folder;
    }
    held->reset();
    EXPECT_TRUE(rename(holding)) << ::GetLastError();
    EXPECT_TRUE(rename(above)) << ::GetLastError();
}

}  // namespace
}  // namespace quelp::sys
