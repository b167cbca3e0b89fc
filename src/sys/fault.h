#pragma once

#include <string>
#include <string_view>

#include "base/fault.h"

namespace quelp::sys {

// "Error: internal fault: {operation}", with ": " and the system error text when there is a
// code, and a line feed.
[[nodiscard]] std::string fault_message(const Fault& fault);

// Writes the fault's message to standard error and ends the process with status 1 on the spot,
// cleaning nothing up. Only for a system call that fails where a correct system never lets it;
// every other fault travels up as a value.
[[noreturn]] void fail(const Fault& fault);

// Writes "Error: internal fault: {broken}" and a line feed to standard error and ends the
// process with status 1 on the spot, as fail does: for an invariant of the program's own that
// does not hold (a state that its code cannot reach), which no system call reports.
[[noreturn]] void fail_invariant(std::string_view broken);

}  // namespace quelp::sys
