#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/scratch_files.h"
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

}  // namespace
}  // namespace quelp::sys
