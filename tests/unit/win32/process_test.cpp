#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scratch_files.h"
#include "sys/host.h"
#include "sys/path.h"
#include "sys/win32/read_growing.h"
#include "sys/win32/rules/child_start.h"
#include "sys/win32/wide.h"

namespace quelp::sys {
namespace {

const Host& host = system_host();

// A long-path-aware program can stand in a folder deeper than Windows starts a program in; the
// copy is then started in the short form of the same folder.
TEST(Win32Process, FromAWorkingFolderTooDeepToStartInTheChildStartsInItsShortForm) {
    std::string deep = testing::make_temporary_folder();
    for (char name = 'a'; name < 'k'; ++name) {
        deep = join_path(deep, std::string(30, name));
    }
    ASSERT_TRUE(host.create_folder_tree(deep).has_value());
    const std::string canonical = host.canonical_path(deep).value();
    const auto own = read_growing(
        [](wchar_t* buffer, DWORD size) { return ::GetCurrentDirectoryW(size, buffer); });
    ASSERT_TRUE(own.has_value());
    const std::string written = join_path(testing::make_temporary_folder(), "working-folder");
    const std::vector<std::string> arguments = {written};
    ASSERT_TRUE(::SetCurrentDirectoryW(to_wide(canonical).c_str())) << ::GetLastError();
    const auto start =
        host.program_start(testing::program_beside_tests("write_working_folder"), arguments);
    ::SetCurrentDirectoryW(own->c_str());
    ASSERT_TRUE(start.has_value());
    ASSERT_GT(canonical.size(), longest_child_folder + 4);  // beyond the \\?\ prefix too

    const std::string program = testing::program_beside_tests("write_working_folder");
    EXPECT_EQ(host.run_program(*host.hold_file(program).value(), *start), 0u);
    const std::string child_folder = testing::read_file(written);
    EXPECT_LE(child_folder.size(), longest_child_folder + 1) << child_folder;  // and a backslash
    EXPECT_EQ(host.canonical_path(child_folder).value_or(""), canonical) << child_folder;
}

}  // namespace
}  // namespace quelp::sys
