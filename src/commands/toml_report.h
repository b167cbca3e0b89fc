#pragma once

#include <cstdint>
#include <string>

#include "wsl/distro_configuration.h"

// The configuration of one distro as a short TOML text: one table named after the distro, its
// version, default UID and flags, and its default environment.
namespace quelp::commands {

// The seven lines of the report, joined by line feeds, without a final line feed. The table is
// named by the record's `name`: bare when it is a TOML bare key, else as a TOML basic string.
std::string format_configuration(const wsl::DistroConfiguration& configuration);

// "NONE (0)", or the names of the set flag bits, lowest first, joined by " | ".
std::string format_flags(std::uint32_t flags);

}  // namespace quelp::commands
