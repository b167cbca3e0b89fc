/*
 * Gives the tests folders and file contents through the program's own host and path functions.
 * Temporary folders lie under one root per process, which a function's static object makes on
 * first use and removes at exit.
 */
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/path.h"
#include "support/scratch_files.h"
#include "sys/host.h"

namespace quelp::testing {

bool make_folders(const std::string& path) {
    const auto resolved = sys::resolve_path(path);
    if (!resolved) {
        return false;
    }
    auto folder = sys::system_host().hold_folder(resolved->start);
    for (const sys::PathName& name : resolved->names) {
        // Each turn checks the folder that the turn before made or, on the first, the start.
        if (!folder) {
            return false;
        }
        // The call runs while the folder above is still held; only then does the assignment
        // replace that handle.
        folder = (*folder)->make_folder(name.resolved);
    }
    return folder.has_value();
}
namespace {

// The one folder of this process's that holds every temporary folder the tests make.
class TemporaryRoot {
  public:
    TemporaryRoot() : path_(make_unique_folder(std::filesystem::temp_directory_path().string())) {}
    TemporaryRoot(const TemporaryRoot&) = delete;
    TemporaryRoot& operator=(const TemporaryRoot&) = delete;
    ~TemporaryRoot() {
        // With an error code, a failed removal is not thrown out of the destructor, which would
        // end the process.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

}  // namespace

std::string make_temporary_folder() {
    // Built on the first call, so a run that asks for no temporary folder leaves the system's
    // folder untouched.
    static const TemporaryRoot root;
    return make_unique_folder(root.path());
}

std::string program_beside_tests(const std::string& name) {
    const std::string self = sys::system_host().executable_path().value();
    return sys::join_path(*sys::parent_folder(self), name + QUELP_EXECUTABLE_SUFFIX);
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string, just as an empty file does.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace quelp::testing
