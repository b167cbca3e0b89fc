#pragma once

#include <cstdint>
#include <string_view>

// The distro names and default user IDs that WSL accepts. The substitute refuses the others as
// WSL does, unless a test asks it to take every one (WSLSIM_LENIENT=1).
namespace quelp::sim {

// One to 256 characters, each an ASCII letter or digit, '.', '_' or '-', and not "Legacy" in any
// letter case: WSL keeps that name for the distro of its legacy installation.
bool is_accepted_distro_name(std::string_view name);

// Every user ID but 4294967295, the 32-bit -1 that Linux uses to mean no user.
bool is_accepted_default_uid(std::uint32_t uid);

}  // namespace quelp::sim
