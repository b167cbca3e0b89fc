#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quelp::wsl {

// One distro's configuration as WSL reports it.
struct DistroConfiguration {
    std::string name;  // the caller's text, never the form of the name that WSL stores
    std::uint32_t version = 0;
    std::uint32_t default_uid = 0;
    std::uint32_t flags = 0;  // ENABLE_INTEROP (1) | APPEND_NT_PATH (2) | ENABLE_DRIVE_MOUNTING (4)
    // In WSL's order, as UTF-8 text: bytes that are not UTF-8 read as U+FFFD.
    std::vector<std::string> default_environment_values;
};

}  // namespace quelp::wsl
