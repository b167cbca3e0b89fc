#include "wsl/hresult.h"

#include <string_view>

namespace quelp::wsl {

std::string format_hresult(std::int32_t hresult) {
    constexpr std::string_view hex_digits = "0123456789ABCDEF";
    constexpr std::string_view prefix = "0x";
    constexpr std::size_t minimum_length = 8;

    std::string digits;
    auto value = static_cast<std::uint32_t>(hresult);
    do {
        digits.insert(digits.begin(), hex_digits[value & 0xF]);
        value >>= 4;
    } while (value != 0);

    std::string text(prefix);
    if (prefix.size() + digits.size() < minimum_length) {
        text.append(minimum_length - prefix.size() - digits.size(), '0');
    }
    return text + digits;
}

}  // namespace quelp::wsl
