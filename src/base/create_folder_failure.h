#pragma once

#include <cstdint>

namespace quelp::sys {

// Creating one folder failed.
struct CreateFolderFailure {
    enum class Cause {
        name_taken,      // something, a folder or another file, already has the name
        parent_missing,  // the folder above it does not exist
        other,
    };
    std::uint32_t code;  // the system's error code
    Cause cause;
};

}  // namespace quelp::sys
