#pragma once

#include <windows.h>

#include <string_view>

namespace quelp::sys {

// One call writes at most this much, so that the count always fits a DWORD.
inline constexpr std::size_t largest_write = 1 << 20;

// Writes the bytes whole to a handle that takes bytes (a file, a pipe), in as many calls as it
// takes; false when a write fails.
bool write_whole(HANDLE file, std::string_view bytes);

}  // namespace quelp::sys
