#pragma once

#include <cstdint>

namespace quelp::sys {

// The code of a final path longer than the system can return (ERROR_MORE_DATA).
inline constexpr std::uint32_t more_data_error = 234;
// The codes with which a volume that the mount manager does not know (RAM disks, the drives of
// several virtual-disk and encrypted-container drivers) refuses to name itself
// (ERROR_INVALID_FUNCTION), and with which a drive letter defined only for this session by
// DefineDosDeviceW does (ERROR_PATH_NOT_FOUND).
inline constexpr std::uint32_t invalid_function_error = 1;
inline constexpr std::uint32_t path_not_found_error = 3;

enum class FinalPathFallback {
    // The path from the volume and the file's name on it: the system's own query has no room
    // for a path that long.
    from_parts,
    // The full path of the path that was opened: the volume cannot name itself.
    full_path,
    // None: the query failed for another reason, which is the failure.
    none,
};

// How to find the path of an open file when the system could not give its final path, from
// the error code of that query.
constexpr FinalPathFallback final_path_fallback(std::uint32_t error) {
    switch (error) {
        case more_data_error:
            return FinalPathFallback::from_parts;
        case invalid_function_error:
        case path_not_found_error:
            return FinalPathFallback::full_path;
        default:
            return FinalPathFallback::none;
    }
}

}  // namespace quelp::sys
