#pragma once

#include <span>

#include "sys/command_line.h"
#include "sys/library.h"

namespace quelp::cli {

// The whole run: parses the command line, creates the WSL binding with `loader`, calls the
// chosen subcommand's handler and returns the exit status. Writes every outcome itself.
int run(std::span<const sys::CommandLineWord> words, const sys::Loader& loader);

}  // namespace quelp::cli
