#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Path texts taken apart and put together by the platform's rules, without touching the disk.
namespace quelp::sys {

// The path without its last component; none when nothing is above it (a root, a bare drive or
// prefix, an empty path). A single relative name gives the empty text: the working directory.
std::optional<std::string_view> parent_folder(std::string_view path);
// The last component of the path; empty when there is none.
std::string_view last_component(std::string_view path);
std::string join_path(std::string_view folder, std::string_view name);

// A name of a path, as typed and as the system looks it up or makes it.
struct PathName {
    std::string typed;
    std::string resolved;
};

// A path as the system resolves its text before it looks anything up: the folder it starts from
// (a root, a drive or a share, or a working folder with the `..` that climb above it), and the
// names after that. Windows takes out `.` and `..` by their text and trims the trailing periods
// and blanks that Win32 trims; POSIX keeps every name as typed, `..` included, and looks each up
// in turn.
struct ResolvedPath {
    std::string start;
    std::vector<PathName> names;
};

// None for the empty path, which names nothing.
std::optional<ResolvedPath> resolve_path(std::string_view path);

// The first `count` resolved names of `path`, joined: the path of their folder relative to the
// start.
std::string names_within(const ResolvedPath& path, std::size_t count);

// The folder of the first `count` names as the user typed it: the start (unless it is the working
// folder) and those names as typed.
std::string typed_within(const ResolvedPath& path, std::size_t count);

// Why the system would keep a name otherwise than as it was typed.
enum class NameChange {
    none,
    // A name of only periods, which Windows reads as no name, or as the folder above.
    only_periods,
    // A name that ends in a period or a blank, which Windows drops where the name is typed.
    trailing_period_or_blank,
};

// How Windows would change `name` (resolved) where it is typed; POSIX keeps every name.
NameChange name_change(std::string_view name);

// The canonical form that the folder of `names`, made one below the other in the folder whose
// canonical form is `folder`, will have: none of them is a link yet, so a `..` goes back up.
std::string path_once_made(std::string_view folder, std::span<const PathName> names);

// True when both paths have the same components in the same order: the same kind of prefix
// naming the same drive (drive letters without regard to case), then names compared exactly.
// Repeated and trailing separators do not count.
bool same_path(std::string_view a, std::string_view b);

}  // namespace quelp::sys
