#include "base/win32/make_folder.h"

#include <windows.h>

#include "base/win32/file_function_path.h"

namespace quelp::sys {
namespace {

// A missing drive or folder above reads as "file not found" on some systems.
CreateFolderFailure::Cause cause_of(DWORD code) {
    using enum CreateFolderFailure::Cause;
    const bool parent_missing_code = code == ERROR_PATH_NOT_FOUND || code == ERROR_FILE_NOT_FOUND;
    return code == ERROR_ALREADY_EXISTS ? name_taken : parent_missing_code ? parent_missing : other;
}

}  // namespace

std::expected<void, CreateFolderFailure> make_folder(const std::string& path) {
    if (::CreateDirectoryW(to_file_function_path(path).c_str(), nullptr)) {
        return {};
    }
    const DWORD code = ::GetLastError();
    return std::unexpected(CreateFolderFailure{code, cause_of(code)});
}

}  // namespace quelp::sys
