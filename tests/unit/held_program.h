#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>

#include "sys/fault.h"
#include "sys/host.h"

namespace quelp::testing {

// Runs the program at `path` with `arguments` as register runs its copy: held, then started from
// the hold. The fault of holding it, or of running it.
inline std::expected<std::uint32_t, sys::Fault> run_held_program(
    const sys::Host& host, const std::string& path, std::span<const std::string> arguments = {}) {
    const auto held = host.hold_file(path);
    if (!held) {
        return std::unexpected(held.error());
    }
    return (*held)->run(host.start_of(path, arguments).value());
}

}  // namespace quelp::testing
