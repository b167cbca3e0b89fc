/*
 * Writes an HRESULT's bits as hexadecimal text, raising the letters to upper case and then padding
 * in front.
 */
#include "wsl/hresult.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace quelp::wsl {
namespace {

char upper_case(char digit) {
    return digit >= 'a' && digit <= 'f' ? static_cast<char>(digit - 'a' + 'A') : digit;
}

}  // namespace

std::string format_hresult(std::int32_t hresult) {
    constexpr std::size_t fewest_digits = 6;  // after "0x": eight characters in all

    std::array<char, 8> buffer{};
    // Unsigned, so a negative HRESULT gets no minus sign: -2147024891 becomes 80070005.
    char* end = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                              static_cast<std::uint32_t>(hresult), 16)
                    .ptr;
    std::string digits(buffer.data(), end);
    std::ranges::transform(digits, digits.begin(), upper_case);
    // std::min stops the unsigned subtraction from wrapping: 8 digits give 6 - 6, so no zeros.
    return "0x" + std::string(fewest_digits - std::min(digits.size(), fewest_digits), '0') + digits;
}

}  // namespace quelp::wsl
