#pragma once

#include <optional>
#include <string>
#include <string_view>

// Windows path texts taken apart and put together, as sys/path.h offers them on Windows: a
// prefix (a drive, a share, \\?\ and its kinds), then names separated by backslashes (or, but in
// a verbatim path, slashes).
namespace quelp::sys::win32 {

std::optional<std::string_view> parent_folder(std::string_view path);
std::string_view last_component(std::string_view path);
std::string join_path(std::string_view folder, std::string_view name);
bool same_path(std::string_view a, std::string_view b);

}  // namespace quelp::sys::win32
