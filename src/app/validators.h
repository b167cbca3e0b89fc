#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

// The judges of set-configuration's option values: success, or the message of the refusal.
namespace quelp::app {

// Accepts an unsigned 64-bit decimal number: ASCII digits after at most one "+", leading zeros
// allowed.
[[nodiscard]] std::expected<void, std::string> validate_default_uid(std::string_view text);

// Accepts exactly three binary digits, "000" to "111".
[[nodiscard]] std::expected<void, std::string> validate_flags(std::string_view text);

// The value of three binary digits that passed `validate_flags`, most significant first: the flag
// bits 4, 2 and 1.
[[nodiscard]] std::uint32_t read_flags(std::string_view digits);

}  // namespace quelp::app
