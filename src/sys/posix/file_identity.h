#pragma once

#include <sys/stat.h>

namespace quelp::sys {

// True when both are one file: the same inode on the same device. An inode number is unique on
// its own device only.
inline bool same_file(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace quelp::sys
