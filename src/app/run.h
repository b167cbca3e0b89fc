#pragma once

#include <span>

#include "commands/handlers.h"
#include "commands/requests.h"
#include "outcome.h"
#include "sys/command_line.h"
#include "sys/host.h"
#include "sys/library.h"

namespace quelp::app {

// Calls the handler of the request's subcommand.
Outcome dispatch(const commands::Request& request, const commands::Services& services);

// The whole run up to what it writes: reads the command line and, only when it asks for a
// subcommand's work, creates the WSL binding with `loader` and hands the request to its handler.
Outcome outcome_of(std::span<const sys::CommandLineWord> words, const sys::Loader& loader,
                   const sys::Host& host);

// The whole run: writes its outcome and gives the exit status.
[[nodiscard]] int run(std::span<const sys::CommandLineWord> words, const sys::Loader& loader,
                      const sys::Host& host);

}  // namespace quelp::app
