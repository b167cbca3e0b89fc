/*
 * Words a fault as one line and, in fail, writes it before ending the process.
 */
#include "sys/fault.h"

#include <cstdlib>

#include "sys/console.h"
#include "sys/error_text.h"

namespace quelp::sys {

std::string fault_message(const Fault& fault) {
    std::string message = "Error: internal fault: " + fault.operation;
    if (fault.code != 0) {
        message += ": " + system_error_text(fault.code);
    }
    return message + '\n';
}

void fail(const Fault& fault) {
    write_text(Stream::error, fault_message(fault));
    // Runs no destructors or atexit handlers, so fail can be called from a destructor.
    std::_Exit(1);
}

}  // namespace quelp::sys
