#pragma once

#include <variant>

#include "commands/requests.h"

namespace quelp::app {

// What the command line asks for: one subcommand's request.
using Request = std::variant<commands::RegisterRequest, commands::UnregisterRequest,
                             commands::GetConfigurationRequest, commands::SetConfigurationRequest,
                             commands::LaunchRequest>;

}  // namespace quelp::app
