#pragma once

#include <windows.h>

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

}  // namespace quelp::sys
