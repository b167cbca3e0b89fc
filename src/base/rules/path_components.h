#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Windows path texts taken apart and put together, as base/path.h offers them on Windows: a
// prefix (a drive, a share, \\?\ and its kinds), then names separated by backslashes (or, but in
// a verbatim path, slashes).
namespace quelp::sys::win32 {

std::optional<std::string_view> parent_folder(std::string_view path);
std::string_view last_component(std::string_view path);
std::string join_path(std::string_view folder, std::string_view name);
bool same_path(std::string_view a, std::string_view b);

// True for a separator: a backslash, or, but in a verbatim path, a slash.
bool is_separator(char c, bool verbatim);

// What comes before a path's names: its prefix and root as typed (\\?\C:\, \\server\share\,
// C:\, C:, \, or nothing), whether the path is verbatim, and whether it is resolved against a
// working folder (of the process, or of a drive), which `..` can climb above.
struct PathRoot {
    std::string_view text;
    bool verbatim = false;
    bool relative = false;
};
PathRoot root_of(std::string_view path);

// The names after the root, in order, as typed; empty names (of repeated separators) left out.
std::vector<std::string_view> names_of(std::string_view path);

}  // namespace quelp::sys::win32
