// The floor of get-configuration under Wine: a program that does the WSL side of the subcommand
// and nothing else. It loads ole32 and wslapi from the system folder, asks whether the distro
// named by its one argument is registered and for its configuration, the same two calls that
// quelp makes, gives back what WSL handed out, releases both libraries and writes nothing. What
// quelp costs beyond it is quelp's own work. It ends with status 1 when a step fails, so that a
// floor that did less is never timed.
#include <windows.h>

#include <objbase.h>
#include <wslapi.h>

namespace {

// The address of `name` in `library` as a `Function`. The types come from the system's headers,
// read only with decltype: the program imports neither library.
template <typename Function>
Function find(HMODULE library, const char* name) {
    // Through the generic function type, which converts to any other without a warning.
    using Generic = void (*)();
    return reinterpret_cast<Function>(reinterpret_cast<Generic>(::GetProcAddress(library, name)));
}

// The wide form of an ASCII or ANSI argument, as the C runtime gave it.
bool widen(const char* text, wchar_t* wide, int size) {
    return ::MultiByteToWideChar(CP_ACP, 0, text, -1, wide, size) > 0;
}

bool ask_wsl(HMODULE ole32, HMODULE wslapi, const wchar_t* name) {
    const auto is_registered =
        find<decltype(&::WslIsDistributionRegistered)>(wslapi, "WslIsDistributionRegistered");
    const auto get_configuration = find<decltype(&::WslGetDistributionConfiguration)>(
        wslapi, "WslGetDistributionConfiguration");
    const auto free_memory = find<decltype(&::CoTaskMemFree)>(ole32, "CoTaskMemFree");
    if (is_registered == nullptr || get_configuration == nullptr || free_memory == nullptr ||
        !is_registered(name)) {
        return false;
    }
    ULONG version = 0;
    ULONG default_uid = 0;
    WSL_DISTRIBUTION_FLAGS flags{};
    PSTR* environment = nullptr;
    ULONG count = 0;
    if (FAILED(get_configuration(name, &version, &default_uid, &flags, &environment, &count))) {
        return false;
    }
    for (ULONG i = 0; i < count; ++i) {
        free_memory(environment[i]);
    }
    free_memory(static_cast<void*>(environment));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    wchar_t name[256];
    if (argc != 2 || !widen(argv[1], name, 256)) {
        return 1;
    }
    HMODULE ole32 = ::LoadLibraryExW(L"ole32", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    HMODULE wslapi = ::LoadLibraryExW(L"wslapi", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    const bool answered = ole32 != nullptr && wslapi != nullptr && ask_wsl(ole32, wslapi, name);
    if (wslapi != nullptr) {
        ::FreeLibrary(wslapi);
    }
    if (ole32 != nullptr) {
        ::FreeLibrary(ole32);
    }
    return answered ? 0 : 1;
}
