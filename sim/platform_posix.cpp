/*
 * Carries out the file, environment, library and lock operations by direct POSIX calls. Most file
 * functions open through open_file, whose result closes itself on every return path, and move
 * bytes through write_all and read_up_to, which carry on after a signal or a partial transfer. A
 * failure is told by false, none or an empty text. FileLock holds a bare descriptor instead,
 * because its lock must outlast the function that takes it.
 */
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>

#include "ole32.h"
#include "platform.h"

namespace quelp::sim {
namespace {

// Owns one descriptor, or a negative number after a failed open. It cannot be copied, so no
// descriptor is closed twice.
class FileDescriptor {
  public:
    explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (is_open()) {
            ::close(descriptor_);
        }
    }

    bool is_open() const { return descriptor_ >= 0; }
    int get() const { return descriptor_; }

  private:
    int descriptor_;
};

// O_CLOEXEC keeps the descriptor out of programs that the process starts. The mode counts only
// when the file is created, and the umask narrows it.
FileDescriptor open_file(const std::string& path, int flags) {
    return FileDescriptor(::open(path.c_str(), flags | O_CLOEXEC, 0666));
}

// A write may take only part of the bytes, so the rest is offered again. A result of zero counts
// as failure, since retrying it could loop forever.
bool write_all(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Reads until `limit` bytes are had or the file ends; false on a read error.
bool read_up_to(int descriptor, std::size_t limit, std::string& out) {
    char buffer[65536];
    while (out.size() < limit) {
        // Asking for no more than what is left keeps `out` from growing past the limit.
        const std::size_t wanted = std::min(sizeof buffer, limit - out.size());
        const ssize_t got = ::read(descriptor, buffer, wanted);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            return true;
        }
        out.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
}

// Empties a file that is already there, and a failed write leaves it incomplete. That is why
// replace_file uses this only on its temporary file.
bool write_new_file(const std::string& path, std::string_view contents) {
    const FileDescriptor file = open_file(path, O_WRONLY | O_CREAT | O_TRUNC);
    return file.is_open() && write_all(file.get(), contents);
}

}  // namespace

std::optional<std::string> environment_variable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    // Copied, because a later change to the environment may overwrite what getenv points to.
    return std::string(value);
}

std::optional<std::string> default_state_folder() {
    if (const auto state_home = environment_variable("XDG_STATE_HOME")) {
        return join_path(*state_home, "wslsim");
    }
    if (const auto home = environment_variable("HOME")) {
        return join_path(*home, ".local/state/wslsim");
    }
    return std::nullopt;
}

std::optional<std::string> executable_path() {
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) {
            return std::nullopt;
        }
        // readlink cuts a long path without an error and adds no terminator. A result that fills
        // the buffer may therefore be cut, and is read again with twice the room: 256, then 512.
        if (static_cast<std::size_t>(length) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(length));
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::string parent_folder(std::string_view path) {
    const std::size_t separator = path.find_last_of('/');
    if (separator == std::string_view::npos) {
        return std::string();
    }
    // A separator at the start is the root and is kept: "/a" gives "/", and "/a/b" gives "/a".
    return std::string(path.substr(0, separator == 0 ? 1 : separator));
}

std::string join_path(std::string_view folder, std::string_view name) {
    std::string path(folder);
    // An empty folder adds no separator, which would turn a relative name into an absolute one.
    if (!path.empty() && !path.ends_with('/')) {
        path += '/';
    }
    return path.append(name);
}

bool create_folder_tree(const std::string& path) {
    // EEXIST also comes when a file has that name, so stat must confirm a folder.
    if (::mkdir(path.c_str(), 0777) == 0 || errno == EEXIST) {
        struct stat status {};
        return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
    }
    // Only ENOENT points to a missing parent, which the recursion can create. It ends at a name
    // without a separator, or at "/", which is its own parent.
    if (errno != ENOENT) {
        return false;
    }
    const std::string parent = parent_folder(path);
    if (parent.empty() || parent == path || !create_folder_tree(parent)) {
        return false;
    }
    // Another process may have created the folder in the meantime, so EEXIST counts as success.
    return ::mkdir(path.c_str(), 0777) == 0 || errno == EEXIST;
}

bool file_exists(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0;
}

std::string read_file_start(const std::string& path, std::size_t count) {
    std::string bytes;
    const FileDescriptor file = open_file(path, O_RDONLY);
    if (file.is_open()) {
        // The result is ignored, so bytes read before an error are still given back.
        read_up_to(file.get(), count, bytes);
    }
    return bytes;
}

std::optional<std::string> read_file_or_empty(const std::string& path) {
    const FileDescriptor file = open_file(path, O_RDONLY);
    if (!file.is_open()) {
        // errno is still that of the open, as FileDescriptor makes no call for a negative
        // descriptor.
        return errno == ENOENT ? std::optional<std::string>(std::string()) : std::nullopt;
    }
    std::string contents;
    if (!read_up_to(file.get(), std::numeric_limits<std::size_t>::max(), contents)) {
        return std::nullopt;
    }
    return contents;
}

// The temporary file lies in the same folder, since rename cannot cross file systems. Its name is
// fixed, so two callers must not replace the same path at once.
bool replace_file(const std::string& path, std::string_view contents) {
    const std::string temporary = path + ".tmp";
    return write_new_file(temporary, contents) && ::rename(temporary.c_str(), path.c_str()) == 0;
}

bool append_to_file(const std::string& path, std::string_view contents) {
    // With O_APPEND each write goes to the end as it is at that moment, so processes that share
    // the file do not overwrite each other.
    const FileDescriptor file = open_file(path, O_WRONLY | O_CREAT | O_APPEND);
    return file.is_open() && write_all(file.get(), contents);
}

bool create_empty_file(const std::string& path) {
    return write_new_file(path, "");
}

bool remove_file(const std::string& path) {
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

std::string load_library_by_name(const std::string& name) {
    void* library = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return std::string();
    }
    link_map* map = nullptr;
    std::string path;
    if (::dlinfo(library, RTLD_DI_LINKMAP, static_cast<void*>(&map)) == 0 && map != nullptr) {
        // The name belongs to the loaded library, so it is copied before dlclose can unload it.
        path = map->l_name;
    }
    ::dlclose(library);
    return path;
}

void write_standard_output(std::string_view bytes) {
    write_all(STDOUT_FILENO, bytes);
}

void* allocate_for_caller(std::size_t size) {
    return CoTaskMemAlloc(size);
}

void free_for_caller(void* memory) {
    CoTaskMemFree(memory);
}

std::optional<FileLock> FileLock::acquire(const std::string& path) {
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        return std::nullopt;
    }
    // The object owns the descriptor from here on, so a failed flock closes it on return.
    FileLock lock(descriptor);
    int result = 0;
    // flock waits for the other holder, and a signal can break off that wait.
    while ((result = ::flock(descriptor, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (result != 0) {
        return std::nullopt;
    }
    // The move leaves no_handle in `lock`, so its destructor does not close the descriptor and
    // give up the lock.
    return lock;
}

FileLock::~FileLock() {
    // Closing the descriptor releases the lock, so no separate unlock is needed.
    if (handle_ != no_handle) {
        ::close(static_cast<int>(handle_));
    }
}

}  // namespace quelp::sim
