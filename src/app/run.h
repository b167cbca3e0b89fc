#pragma once

#include <span>

#include "app/request.h"
#include "outcome.h"
#include "sys/command_line.h"
#include "sys/host.h"
#include "sys/library.h"
#include "wsl/wslapi.h"

namespace quelp::app {

// Calls the handler of the request's subcommand.
Outcome dispatch(const Request& request, const wsl::Wslapi& wslapi, const sys::Host& host);

// The whole run: writes its outcome and gives the exit status.
[[nodiscard]] int run(std::span<const sys::CommandLineWord> words, const sys::Loader& loader,
                      const sys::Host& host);

}  // namespace quelp::app
