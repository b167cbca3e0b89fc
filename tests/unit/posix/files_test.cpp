#include <gtest/gtest.h>

#include <fstream>

#include "support/environment.h"
#include "sys/files.h"
#include "sys/path.h"

namespace quelp::sys {
namespace {

TEST(PosixFiles, HardLinkAcrossFileSystemsFailsWithTheSystemCode) {
    const std::string other_file_system = "/dev/shm";
    if (!is_folder(other_file_system)) {
        GTEST_SKIP() << "no second file system at " << other_file_system;
    }
    const std::string original = join_path(testing::make_temporary_folder(), "original");
    std::ofstream(original) << "x";
    const std::string link = join_path(other_file_system, "quelp-link-test");
    const auto linked = create_hard_link(original, link);
    ASSERT_FALSE(linked.has_value());
    EXPECT_EQ(linked.error().text, "Invalid cross-device link (os error 18)");
    EXPECT_FALSE(exists(link));
}

}  // namespace
}  // namespace quelp::sys
