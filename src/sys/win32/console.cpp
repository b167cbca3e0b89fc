#include <windows.h>

#include <algorithm>

#include "base/win32/wide.h"
#include "base/win32/write_whole.h"
#include "sys/console.h"

namespace quelp::sys {
namespace {

void write_to_console(HANDLE console, std::string_view text) {
    const std::wstring wide = to_wide(text);
    std::wstring_view rest = wide;
    while (!rest.empty()) {
        DWORD written = 0;
        const auto count = static_cast<DWORD>(std::min(rest.size(), largest_write));
        // One call may take only part of the text, so the loop goes on from `written`; a success
        // that wrote nothing would repeat forever.
        if (!::WriteConsoleW(console, rest.data(), count, &written, nullptr) || written == 0) {
            return;
        }
        rest.remove_prefix(written);
    }
}

}  // namespace

void write_text(Stream stream, std::string_view text) {
    const HANDLE handle =
        ::GetStdHandle(stream == Stream::output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
        return;
    }
    DWORD mode = 0;
    if (::GetConsoleMode(handle, &mode)) {
        write_to_console(handle, text);
    } else {
        write_whole(handle, text);
    }
}

}  // namespace quelp::sys
