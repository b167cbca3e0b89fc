#pragma once

#include <cstdint>
#include <string>

namespace quelp::sys {

// A failure that has no message of its own in the program: an operation of the system that
// should not fail did.
struct Fault {
    std::string operation;   // what failed, such as "GetFinalPathNameByHandleW"
    std::uint32_t code = 0;  // the system's error code; 0 when it gave none
};

// "Error: internal fault: {operation}", with ": " and the system error text when there is a
// code, and a line feed.
[[nodiscard]] std::string fault_message(const Fault& fault);

// Writes the fault's message to standard error and ends the process with status 1 on the spot,
// cleaning nothing up. Only for what a correct program on a correct system never meets; every
// other fault travels up as a value.
[[noreturn]] void fail(const Fault& fault);

}  // namespace quelp::sys
