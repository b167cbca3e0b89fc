/*
 * Sets environment variables, replacing existing values, and makes temporary folders through POSIX
 * calls.
 */
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>

#include "support/environment.h"

namespace quelp::testing {

void set_environment(const std::string& name, const std::string& value) {
    ::setenv(name.c_str(), value.c_str(), 1);
}

std::string make_temporary_folder() {
    // mkdtemp overwrites the six X characters in place, so this same string holds the finished
    // path afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "quelp-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    return pattern;
}

}  // namespace quelp::testing
