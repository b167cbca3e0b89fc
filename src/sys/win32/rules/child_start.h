#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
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

// STARTF_USESTDHANDLES: the startup information names the child's standard handles.
inline constexpr std::uint32_t use_standard_handles_flag = 0x00000100;

// The sizes of STARTUPINFOW and of STARTUPINFOEXW, which adds the attribute list, on x86-64.
inline constexpr std::uint32_t startup_info_size = 104;
inline constexpr std::uint32_t extended_startup_info_size = 112;

// How the child gets this process's standard handles, besides the creation flags.
struct ChildHandles {
    bool inherit_handles;         // CreateProcessW's bInheritHandles
    std::uint32_t startup_flags;  // STARTUPINFOW.dwFlags
    std::uint32_t startup_size;   // STARTUPINFOW.cb
};

// The handles that the startup information names reach the child only where handles are
// inherited: otherwise the child holds numbers that name nothing of its own. And Windows takes
// the attribute list, which limits what is inherited to those handles, only from a structure
// whose size says that it is the extended one, as the creation flags say when it is listed.
constexpr ChildHandles child_handles(bool lists_handles) {
    return {.inherit_handles = lists_handles,
            .startup_flags = use_standard_handles_flag,
            .startup_size = lists_handles ? extended_startup_info_size : startup_info_size};
}

// The handles for the child to inherit out of its standard handles: each valid one once, in the
// order given. The system refuses a list that names a handle twice, or a null or invalid one.
std::vector<void*> handles_to_inherit(std::span<void* const> standard_handles);

// The longest path, in UTF-16 units, that CreateProcessW starts a program from, in the
// extended-length form or not: with its closing zero, MAX_PATH (260). A longer one fails with
// "The filename or extension is too long", long paths enabled or not.
inline constexpr std::size_t longest_program_path = 259;

// The longest working folder, in UTF-16 units, that CreateProcessW starts a child in: with the
// backslash that it adds and the closing zero, MAX_PATH (260).
inline constexpr std::size_t longest_child_folder = 258;

enum class ChildFolder {
    inherited,   // the child inherits this process's working folder
    short_form,  // the child is started in the short (8.3) form of the same folder
    too_long,    // neither form fits: the child cannot be started from here
};

// Where a child is started, from the lengths of this process's working folder and of its short
// form (the same length when the volume keeps no short names; none when the system could not
// give one). A long-path-aware process can stand in a folder longer than the system lets a new
// process start in.
constexpr ChildFolder child_folder(std::size_t length, std::optional<std::size_t> short_length) {
    if (length <= longest_child_folder) {
        return ChildFolder::inherited;
    }
    return short_length && *short_length <= longest_child_folder ? ChildFolder::short_form
                                                                 : ChildFolder::too_long;
}

}  // namespace quelp::sys
