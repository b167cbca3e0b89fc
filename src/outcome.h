#pragma once

#include <string>

#include "sys/console.h"

namespace quelp {

// How a run ends: the one text it writes, the stream it goes to and the exit status. The top of
// the program writes it, once; nothing below it writes.
struct [[nodiscard]] Outcome {
    // Ends with its final line feed; empty when the run writes nothing.
    std::string text;
    sys::Stream stream;
    int exit_status;
};

}  // namespace quelp
