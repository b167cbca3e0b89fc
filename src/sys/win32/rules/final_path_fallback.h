#pragma once

#include <cstdint>

namespace quelp::sys {

// The code of a final path longer than the system can return (ERROR_MORE_DATA).
inline constexpr std::uint32_t more_data_error = 234;

enum class FinalPathFallback {
    // The path from the volume and the file's name on it: the system's own query has no room
    // for a path that long.
    from_parts,
    // The full path of the path that was opened: the volume cannot name itself (RAM disks and
    // the drives of several virtual-disk and encrypted-container drivers).
    full_path,
};

// How to find the path of an open file when the system could not give its final path, from
// the error code of that query.
constexpr FinalPathFallback final_path_fallback(std::uint32_t error) {
    return error == more_data_error ? FinalPathFallback::from_parts : FinalPathFallback::full_path;
}

}  // namespace quelp::sys
