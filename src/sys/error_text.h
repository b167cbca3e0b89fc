#pragma once

#include <cstdint>
#include <string>

namespace quelp::sys {

// The system's message for an error code followed by " (os error N)".
std::string system_error_text(std::uint32_t code);

}  // namespace quelp::sys
