#include "sys/fault.h"

#include <cstdlib>

#include "sys/console.h"
#include "sys/error_text.h"

namespace quelp::sys {

namespace {

constexpr std::string_view internal_fault = "Error: internal fault: ";

[[noreturn]] void exit_saying(const std::string& message) {
    write_text(Stream::error, message);
    std::_Exit(1);
}

}  // namespace

std::string fault_message(const Fault& fault) {
    std::string message = std::string(internal_fault) + fault.operation;
    if (fault.code != 0) {
        message += ": " + system_error_text(fault.code);
    }
    return message + '\n';
}

void fail(const Fault& fault) {
    exit_saying(fault_message(fault));
}

void fail_invariant(std::string_view broken) {
    exit_saying(std::string(internal_fault) + std::string(broken) + '\n');
}

}  // namespace quelp::sys
