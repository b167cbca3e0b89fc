#pragma once

#include <string>

#include "base/fault.h"

namespace quelp::sys {

// "Error: internal fault: {operation}", with ": " and the system error text when there is a
// code, and a line feed.
[[nodiscard]] std::string fault_message(const Fault& fault);

// Writes the fault's message to standard error and ends the process with status 1 on the spot,
// cleaning nothing up. Only for what a correct program on a correct system never meets; every
// other fault travels up as a value.
[[noreturn]] void fail(const Fault& fault);

}  // namespace quelp::sys
