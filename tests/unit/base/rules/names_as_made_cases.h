#pragma once

#include <vector>

// Names after the folder C:\x, and the full path that Win32 forms of them (GetFullPathNameW, as
// Windows documents its normalisation of paths, and as Wine forms it too). Where a name of three
// or more periods loses one to `..`, the path then holds a `..` that is a name to Windows and
// the folder above to Wine when it is opened: such names are refused before any is looked up.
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
    {R"(a.\b)", R"(C:\x\a\b)"},
    {R"(a\.\..)", R"(C:\x)"},
    {"t.../", R"(C:\x\t..)"},
    {R"(z \)", R"(C:\x\z )"},
    {R"(mid \new)", R"(C:\x\mid \new)"},
    {R"(y..\Dst)", R"(C:\x\y.\Dst)"},
    {R"(x\...\Dst)", R"(C:\x\x\..\Dst)"},
    {R"(x\....\Dst)", R"(C:\x\x\...\Dst)"},
};

// Whole paths that name no working folder, and the full path that Win32 forms of them: a share's
// path is resolved as any other, not taken as it is.
struct FullPath {
    const char* path;
    const char* full;
};

inline const std::vector<FullPath> full_path_cases = {
    {R"(\\server\share\p\..\q.)", R"(\\server\share\q)"},
    {R"(\\server\share\..\..\q)", R"(\\server\share\q)"},
    {R"(Z:\a\.\..\b)", R"(Z:\b)"},
    {R"(Z:\t.../)", R"(Z:\t..)"},
    {R"(Z:\..\b. )", R"(Z:\b)"},
};

}  // namespace quelp::sys::win32
