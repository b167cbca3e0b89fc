#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quelp::app {

// The value of an unsigned decimal number: ASCII digits after at most one "+", leading zeros
// allowed, up to 2^64 - 1. None for anything else: an empty text, a sign alone, a "-", a blank,
// any other character, or a value that does not fit 64 bits.
[[nodiscard]] std::optional<std::uint64_t> read_decimal(std::string_view text);

}  // namespace quelp::app
