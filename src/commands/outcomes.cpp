#include "commands/outcomes.h"

#include <string>

namespace quelp::commands {

Outcome unregistered_name(std::string_view name) {
    return Outcome::failure("\"" + std::string(name) + "\" is not a registered WSL distro name\n");
}

Outcome failed_operation(std::string_view verb_phrase, std::string_view name, const Error& error) {
    return Outcome::failure("I cannot " + std::string(verb_phrase) + " \"" + std::string(name) +
                            "\"\n" + error_line(error.text));
}

Outcome internal_fault(const sys::Fault& fault) {
    return Outcome::failure(sys::fault_message(fault));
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
