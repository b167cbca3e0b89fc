// Writes its working folder, as the system names it, into the file named by its first argument.
#include <windows.h>

#include <fstream>

#include "base/win32/read_growing.h"
#include "base/win32/wide.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        return 2;
    }
    const auto folder = quelp::sys::read_growing(
        [](wchar_t* buffer, DWORD size) { return ::GetCurrentDirectoryW(size, buffer); });
    const auto text = folder ? quelp::sys::from_wide(*folder) : std::nullopt;
    std::ofstream out(argv[1], std::ios::binary);
    out << text.value_or("");
    return text && out ? 0 : 3;
}
