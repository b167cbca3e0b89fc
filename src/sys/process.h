#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>

#include "sys/fault.h"

namespace quelp::sys {

// Starts the program at `path` with `arguments`, sharing this process's console, standard
// streams, environment and working directory; waits for it without a time-out and returns its
// exit code. The program receives exactly these argument texts, with `path` as its first word.
[[nodiscard]] std::expected<std::uint32_t, Fault> run_program(
    const std::string& path, std::span<const std::string> arguments);

}  // namespace quelp::sys
