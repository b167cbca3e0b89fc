#pragma once

#include <expected>
#include <string_view>

#include "error.h"
#include "outcome.h"
#include "sys/fault.h"
#include "wsl/wslapi.h"

// The failures that the distro commands share, as outcomes.
namespace quelp::commands {

// "\"{name}\" is not a registered WSL distro name\n".
Outcome unregistered_name(std::string_view name);

// "I cannot {verb_phrase} \"{name}\"\nError: {error's text}\n".
Outcome failed_operation(std::string_view verb_phrase, std::string_view name, const Error& error);

// "Error: internal fault: ..." for a system operation that failed without a message of its own.
Outcome internal_fault(const sys::Fault& fault);

// Asks WSL whether `name` is registered. When the answer is no, or the question fails, the
// error is the outcome that says so.
[[nodiscard]] std::expected<void, Outcome> require_registered(const wsl::Wslapi& wslapi,
                                                              std::string_view verb_phrase,
                                                              std::string_view name);

}  // namespace quelp::commands
