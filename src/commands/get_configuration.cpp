#include <string_view>

#include "commands/handlers.h"
#include "commands/messages.h"
#include "commands/toml_report.h"

namespace quelp::commands {

Outcome run_get_configuration(const wsl::Wslapi& wslapi, const GetConfigurationRequest& request) {
    constexpr std::string_view verb_phrase = "get a configuration of";

    if (auto registered = require_registered(wslapi, verb_phrase, request.name); !registered) {
        return registered.error();
    }
    const auto configuration = wslapi.get_distro_configuration(request.name);
    if (!configuration) {
        return failed_operation(verb_phrase, request.name, configuration.error());
    }
    return {.text = format_configuration(*configuration) + "\n",
            .stream = sys::Stream::output,
            .exit_status = 0};
}

}  // namespace quelp::commands
