#include <string_view>

#include "commands/handlers.h"
#include "commands/outcomes.h"

// Removes a registered distro. The folder and the link that `register` left behind stay.
namespace quelp::commands {

Outcome run(const UnregisterRequest& request, const Services& services) {
    constexpr std::string_view verb_phrase = "unregister";

    if (auto registered = require_registered(services.wslapi, verb_phrase, request.name);
        !registered) {
        return registered.error();
    }
    if (auto removed = services.wslapi.unregister_distro(request.name); !removed) {
        return failed_operation(verb_phrase, request.name, removed.error());
    }
    return Outcome::silent();
}

}  // namespace quelp::commands
