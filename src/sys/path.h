#pragma once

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

// True when both paths have the same components in the same order: the same kind of prefix
// naming the same drive (drive letters without regard to case), then names compared exactly.
// Repeated and trailing separators do not count.
bool same_path(std::string_view a, std::string_view b);

}  // namespace quelp::sys
