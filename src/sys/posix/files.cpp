#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>
#include <utility>

#include "sys/error_text.h"
#include "sys/host.h"
#include "sys/posix/descriptor.h"
#include "sys/posix/file_identity.h"
#include "sys/posix/held_descriptor.h"
#include "sys/posix/read_link.h"

namespace quelp::sys {
namespace {

bool stat_following_links(const std::string& path, struct stat& status) {
    return ::stat(path.c_str(), &status) == 0;
}

std::string descriptor_path(int descriptor) {
    return "/proc/self/fd/" + std::to_string(descriptor);
}

// POSIX pins no name of an open folder: what is made in it is made through the open folder
// itself, which the system names in /proc/self/fd.
class HeldDirectory final : public HeldFolder {
  public:
    explicit HeldDirectory(UniqueDescriptor descriptor) : descriptor_(std::move(descriptor)) {}

    std::expected<std::string, Fault> final_path() const override {
        return read_link(descriptor_path(descriptor_.get()));
    }

    std::string path_of(std::string_view name) const override {
        return descriptor_path(descriptor_.get()) + "/" + std::string(name);
    }

  private:
    UniqueDescriptor descriptor_;
};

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

bool SystemHost::is_folder(const std::string& path) const {
    struct stat status {};
    return stat_following_links(path, status) && S_ISDIR(status.st_mode);
}

std::expected<void, CreateFolderFailure> SystemHost::create_folder(const std::string& path) const {
    if (::mkdir(path.c_str(), 0777) == 0) {
        return {};
    }
    const int code = errno;
    return std::unexpected(CreateFolderFailure{static_cast<std::uint32_t>(code), code == ENOENT});
}

std::expected<std::string, Fault> SystemHost::canonical_path(const std::string& path) const {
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

std::expected<void, Error> SystemHost::create_hard_link(const std::string& existing,
                                                        const std::string& link) const {
    if (::link(existing.c_str(), link.c_str()) != 0) {
        return std::unexpected(Error{system_error_text(static_cast<std::uint32_t>(errno))});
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

std::expected<std::unique_ptr<HeldFolder>, Fault> SystemHost::hold_folder(
    const std::string& path) const {
    UniqueDescriptor descriptor(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!descriptor.is_open()) {
        return std::unexpected(Fault{"open", static_cast<std::uint32_t>(errno)});
    }
    return std::make_unique<HeldDirectory>(std::move(descriptor));
}

}  // namespace quelp::sys
