/*
 * Carries out the file, environment and lock operations by the wide Win32 functions, with UTF-8 on
 * the callers' side. Paths go through system_path just before a call, so the path helpers work on
 * the plain form. Most file functions open through open_file, whose handle closes itself, and move
 * bytes through write_all and read_up_to. GetLastError is read before any other call can change
 * it, as it separates a missing file or folder from a real failure. FileLock takes its handle out
 * of that ownership once the lock is had.
 */
#include <windows.h>

#include <objbase.h>

#include <algorithm>

#include "platform.h"
#include "sys/text.h"
#include "sys/win32/handle.h"
#include "sys/win32/rules/path_forms.h"
#include "sys/win32/wide.h"

namespace quelp::sim {
namespace {

using sys::to_wide;
using sys::UniqueHandle;

std::string from_wide(std::wstring_view wide) {
    return sys::from_utf16_lossy(sys::as_utf16(wide));
}

// The path in a form that the file functions take at any length: a long path is made full and
// given the extended-length form.
std::wstring system_path(const std::string& path) {
    std::wstring wide = to_wide(path);
    // Short paths, and those already in verbatim form, are passed on unchanged.
    if (wide.size() <= sys::longest_plain_path || sys::is_verbatim_path(sys::as_utf16(wide))) {
        return wide;
    }
    // Without a buffer the call gives the size including the terminator; the second gives the
    // length without it. A length not below `size` means that the path grew between the calls, and
    // the path is then used as it was given.
    const DWORD size = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    std::wstring full(size, L'\0');
    const DWORD length = ::GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size) {
        return wide;
    }
    full.resize(length);
    // Windows does not resolve relative parts or forward slashes in an extended-length path, so
    // the path had to be made full first.
    return sys::as_wide(sys::extended_length_path(sys::as_utf16(full)));
}

// Lets others open, rename or delete the file while it is open here. Without sharing, a second
// process would fail to open the lock file instead of waiting for the lock.
constexpr DWORD share_all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

UniqueHandle open_file(const std::string& path, DWORD access, DWORD disposition) {
    return sys::owned_file(::CreateFileW(system_path(path).c_str(), access, share_all, nullptr,
                                         disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
}

bool write_all(HANDLE handle, std::string_view bytes) {
    while (!bytes.empty()) {
        // WriteFile counts in 32 bits, so larger texts go in pieces of at most 1 MiB; 2.5 MiB
        // takes at least three rounds.
        const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
        DWORD written = 0;
        // A write of zero bytes counts as failure, or the loop might never end.
        if (!::WriteFile(handle, bytes.data(), wanted, &written, nullptr) || written == 0) {
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

// Reads until `limit` bytes are had or the file ends; false on a read error.
bool read_up_to(HANDLE handle, std::size_t limit, std::string& out) {
    char buffer[65536];
    while (out.size() < limit) {
        const DWORD wanted = static_cast<DWORD>(std::min(sizeof buffer, limit - out.size()));
        DWORD got = 0;
        if (!::ReadFile(handle, buffer, wanted, &got, nullptr)) {
            return false;
        }
        // A successful read of zero bytes marks the end of the file, which is no error even below
        // the limit.
        if (got == 0) {
            return true;
        }
        out.append(buffer, got);
    }
    return true;
}

bool write_new_file(const std::string& path, std::string_view contents) {
    // CREATE_ALWAYS empties a file that is already there, so replace_file aims this at its
    // temporary file first.
    const UniqueHandle file = open_file(path, GENERIC_WRITE, CREATE_ALWAYS);
    return file != nullptr && write_all(file.get(), contents);
}

bool is_separator(char c) {
    return c == '\\' || c == '/';
}

}  // namespace

std::optional<std::string> environment_variable(const char* name) {
    const std::wstring wide_name = to_wide(name);
    std::wstring value(256, L'\0');
    for (;;) {
        const DWORD length = ::GetEnvironmentVariableW(wide_name.c_str(), value.data(),
                                                       static_cast<DWORD>(value.size()));
        // Zero comes back both for an unset variable and for an empty one, and both give none.
        if (length == 0) {
            return std::nullopt;
        }
        if (length < value.size()) {
            value.resize(length);
            return from_wide(value);
        }
        // When the buffer is too small, the length is the size needed with the terminator. A value
        // of 300 characters gives 301, and the next round then returns 300, which fits. The loop
        // covers a value that grows in between.
        value.resize(length);
    }
}

std::optional<std::string> default_state_folder() {
    if (const auto local_app_data = environment_variable("LOCALAPPDATA")) {
        return join_path(*local_app_data, "wslsim");
    }
    return std::nullopt;
}

// The buffer grows until the whole path fits: paths may be longer than MAX_PATH.
std::optional<std::string> executable_path() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) {
            return std::nullopt;
        }
        // A path that does not fit is cut, and the length then equals the buffer size. Unlike
        // GetEnvironmentVariableW, the call does not tell the size needed, so the buffer is
        // doubled.
        if (length < buffer.size()) {
            buffer.resize(length);
            return from_wide(buffer);
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::string parent_folder(std::string_view path) {
    const std::size_t separator = path.find_last_of("\\/");
    if (separator == std::string_view::npos) {
        return std::string();
    }
    // A drive's root keeps its separator: the parent of C:\quelp.exe is C:\.
    const bool is_drive_root = separator > 0 && path[separator - 1] == ':';
    return std::string(path.substr(0, is_drive_root ? separator + 1 : separator));
}

std::string join_path(std::string_view folder, std::string_view name) {
    std::string path(folder);
    // Either separator at the end will do, and an empty folder gives the name alone.
    if (!path.empty() && !is_separator(path.back())) {
        path += '\\';
    }
    return path.append(name);
}

bool create_folder_tree(const std::string& path) {
    const std::wstring wide = system_path(path);
    // ERROR_ALREADY_EXISTS also comes when a file has that name, so the attributes must show a
    // folder.
    if (::CreateDirectoryW(wide.c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS) {
        const DWORD attributes = ::GetFileAttributesW(wide.c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    }
    // Only this error points to a missing parent, which the recursion can create.
    if (::GetLastError() != ERROR_PATH_NOT_FOUND) {
        return false;
    }
    const std::string parent = parent_folder(path);
    // A drive's root is its own parent, so the comparison with `path` ends the recursion there. A
    // relative name ends it with an empty parent.
    if (parent.empty() || parent == path || !create_folder_tree(parent)) {
        return false;
    }
    // Another process may have created the folder since the first attempt.
    return ::CreateDirectoryW(wide.c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS;
}

bool file_exists(const std::string& path) {
    return ::GetFileAttributesW(system_path(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string read_file_start(const std::string& path, std::size_t count) {
    std::string bytes;
    const UniqueHandle file = open_file(path, GENERIC_READ, OPEN_EXISTING);
    if (file != nullptr) {
        // The result is ignored, so bytes read before an error are still given back.
        read_up_to(file.get(), count, bytes);
    }
    return bytes;
}

std::optional<std::string> read_file_or_empty(const std::string& path) {
    const UniqueHandle file = open_file(path, GENERIC_READ, OPEN_EXISTING);
    if (file == nullptr) {
        const DWORD error = ::GetLastError();
        // A missing folder on the way means that there is no such file, just as a missing file
        // does.
        const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        return missing ? std::optional<std::string>(std::string()) : std::nullopt;
    }
    std::string contents;
    // npos is the largest size, so the read goes on to the end of the file.
    if (!read_up_to(file.get(), std::string::npos, contents)) {
        return std::nullopt;
    }
    return contents;
}

// MoveFileExW fails on an existing target without MOVEFILE_REPLACE_EXISTING. The temporary name is
// fixed, so two callers must not replace the same path at once.
bool replace_file(const std::string& path, std::string_view contents) {
    const std::string temporary = path + ".tmp";
    return write_new_file(temporary, contents) &&
           ::MoveFileExW(system_path(temporary).c_str(), system_path(path).c_str(),
                         MOVEFILE_REPLACE_EXISTING);
}

bool append_to_file(const std::string& path, std::string_view contents) {
    // With append access alone, each write goes to the end of the file, wherever other processes
    // have moved it. OPEN_ALWAYS creates the file when it is missing.
    const UniqueHandle file = open_file(path, FILE_APPEND_DATA, OPEN_ALWAYS);
    return file != nullptr && write_all(file.get(), contents);
}

bool create_empty_file(const std::string& path) {
    return write_new_file(path, "");
}

bool remove_file(const std::string& path) {
    if (::DeleteFileW(system_path(path).c_str())) {
        return true;
    }
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

void write_standard_output(std::string_view bytes) {
    write_all(::GetStdHandle(STD_OUTPUT_HANDLE), bytes);
}

void* allocate_for_caller(std::size_t size) {
    // Must come from the allocator that CoTaskMemFree releases to, because the caller frees the
    // memory with it.
    return ::CoTaskMemAlloc(size);
}

void free_for_caller(void* memory) {
    ::CoTaskMemFree(memory);
}

std::optional<FileLock> FileLock::acquire(const std::string& path) {
    UniqueHandle file = open_file(path, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS);
    if (file == nullptr) {
        return std::nullopt;
    }
    // The lock covers one byte at offset 0, which may lie beyond the end of the file, so an empty
    // lock file will do. Without LOCKFILE_FAIL_IMMEDIATELY the call waits for the other holder.
    OVERLAPPED start{};
    if (!::LockFileEx(file.get(), LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &start)) {
        return std::nullopt;
    }
    // The handle is released to the lock only now, so a failure above still closes it.
    return FileLock(reinterpret_cast<std::intptr_t>(file.release()));
}

FileLock::~FileLock() {
    // An object that was moved from holds no_handle and must leave the lock to its new owner.
    if (handle_ != no_handle) {
        const HANDLE file = reinterpret_cast<HANDLE>(handle_);
        // The range must be the one that acquire locked. Unlocking comes before closing because
        // Windows does not promise how soon a closed handle's locks are freed.
        OVERLAPPED start{};
        ::UnlockFileEx(file, 0, 1, 0, &start);
        ::CloseHandle(file);
    }
}

}  // namespace quelp::sim
