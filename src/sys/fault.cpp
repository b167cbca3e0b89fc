#include "sys/fault.h"

#include <cstdlib>

#include "sys/console.h"
#include "sys/error_text.h"

namespace quelp::sys {

void fail(const Fault& fault) {
    std::string message = "Error: internal fault: " + fault.operation;
    if (fault.code != 0) {
        message += ": " + system_error_text(fault.code);
    }
    message += '\n';
    write_text(Stream::error, message);
    std::_Exit(1);
}

}  // namespace quelp::sys
