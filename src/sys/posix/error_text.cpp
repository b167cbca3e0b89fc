/*
 * Joins strerror's message and the number, as in "No such file or directory (os error 2)".
 */
#include <cstring>

#include "sys/error_text.h"

namespace quelp::sys {

std::string system_error_text(std::uint32_t code) {
    return std::string(std::strerror(static_cast<int>(code))) + " (os error " +
           std::to_string(code) + ")";
}

}  // namespace quelp::sys
