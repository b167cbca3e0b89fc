/*
 * Does the substitute's file, environment, library and locking work with Win32 calls. Paths arrive
 * as UTF-8 and pass through to_file_function_path before a file call; names and values are
 * converted to and from UTF-16. Handles sit in owners that close them, and failures come back as
 * none, false or a shorter text. As replacing a file uses one fixed temporary name per path, its
 * writers must take turns, for which FileLock locks one byte of a file.
 */
#include <windows.h>

#include <objbase.h>

#include <algorithm>
#include <expected>

#include "base/folder_tree.h"
#include "base/path.h"
#include "base/win32/file_function_path.h"
#include "base/win32/handle.h"
#include "base/win32/make_folder.h"
#include "base/win32/read_growing.h"
#include "base/win32/wide.h"
#include "base/win32/write_whole.h"
#include "platform.h"

namespace quelp::sim {
namespace {

using sys::from_wide_lossy;
using sys::to_file_function_path;
using sys::to_wide;
using sys::UniqueFile;

// Lets other handles read, write, rename or delete the file while this one is open; exclusion
// between processes comes from FileLock, not from sharing modes.
constexpr DWORD share_all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The null security attributes also mean that child processes do not inherit the handle.
UniqueFile open_file(const std::string& path, DWORD access, DWORD disposition) {
    return UniqueFile(::CreateFileW(to_file_function_path(path).c_str(), access, share_all, nullptr,
                                    disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// Reads until `limit` bytes are had or the file ends; false on a read error.
bool read_up_to(HANDLE handle, std::size_t limit, std::string& out) {
    char buffer[65536];
    while (out.size() < limit) {
        // The limit counts what `out` already holds. With an empty `out` and a limit of 100000,
        // the first read asks for 65536 bytes and, if all came, the second for 34464.
        const DWORD wanted = static_cast<DWORD>(std::min(sizeof buffer, limit - out.size()));
        DWORD got = 0;
        if (!::ReadFile(handle, buffer, wanted, &got, nullptr)) {
            return false;
        }
        // A successful read of no bytes marks the end of the file.
        if (got == 0) {
            return true;
        }
        out.append(buffer, got);
    }
    return true;
}

bool write_new_file(const std::string& path, std::string_view contents) {
    const UniqueFile file = open_file(path, GENERIC_WRITE, CREATE_ALWAYS);
    return file.is_open() && sys::write_whole(file.get(), contents);
}

// The two steps on which the folder walk makes a tree: the program's own step for one folder, and
// a look at the attributes of the name itself, a link not followed (a link to a folder carries
// the folder's attribute). The program's host asks no such question: it opens the folder, links
// followed, and reads the kind from the open handle.
struct Folders {
    std::expected<void, sys::CreateFolderFailure> create_folder(const std::string& path) const {
        return sys::make_folder(path);
    }

    bool is_folder(const std::string& path) const {
        const DWORD attributes = ::GetFileAttributesW(to_file_function_path(path).c_str());
        // The failure value has every bit set, the folder bit included, so without the first test
        // a missing path would pass for a folder.
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    }
};

}  // namespace

std::optional<std::string> environment_variable(const char* name) {
    const std::wstring wide_name = to_wide(name);
    // The callback may run more than once with different buffers, so the name is converted once,
    // outside it.
    const auto value = sys::read_growing([&](wchar_t* buffer, DWORD size) {
        return ::GetEnvironmentVariableW(wide_name.c_str(), buffer, size);
    });
    return value.transform([](const std::wstring& text) { return from_wide_lossy(text); });
}

std::optional<std::string> default_state_folder() {
    if (const auto local_app_data = environment_variable("LOCALAPPDATA")) {
        return sys::join_path(*local_app_data, "wslsim");
    }
    return std::nullopt;
}

std::optional<std::string> executable_path() {
    // When the buffer is too small, GetModuleFileNameW cuts the path and returns the buffer's
    // size, where GetEnvironmentVariableW returns the size it needs.
    const auto path = sys::read_growing(
        [](wchar_t* buffer, DWORD size) { return ::GetModuleFileNameW(nullptr, buffer, size); });
    return path.transform([](const std::wstring& text) { return from_wide_lossy(text); });
}

bool create_folder_tree(const std::string& path) {
    return sys::create_folder_tree(Folders{}, path).has_value();
}

bool file_exists(const std::string& path) {
    // A folder counts too, and any failure to read the attributes reads as not there.
    return ::GetFileAttributesW(to_file_function_path(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string read_file_start(const std::string& path, std::size_t count) {
    std::string bytes;
    const UniqueFile file = open_file(path, GENERIC_READ, OPEN_EXISTING);
    if (file.is_open()) {
        // The result is not looked at: bytes read before an error are still returned.
        read_up_to(file.get(), count, bytes);
    }
    return bytes;
}

std::optional<std::string> read_file_or_empty(const std::string& path) {
    const UniqueFile file = open_file(path, GENERIC_READ, OPEN_EXISTING);
    if (!file.is_open()) {
        const DWORD error = ::GetLastError();
        // Two codes mean missing: the file itself, or a folder on the way to it. Others, such as a
        // sharing violation, give none, so that an unreadable file is not taken for an empty one.
        const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        return missing ? std::optional<std::string>(std::string()) : std::nullopt;
    }
    std::string contents;
    if (!read_up_to(file.get(), std::string::npos, contents)) {
        return std::nullopt;
    }
    return contents;
}

bool replace_file(const std::string& path, std::string_view contents) {
    const std::string temporary = path + ".tmp";
    // The temporary file's handle is closed by the time write_new_file returns, before the move.
    // Without the replace flag, the move would fail whenever the target exists.
    return write_new_file(temporary, contents) &&
           ::MoveFileExW(to_file_function_path(temporary).c_str(),
                         to_file_function_path(path).c_str(), MOVEFILE_REPLACE_EXISTING);
}

bool append_to_file(const std::string& path, std::string_view contents) {
    // FILE_APPEND_DATA without the right to write elsewhere puts each write at the file's end, so
    // no seek is needed.
    const UniqueFile file = open_file(path, FILE_APPEND_DATA, OPEN_ALWAYS);
    return file.is_open() && sys::write_whole(file.get(), contents);
}

bool create_empty_file(const std::string& path) {
    return write_new_file(path, "");
}

bool remove_file(const std::string& path) {
    if (::DeleteFileW(to_file_function_path(path).c_str())) {
        return true;
    }
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

std::string load_library_by_name(const std::string& name) {
    // Keeps Windows from showing a message box for certain load errors, which would hold up an
    // unattended run. The mode is the thread's own and is put back right after the load.
    DWORD previous_mode = 0;
    ::SetThreadErrorMode(SEM_FAILCRITICALERRORS, &previous_mode);
    const HMODULE library = ::LoadLibraryW(to_wide(name).c_str());
    ::SetThreadErrorMode(previous_mode, nullptr);
    if (library == nullptr) {
        return std::string();
    }
    // Asked before FreeLibrary, after which the handle may no longer name a loaded module.
    const auto path = sys::read_growing(
        [&](wchar_t* buffer, DWORD size) { return ::GetModuleFileNameW(library, buffer, size); });
    ::FreeLibrary(library);
    return path ? from_wide_lossy(*path) : std::string();
}

void write_standard_output(std::string_view bytes) {
    sys::write_whole(::GetStdHandle(STD_OUTPUT_HANDLE), bytes);
}

void* allocate_for_caller(std::size_t size) {
    return ::CoTaskMemAlloc(size);
}

void free_for_caller(void* memory) {
    ::CoTaskMemFree(memory);
}

// Unlocks in its destructor, so it can be neither copied nor moved; FileLock moves the pointer to
// it instead, and the unlock runs once.
struct FileLock::Held {
    explicit Held(UniqueFile locked) : file(std::move(locked)) {}
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held() {
        // The range must match the one locked in acquire: one byte at offset 0. This body runs
        // before `file` closes the handle; closing alone would also end the lock, but Windows does
        // not say how soon.
        OVERLAPPED start{};
        ::UnlockFileEx(file.get(), 0, 1, 0, &start);
    }

    UniqueFile file;
};

std::optional<FileLock> FileLock::acquire(const std::string& path) {
    UniqueFile file = open_file(path, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS);
    if (!file.is_open()) {
        return std::nullopt;
    }
    OVERLAPPED start{};
    // Without LOCKFILE_FAIL_IMMEDIATELY the call waits for its turn. The byte may lie past the end
    // of the file, so an empty lock file will do.
    if (!::LockFileEx(file.get(), LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &start)) {
        return std::nullopt;
    }
    return FileLock(std::make_unique<Held>(std::move(file)));
}

FileLock::FileLock(std::unique_ptr<Held> held) : held_(std::move(held)) {}
FileLock::FileLock(FileLock&& other) noexcept = default;
FileLock::~FileLock() = default;

}  // namespace quelp::sim
