#pragma once

#include <string>
#include <utility>

#include "sys/stream.h"

namespace quelp::cli {

// A parse that ends the run instead of giving arguments: the one text to write, ending with its
// line feed, the stream it goes to and the exit status. The caller writes it.
struct [[nodiscard]] ParseEnd {
    std::string text;
    sys::Stream stream;
    int exit_status;

    // What was asked for, a help text or a version line: to standard output, exit status 0.
    static ParseEnd shown(std::string text) {
        return {.text = std::move(text), .stream = sys::Stream::output, .exit_status = 0};
    }

    // A command line that was not understood: to standard error, exit status 1.
    static ParseEnd usage_error(std::string text) {
        return {.text = std::move(text), .stream = sys::Stream::error, .exit_status = 1};
    }
};

}  // namespace quelp::cli
