#pragma once

#include "commands/requests.h"
#include "outcome.h"
#include "sys/host.h"
#include "wsl/wslapi.h"

// One handler per subcommand: a typed request in, the run's outcome out. Handlers write nothing
// themselves.
namespace quelp::commands {

Outcome run_register(const wsl::Wslapi& wslapi, const sys::Host& host,
                     const RegisterRequest& request);
Outcome run_unregister(const wsl::Wslapi& wslapi, const UnregisterRequest& request);
Outcome run_get_configuration(const wsl::Wslapi& wslapi, const GetConfigurationRequest& request);
Outcome run_set_configuration(const wsl::Wslapi& wslapi, const SetConfigurationRequest& request);
Outcome run_launch(const wsl::Wslapi& wslapi, const LaunchRequest& request);

}  // namespace quelp::commands
