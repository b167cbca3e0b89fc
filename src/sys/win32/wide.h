#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "sys/text.h"

// The Win32 side of text: wchar_t is UTF-16 here.
namespace quelp::sys {

inline std::wstring to_wide(std::string_view utf8) {
    const std::u16string utf16 = to_utf16(utf8);
    return std::wstring(utf16.begin(), utf16.end());
}

inline std::optional<std::string> from_wide(std::wstring_view wide) {
    return from_utf16(
        std::u16string_view(reinterpret_cast<const char16_t*>(wide.data()), wide.size()));
}

struct HandleCloser {
    void operator()(HANDLE handle) const { ::CloseHandle(handle); }
};
// The one owner of a kernel handle; never holds INVALID_HANDLE_VALUE.
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

// The path in a form that the file functions take at any length: a long absolute path is
// turned into the extended-length form (\\?\C:\... or \\?\UNC\server\share\...).
std::wstring to_system_path(std::string_view path);

}  // namespace quelp::sys
