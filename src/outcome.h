#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "sys/stream.h"

namespace quelp {

// The exit status of a run that did not do what was asked: a usage error or a failure.
inline constexpr int failure_status = 1;

// How a run ends: the one text it writes, the stream it goes to and the exit status. The top of
// the program writes it, once. Below it, only register's status line writes, to a console's
// standard error while WSL unpacks, and erases itself before the outcome is written. Built by the
// named constructors, which say what kind of end it is.
struct [[nodiscard]] Outcome {
    // Ends with its final line feed; empty when the run writes nothing.
    std::string text;
    sys::Stream stream;
    int exit_status;

    // What was asked for, such as a report, a help text or a version line: `text` to standard
    // output, exit status 0.
    static Outcome success(std::string text) {
        return {.text = std::move(text), .stream = sys::Stream::output, .exit_status = 0};
    }

    // A run that writes nothing and ends with `exit_status`.
    static Outcome silent(int exit_status = 0) {
        return {.text = "", .stream = sys::Stream::output, .exit_status = exit_status};
    }

    // A command line that was not understood: `text` to standard error, `failure_status`.
    static Outcome usage_error(std::string text) {
        return {
            .text = std::move(text), .stream = sys::Stream::error, .exit_status = failure_status};
    }

    // A request that could not be done: `text` to standard error, `failure_status`.
    static Outcome failure(std::string text) {
        return {
            .text = std::move(text), .stream = sys::Stream::error, .exit_status = failure_status};
    }
};

// "Error: {text}\n": the line of a failure that gives what went wrong.
[[nodiscard]] inline std::string error_line(std::string_view text) {
    return "Error: " + std::string(text) + "\n";
}

}  // namespace quelp
