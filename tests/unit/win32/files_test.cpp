#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/path.h"
#include "base/win32/wide.h"
#include "support/scratch_files.h"
#include "support/win32/ntdll.h"
#include "sys/host.h"

namespace quelp::sys {
namespace {

const Host& host = system_host();

TEST(Win32Files, CanonicalPathIsInTheExtendedLengthForm) {
    const auto canonical = host.canonical_path(testing::make_temporary_folder());
    ASSERT_TRUE(canonical.has_value());
    EXPECT_TRUE(canonical->starts_with("\\\\?\\")) << *canonical;
}

TEST(Win32Files, ADriveThatDoesNotExistHoldsNothing) {
    const auto held = host.hold_folder("Q:\\");
    ASSERT_FALSE(held.has_value());
    EXPECT_EQ(held.error().kind, HoldFailure::Kind::missing);
}

// A folder that another program has opened for itself alone is there, but cannot be held: the
// system's refusal, not a missing folder.
TEST(Win32Files, AFolderOpenedForAnotherAloneIsRefusedNotMissing) {
    const std::string folder = testing::make_temporary_folder();
    const HANDLE alone = ::CreateFileW(to_wide(folder).c_str(), FILE_LIST_DIRECTORY, 0, nullptr,
                                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    ASSERT_NE(alone, INVALID_HANDLE_VALUE);
    const auto held = host.hold_folder(folder);
    ::CloseHandle(alone);
    ASSERT_FALSE(held.has_value());
    EXPECT_EQ(held.error().kind, HoldFailure::Kind::refused);
    EXPECT_EQ(held.error().fault.code, static_cast<std::uint32_t>(ERROR_SHARING_VIOLATION));
}

// While the link is held, no other file can take its name: renaming or deleting it fails.
TEST(Win32Files, AHeldFileCanBeNeitherRenamedNorDeletedUntilItIsReleased) {
    const std::string folder = testing::make_temporary_folder();
    const std::wstring held_path = to_wide(join_path(folder, "held"));
    const std::wstring moved_path = to_wide(join_path(folder, "moved"));
    // The temporary stream closes at the end of this statement, so its handle is gone before the
    // file is held.
    std::ofstream(join_path(folder, "held")) << "x";
    auto held = host.hold_file(join_path(folder, "held"));
    ASSERT_TRUE(held.has_value()) << held.error().operation;

    EXPECT_FALSE(::MoveFileW(held_path.c_str(), moved_path.c_str()));
    // The code is read straight after the failed call, before another call can replace it.
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_FALSE(::DeleteFileW(held_path.c_str()));
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));

    // The same move that failed above must now succeed, which shows that the hold alone prevented
    // it.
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
    ASSERT_TRUE(testing::make_folders(holding));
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

// While a folder is held, it cannot be renamed (its hold shares no delete access), nor, on
// Windows, can a folder above it: the path it was held by keeps naming it. (Wine enforces the
// first, not the second.)
TEST(Win32Files, AHeldFolderAndTheFolderAboveItCannotBeRenamedUntilItIsReleased) {
    const std::string above = join_path(testing::make_temporary_folder(), "above");
    const std::string holding = join_path(above, "holding");
    ASSERT_TRUE(testing::make_folders(holding));
    auto held = host.hold_folder(holding);
    ASSERT_TRUE(held.has_value()) << held.error().fault.operation;
    const auto rename = [](const std::string& folder) {
        return ::MoveFileExW(to_wide(folder).c_str(), to_wide(folder + "-moved").c_str(), 0) != 0;
    };

    EXPECT_FALSE(rename(holding));
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    if (!testing::runs_under_wine()) {
        EXPECT_FALSE(rename(above));
    }
    held->reset();
    EXPECT_TRUE(rename(holding)) << ::GetLastError();
    EXPECT_TRUE(rename(above)) << ::GetLastError();
}

}  // namespace
}  // namespace quelp::sys
