#include "base/rules/names_as_made.h"

#include <string>
#include <vector>

#include "base/rules/path_components.h"

namespace quelp::sys::win32 {
namespace {

std::string_view without_trailing(std::string_view name, std::string_view characters) {
    const std::size_t end = name.find_last_not_of(characters);
    return end == std::string_view::npos ? std::string_view{} : name.substr(0, end + 1);
}

// The names without . and ..: each .. takes out the name before it or, where there is none and
// the path is relative, climbs above its working folder: `climbs` counts those.
std::vector<std::string_view> without_dot_names(const std::vector<std::string_view>& names,
                                                bool relative, std::size_t& climbs) {
    std::vector<std::string_view> kept;
    for (const std::string_view name : names) {
        if (name == "..") {
            if (!kept.empty()) {
                kept.pop_back();
            } else if (relative) {
                ++climbs;
            }
        } else if (name != ".") {
            kept.push_back(name);
        }
    }
    return kept;
}

// One trailing period off a name that a separator follows; every trailing period and blank off
// the last name when none follows it.
std::string_view trimmed(std::string_view name, bool followed) {
    if (followed) {
        return name.ends_with('.') ? name.substr(0, name.size() - 1) : name;
    }
    return without_trailing(name, ". ");
}

// The folder that the names start from: the root as typed, or the working folder climbed by
// `climbs` `..`.
std::string start_of(std::string_view root, bool relative, std::size_t climbs) {
    if (!relative || climbs == 0) {
        return root.empty() ? "." : std::string(root);
    }
    std::string start(root);
    for (std::size_t i = 0; i < climbs; ++i) {
        start += i == 0 ? ".." : "\\..";
    }
    return start;
}

}  // namespace

ResolvedPath resolve_as_full_path(std::string_view path) {
    const PathRoot root = root_of(path);
    const std::vector<std::string_view> typed = names_of(path);
    std::size_t climbs = 0;
    const std::vector<std::string_view> kept =
        root.verbatim ? typed : without_dot_names(typed, root.relative, climbs);
    ResolvedPath resolved{.start = start_of(root.text, root.relative, climbs), .names = {}};
    const bool last_is_followed = !path.empty() && is_separator(path.back(), root.verbatim);
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const bool followed = i + 1 < kept.size() || last_is_followed;
        const std::string_view name = root.verbatim ? kept[i] : trimmed(kept[i], followed);
        if (!name.empty()) {
            resolved.names.push_back(PathName{std::string(kept[i]), std::string(name)});
        }
    }
    return resolved;
}

NameChange name_change(std::string_view name) {
    if (name.find_first_not_of('.') == std::string_view::npos) {
        return NameChange::only_periods;
    }
    if (name.ends_with('.') || name.ends_with(' ')) {
        return NameChange::trailing_period_or_blank;
    }
    return NameChange::none;
}

}  // namespace quelp::sys::win32
