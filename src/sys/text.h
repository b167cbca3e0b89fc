#pragma once

#include <optional>
#include <string>
#include <string_view>

// Conversions between the program's UTF-8 text and the UTF-16 of the Windows boundary.
namespace quelp::sys {

// UTF-16 code units of `utf8`, characters above U+FFFF as surrogate pairs. Invalid UTF-8
// sequences become U+FFFD.
std::u16string to_utf16(std::string_view utf8);

// The UTF-8 text of `utf16`, or none when it holds an unpaired surrogate.
std::optional<std::string> from_utf16(std::u16string_view utf16);

// The UTF-8 text of `utf16`, unpaired surrogates replaced by U+FFFD.
std::string from_utf16_lossy(std::u16string_view utf16);

bool is_valid_utf8(std::string_view bytes);

// `bytes` read as UTF-8, every invalid sequence replaced by U+FFFD.
std::string utf8_lossy(std::string_view bytes);

}  // namespace quelp::sys
