#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/path.h"
#include "base/win32/read_growing.h"
#include "base/win32/wide.h"
#include "support/scratch_files.h"
#include "support/win32/ntdll.h"
#include "sys/host.h"
#include "sys/win32/rules/child_start.h"

namespace quelp::sys {
namespace {

const Host& host = system_host();

// Why this process cannot stand in `folder`, deeper than MAX_PATH, in its short form, or nothing
// where it can. Windows lets a long-path-aware program stand that deep only where
// LongPathsEnabled was 1 when the process started (RtlAreLongPathsEnabled; Wine has neither the
// limit nor the function), and a folder has a short form only on a drive that makes 8.3 names.
std::string why_no_short_form_of_a_deep_folder(const std::string& folder) {
    const auto long_paths_enabled = testing::ntdll_function<BOOLEAN()>("RtlAreLongPathsEnabled");
    if (long_paths_enabled != nullptr && !long_paths_enabled()) {
        return "long paths are off for this process (LongPathsEnabled is 0): no working folder "
               "can be longer than MAX_PATH";
    }
    const std::wstring wide = to_wide(folder);
    const auto short_form = read_growing([&](wchar_t* buffer, DWORD size) {
        return ::GetShortPathNameW(wide.c_str(), buffer, size);
    });
    if (!short_form || short_form->size() > longest_child_folder + 4) {  // with the \\?\ prefix
        return "the drive of " + folder + " makes no 8.3 names";
    }
    return "";
}

// A long-path-aware program can stand in a folder deeper than Windows starts a program in; the
// copy is then started in the short form of the same folder.
TEST(Win32Process, FromAWorkingFolderTooDeepToStartInTheChildStartsInItsShortForm) {
    std::string deep = testing::make_temporary_folder();
    for (char name = 'a'; name < 'k'; ++name) {
        deep = join_path(deep, std::string(30, name));
    }
    ASSERT_TRUE(testing::make_folders(deep));
    const std::string canonical = host.canonical_path(deep).value();
    if (const std::string why = why_no_short_form_of_a_deep_folder(canonical); !why.empty()) {
        GTEST_SKIP() << why;
    }
    const auto own = read_growing(
        [](wchar_t* buffer, DWORD size) { return ::GetCurrentDirectoryW(size, buffer); });
    ASSERT_TRUE(own.has_value());
    const std::string written = join_path(testing::make_temporary_folder(), "working-folder");
    const std::vector<std::string> arguments = {written};
    ASSERT_TRUE(::SetCurrentDirectoryW(to_wide(canonical).c_str())) << ::GetLastError();
    const auto start =
        host.start_of(testing::program_beside_tests("write_working_folder"), arguments);
    ::SetCurrentDirectoryW(own->c_str());
    ASSERT_TRUE(start.has_value());
    ASSERT_GT(canonical.size(), longest_child_folder + 4);  // beyond the \\?\ prefix too

    const std::string program = testing::program_beside_tests("write_working_folder");
    EXPECT_EQ(host.hold_file(program).value()->run(*start), 0u);
    const std::string child_folder = testing::read_file(written);
    EXPECT_LE(child_folder.size(), longest_child_folder + 1) << child_folder;  // and a backslash
    EXPECT_EQ(host.canonical_path(child_folder).value_or(""), canonical) << child_folder;
}

}  // namespace
}  // namespace quelp::sys
