/*
 * Checks option values while they are still text and converts the flag digits to a number; the
 * conversion reports no errors, so the check has to come first.
 */
#include "app/validators.h"

#include <algorithm>
#include <charconv>

#include "app/decimal.h"

namespace quelp::app {

std::expected<void, std::string> validate_default_uid(std::string_view text) {
    if (!read_decimal(text)) {
        return std::unexpected("A 64-bit unsigned integer is expected");
    }
    return {};
}

std::expected<void, std::string> validate_flags(std::string_view text) {
    // The length is tested first, so "01" and "0101" fail whatever their digits; "012" fails on
    // its last character.
    const bool binary_digits = text.size() == 3 && std::ranges::all_of(text, [](char digit) {
                                   return digit == '0' || digit == '1';
                               });
    if (!binary_digits) {
        return std::unexpected("3 binary digits are expected");
    }
    return {};
}

std::uint32_t read_flags(std::string_view digits) {
    std::uint32_t flags = 0;
    // Base 2 makes "101" read as 4 + 1 = 5. The result of `from_chars` is not looked at, which
    // relies on the digits having passed `validate_flags`.
    std::from_chars(digits.data(), digits.data() + digits.size(), flags, 2);
    return flags;
}

}  // namespace quelp::app
