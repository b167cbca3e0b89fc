#pragma once

#include "commands/requests.h"
#include "outcome.h"
#include "sys/host.h"
#include "wsl/wslapi.h"

// One handler per subcommand, all of one shape: a typed request and what the handlers work
// with in, the run's outcome out. Handlers leave the writing of the outcome to their caller; the
// one thing written from inside a handler is register's status line, on a console's standard
// error while WSL unpacks, erased again before the outcome is written.
namespace quelp::commands {

// What a handler works with: the WSL binding and the system's files and processes.
struct Services {
    const wsl::Wslapi& wslapi;
    const sys::Host& host;
};

Outcome run(const RegisterRequest& request, const Services& services);
Outcome run(const UnregisterRequest& request, const Services& services);
Outcome run(const GetConfigurationRequest& request, const Services& services);
Outcome run(const SetConfigurationRequest& request, const Services& services);
Outcome run(const LaunchRequest& request, const Services& services);

}  // namespace quelp::commands
