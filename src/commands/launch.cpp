#include <string_view>

#include "commands/handlers.h"
#include "commands/messages.h"

// Runs a command, or the distro's default shell, in the program's own console, and ends with
// the exit code of what ran, so that a command failing inside the distro fails the run too.
namespace quelp::commands {

int run_launch(const wsl::Wslapi& wslapi, const cli::ParsedArgs& arguments) {
    constexpr std::string_view verb_phrase = "launch";
    const std::string_view name = *arguments.value("NAME");

    if (auto registered = require_registered(wslapi, verb_phrase, name); !registered) {
        return registered.error();
    }
    // An empty command tells WSL to start the default shell.
    const std::string_view command = arguments.value("command").value_or("");
    const auto exit_code = wslapi.launch(name, command, arguments.has("use_cwd"));
    if (!exit_code) {
        return refuse_failed_operation(verb_phrase, name, exit_code.error());
    }
    return static_cast<int>(*exit_code);
}

}  // namespace quelp::commands
