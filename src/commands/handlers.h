#pragma once

#include "cli/parsed_args.h"
#include "wsl/wslapi.h"

// One handler per subcommand. Each takes the WSL binding and the subcommand's parsed arguments,
// reports every outcome on the console itself and returns the process's exit status.
namespace quelp::commands {

using Handler = int (*)(const wsl::Wslapi& wslapi, const cli::ParsedArgs& arguments);

int run_register(const wsl::Wslapi& wslapi, const cli::ParsedArgs& arguments);
int run_unregister(const wsl::Wslapi& wslapi, const cli::ParsedArgs& arguments);
int run_get_configuration(const wsl::Wslapi& wslapi, const cli::ParsedArgs& arguments);
int run_set_configuration(const wsl::Wslapi& wslapi, const cli::ParsedArgs& arguments);
int run_launch(const wsl::Wslapi& wslapi, const cli::ParsedArgs& arguments);

}  // namespace quelp::commands
