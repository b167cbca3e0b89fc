#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The program's one reader of UTF-8, and the conversions between its UTF-8 text and the UTF-16
// of the Windows boundary.
namespace quelp::sys {

inline constexpr char32_t replacement_character = 0xFFFD;

struct CodePoint {
    char32_t value;
    // How many bytes of the text it takes.
    std::size_t size;
};

// The first character of non-empty `text`. What is not well-formed UTF-8 (an overlong form, an
// encoded surrogate, a value above U+10FFFF, a truncated sequence, a stray byte) is read as
// U+FFFD taking the bytes up to the point where the sequence broke off, at least one, so that
// reading always moves on and one bad run gives one replacement.
[[nodiscard]] CodePoint first_code_point(std::string_view text);

// Every character of `text`, read as `first_code_point` reads them.
[[nodiscard]] std::u32string code_points(std::string_view text);

// UTF-16 code units of `utf8`, characters above U+FFFF as surrogate pairs. Invalid UTF-8
// sequences become U+FFFD.
[[nodiscard]] std::u16string to_utf16(std::string_view utf8);

// The UTF-8 text of `utf16`, or none when it holds an unpaired surrogate.
[[nodiscard]] std::optional<std::string> from_utf16(std::u16string_view utf16);

// The UTF-8 text of `utf16`, unpaired surrogates replaced by U+FFFD.
[[nodiscard]] std::string from_utf16_lossy(std::u16string_view utf16);

[[nodiscard]] bool is_valid_utf8(std::string_view bytes);

// `bytes` read as UTF-8, every invalid sequence replaced by U+FFFD.
[[nodiscard]] std::string utf8_lossy(std::string_view bytes);

// The escape of the control character `control` (U+0000 to U+00FF) as a TOML basic string writes
// it: \b \t \n \f \r, else \u00XX with upper-case digits.
[[nodiscard]] std::string control_escape(char32_t control);

}  // namespace quelp::sys
