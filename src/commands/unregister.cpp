#include <string_view>

#include "commands/handlers.h"
#include "commands/messages.h"

// Removes a registered distro. The folder and the link that `register` left behind stay.
namespace quelp::commands {

Outcome run_unregister(const wsl::Wslapi& wslapi, const UnregisterRequest& request) {
    constexpr std::string_view verb_phrase = "unregister";

    if (auto registered = require_registered(wslapi, verb_phrase, request.name); !registered) {
        return registered.error();
    }
    if (auto removed = wslapi.unregister_distro(request.name); !removed) {
        return failed_operation(verb_phrase, request.name, removed.error());
    }
    return silent();
}

}  // namespace quelp::commands
