#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/rules/names_as_made.h"
#include "base/rules/path_components.h"
#include "names_as_made_cases.h"

namespace quelp::sys::win32 {
namespace {

std::string joined(const ResolvedPath& path) {
    std::string text = path.start;
    for (const PathName& name : path.names) {
        text = join_path(text, name.resolved);
    }
    return text;
}

TEST(NamesAsMade, ResolveDotsAndDropTrailingDotsAndBlanksAsWin32Does) {
    for (const NamesAsMade& c : names_as_made_cases) {
        SCOPED_TRACE(c.names);
        EXPECT_EQ(joined(resolve_as_full_path(std::string(R"(C:\x\)") + c.names)), c.made);
    }
}

TEST(NamesAsMade, WholePathsResolveAsWin32FormsTheirFullPath) {
    for (const FullPath& c : full_path_cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(joined(resolve_as_full_path(c.path)), c.full);
    }
}

// Where the names start from: a root or a share, which `..` cannot climb above, or a working
// folder (of the process, or of a drive), which it climbs above in the start; verbatim names are
// taken as they are.
TEST(NamesAsMade, TheStartIsTheRootOrTheWorkingFolderThatTheNamesClimbAbove) {
    struct Case {
        const char* path;
        const char* start;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {R"(a\b)", ".", {"a", "b"}},
        {R"(a\..\..\b)", "..", {"b"}},
        {R"(..\..\b)", R"(..\..)", {"b"}},
        {"C:a", "C:", {"a"}},
        {R"(C:..\a)", "C:..", {"a"}},
        {R"(C:\..\a)", R"(C:\)", {"a"}},
        {R"(\a\..\..\b)", R"(\)", {"b"}},
        {R"(\\srv\share\a\..\..\b)", R"(\\srv\share\)", {"b"}},
        {R"(\\server\share\p\..\q.)", R"(\\server\share\)", {"q"}},
        {R"(\\?\C:\a\..\t.)", R"(\\?\C:\)", {"a", "..", "t."}},
        {R"(C:\\a\\b\\)", R"(C:\)", {"a", "b"}},
        {".", ".", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const ResolvedPath resolved = resolve_as_full_path(c.path);
        EXPECT_EQ(resolved.start, c.start);
        std::vector<std::string> names;
        names.reserve(resolved.names.size());
        for (const PathName& name : resolved.names) {
            names.push_back(name.resolved);
        }
        EXPECT_EQ(names, c.names);
    }
}

TEST(NamesAsMade, EachNameKeepsTheTextItWasTypedWith) {
    const ResolvedPath resolved = resolve_as_full_path(R"(C:\d\y..\mid \Alpine.)");
    ASSERT_EQ(resolved.names.size(), 4u);
    EXPECT_EQ(resolved.names[1].typed, "y..");
    EXPECT_EQ(resolved.names[1].resolved, "y.");
    EXPECT_EQ(resolved.names[2].typed, "mid ");
    EXPECT_EQ(resolved.names[2].resolved, "mid ");
    EXPECT_EQ(resolved.names[3].typed, "Alpine.");
    EXPECT_EQ(resolved.names[3].resolved, "Alpine");
}

// A name that Windows would trim or read as no name where it is typed is one that Windows does
// not keep as typed; any other is kept.
TEST(NamesAsMade, NamesThatEndInAPeriodOrABlankOrAreOnlyPeriodsAreNotKept) {
    struct Case {
        const char* name;
        NameChange change;
    };
    const std::vector<Case> cases = {
        {"Alpine", NameChange::none},
        {".a", NameChange::none},
        {" a", NameChange::none},
        {"a.b", NameChange::none},
        {"a.", NameChange::trailing_period_or_blank},
        {"a ", NameChange::trailing_period_or_blank},
        {"a. ", NameChange::trailing_period_or_blank},
        {"..", NameChange::only_periods},
        {"...", NameChange::only_periods},
        {".", NameChange::only_periods},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(name_change(c.name), c.change);
    }
}

}  // namespace
}  // namespace quelp::sys::win32
