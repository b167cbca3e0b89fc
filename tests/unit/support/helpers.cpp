/*
 * Finds a sibling program through the running executable's own folder, so the working folder
 * doesn't matter, and reads files in binary mode so that line endings arrive unchanged.
 */
#include <fstream>
#include <iterator>

#include "support/environment.h"
#include "sys/files.h"
#include "sys/path.h"

namespace quelp::testing {

std::string program_beside_tests(const std::string& name) {
    const std::string self = sys::executable_path().value();
    return sys::join_path(*sys::parent_folder(self), name + QUELP_EXECUTABLE_SUFFIX);
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace quelp::testing
