#pragma once

#include <expected>
#include <string>
#include <string_view>

// The judges of set-configuration's option values: success, or the message of the refusal.
namespace quelp::cli {

// Accepts an unsigned 64-bit decimal number: ASCII digits after at most one "+", leading zeros
// allowed.
std::expected<void, std::string> validate_default_uid(std::string_view text);

// Accepts exactly three binary digits, "000" to "111".
std::expected<void, std::string> validate_flags(std::string_view text);

}  // namespace quelp::cli
