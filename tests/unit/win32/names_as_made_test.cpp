#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "base/rules/names_as_made_cases.h"
#include "base/win32/wide.h"

// The rule's tables against the system's own forming of a full path.
namespace quelp::sys::win32 {
namespace {

TEST(NamesAsMade, EachRowIsWhatGetFullPathNameWForms) {
    for (const NamesAsMade& c : names_as_made_cases) {
        SCOPED_TRACE(c.names);
        const std::wstring path = to_wide(std::string(R"(C:\x\)") + c.names);
        wchar_t full[MAX_PATH]{};
        ASSERT_NE(::GetFullPathNameW(path.c_str(), MAX_PATH, full, nullptr), 0u);
        std::wstring formed(full);
        // A name dropped whole leaves its separator behind: the same folder.
        if (formed.size() > 3 && formed.back() == L'\\') {
            formed.pop_back();
        }
        EXPECT_EQ(from_wide(formed), c.made);
    }
}

TEST(NamesAsMade, EachWholePathIsWhatGetFullPathNameWForms) {
    for (const FullPath& c : full_path_cases) {
        SCOPED_TRACE(c.path);
        wchar_t full[MAX_PATH]{};
        ASSERT_NE(::GetFullPathNameW(to_wide(c.path).c_str(), MAX_PATH, full, nullptr), 0u);
        std::wstring formed(full);
        // A trailing separator names the same folder.
        if (formed.size() > 3 && formed.back() == L'\\') {
            formed.pop_back();
        }
        EXPECT_EQ(from_wide(formed), std::string(c.full));
    }
}

}  // namespace
}  // namespace quelp::sys::win32
