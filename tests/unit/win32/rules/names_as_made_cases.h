#pragma once

#include <vector>

// Names after the folder C:\x, and the full path that Win32 forms of them (GetFullPathNameW, as
// Wine gives it; the same as the normalisation that Windows documents for .NET's paths).
namespace quelp::sys::win32 {

struct NamesAsMade {
    const char* names;
    const char* made;
};

inline const std::vector<NamesAsMade> names_as_made_cases = {
    {R"(p\q\..)", R"(C:\x\p)"},
    {R"(a\b\..\c)", R"(C:\x\a\c)"},
    {R"(t...)", R"(C:\x\t)"},
    {"v  ", R"(C:\x\v)"},
    {"t. .", R"(C:\x\t)"},
    {R"(v  \)", R"(C:\x\v  )"},
    {R"(t...\)", R"(C:\x\t..)"},
    {R"(t...\y)", R"(C:\x\t..\y)"},
    {R"(t..\y)", R"(C:\x\t.\y)"},
    {R"(a .\y)", R"(C:\x\a \y)"},
    {R"(a. \y)", R"(C:\x\a. \y)"},
    {R"(a\...\..\b)", R"(C:\x\a\b)"},
    {R"(.\y\.)", R"(C:\x\y)"},
    {R"(..\..\y)", R"(C:\y)"},
    {" .a. ", R"(C:\x\ .a)"},
    {R"(t.. \..)", R"(C:\x)"},
    {"...", R"(C:\x)"},
    {R"(t\.. .)", R"(C:\x\t)"},
    {"y/./z//", R"(C:\x\y\z)"},
};

}  // namespace quelp::sys::win32
