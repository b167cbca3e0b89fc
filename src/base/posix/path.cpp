#include <vector>

#include "base/path.h"

namespace quelp::sys {
namespace {

std::string_view trim_trailing_separators(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') {
        path.remove_suffix(1);
    }
    return path;
}

std::vector<std::string_view> names(std::string_view path) {
    std::vector<std::string_view> result;
    for (std::size_t start = 0; start <= path.size();) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        const std::string_view name = path.substr(start, end - start);
        if (!name.empty() && name != ".") {
            result.push_back(name);
        }
        start = end + 1;
    }
    return result;
}

}  // namespace

std::optional<std::string_view> parent_folder(std::string_view path) {
    path = trim_trailing_separators(path);
    if (path.empty() || path == "/") {
        return std::nullopt;
    }
    const std::size_t separator = path.rfind('/');
    if (separator == std::string_view::npos) {
        return std::string_view{};
    }
    return trim_trailing_separators(path.substr(0, separator == 0 ? 1 : separator));
}

std::string_view last_component(std::string_view path) {
    path = trim_trailing_separators(path);
    if (path == "/") {
        return {};
    }
    const std::size_t separator = path.rfind('/');
    return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

std::string join_path(std::string_view folder, std::string_view name) {
    std::string joined(folder);
    if (!joined.empty() && joined.back() != '/') {
        joined += '/';
    }
    joined += name;
    return joined;
}

std::optional<ResolvedPath> resolve_path(std::string_view path) {
    if (path.empty()) {
        return std::nullopt;
    }
    ResolvedPath resolved{.start = path.starts_with('/') ? "/" : ".", .names = {}};
    for (const std::string_view name : names(path)) {
        resolved.names.push_back(PathName{std::string(name), std::string(name)});
    }
    return resolved;
}

NameChange name_change(std::string_view /*name*/) {
    return NameChange::none;
}

bool same_path(std::string_view a, std::string_view b) {
    const bool a_rooted = a.starts_with('/');
    const bool b_rooted = b.starts_with('/');
    return a_rooted == b_rooted && names(a) == names(b);
}

}  // namespace quelp::sys
