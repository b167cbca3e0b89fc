#pragma once

#include <dirent.h>

#include <charconv>
#include <cstring>
#include <vector>

namespace quelp::testing {

// The numbers of this process's open descriptors, as the system lists them in /proc/self/fd,
// but for the one that the listing itself is read through.
inline std::vector<int> open_descriptors() {
    std::vector<int> descriptors;
    DIR* listing = ::opendir("/proc/self/fd");
    if (listing == nullptr) {
        return descriptors;
    }
    while (const dirent* entry = ::readdir(listing)) {
        int descriptor = -1;
        const char* end = entry->d_name + std::strlen(entry->d_name);
        if (std::from_chars(entry->d_name, end, descriptor).ptr == end &&
            descriptor != ::dirfd(listing)) {
            descriptors.push_back(descriptor);
        }
    }
    ::closedir(listing);
    return descriptors;
}

}  // namespace quelp::testing
