/*
 * Names are appended to a folder and compared with the expected path, the last argument choosing
 * whether they are resolved or taken verbatim.
 */
#include <gtest/gtest.h>

#include <string>

#include "names_as_made_cases.h"
#include "sys/win32/rules/names_as_made.h"

namespace quelp::sys::win32 {
namespace {

TEST(NamesAsMade, ResolveDotsAndDropTrailingDotsAndBlanksAsWin32Does) {
    for (const NamesAsMade& c : names_as_made_cases) {
        SCOPED_TRACE(c.names);
        EXPECT_EQ(append_names_as_made(R"(C:\x)", c.names, false), c.made);
    }
}

TEST(NamesAsMade, VerbatimNamesAreTakenAsTheyAre) {
    EXPECT_EQ(append_names_as_made(R"(\\?\C:\x)", R"(t...\v  \.)", true), R"(\\?\C:\x\t...\v  \.)");
}

TEST(NamesAsMade, DotDotClimbsIntoTheFolderButNotAboveItsRoot) {
    // The folder's verbatim prefix does not make the names verbatim; the flag alone decides.
    EXPECT_EQ(append_names_as_made(R"(\\?\C:\x\y)", R"(..\z)", false), R"(\\?\C:\x\z)");
    // The second climb has nowhere to go and is dropped.
    EXPECT_EQ(append_names_as_made(R"(\\?\C:\)", R"(..\..\z)", false), R"(\\?\C:\z)");
}

}  // namespace
}  // namespace quelp::sys::win32
