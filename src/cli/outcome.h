#pragma once

#include <string>

#include "sys/console.h"

namespace quelp::cli {

// What the process writes when parsing ends without parsed arguments: help, a version line or a
// usage error.
struct Outcome {
    // Ends with its final line feed.
    std::string text;
    sys::Stream stream;
    int exit_status;
};

}  // namespace quelp::cli
