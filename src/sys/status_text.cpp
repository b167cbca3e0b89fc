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

// An upper bound rather than the exact width: blanks beyond the line show nothing, while one
// column too few would leave half of a wide character behind.
std::size_t columns_of(char32_t character) {
    if (character < first_printable_character) {
        return 0;
    }
    return character >= first_wide_character ? 2 : 1;
}

// The longest start of `text` that takes at most `columns` columns, cut between characters;
// when it is cut, without the blanks that would end it.
std::string_view cut_to_columns(std::string_view text, std::size_t columns) {
    std::size_t taken = 0;
    std::size_t size = 0;
    while (size < text.size()) {
        const CodePoint next = first_code_point(text.substr(size));
        taken += columns_of(next.value);
        if (taken > columns) {
            break;
        }
        size += next.size;
    }
    if (size == text.size()) {
        return text;
    }
    const std::string_view kept = text.substr(0, size);
    return kept.substr(0, kept.find_last_not_of(' ') + 1);
}

}  // namespace

std::string status_text(std::string_view label, std::uint64_t elapsed_seconds,
                        std::optional<std::size_t> console_width) {
    const std::string time =
        " " + decimal(elapsed_seconds / 60, 1) + ":" + decimal(elapsed_seconds % 60, 2);
    if (console_width) {
        // The last column stays free.
        const std::size_t room = *console_width > 0 ? *console_width - 1 : 0;
        label = room > time.size() ? cut_to_columns(label, room - time.size()) : "";
        if (label.empty()) {
            return "";
        }
    }
    return std::string(label) + time;
}

std::string status_rewrite(std::string_view shown, std::string_view text) {
    if (shown.empty() && text.empty()) {
        return "";
    }
    const std::string start =
        console_columns(text) < console_columns(shown) ? status_erasure(shown) : "\r";
    return start + std::string(text);
}

std::size_t console_columns(std::string_view text) {
    std::size_t columns = 0;
    for (const char32_t character : code_points(text)) {
        columns += columns_of(character);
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
