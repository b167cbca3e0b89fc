#include "sys/status_text.h"

#include <iterator>

#include "sys/text.h"

namespace quelp::sys {
namespace {

constexpr char32_t first_printable_character = 0x20;
constexpr char32_t first_wide_character = 0x1100;

// The decimal digits of `value`, with leading zeros up to `width` digits.
std::string decimal(std::uint64_t value, std::size_t width) {
    char digits[20];  // enough for any 64-bit value
    std::size_t count = 0;
    do {
        digits[sizeof digits - ++count] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0 || count < width);
    return std::string(std::end(digits) - count, count);
}

}  // namespace

std::string status_rewrite(std::string_view label, std::uint64_t elapsed_seconds) {
    std::string text = "\r";
    text += label;
    text += ' ';
    text += decimal(elapsed_seconds / 60, 1);
    text += ':';
    text += decimal(elapsed_seconds % 60, 2);
    return text;
}

// An upper bound rather than the exact width: blanks beyond the line show nothing, while one
// column too few would leave half of a wide character behind.
std::size_t console_columns(std::string_view text) {
    std::size_t columns = 0;
    for (const char32_t character : code_points(text)) {
        if (character >= first_printable_character) {
            columns += character >= first_wide_character ? 2u : 1u;
        }
    }
    return columns;
}

std::string status_erasure(std::string_view shown) {
    std::string text(console_columns(shown) + 2, ' ');
    text.front() = '\r';
    text.back() = '\r';
    return text;
}

}  // namespace quelp::sys
