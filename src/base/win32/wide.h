/*
 * Converts between UTF-8 and the wide strings of Win32 calls, going through UTF-16 and the strict
 * or lossy readers of base/text.h.
 */
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "base/text.h"

// The Win32 side of text: wchar_t is UTF-16 here.
namespace quelp::sys {

// Copies nothing: the view is valid only while the text behind `wide` lives.
inline std::u16string_view as_utf16(std::wstring_view wide) {
    return std::u16string_view(reinterpret_cast<const char16_t*>(wide.data()), wide.size());
}

inline std::wstring as_wide(std::u16string_view utf16) {
    return std::wstring(utf16.begin(), utf16.end());
}

inline std::wstring to_wide(std::string_view utf8) {
    return as_wide(to_utf16(utf8));
}

// None when `wide` holds an unpaired surrogate.
inline std::optional<std::string> from_wide(std::wstring_view wide) {
    return from_utf16(as_utf16(wide));
}

inline std::string from_wide_lossy(std::wstring_view wide) {
    return from_utf16_lossy(as_utf16(wide));
}

}  // namespace quelp::sys
