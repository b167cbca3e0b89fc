// Loads quelp_planted.dll by its bare name, as a system library loads what it needs, after the
// search is limited as quelp limits it at its start, or without that when given "unlimited".
// Its exit status tells what happened: 0 when nothing was loaded, 1 when the library beside the
// program was.
#include <windows.h>

#include <cstring>

#include "sys/library.h"

int main(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "unlimited") != 0) {
        quelp::sys::search_system_folder_only();
    }
    ::SetThreadErrorMode(SEM_FAILCRITICALERRORS, nullptr);
    return ::LoadLibraryW(L"quelp_planted.dll") == nullptr ? 0 : 1;
}
