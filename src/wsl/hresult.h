#pragma once

#include <cstdint>
#include <string>

namespace quelp::wsl {

// "0x" and the upper-case hexadecimal digits of the 32 bits, zero-padded to 8 characters in all
// and never cut: 1 gives "0x000001", 0x80070005 gives "0x80070005".
std::string format_hresult(std::int32_t hresult);

}  // namespace quelp::wsl
