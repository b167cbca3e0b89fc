/*
 * Carries out the environment, folder and link helpers with Win32 calls, turning the UTF-8
 * arguments to wide strings where a call takes them.
 */
#include <windows.h>

#include <filesystem>
#include <string>

#include "base/win32/wide.h"
#include "support/scratch_files.h"

namespace quelp::testing {

void set_environment(const std::string& name, const std::string& value) {
    const std::wstring wide_name = sys::to_wide(name);
    const std::wstring wide_value = sys::to_wide(value);
    ::SetEnvironmentVariableW(wide_name.c_str(), wide_value.c_str());
    // The C runtime keeps its own copy of the environment for getenv.
    ::_wputenv_s(wide_name.c_str(), wide_value.c_str());
}

std::string make_unique_folder(const std::string& parent) {
    // Shared by all parents, so a number is not used twice in one process, whatever folder is
    // asked for.
    static unsigned counter = 0;
    for (;;) {
        const auto folder = std::filesystem::path(parent) /
                            ("quelp-test-" + std::to_string(::GetCurrentProcessId()) + "-" +
                             std::to_string(counter++));
        // False means that the folder already stands there, perhaps left by an earlier process
        // with the same id, and the next number is tried. Other failures throw, which ends the
        // loop.
        if (std::filesystem::create_directory(folder)) {
            return folder.string();
        }
    }
}

bool make_folder_link(const std::string& target, const std::string& link) {
    const std::wstring wide_link = sys::to_wide(link);
    if (!::CreateSymbolicLinkW(
            wide_link.c_str(), sys::to_wide(target).c_str(),
            SYMBOLIC_LINK_FLAG_DIRECTORY | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE)) {
        return false;
    }
    // These are the attributes of the link itself, not of its target, so the reparse point bit
    // tells a link from a plain folder.
    const DWORD attributes = ::GetFileAttributesW(wide_link.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

void remove_folder_link(const std::string& link) {
    ::RemoveDirectoryW(sys::to_wide(link).c_str());
}

}  // namespace quelp::testing
