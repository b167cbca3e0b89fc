#include <string_view>

#include "commands/handlers.h"
#include "commands/messages.h"
#include "commands/toml_report.h"
#include "sys/console.h"

namespace quelp::commands {

int run_get_configuration(const wsl::Wslapi& wslapi, const cli::ParsedArgs& arguments) {
    constexpr std::string_view verb_phrase = "get a configuration of";
    const std::string_view name = *arguments.value("NAME");

    if (auto registered = require_registered(wslapi, verb_phrase, name); !registered) {
        return registered.error();
    }
    const auto configuration = wslapi.get_distro_configuration(name);
    if (!configuration) {
        return refuse_failed_operation(verb_phrase, name, configuration.error());
    }
    sys::write_text(sys::Stream::output, format_configuration(*configuration) + "\n");
    return 0;
}

}  // namespace quelp::commands
