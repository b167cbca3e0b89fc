#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>

#include "sys/fault.h"

namespace quelp::sys {

// This process's working folder is longer than the system starts a program in, and has no
// other name that is short enough.
struct WorkingFolderTooLong {
    std::size_t length;   // of the working folder, in the system's units
    std::size_t longest;  // that the system starts a program in
};

// The working folder to start a program in from here: empty when it inherits this process's
// own, else another name of the same folder, because the system starts no program in this
// process's working folder as it is named.
[[nodiscard]] std::expected<std::string, WorkingFolderTooLong> child_working_folder();

// Starts the program at `path` with `arguments`, sharing this process's console, standard
// streams and environment, in `working_folder` (this process's own when it is empty); waits for
// it without a time-out and returns its exit code. The program receives exactly these argument
// texts, with `path` as its first word.
[[nodiscard]] std::expected<std::uint32_t, Fault> run_program(
    const std::string& path, std::span<const std::string> arguments,
    const std::string& working_folder = {});

}  // namespace quelp::sys
