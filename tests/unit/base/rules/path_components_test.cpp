#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "base/rules/path_components.h"

namespace quelp::sys::win32 {
namespace {

// Names must match exactly, case included, while a drive letter may differ in case. Doubled or
// trailing separators and a "." name make no difference. Prefixes of different kinds do:
// C:\Distros\Alpine and \\?\C:\Distros\Alpine lead to one folder, yet count as different paths.
TEST(Path, SamePathComparesComponentsByPrefixKindAndExactNames) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {R"(\\?\C:\Distros\Alpine)", R"(\\?\C:\Distros\Alpine)", true},
        {R"(\\?\C:\Distros\Alpine)", R"(\\?\c:\Distros\Alpine\)", true},
        {R"(\\?\C:\Distros\\Alpine)", R"(\\?\C:\Distros\Alpine)", true},
        {R"(C:\Distros\Alpine)", R"(\\?\C:\Distros\Alpine)", false},
        {R"(\\?\C:\Distros\Alpine)", R"(\\?\C:\distros\Alpine)", false},
        {R"(\\?\C:\Distros\Alpine)", R"(\\?\D:\Distros\Alpine)", false},
        {R"(C:/Distros/Alpine)", R"(C:\Distros\Alpine)", true},
        {R"(C:\Distros\.\Alpine)", R"(C:\Distros\Alpine)", true},
        {R"(\\?\UNC\server\share\x)", R"(\\?\UNC\server\share\x)", true},
        {R"(\\?\UNC\server\share\x)", R"(\\server\share\x)", false},
        {R"(\\server\share\x)", R"(\\server\other\x)", false},
        {R"(C:Distros)", R"(C:\Distros)", false},
        {R"(C:\Distros)", R"(c:\Distros)", true},
        {R"(z:\)", R"(Z:\)", true},
        {R"(\\?\C:\Distros)", R"(\\?\D:\Distros)", false},
        {R"(a:\x)", R"(A:\x)", true},
        {R"(\\)", R"(\)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(same_path(c.a, c.b), c.same);
        // Asked both ways round, as the answer must not depend on which path comes first.
        EXPECT_EQ(same_path(c.b, c.a), c.same);
    }
}

TEST(Path, ParentAndLastComponentSplitAtTheLastName) {
    struct Case {
        const char* path;
        std::optional<std::string_view> parent;
        const char* last;
    };
    // A separator that belongs to the prefix stays with the parent: C:\quelp.exe gives C:\, but
    // C:\tools\quelp.exe gives C:\tools. In \\?\Volume{1}/x the slash separates nothing, so the
    // whole text is prefix and no name is left.
    const Case cases[] = {
        {R"(\\?\C:\Distros\Alpine\quelp.exe)", R"(\\?\C:\Distros\Alpine)", "quelp.exe"},
        {R"(C:\tools\quelp.exe)", R"(C:\tools)", "quelp.exe"},
        {R"(C:\quelp.exe)", R"(C:\)", "quelp.exe"},
        {R"(C:/tools/QUELP.EXE)", "C:/tools", "QUELP.EXE"},
        {R"(a\b\)", "a", "b"},
        {"quelp", "", "quelp"},
        {R"(C:\)", std::nullopt, ""},
        {R"(\\?\C:\)", std::nullopt, ""},
        {R"(\\server\share\x)", R"(\\server\share\)", "x"},
        {"", std::nullopt, ""},
        {"Z:", std::nullopt, ""},
        {"Z:x", "Z:", "x"},
        {R"(Z:\x)", R"(Z:\)", "x"},
        {"t.../", "", "t..."},
        {R"(\\server\share)", std::nullopt, ""},
        {R"(\/server/share/x)", R"(\/server/share/)", "x"},
        {R"(\\?\Volume{1}/x)", std::nullopt, ""},
        {R"(\\.\pipe/x)", R"(\\.\pipe/)", "x"},
        {R"(\\?\C:\a/b)", R"(\\?\C:\)", "a/b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(parent_folder(c.path), c.parent);
        EXPECT_EQ(last_component(c.path), c.last);
    }
}

TEST(Path, JoinAddsOneSeparator) {
    EXPECT_EQ(join_path(R"(\\?\C:\Distros)", "quelp.exe"), R"(\\?\C:\Distros\quelp.exe)");
    EXPECT_EQ(join_path(R"(\\?\C:\)", "quelp.exe"), R"(\\?\C:\quelp.exe)");
    // No separator goes after a bare drive: C:quelp.exe is relative to that drive's working
    // folder, while C:\quelp.exe would lie in its root.
    EXPECT_EQ(join_path("C:", "quelp.exe"), "C:quelp.exe");
    EXPECT_EQ(join_path("a/", "x"), "a/x");
}

// A verbatim path is split at backslashes only, after its prefix: \\?\UNC\ names a share only
// with its backslash.
TEST(Path, TheNamesOfAPathComeAfterItsPrefix) {
    struct Case {
        const char* path;
        std::vector<std::string_view> names;
    };
    const Case cases[] = {
        {R"(\\?\UNCx\y\z)", {"y", "z"}},   {R"(\\?\UNC\server\share\y)", {"y"}},
        {R"(\\?\C:\a/b\c)", {"a/b", "c"}}, {R"(C:\a/b\\c)", {"a", "b", "c"}},
        {R"(\\server\share\y)", {"y"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(names_of(c.path), c.names);
    }
}

// What comes before the names: a verbatim prefix only for \\?\ (a share's path is resolved like
// any other), and a working folder under the names only where the path is not rooted.
TEST(Path, TheRootOfAPathIsItsPrefixAndWhetherItIsVerbatimOrRelative) {
    struct Case {
        const char* path;
        const char* root;
        bool verbatim;
        bool relative;
    };
    // A drive without a separator is relative, even with no name after it, as "Z:" shows. For p\q
    // the root is empty, and two backslashes with no server after them shrink to the single one of
    // a rooted path.
    const Case cases[] = {
        {R"(\\server\share\p\..\q.)", R"(\\server\share\)", false, false},
        {R"(\\?\UNC\server\share\p)", R"(\\?\UNC\server\share\)", true, false},
        {R"(\\?\C:\p)", R"(\\?\C:\)", true, false},
        {R"(C:\p)", R"(C:\)", false, false},
        {"C:p", "C:", false, true},
        {"Z:", "Z:", false, true},
        {R"(\p)", R"(\)", false, false},
        {R"(p\q)", "", false, true},
        {R"(.\p)", "", false, true},
        {R"(\\)", R"(\)", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const PathRoot root = root_of(c.path);
        EXPECT_EQ(root.text, c.root);
        EXPECT_EQ(root.verbatim, c.verbatim);
        EXPECT_EQ(root.relative, c.relative);
    }
}

}  // namespace
}  // namespace quelp::sys::win32
