#include <windows.h>

#include "base/win32/wide.h"
#include "sys/library.h"

namespace quelp::sys {
namespace {

std::uint32_t last_error() {
    return ::GetLastError();
}

class Win32Loader final : public Loader {
  public:
    // Only the system folder is searched: a library of the same name planted beside the
    // executable, such as in a folder that register runs the program from, is never loaded.
    std::expected<LibraryHandle, LoaderFailure> load(std::string_view name) const override {
        const std::wstring wide_name = to_wide(name);
        DWORD previous_mode = 0;
        // No critical-error dialog box for a missing or unreadable library.
        ::SetThreadErrorMode(SEM_FAILCRITICALERRORS, &previous_mode);
        HMODULE module = ::LoadLibraryExW(wide_name.c_str(), nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        const std::uint32_t code = module == nullptr ? last_error() : 0;
        ::SetThreadErrorMode(previous_mode, nullptr);
        if (module == nullptr) {
            return std::unexpected(LoaderFailure{code});
        }
        return module;
    }

    std::expected<Function, LoaderFailure> find(LibraryHandle library,
                                                const char* name) const override {
        FARPROC address = ::GetProcAddress(static_cast<HMODULE>(library), name);
        if (address == nullptr) {
            return std::unexpected(LoaderFailure{last_error()});
        }
        return reinterpret_cast<Function>(address);
    }

    std::expected<void, LoaderFailure> release(LibraryHandle library) const override {
        if (!::FreeLibrary(static_cast<HMODULE>(library))) {
            return std::unexpected(LoaderFailure{last_error()});
        }
        return {};
    }
};

}  // namespace

const Loader& system_loader() {
    static const Win32Loader loader;
    return loader;
}

void search_system_folder_only() {
    ::SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

}  // namespace quelp::sys
