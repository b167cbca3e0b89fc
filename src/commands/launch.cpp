#include <string_view>

#include "commands/handlers.h"
#include "commands/outcomes.h"

// Runs a command, or the distro's default shell, in the program's own console, and ends with
// the exit code of what ran, so that a command failing inside the distro fails the run too.
namespace quelp::commands {

Outcome run(const LaunchRequest& request, const Services& services) {
    constexpr std::string_view verb_phrase = "launch";

    if (auto registered = require_registered(services.wslapi, verb_phrase, request.name);
        !registered) {
        return registered.error();
    }
    const auto exit_code = services.wslapi.launch(request.name, request.command, request.use_cwd);
    if (!exit_code) {
        return failed_operation(verb_phrase, request.name, exit_code.error());
    }
    return Outcome::silent(static_cast<int>(*exit_code));
}

}  // namespace quelp::commands
