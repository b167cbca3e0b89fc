#pragma once

#include <string_view>

namespace quelp::sim {

// True when the two names are the same without regard to case, as WSL compares distro names:
// ASCII letters and those of Latin-1, Latin Extended-A, Greek and Cyrillic fold together.
bool same_name(std::string_view a, std::string_view b);

}  // namespace quelp::sim
