#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Reading and writing a descriptor in as many calls as it takes.
namespace quelp::sys {

// Writes the bytes whole; false when a write fails.
bool write_whole(int descriptor, std::string_view bytes);

// Appends what the descriptor gives to `out` until `out` holds `limit` bytes or the file ends;
// false on a read error, with what was read so far kept.
bool read_up_to(int descriptor, std::size_t limit, std::string& out);

}  // namespace quelp::sys
