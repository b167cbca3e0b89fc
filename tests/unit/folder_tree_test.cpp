#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/folder_tree.h"
#include "base/path.h"
#include "sys/error_text.h"

// The walk of a folder tree on a host whose two steps the test scripts: which folders exist, and
// which another process makes at the moment this one tries to.
namespace quelp::sys {
namespace {

constexpr std::uint32_t already_exists = 17;
constexpr std::uint32_t not_found = 2;

struct World {
    std::set<std::string> folders = {};
    // Made by another process as soon as it can be, just before this one tries.
    std::set<std::string> made_by_another = {};
    std::set<std::string> files = {};
    // The working folder, which a relative name has above it, was removed.
    bool working_folder_removed = false;
    std::vector<std::string> tried = {};
};

// The two steps of the walk, on a world's folders.
struct WorldFolders {
    World& world;

    std::expected<void, CreateFolderFailure> create_folder(const std::string& path) const {
        world.tried.push_back(path);
        const auto parent = parent_folder(path);
        const bool parent_exists =
            parent && (parent->empty() ? !world.working_folder_removed
                                       : world.folders.contains(std::string(*parent)));
        if (!parent_exists) {
            return std::unexpected(
                CreateFolderFailure{not_found, CreateFolderFailure::Cause::parent_missing});
        }
        if (world.made_by_another.erase(path) != 0) {
            world.folders.insert(path);
        }
        if (world.folders.contains(path) || world.files.contains(path)) {
            return std::unexpected(
                CreateFolderFailure{already_exists, CreateFolderFailure::Cause::name_taken});
        }
        world.folders.insert(path);
        return {};
    }
    bool is_folder(const std::string& path) const { return world.folders.contains(path); }
};

class FolderTree : public ::testing::Test {
  protected:
    World world;
};

TEST_F(FolderTree, WalksUpToWhatExistsThenCreatesGoingDownAcceptingWhatAnotherProcessMade) {
    struct Case {
        std::string situation;
        World before;
        std::string path;
        std::string error;  // empty for success
        std::vector<std::string> tried;
    };
    const std::vector<Case> cases = {
        {"nothing exists", {}, "a/b/c", "", {"a/b/c", "a/b", "a", "a/b", "a/b/c"}},
        {"the top exists", {.folders = {"a"}}, "a/b/c", "", {"a/b/c", "a/b", "a/b/c"}},
        {"the folder exists", {.folders = {"a", "a/b"}}, "a/b", "", {"a/b"}},
        {"another process makes a folder on the way up",
         {.folders = {"a"}, .made_by_another = {"a/b"}},
         "a/b/c",
         "",
         {"a/b/c", "a/b", "a/b/c"}},
        {"another process makes a folder on the way down",
         {.made_by_another = {"a/b"}},
         "a/b/c",
         "",
         {"a/b/c", "a/b", "a", "a/b", "a/b/c"}},
        {"a file stands in the way",
         {.files = {"a"}},
         "a",
         system_error_text(already_exists),
         {"a"}},
        {"nothing above can be reached",
         {},
         "/x/y",
         "failed to create whole tree",
         {"/x/y", "/x", "/"}},
        {"the empty path", {}, "", "failed to create whole tree", {}},
        {"the working folder was removed: the system says why",
         {.working_folder_removed = true},
         "a/b",
         system_error_text(not_found),
         {"a/b", "a", "a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        world = c.before;

        const auto made = create_folder_tree(WorldFolders{world}, c.path);

        const auto text = [](const FolderTreeFailure& failure) {
            return failure.code ? system_error_text(*failure.code) : "failed to create whole tree";
        };
        EXPECT_EQ(made ? "" : text(made.error()), c.error);
        EXPECT_EQ(world.tried, c.tried);
    }
}

}  // namespace
}  // namespace quelp::sys
