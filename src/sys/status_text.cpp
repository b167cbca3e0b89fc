#include "sys/status_text.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iterator>

#include "base/text.h"

namespace quelp::sys {
namespace {

constexpr char32_t first_printable_character = 0x20;
constexpr char32_t first_wide_character = 0x1100;

constexpr bool is_control(char32_t character) {
    return character < first_printable_character || (character >= 0x7F && character <= 0x9F);
}

// `label` with its control characters escaped; everything else, invalid UTF-8 included, as it is.
std::string with_visible_controls(std::string_view label) {
    std::string visible;
    while (!label.empty()) {
        const CodePoint next = first_code_point(label);
        if (is_control(next.value)) {
            visible += control_escape(next.value);
        } else {
            visible += label.substr(0, next.size);
        }
        label.remove_prefix(next.size);
    }
    return visible;
}

// The columns that a line may take on a console of `console_width` columns: all but the last.
std::optional<std::size_t> usable_columns(std::optional<std::size_t> console_width) {
    if (!console_width) {
        return std::nullopt;
    }
    return *console_width > 0 ? *console_width - 1 : 0;
}

// The decimal digits of `value`, with leading zeros up to `width` digits.
std::string decimal(std::uint64_t value, std::size_t width) {
    char digits[20];  // enough for any 64-bit value
    const char* const end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
    const auto count = static_cast<std::size_t>(end - std::begin(digits));
    return std::string(width > count ? width - count : 0, '0') + std::string(digits, count);
}

// An upper bound rather than the exact width: blanks beyond the line show nothing, while one
// column too few would leave half of a wide character behind.
std::size_t columns_of(char32_t character) {
    if (character < first_printable_character) {
        return 0;
    }
    return character >= first_wide_character ? 2 : 1;
}

// The columns that a character of the label takes once shown: its escape's for a control.
std::size_t shown_columns_of(char32_t character) {
    return is_control(character) ? control_escape(character).size() : columns_of(character);
}

// The longest start of the label `text` that takes at most `columns` columns once shown, cut
// between characters (never within an escape); when it is cut, without the blanks that would
// end it.
std::string_view cut_to_columns(std::string_view text, std::size_t columns) {
    std::size_t taken = 0;
    std::size_t size = 0;
    while (size < text.size()) {
        const CodePoint next = first_code_point(text.substr(size));
        taken += shown_columns_of(next.value);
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
    if (const auto room = usable_columns(console_width)) {
        label = *room > time.size() ? cut_to_columns(label, *room - time.size()) : "";
        if (label.empty()) {
            return "";
        }
    }
    return with_visible_controls(label) + time;
}

std::string status_rewrite(std::string_view shown, std::string_view text,
                           std::optional<std::size_t> console_width) {
    if (shown.empty() && text.empty()) {
        return "";
    }
    const std::string start = console_columns_at_most(text) < console_columns_at_most(shown)
                                  ? status_erasure(shown, console_width)
                                  : "\r";
    return start + std::string(text);
}

std::size_t console_columns_at_most(std::string_view text) {
    std::size_t columns = 0;
    for (const char32_t character : code_points(text)) {
        columns += columns_of(character);
    }
    return columns;
}

std::string status_erasure(std::string_view shown, std::optional<std::size_t> console_width) {
    const std::size_t columns =
        std::min(console_columns_at_most(shown), usable_columns(console_width).value_or(SIZE_MAX));
    std::string text(columns + 2, ' ');
    text.front() = '\r';
    text.back() = '\r';
    return text;
}

}  // namespace quelp::sys
