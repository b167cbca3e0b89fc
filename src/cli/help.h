#pragma once

#include <string>

#include "cli/level.h"

namespace quelp::cli {

// The level's help text as it is written, ending with its final line feed.
std::string help_text(const Level& level);

// The header name, a blank and the level's version, ending with a line feed.
std::string version_line(const Level& level);

}  // namespace quelp::cli
