#include <string_view>

#include "commands/handlers.h"
#include "commands/messages.h"

// Removes a registered distro. The folder and the link that `register` left behind stay.
namespace quelp::commands {

int run_unregister(const wsl::Wslapi& wslapi, const cli::ParsedArgs& arguments) {
    constexpr std::string_view verb_phrase = "unregister";
    const std::string_view name = *arguments.value("NAME");

    if (auto registered = require_registered(wslapi, verb_phrase, name); !registered) {
        return registered.error();
    }
    if (auto removed = wslapi.unregister_distro(name); !removed) {
        return refuse_failed_operation(verb_phrase, name, removed.error());
    }
    return 0;
}

}  // namespace quelp::commands
