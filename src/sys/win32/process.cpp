#include <windows.h>

#include <array>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/win32/handle.h"
#include "base/win32/read_growing.h"
#include "base/win32/wide.h"
#include "sys/host.h"
#include "sys/win32/held_handle.h"
#include "sys/win32/rules/child_start.h"

namespace quelp::sys {
namespace {

static_assert(extended_startup_info_flag == EXTENDED_STARTUPINFO_PRESENT);
static_assert(no_window_flag == CREATE_NO_WINDOW);
static_assert(use_standard_handles_flag == STARTF_USESTDHANDLES);
static_assert(startup_info_size == sizeof(STARTUPINFOW));
static_assert(extended_startup_info_size == sizeof(STARTUPINFOEXW));

// The child's standard handles: this process's own, duplicated as inheritable, because a
// redirected stream's handle need not be inheritable itself.
struct InheritedHandle {
    UniqueHandle handle;
    explicit InheritedHandle(DWORD which) {
        const HANDLE own = ::GetStdHandle(which);
        HANDLE duplicate = nullptr;
        if (own != nullptr && own != INVALID_HANDLE_VALUE &&
            ::DuplicateHandle(::GetCurrentProcess(), own, ::GetCurrentProcess(), &duplicate, 0,
                              TRUE, DUPLICATE_SAME_ACCESS)) {
            handle.reset(duplicate);
        }
    }
};

// The one owner of an attribute list that limits what a child inherits to the given handles.
// The list refers to the array of handles, which it keeps.
class InheritanceList {
  public:
    // The list for `handles`, or why the system would not make it.
    static std::expected<InheritanceList, Fault> of(std::vector<HANDLE> handles) {
        SIZE_T size = 0;
        ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        InheritanceList made(std::move(handles), size);
        auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(made.storage_.data());
        if (!::InitializeProcThreadAttributeList(list, 1, 0, &size)) {
            return std::unexpected(Fault{"InitializeProcThreadAttributeList", ::GetLastError()});
        }
        made.list_.reset(list);
        if (!::UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST,
                                         static_cast<void*>(made.handles_.data()),
                                         made.handles_.size() * sizeof(HANDLE), nullptr, nullptr)) {
            return std::unexpected(Fault{"UpdateProcThreadAttribute", ::GetLastError()});
        }
        return made;
    }

    [[nodiscard]] LPPROC_THREAD_ATTRIBUTE_LIST get() const { return list_.get(); }

  private:
    struct ListDeleter {
        void operator()(LPPROC_THREAD_ATTRIBUTE_LIST list) const {
            ::DeleteProcThreadAttributeList(list);
        }
    };

    InheritanceList(std::vector<HANDLE> handles, SIZE_T size)
        : handles_(std::move(handles)), storage_(size) {}

    // A move keeps the buffers where they are, so the list still finds its handles.
    std::vector<HANDLE> handles_;
    std::vector<char> storage_;
    // Declared last, so that the list is deleted before the storage it lives in is freed.
    std::unique_ptr<std::remove_pointer_t<LPPROC_THREAD_ATTRIBUTE_LIST>, ListDeleter> list_;
};

// True when this process is attached to a console, which a child started without one shares.
bool has_console() {
    DWORD process = 0;
    return ::GetConsoleProcessList(&process, 1) != 0;
}

}  // namespace

std::expected<std::string, WorkingFolderTooLong> SystemHost::child_working_folder() const {
    const auto current = read_growing(
        [](wchar_t* buffer, DWORD size) { return ::GetCurrentDirectoryW(size, buffer); });
    if (!current) {
        return "";  // the system cannot say: the child inherits it, as the system decides
    }
    // A volume that keeps no short names gives the folder's own name.
    const auto short_form = read_growing([&](wchar_t* buffer, DWORD size) {
        return ::GetShortPathNameW(current->c_str(), buffer, size);
    });
    const auto short_length = short_form.transform([](const std::wstring& f) { return f.size(); });
    switch (child_folder(current->size(), short_length)) {
        case ChildFolder::inherited:
            return "";
        case ChildFolder::short_form:
            return short_form.and_then([](const std::wstring& form) { return from_wide(form); })
                .value_or("");
        case ChildFolder::too_long:
            break;
    }
    return std::unexpected(WorkingFolderTooLong{current->size(), longest_child_folder});
}

// Started by its path, which names the held program for as long as it is held.
std::expected<std::uint32_t, Fault> HeldHandle::run(const ProgramStart& start) const {
    const std::wstring program = to_wide(start.path());
    std::wstring command_line = as_wide(start.command_line());
    const std::wstring folder = to_wide(start.working_folder());
    const InheritedHandle input(STD_INPUT_HANDLE);
    const InheritedHandle output(STD_OUTPUT_HANDLE);
    const InheritedHandle error(STD_ERROR_HANDLE);
    // Only the standard handles are inherited: other inheritable handles of this process are
    // none of the child's business, and would stay open for as long as it runs.
    const std::array standard{input.handle.get(), output.handle.get(), error.handle.get()};
    const std::vector<HANDLE> inherited = handles_to_inherit(standard);
    const ChildHandles handles = child_handles(!inherited.empty());
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = handles.startup_size;
    startup.StartupInfo.dwFlags = handles.startup_flags;
    startup.StartupInfo.hStdInput = input.handle.get();
    startup.StartupInfo.hStdOutput = output.handle.get();
    startup.StartupInfo.hStdError = error.handle.get();
    std::optional<InheritanceList> inheritance;
    if (!inherited.empty()) {
        auto list = InheritanceList::of(inherited);
        if (!list) {
            return std::unexpected(list.error());
        }
        inheritance = std::move(*list);
        startup.lpAttributeList = inheritance->get();
    }
    const DWORD flags = child_creation_flags(has_console(), !inherited.empty());
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(
            program.c_str(), command_line.data(), nullptr, nullptr, handles.inherit_handles, flags,
            nullptr, folder.empty() ? nullptr : folder.c_str(), &startup.StartupInfo, &started)) {
        return std::unexpected(Fault{"CreateProcessW", ::GetLastError()});
    }
    const UniqueHandle process(started.hProcess);
    const UniqueHandle thread(started.hThread);
    if (::WaitForSingleObject(process.get(), INFINITE) != WAIT_OBJECT_0) {
        return std::unexpected(Fault{"WaitForSingleObject", ::GetLastError()});
    }
    DWORD exit_code = 0;
    if (!::GetExitCodeProcess(process.get(), &exit_code)) {
        return std::unexpected(Fault{"GetExitCodeProcess", ::GetLastError()});
    }
    return exit_code;
}

}  // namespace quelp::sys
