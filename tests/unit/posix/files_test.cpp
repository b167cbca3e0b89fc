#include <pthread.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "base/path.h"
#include "support/scratch_files.h"
#include "sys/host.h"

namespace quelp::sys {
namespace {

const Host& host = system_host();

// A file at the path is no folder: the system's reason for it is that of a folder asked for.
TEST(PosixFiles, AFileHeldAsAFolderIsNotADirectory) {
    const std::string file = join_path(testing::make_temporary_folder(), "afile");
    std::ofstream(file) << "x";
    const auto held = host.hold_folder(file);
    ASSERT_FALSE(held.has_value());
    EXPECT_EQ(held.error().kind, HoldFailure::Kind::not_a_folder);
    EXPECT_EQ(held.error().fault.code, 20u);
}

// A destination thousands of levels deep is made one level at a time, each folder in the one held
// above it: no path that the system resolves is longer than a name, and no stack frame is kept
// for each level (on a thread with a small stack, a walk that recursed once per level would
// overflow it).
TEST(PosixFiles, AFolderThousandsOfLevelsDeepIsMadeWithoutADeepStack) {
    constexpr std::size_t levels = 2000;  // "d/" each: within the system's 4096 bytes of a path
    struct Walk {
        std::string path;
        bool made = false;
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
        w.made = testing::make_folders(w.path);
        return nullptr;
    };
    ASSERT_EQ(::pthread_create(&thread, &attributes, run, &walk), 0);
    ASSERT_EQ(::pthread_join(thread, nullptr), 0);
    ::pthread_attr_destroy(&attributes);
    ASSERT_TRUE(walk.made);
    EXPECT_TRUE(host.hold_folder(walk.path).has_value());
}

// A folder that register makes is open to everyone that the umask lets in, as a folder that the
// user makes is.
TEST(PosixFiles, AFolderMadeHasEveryPermissionThatTheUmaskLeaves) {
    const auto held = host.hold_folder(testing::make_temporary_folder());
    ASSERT_TRUE(held.has_value());
    const mode_t before = ::umask(022);
    const auto made = (*held)->make_folder("made");
    ::umask(before);
    ASSERT_TRUE(made.has_value());
    struct stat status {};
    ASSERT_EQ(::stat((*held)->path_of("made").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0755u);
}

}  // namespace
}  // namespace quelp::sys
