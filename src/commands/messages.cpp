#include "commands/messages.h"

#include <string>

#include "sys/console.h"

namespace quelp::commands {

int refuse(std::string_view message) {
    sys::write_text(sys::Stream::error, message);
    return failure_status;
}

int refuse_unregistered_name(std::string_view name) {
    return refuse("\"" + std::string(name) + "\" is not a registered WSL distro name\n");
}

int refuse_failed_operation(std::string_view verb_phrase, std::string_view name,
                            const Error& error) {
    return refuse("I cannot " + std::string(verb_phrase) + " \"" + std::string(name) +
                  "\"\nError: " + error.text + "\n");
}

std::expected<void, int> require_registered(const wsl::Wslapi& wslapi, std::string_view verb_phrase,
                                            std::string_view name) {
    const auto registered = wslapi.is_distribution_registered(name);
    if (!registered) {
        return std::unexpected(refuse_failed_operation(verb_phrase, name, registered.error()));
    }
    if (!*registered) {
        return std::unexpected(refuse_unregistered_name(name));
    }
    return {};
}

}  // namespace quelp::commands
