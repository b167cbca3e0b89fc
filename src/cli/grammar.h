#pragma once

#include "cli/command.h"

namespace quelp::cli {

// quelp's command line: the program level and its five subcommands.
const Command& quelp_grammar();

}  // namespace quelp::cli
