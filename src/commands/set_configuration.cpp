#include <cstdint>
#include <string_view>

#include "commands/handlers.h"
#include "commands/outcomes.h"

// Changes a distro's default Linux user ID and flags: reads the current configuration, replaces
// the values that were given and writes both back, so that a value not given keeps its setting.
namespace quelp::commands {
namespace {

constexpr std::uint64_t largest_default_uid = 4294967295;

}  // namespace

Outcome run(const SetConfigurationRequest& request, const Services& services) {
    constexpr std::string_view verb_phrase = "set a configuration of";

    if (auto registered = require_registered(services.wslapi, verb_phrase, request.name);
        !registered) {
        return registered.error();
    }
    auto configuration = services.wslapi.get_distro_configuration(request.name);
    if (!configuration) {
        return failed_operation(verb_phrase, request.name, configuration.error());
    }
    if (request.default_uid) {
        if (*request.default_uid > largest_default_uid) {
            return failed_operation(
                verb_phrase, request.name,
                Error{"The default Linux user ID must be between 0 and 4294967295"});
        }
        configuration->default_uid = static_cast<std::uint32_t>(*request.default_uid);
    }
    if (request.flags) {
        configuration->flags = *request.flags;
    }
    if (auto configured = services.wslapi.configure_distro(*configuration); !configured) {
        return failed_operation(verb_phrase, request.name, configured.error());
    }
    return Outcome::silent();
}

}  // namespace quelp::commands
