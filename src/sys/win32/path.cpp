#include "sys/path.h"

#include "sys/win32/rules/names_as_made.h"
#include "sys/win32/rules/path_components.h"

namespace quelp::sys {

std::optional<std::string_view> parent_folder(std::string_view path) {
    return win32::parent_folder(path);
}

std::string_view last_component(std::string_view path) {
    return win32::last_component(path);
}

std::string join_path(std::string_view folder, std::string_view name) {
    return win32::join_path(folder, name);
}

std::string path_once_made(std::string_view canonical, std::string_view path,
                           std::size_t existing) {
    // The system forms no full path of a verbatim path: it makes its names as they are.
    const bool verbatim = path.starts_with(R"(\\?\)");
    return win32::append_names_as_made(canonical, path.substr(existing), verbatim);
}

bool same_path(std::string_view a, std::string_view b) {
    return win32::same_path(a, b);
}

}  // namespace quelp::sys
