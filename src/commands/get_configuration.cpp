#include <string_view>

#include "commands/handlers.h"
#include "commands/outcomes.h"
#include "commands/toml_report.h"

namespace quelp::commands {

Outcome run(const GetConfigurationRequest& request, const Services& services) {
    constexpr std::string_view verb_phrase = "get a configuration of";

    if (auto registered = require_registered(services.wslapi, verb_phrase, request.name);
        !registered) {
        return registered.error();
    }
    const auto configuration = services.wslapi.get_distro_configuration(request.name);
    if (!configuration) {
        return failed_operation(verb_phrase, request.name, configuration.error());
    }
    return Outcome::success(format_configuration(*configuration) + "\n");
}

}  // namespace quelp::commands
