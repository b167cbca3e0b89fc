/*
 * Backs the path functions of base/path.h with the Windows rules, forwarding the arguments
 * unchanged to the win32 namespace.
 */
#include "base/path.h"

#include "base/rules/names_as_made.h"
#include "base/rules/path_components.h"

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

std::optional<ResolvedPath> resolve_path(std::string_view path) {
    // An empty path gives none here and never reaches resolve_as_full_path.
    if (path.empty()) {
        return std::nullopt;
    }
    return win32::resolve_as_full_path(path);
}

NameChange name_change(std::string_view name) {
    return win32::name_change(name);
}

bool same_path(std::string_view a, std::string_view b) {
    return win32::same_path(a, b);
}

}  // namespace quelp::sys
