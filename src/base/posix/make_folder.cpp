#include "base/posix/make_folder.h"

#include <sys/stat.h>

#include <cerrno>

namespace quelp::sys {
namespace {

CreateFolderFailure::Cause cause_of(int code) {
    using enum CreateFolderFailure::Cause;
    return code == EEXIST ? name_taken : code == ENOENT ? parent_missing : other;
}

}  // namespace

std::expected<void, CreateFolderFailure> make_folder_at(int folder, const std::string& name) {
    if (::mkdirat(folder, name.c_str(), 0777) == 0) {
        return {};
    }
    const int code = errno;
    return std::unexpected(CreateFolderFailure{static_cast<std::uint32_t>(code), cause_of(code)});
}

}  // namespace quelp::sys
