/*
 * Environment variables, unique folders and folder links for the tests, through POSIX calls.
 */
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

#include "support/scratch_files.h"

namespace quelp::testing {

void set_environment(const std::string& name, const std::string& value) {
    ::setenv(name.c_str(), value.c_str(), 1);
}

std::string make_unique_folder(const std::string& parent) {
    std::string pattern = parent + "/quelp-test-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed in " + parent);
    }
    return pattern;
}

bool make_folder_link(const std::string& target, const std::string& link) {
    struct stat status {};
    // lstat examines the link itself; stat would follow it and never report a link.
    return ::symlink(target.c_str(), link.c_str()) == 0 && ::lstat(link.c_str(), &status) == 0 &&
           S_ISLNK(status.st_mode);
}

// unlink doesn't follow the link, so the target stays.
void remove_folder_link(const std::string& link) {
    ::unlink(link.c_str());
}

}  // namespace quelp::testing
