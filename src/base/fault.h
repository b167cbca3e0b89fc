#pragma once

#include <cstdint>
#include <string>

namespace quelp::sys {

// A system call that failed, with no message of its own in the program: the program and the
// substitute both meet one, and only the program turns it into words.
struct Fault {
    // The system call that failed, such as "GetFinalPathNameByHandleW"; for a lookup of a library
    // or a function, with the name looked up: "GetProcAddress(CoTaskMemFree)".
    std::string operation;
    std::uint32_t code = 0;  // the system's error code; 0 when it gave none
};

}  // namespace quelp::sys
