#include <pthread.h>

#include <gtest/gtest.h>

#include <expected>
#include <fstream>
#include <string>

#include "support/scratch_files.h"
#include "sys/host.h"
#include "sys/path.h"

namespace quelp::sys {
namespace {

const Host& host = system_host();

// A file on the way is no missing folder: the walk stops there with the system's own reason,
// rather than climbing to the file and reporting that it exists.
TEST(PosixFiles, FolderTreeThroughAFileFailsAsNotADirectory) {
    const std::string file = join_path(testing::make_temporary_folder(), "afile");
    std::ofstream(file) << "x";
    const auto made = host.create_folder_tree(join_path(file, "sub"));
    ASSERT_FALSE(made.has_value());
    EXPECT_EQ(made.error().text, "Not a directory (os error 20)");
}

// A destination thousands of levels deep is made level by level without a stack frame for each:
// on a thread with a small stack, a walk that recursed once per level would overflow it.
TEST(PosixFiles, FolderTreeThousandsOfLevelsDeepNeedsNoDeepStack) {
    constexpr std::size_t levels = 2000;  // "d/" each: within the system's 4096 bytes of a path
    struct Walk {
        std::string path;
        std::expected<void, Error> made = {};
    };
    Walk walk{testing::make_temporary_folder()};
    for (std::size_t level = 0; level < levels; ++level) {
        walk.path += "/d";
    }
    pthread_attr_t attributes;
    ASSERT_EQ(::pthread_attr_init(&attributes), 0);
    ASSERT_EQ(::pthread_attr_setstacksize(&attributes, std::size_t{128} * 1024), 0);
    pthread_t thread;
    const auto run = [](void* argument) -> void* {
        auto& w = *static_cast<Walk*>(argument);
        w.made = host.create_folder_tree(w.path);
        return nullptr;
    };
    ASSERT_EQ(::pthread_create(&thread, &attributes, run, &walk), 0);
    ASSERT_EQ(::pthread_join(thread, nullptr), 0);
    ::pthread_attr_destroy(&attributes);
    ASSERT_TRUE(walk.made.has_value()) << walk.made.error().text;
    EXPECT_TRUE(host.is_folder(walk.path));
}

}  // namespace
}  // namespace quelp::sys
