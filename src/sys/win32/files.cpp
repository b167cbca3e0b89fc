#include <windows.h>

#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "base/path.h"
#include "base/rules/path_forms.h"
#include "base/win32/file_function_path.h"
#include "base/win32/handle.h"
#include "base/win32/make_folder.h"
#include "base/win32/read_growing.h"
#include "base/win32/wide.h"
#include "sys/host.h"
#include "sys/win32/held_handle.h"
#include "sys/win32/rules/file_identity.h"
#include "sys/win32/rules/file_kind.h"
#include "sys/win32/rules/final_path_fallback.h"

namespace quelp::sys {
namespace {

static_assert(folder_attribute == FILE_ATTRIBUTE_DIRECTORY);
static_assert(more_data_error == ERROR_MORE_DATA);

UniqueFile open_for_metadata(const std::string& path) {
    // No access rights are needed to read metadata or the final path; sharing everything
    // disturbs no other user of the file. Backup semantics let folders open too.
    return UniqueFile(::CreateFileW(to_file_function_path(path).c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

// The metadata of an open file.
std::optional<BY_HANDLE_FILE_INFORMATION> information_of(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION information{};
    if (file == nullptr || !::GetFileInformationByHandle(file, &information)) {
        return std::nullopt;
    }
    return information;
}

// The attributes of the object at `path`, links followed; none when they cannot be read.
std::optional<DWORD> attributes_of(const std::string& path) {
    const auto information = information_of(open_for_metadata(path).get());
    if (!information) {
        return std::nullopt;
    }
    return information->dwFileAttributes;
}

bool is_of_kind(const std::string& path, FileKind kind) {
    const auto attributes = attributes_of(path);
    return attributes && file_kind(*attributes) == kind;
}

// The final path of an open file from its volume and its name on that volume, for systems whose
// GetFinalPathNameByHandleW cannot return a path longer than MAX_PATH (Wine).
std::optional<std::wstring> final_path_from_parts(HANDLE file, const std::string& path) {
    std::wstring volume(MAX_PATH, L'\0');
    if (!::GetVolumePathNameW(to_file_function_path(path).c_str(), volume.data(),
                              static_cast<DWORD>(volume.size()))) {
        return std::nullopt;
    }
    volume.resize(volume.find(L'\0'));
    std::vector<char> buffer(sizeof(FILE_NAME_INFO) + longest_path * sizeof(wchar_t));
    auto* name = reinterpret_cast<FILE_NAME_INFO*>(buffer.data());
    if (!::GetFileInformationByHandleEx(file, FileNameInfo, name,
                                        static_cast<DWORD>(buffer.size()))) {
        return std::nullopt;
    }
    std::wstring_view on_volume(name->FileName, name->FileNameLength / sizeof(wchar_t));
    while (on_volume.starts_with(L'\\')) {
        on_volume.remove_prefix(1);
    }
    return as_wide(extended_length_path(as_utf16(volume))) + std::wstring(on_volume);
}

// The text of a path that the system call `operation` gave; a fault of that call for a path that
// has no Unicode text form (an unpaired surrogate in a name).
std::expected<std::string, Fault> text_of(const std::wstring& path, const char* operation) {
    auto text = from_wide(path);
    if (!text) {
        return std::unexpected(Fault{operation, ERROR_NO_UNICODE_TRANSLATION});
    }
    return *text;
}

// The final path of `file`, which was opened by `path`.
std::expected<std::string, Fault> final_path_of(HANDLE file, const std::string& path) {
    auto final_path = read_growing([&](wchar_t* buffer, DWORD size) {
        return ::GetFinalPathNameByHandleW(file, buffer, size, 0);
    });
    if (!final_path) {
        const DWORD code = ::GetLastError();
        switch (final_path_fallback(code)) {
            case FinalPathFallback::from_parts:
                final_path = final_path_from_parts(file, path);
                break;
            // On a volume that cannot name itself, the full path as opened, its links left as
            // they are: the system cannot say where they lead there.
            case FinalPathFallback::full_path:
                final_path = full_path_as(path, extended_length_path);
                break;
            case FinalPathFallback::none:
                return std::unexpected(Fault{"GetFinalPathNameByHandleW", code});
        }
    }
    if (!final_path) {
        return std::unexpected(Fault{"GetFinalPathNameByHandleW", ::GetLastError()});
    }
    return text_of(*final_path, "GetFinalPathNameByHandleW");
}

static_assert(sizeof(FILE_ID_INFO) == file_id_info_size);

// The system's answer for an open file's FILE_ID_INFO.
FileIdAnswer file_id_answer(HANDLE file) {
    FILE_ID_INFO information{};
    if (file == nullptr ||
        !::GetFileInformationByHandleEx(file, FileIdInfo, &information, sizeof information)) {
        return std::unexpected(::GetLastError());
    }
    std::array<std::uint8_t, file_id_info_size> bytes{};
    std::memcpy(bytes.data(), &information, bytes.size());
    return bytes;
}

// The answer for the running executable, or the error of finding it.
FileIdAnswer running_file_id_answer(const Host& host) {
    const auto executable = host.executable_path();
    if (!executable) {
        return std::unexpected(executable.error().code);
    }
    return file_id_answer(open_for_metadata(*executable).get());
}

// Opening a path that names nothing, that has a file on its way, or a name that no file can have
// (a wildcard, a control character): no folder is there. Making one then says why.
bool names_nothing(DWORD code) {
    return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ||
           code == ERROR_INVALID_NAME;
}

HoldFailure hold_failure(HoldFailure::Kind kind, const char* operation, DWORD code) {
    return HoldFailure{kind, Fault{operation, code}};
}

HeldFolderOrFailure hold_folder_at(const std::string& path);

// Windows pins the names of a held folder: the final path read when it was held stays its path,
// and what is made by that path is made in it. It is read again when asked, so that a rename
// that the system let through (Wine allows one from outside) shows.
class HeldDirectory final : public HeldFolder {
  public:
    HeldDirectory(UniqueFile folder, std::string held_at)
        : folder_(std::move(folder)), held_at_(std::move(held_at)) {}

    std::expected<std::string, Fault> final_path() const override {
        return final_path_of(folder_.get(), held_at_);
    }

    std::string path_of(std::string_view name) const override { return join_path(held_at_, name); }

    // Made by its full path in the extended-length form, which the system takes as it is.
    HeldFolderOrFailure make_folder(std::string_view name) const override {
        const std::string path = path_of(name);
        return make_and_hold([&] { return sys::make_folder(path); },
                             [&] { return hold_folder_at(path); }, "CreateDirectoryW",
                             ERROR_ALREADY_EXISTS);
    }

  private:
    UniqueFile folder_;
    std::string held_at_;
};

// Without delete sharing, the folder cannot be renamed or deleted while it is held, and Windows
// renames no folder above an open one. Listing rights are what make the sharing count; they
// open a file too, so the kind is read from the handle.
HeldFolderOrFailure hold_folder_at(const std::string& path) {
    UniqueFile folder(::CreateFileW(to_file_function_path(path).c_str(), FILE_LIST_DIRECTORY,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!folder.is_open()) {
        const DWORD code = ::GetLastError();
        return std::unexpected(hold_failure(
            names_nothing(code) ? HoldFailure::Kind::missing : HoldFailure::Kind::refused,
            "CreateFileW", code));
    }
    const auto information = information_of(folder.get());
    if (!information) {
        return std::unexpected(
            hold_failure(HoldFailure::Kind::fault, "GetFileInformationByHandle", ::GetLastError()));
    }
    if (file_kind(information->dwFileAttributes) != FileKind::folder) {
        return std::unexpected(
            hold_failure(HoldFailure::Kind::not_a_folder, "CreateFileW", ERROR_DIRECTORY));
    }
    auto final_path = final_path_of(folder.get(), path);
    if (!final_path) {
        return std::unexpected(
            HoldFailure{HoldFailure::Kind::fault, std::move(final_path.error())});
    }
    return std::make_unique<HeldDirectory>(std::move(folder), std::move(*final_path));
}

}  // namespace

std::expected<bool, UnknownIdentity> HeldHandle::is_running_executable() const {
    const auto one = one_file(file_id_answer(file_.get()), running_file_id_answer(host_));
    if (!one) {
        return std::unexpected(UnknownIdentity{one.error()});
    }
    return *one;
}

std::expected<std::string, Fault> HeldHandle::final_path() const {
    return final_path_of(file_.get(), path_);
}

bool SystemHost::exists(const std::string& path) const {
    return attributes_of(path).has_value();
}

bool SystemHost::is_regular_file(const std::string& path) const {
    return is_of_kind(path, FileKind::regular_file);
}

std::expected<std::string, Fault> SystemHost::canonical_path(const std::string& path) const {
    const UniqueFile file = open_for_metadata(path);
    if (!file.is_open()) {
        return std::unexpected(Fault{"CreateFileW", ::GetLastError()});
    }
    return final_path_of(file.get(), path);
}

std::expected<std::string, Fault> SystemHost::executable_path() const {
    auto path = read_growing(
        [](wchar_t* buffer, DWORD size) { return ::GetModuleFileNameW(nullptr, buffer, size); });
    if (!path) {
        return std::unexpected(Fault{"GetModuleFileNameW", ::GetLastError()});
    }
    return text_of(*path, "GetModuleFileNameW");
}

std::expected<void, Fault> SystemHost::create_hard_link(const std::string& existing,
                                                        const std::string& link) const {
    if (!::CreateHardLinkW(to_file_function_path(link).c_str(),
                           to_file_function_path(existing).c_str(), nullptr)) {
        return std::unexpected(Fault{"CreateHardLinkW", ::GetLastError()});
    }
    return {};
}

std::expected<std::unique_ptr<HeldFile>, Fault> SystemHost::hold_file(
    const std::string& path) const {
    // Without delete sharing, the file cannot be renamed or deleted while it is held; and Windows
    // refuses to rename a folder that holds an open file, however far up (the refusal that
    // Explorer shows as "the folder or a file in it is open"). So while the file is held, the path
    // it was held by keeps naming it. (Wine enforces the first, not the second.)
    UniqueFile file(::CreateFileW(to_file_function_path(path).c_str(),
                                  GENERIC_READ | GENERIC_EXECUTE, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.is_open()) {
        return std::unexpected(Fault{"CreateFileW", ::GetLastError()});
    }
    return std::make_unique<HeldHandle>(*this, std::move(file), path);
}

HeldFolderOrFailure SystemHost::hold_folder(const std::string& path) const {
    return hold_folder_at(path);
}

}  // namespace quelp::sys
