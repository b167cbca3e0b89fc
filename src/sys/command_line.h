#pragma once

#include <vector>

#include "sys/command_line_word.h"

namespace quelp::sys {

// The process's command line split into words by the platform's rules, the program path first.
std::vector<CommandLineWord> command_line_words();

}  // namespace quelp::sys
