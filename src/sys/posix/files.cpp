#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>
#include <utility>

#include "base/posix/descriptor.h"
#include "base/posix/make_folder.h"
#include "base/posix/read_link.h"
#include "sys/host.h"
#include "sys/posix/file_identity.h"
#include "sys/posix/held_descriptor.h"

namespace quelp::sys {
namespace {

// A symbolic link is judged by its target, so a dangling one counts as missing. Any other failure
// of stat, such as a folder that may not be searched, gives false too.
bool stat_following_links(const std::string& path, struct stat& status) {
    return ::stat(path.c_str(), &status) == 0;
}

std::string descriptor_path(int descriptor) {
    return "/proc/self/fd/" + std::to_string(descriptor);
}

HoldFailure hold_failure(HoldFailure::Kind kind, const char* operation, int code) {
    return HoldFailure{kind, Fault{operation, static_cast<std::uint32_t>(code)}};
}

HeldFolderOrFailure held_folder_of(UniqueDescriptor descriptor);

// The folder `name` in `folder` (AT_FDCWD: the working folder), links followed. Opened for its
// path alone, which opens any kind of file without touching it: the kind is read from the open
// file.
HeldFolderOrFailure open_folder_at(int folder, const std::string& name) {
    UniqueDescriptor descriptor(::openat(folder, name.c_str(), O_PATH | O_CLOEXEC));
    if (!descriptor.is_open()) {
        const int code = errno;
        const bool names_nothing = code == ENOENT || code == ENOTDIR;
        return std::unexpected(
            hold_failure(names_nothing ? HoldFailure::Kind::missing : HoldFailure::Kind::refused,
                         "openat", code));
    }
    return held_folder_of(std::move(descriptor));
}

// POSIX pins no name of an open folder: what is made in it is made through the open folder
// itself, relative to its descriptor or by the path that the system gives it in /proc/self/fd.
class HeldDirectory final : public HeldFolder {
  public:
    explicit HeldDirectory(UniqueDescriptor descriptor) : descriptor_(std::move(descriptor)) {}

    std::expected<std::string, Fault> final_path() const override {
        return read_link(descriptor_path(descriptor_.get()));
    }

    std::string path_of(std::string_view name) const override {
        return descriptor_path(descriptor_.get()) + "/" + std::string(name);
    }

    HeldFolderOrFailure make_folder(std::string_view name) const override {
        const std::string folder(name);
        return make_and_hold([&] { return make_folder_at(descriptor_.get(), folder); },
                             [&] { return open_folder_at(descriptor_.get(), folder); }, "mkdirat",
                             EEXIST);
    }

  private:
    UniqueDescriptor descriptor_;
};

HeldFolderOrFailure held_folder_of(UniqueDescriptor descriptor) {
    struct stat status {};
    if (::fstat(descriptor.get(), &status) != 0) {
        return std::unexpected(hold_failure(HoldFailure::Kind::fault, "fstat", errno));
    }
    if (!S_ISDIR(status.st_mode)) {
        return std::unexpected(hold_failure(HoldFailure::Kind::not_a_folder, "openat", ENOTDIR));
    }
    return std::make_unique<HeldDirectory>(std::move(descriptor));
}

}  // namespace

// The executable by the path that the system reports for it, which a valgrind run reports as the
// program's own rather than valgrind's.
std::expected<bool, UnknownIdentity> HeldDescriptor::is_running_executable() const {
    struct stat held {};
    if (::fstat(descriptor_.get(), &held) != 0) {
        return std::unexpected(UnknownIdentity{static_cast<std::uint32_t>(errno)});
    }
    const auto executable = host_.executable_path();
    if (!executable) {
        return std::unexpected(UnknownIdentity{executable.error().code});
    }
    struct stat running {};
    if (!stat_following_links(*executable, running)) {
        return std::unexpected(UnknownIdentity{static_cast<std::uint32_t>(errno)});
    }
    return same_file(held, running);
}

// The system names an open file's path in /proc/self/fd, links resolved, as realpath does.
std::expected<std::string, Fault> HeldDescriptor::final_path() const {
    return read_link(descriptor_path(descriptor_.get()));
}

bool SystemHost::exists(const std::string& path) const {
    struct stat status {};
    return stat_following_links(path, status);
}

bool SystemHost::is_regular_file(const std::string& path) const {
    struct stat status {};
    return stat_following_links(path, status) && S_ISREG(status.st_mode);
}

std::expected<std::string, Fault> SystemHost::canonical_path(const std::string& path) const {
    // Given no buffer, realpath allocates the result with malloc, hence the owner that calls free.
    const std::unique_ptr<char, decltype(&::free)> resolved(::realpath(path.c_str(), nullptr),
                                                            &::free);
    if (resolved == nullptr) {
        return std::unexpected(Fault{"realpath", static_cast<std::uint32_t>(errno)});
    }
    return std::string(resolved.get());
}

std::expected<std::string, Fault> SystemHost::executable_path() const {
    return read_link("/proc/self/exe");
}

std::expected<void, Fault> SystemHost::create_hard_link(const std::string& existing,
                                                        const std::string& link) const {
    if (::link(existing.c_str(), link.c_str()) != 0) {
        return std::unexpected(Fault{"link", static_cast<std::uint32_t>(errno)});
    }
    return {};
}

std::expected<std::unique_ptr<HeldFile>, Fault> SystemHost::hold_file(
    const std::string& path) const {
    UniqueDescriptor descriptor(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!descriptor.is_open()) {
        return std::unexpected(Fault{"open", static_cast<std::uint32_t>(errno)});
    }
    return std::make_unique<HeldDescriptor>(*this, std::move(descriptor));
}

HeldFolderOrFailure SystemHost::hold_folder(const std::string& path) const {
    return open_folder_at(AT_FDCWD, path);
}

}  // namespace quelp::sys
