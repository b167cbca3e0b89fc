#pragma once

#include <cstdint>
#include <span>
#include <vector>

// How a child process that shares this process's standard streams is started on Windows.
namespace quelp::sys {

// Creation flags: the startup information carries an attribute list
// (EXTENDED_STARTUPINFO_PRESENT); the child's console has no window (CREATE_NO_WINDOW).
inline constexpr std::uint32_t extended_startup_info_flag = 0x00080000;
inline constexpr std::uint32_t no_window_flag = 0x08000000;

// The creation flags of the child. Without a console of its own to share, a console program
// would get a new console window; a program started without one does not want it to appear.
constexpr std::uint32_t child_creation_flags(bool has_console, bool lists_handles) {
    return (lists_handles ? extended_startup_info_flag : 0) | (has_console ? 0 : no_window_flag);
}

// The handles for the child to inherit out of its standard handles: each valid one once, in the
// order given. The system refuses a list that names a handle twice, or a null or invalid one.
std::vector<void*> handles_to_inherit(std::span<void* const> standard_handles);

}  // namespace quelp::sys
