/*
 * Does the substitute's file, environment, library and locking work with POSIX calls. Files are
 * opened through one helper whose result closes itself, so early returns need no cleanup. Failures
 * come back as none, false or a shorter text. Replacing a file uses one fixed temporary name per
 * path, so writers of the same path must take turns, which FileLock lets them do.
 */
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <expected>

#include "base/folder_tree.h"
#include "base/path.h"
#include "base/posix/descriptor.h"
#include "base/posix/descriptor_io.h"
#include "base/posix/make_folder.h"
#include "base/posix/read_link.h"
#include "ole32.h"
#include "platform.h"

namespace quelp::sim {
namespace {

using sys::UniqueDescriptor;

// O_CLOEXEC keeps the descriptor from programs started by exec; one that inherited the lock file's
// would keep the lock alive. The mode matters only with O_CREAT, and the umask narrows it.
UniqueDescriptor open_file(const std::string& path, int flags) {
    return UniqueDescriptor(::open(path.c_str(), flags | O_CLOEXEC, 0666));
}

// O_TRUNC empties an existing file before the first byte is written, so a failure here can leave a
// part.
bool write_new_file(const std::string& path, std::string_view contents) {
    const UniqueDescriptor file = open_file(path, O_WRONLY | O_CREAT | O_TRUNC);
    return file.is_open() && sys::write_whole(file.get(), contents);
}

// The two steps on which the folder walk makes a tree: the program's own step for one folder, and
// the kind of what the path names, links followed, as the program's host reads it from the folder
// it opens.
struct Folders {
    std::expected<void, sys::CreateFolderFailure> create_folder(const std::string& path) const {
        return sys::make_folder_at(AT_FDCWD, path);
    }

    bool is_folder(const std::string& path) const {
        struct stat status {};
        return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
    }
};

}  // namespace

std::optional<std::string> environment_variable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    return std::string(value);
}

std::optional<std::string> default_state_folder() {
    // With only HOME set, the state goes below it in .local/state/wslsim, the place XDG gives as
    // the default for XDG_STATE_HOME.
    if (const auto state_home = environment_variable("XDG_STATE_HOME")) {
        return sys::join_path(*state_home, "wslsim");
    }
    if (const auto home = environment_variable("HOME")) {
        return sys::join_path(*home, ".local/state/wslsim");
    }
    return std::nullopt;
}

std::optional<std::string> executable_path() {
    auto path = sys::read_link("/proc/self/exe");
    if (!path) {
        return std::nullopt;
    }
    return std::move(*path);
}

bool create_folder_tree(const std::string& path) {
    return sys::create_folder_tree(Folders{}, path).has_value();
}

bool file_exists(const std::string& path) {
    struct stat status {};
    // A folder counts too. Links are followed, so one that leads nowhere counts as missing.
    return ::stat(path.c_str(), &status) == 0;
}

std::string read_file_start(const std::string& path, std::size_t count) {
    std::string bytes;
    const UniqueDescriptor file = open_file(path, O_RDONLY);
    if (file.is_open()) {
        sys::read_up_to(file.get(), count, bytes);
    }
    return bytes;
}

std::optional<std::string> read_file_or_empty(const std::string& path) {
    const UniqueDescriptor file = open_file(path, O_RDONLY);
    if (!file.is_open()) {
        // errno still holds the reason of the failed open. Only ENOENT, also given for a missing
        // folder on the way, reads as empty; a denied file must not, or a caller could take its
        // contents for nothing and write over them.
        return errno == ENOENT ? std::optional<std::string>(std::string()) : std::nullopt;
    }
    std::string contents;
    if (!sys::read_up_to(file.get(), std::string::npos, contents)) {
        return std::nullopt;
    }
    return contents;
}

bool replace_file(const std::string& path, std::string_view contents) {
    const std::string temporary = path + ".tmp";
    // The rename runs only after a complete write, so a failed one leaves the old file in place.
    return write_new_file(temporary, contents) && ::rename(temporary.c_str(), path.c_str()) == 0;
}

bool append_to_file(const std::string& path, std::string_view contents) {
    const UniqueDescriptor file = open_file(path, O_WRONLY | O_CREAT | O_APPEND);
    return file.is_open() && sys::write_whole(file.get(), contents);
}

bool create_empty_file(const std::string& path) {
    return write_new_file(path, "");
}

bool remove_file(const std::string& path) {
    // errno is looked at only when unlink failed.
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

std::string load_library_by_name(const std::string& name) {
    // RTLD_NOW resolves the library's functions at once, so an unresolved one fails the load here
    // rather than at a later call.
    void* library = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return std::string();
    }
    link_map* map = nullptr;
    std::string path;
    if (::dlinfo(library, RTLD_DI_LINKMAP, static_cast<void*>(&map)) == 0 && map != nullptr) {
        // Copied before dlclose, since the loader owns the map and may free it with the library.
        path = map->l_name;
    }
    ::dlclose(library);
    return path;
}

void write_standard_output(std::string_view bytes) {
    sys::write_whole(STDOUT_FILENO, bytes);
}

void* allocate_for_caller(std::size_t size) {
    return CoTaskMemAlloc(size);
}

void free_for_caller(void* memory) {
    CoTaskMemFree(memory);
}

// Closing the descriptor releases the lock.
struct FileLock::Held {
    UniqueDescriptor file;
};

std::optional<FileLock> FileLock::acquire(const std::string& path) {
    // Each open gets a flock lock of its own, so a second acquire of the same path in one thread
    // would wait for itself forever.
    UniqueDescriptor file = open_file(path, O_RDWR | O_CREAT);
    if (!file.is_open()) {
        return std::nullopt;
    }
    int result = 0;
    // A signal can break off the wait with EINTR; the lock is then asked for again. Other errors
    // end the loop with a nonzero result.
    while ((result = ::flock(file.get(), LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (result != 0) {
        return std::nullopt;
    }
    return FileLock(std::make_unique<Held>(Held{std::move(file)}));
}

FileLock::FileLock(std::unique_ptr<Held> held) : held_(std::move(held)) {}
// Defaulted here, where Held is complete, as unique_ptr needs for its deletion. A moved-from lock
// holds null and releases nothing.
FileLock::FileLock(FileLock&& other) noexcept = default;
FileLock::~FileLock() = default;

}  // namespace quelp::sim
