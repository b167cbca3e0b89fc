// The substitute's own file operations, where a fault of theirs could hide one of the program's:
// the folder tree that its state folder is made by, and the replacing of its state.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "base/path.h"
#include "platform.h"
#include "support/scratch_files.h"

namespace quelp::sim {
namespace {

// A file on the way is no folder: the tree is not made, at the file or below it, and the file
// stays what it was.
TEST(SubstitutePlatform, AFolderTreeThroughAFileIsRefused) {
    const std::string folder = testing::make_temporary_folder();
    const std::string file = sys::join_path(folder, "afile");
    std::ofstream(file, std::ios::binary) << "x";
    struct Case {
        std::string path;
        bool made;
    };
    const std::vector<Case> cases = {
        {file, false},
        {sys::join_path(file, "state"), false},
        {sys::join_path(sys::join_path(file, "state"), "deeper"), false},
        {sys::join_path(sys::join_path(folder, "state"), "deeper"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(create_folder_tree(c.path), c.made);
        EXPECT_EQ(testing::read_file(file), "x");
    }
    EXPECT_TRUE(create_folder_tree(sys::join_path(folder, "state")));
}

// A state of `size` bytes, each `letter`.
std::string state_of(char letter) {
    constexpr std::size_t size = 1 << 18;
    return std::string(size, letter);
}

// Another process may read the registry at any moment, as a test does while registrations run:
// it sees one whole state or the next, never a part of one.
TEST(SubstitutePlatform, AReaderNeverSeesAHalfReplacedFile) {
    const std::string registry = sys::join_path(testing::make_temporary_folder(), "registry.txt");
    const std::string first = state_of('a');
    const std::string second = state_of('b');
    ASSERT_TRUE(replace_file(registry, first));
    std::atomic<bool> reading = true;
    auto writes = std::async(std::launch::async, [&] {
        std::size_t replaced = 0;
        for (std::size_t i = 0; reading; ++i) {
            replaced += replace_file(registry, i % 2 == 0 ? second : first) ? 1u : 0u;
        }
        return replaced;
    });
    std::size_t torn = 0;
    for (int read = 0; read < 400; ++read) {
        const std::optional<std::string> seen = read_file_or_empty(registry);
        torn += seen != first && seen != second ? 1u : 0u;
    }
    reading = false;
    EXPECT_GT(writes.get(), 0u);
    EXPECT_EQ(torn, 0u);
}

// A state that cannot take the place of the old one is not reported as written: a folder where
// the registry should be cannot be replaced by a file.
TEST(SubstitutePlatform, AReplacementThatCannotTakeThePlaceFails) {
    const std::string folder = testing::make_temporary_folder();
    const std::string registry = sys::join_path(folder, "registry.txt");
    ASSERT_TRUE(create_folder_tree(sys::join_path(registry, "inside")));
    EXPECT_FALSE(replace_file(registry, state_of('a')));
    EXPECT_TRUE(std::filesystem::is_directory(sys::join_path(registry, "inside")));
}

}  // namespace
}  // namespace quelp::sim
