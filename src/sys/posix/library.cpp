#include <dlfcn.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "sys/library.h"

namespace quelp::sys {
namespace {

// The posix stand-in for the Windows system folder is one fixed folder chosen by the build:
// a library is never looked for beside the executable or in the working directory.
// Failure codes are errno values: the errno of looking the file up (ENOENT for a missing one),
// ENOEXEC for a file that cannot be loaded, ENOSYS for a function the library does not export.
class PosixLoader final : public Loader {
  public:
    std::expected<LibraryHandle, LoaderFailure> load(std::string_view name) const override {
        const std::string path =
            std::string(QUELP_SYSTEM_LIBRARY_FOLDER) + "/lib" + std::string(name) + ".so";
        struct stat status {};
        if (::stat(path.c_str(), &status) != 0) {
            return std::unexpected(LoaderFailure{static_cast<std::uint32_t>(errno)});
        }
        void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            return std::unexpected(LoaderFailure{ENOEXEC});
        }
        return handle;
    }

    std::expected<Function, LoaderFailure> find(LibraryHandle library,
                                                const char* name) const override {
        void* address = ::dlsym(library, name);
        if (address == nullptr) {
            return std::unexpected(LoaderFailure{ENOSYS});
        }
        return reinterpret_cast<Function>(address);
    }

    std::expected<void, LoaderFailure> release(LibraryHandle library) const override {
        if (::dlclose(library) != 0) {
            return std::unexpected(LoaderFailure{0});
        }
        return {};
    }
};

}  // namespace

// dlopen looks a bare name up in the system's library folders, never beside the executable.
void search_system_folder_only() {}

const Loader& system_loader() {
    static const PosixLoader loader;
    return loader;
}

}  // namespace quelp::sys
