#pragma once

#include <cstddef>
#include <string_view>

namespace quelp::cli {

// The columns that a terminal takes to show the UTF-8 `text`, exactly, as the help's layout
// needs them: two for each East Asian Wide or Fullwidth character, one for every other.
std::size_t display_width(std::string_view text);

}  // namespace quelp::cli
