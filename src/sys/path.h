#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Path texts taken apart and put together by the platform's rules, without touching the disk.
namespace quelp::sys {

// The path without its last component; none when nothing is above it (a root, a bare drive or
// prefix, an empty path). A single relative name gives the empty text: the working directory.
std::optional<std::string_view> parent_folder(std::string_view path);
// The last component of the path; empty when there is none.
std::string_view last_component(std::string_view path);
std::string join_path(std::string_view folder, std::string_view name);

// The canonical form that `path` will have once its missing folders are made, where its first
// `existing` characters name a folder that exists and whose canonical form is `canonical`: the
// names after them appended to `canonical` as the system resolves them when it makes the folders.
// None of those names is a link yet, so `.` and `..` go by their text; Windows also drops the
// trailing dots and blanks that it drops from a name.
std::string path_once_made(std::string_view canonical, std::string_view path, std::size_t existing);

// True when both paths have the same components in the same order: the same kind of prefix
// naming the same drive (drive letters without regard to case), then names compared exactly.
// Repeated and trailing separators do not count.
bool same_path(std::string_view a, std::string_view b);

}  // namespace quelp::sys
