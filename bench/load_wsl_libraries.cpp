// A second floor for the figures under Wine: a program that only loads the two libraries that
// quelp must load for any subcommand, ole32 and wslapi, from the system folder, and releases
// them. What quelp costs beyond it is quelp's own work.
#include <windows.h>

int main() {
    HMODULE ole32 = ::LoadLibraryExW(L"ole32", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    HMODULE wslapi = ::LoadLibraryExW(L"wslapi", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (ole32 == nullptr || wslapi == nullptr) {
        return 1;
    }
    ::FreeLibrary(ole32);
    ::FreeLibrary(wslapi);
    return 0;
}
