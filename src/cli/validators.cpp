#include "cli/validators.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace quelp::cli {
namespace {

bool is_unsigned_64_bit_number(std::string_view text) {
    if (text.starts_with('+')) {
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return false;
    }
    std::uint64_t value = 0;
    for (const char character : text) {
        if (character < '0' || character > '9') {
            return false;
        }
        const auto digit = static_cast<std::uint64_t>(character - '0');
        if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) {
            return false;
        }
        value = value * 10 + digit;
    }
    return true;
}

}  // namespace

std::expected<void, std::string> validate_default_uid(std::string_view text) {
    if (!is_unsigned_64_bit_number(text)) {
        return std::unexpected("A 64-bit unsigned integer is expected");
    }
    return {};
}

std::expected<void, std::string> validate_flags(std::string_view text) {
    const bool binary_digits =
        text.size() == 3 && std::ranges::all_of(text, [](char c) { return c == '0' || c == '1'; });
    if (!binary_digits) {
        return std::unexpected("3 binary digits are expected");
    }
    return {};
}

}  // namespace quelp::cli
