#include "commands/messages.h"

#include <utility>

namespace quelp::commands {

Outcome silent(int exit_status) {
    return {.text = "", .stream = sys::Stream::error, .exit_status = exit_status};
}

Outcome refusal(std::string message) {
    return {
        .text = std::move(message), .stream = sys::Stream::error, .exit_status = failure_status};
}

Outcome unregistered_name(std::string_view name) {
    return refusal("\"" + std::string(name) + "\" is not a registered WSL distro name\n");
}

Outcome failed_operation(std::string_view verb_phrase, std::string_view name, const Error& error) {
    return refusal("I cannot " + std::string(verb_phrase) + " \"" + std::string(name) +
                   "\"\nError: " + error.text + "\n");
}

Outcome internal_fault(const sys::Fault& fault) {
    return refusal(sys::fault_message(fault));
}

std::expected<void, Outcome> require_registered(const wsl::Wslapi& wslapi,
                                                std::string_view verb_phrase,
                                                std::string_view name) {
    const auto registered = wslapi.is_distribution_registered(name);
    if (!registered) {
        return std::unexpected(failed_operation(verb_phrase, name, registered.error()));
    }
    if (!*registered) {
        return std::unexpected(unregistered_name(name));
    }
    return {};
}

}  // namespace quelp::commands
