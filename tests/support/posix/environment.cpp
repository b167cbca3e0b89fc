/*
 * Sets environment variables and makes uniquely named folders through POSIX calls.
 */
#include <stdlib.h>

#include <stdexcept>

#include "support/environment.h"

namespace quelp::testing {

void set_environment(const std::string& name, const std::string& value) {
    ::setenv(name.c_str(), value.c_str(), 1);
}

std::string make_unique_folder(const std::string& parent) {
    std::string pattern = parent + "/quelp-test-XXXXXX";
    // mkdtemp writes the chosen name over the X's in pattern itself.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed in " + parent);
    }
    return pattern;
}

}  // namespace quelp::testing
