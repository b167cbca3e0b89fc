/*
 * Checks that two stat results count as one file only when device and inode both agree. The
 * records are filled in by hand, so no files are touched.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <vector>

#include "sys/posix/file_identity.h"

namespace quelp::sys {
namespace {

// Every other field stays zero, so only the device and inode can tell two records apart.
struct stat status(dev_t device, ino_t inode) {
    struct stat s {};
    s.st_dev = device;
    s.st_ino = inode;
    return s;
}

TEST(PosixFileIdentity, IsTheSameFileOnlyForOneInodeOnOneDevice) {
    struct Case {
        const char* what;
        struct stat a;
        struct stat b;
        bool same;
    };
    const std::vector<Case> cases = {
        {"the same inode on the same device", status(7, 1234), status(7, 1234), true},
        {"the same inode on another device", status(7, 1234), status(8, 1234), false},
        {"another inode on the same device", status(7, 1234), status(7, 1235), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(same_file(c.a, c.b), c.same);
        // Swapping the operands checks that the order does not matter.
        EXPECT_EQ(same_file(c.b, c.a), c.same);
    }
}

}  // namespace
}  // namespace quelp::sys
