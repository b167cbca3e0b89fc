/*
 * Checks how paths are compared, split and joined, with literals as the input and no file made.
 */
#include <gtest/gtest.h>

#include "base/path.h"

namespace quelp::sys {
namespace {

TEST(Path, SamePathComparesComponents) {
    EXPECT_TRUE(same_path("/srv/distros/alpine", "/srv//distros/alpine/"));
    EXPECT_TRUE(same_path("/srv/./distros", "/srv/distros"));
    // Letter case counts here, unlike doubled slashes, a trailing slash or a "." component.
    EXPECT_FALSE(same_path("/srv/distros", "/srv/Distros"));
    EXPECT_FALSE(same_path("srv/distros", "/srv/distros"));
}

TEST(Path, ParentAndLastComponentSplitAtTheLastName) {
    struct Case {
        const char* path;
        // An empty parent is not the same as none: "quelp" gives an empty text, while "/" and ""
        // give nullopt.
        std::optional<std::string_view> parent;
        const char* last;
    };
    const Case cases[] = {
        {"/opt/quelp/quelp", "/opt/quelp", "quelp"},
        {"/quelp", "/", "quelp"},
        {"a/b/", "a", "b"},
        {"quelp", "", "quelp"},
        {"/", std::nullopt, ""},
        {"", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(parent_folder(c.path), c.parent);
        EXPECT_EQ(last_component(c.path), c.last);
    }
    EXPECT_EQ(join_path("/srv", "quelp"), "/srv/quelp");
    // The root already ends in a slash, so none is added.
    EXPECT_EQ(join_path("/", "quelp"), "/quelp");
}

}  // namespace
}  // namespace quelp::sys
