/*
 * Cuts the relative names into views, resolves them as text, then joins those left onto a copy of
 * the folder one by one. The views point into the caller's `names`, so nothing here may outlive
 * that text. Dot names are resolved before trailing periods and blanks are trimmed, and verbatim
 * names skip both steps.
 */
#include "sys/win32/rules/names_as_made.h"

#include <vector>

#include "sys/win32/rules/path_components.h"

namespace quelp::sys::win32 {
namespace {

bool is_separator(char c, bool verbatim) {
    return c == '\\' || (!verbatim && c == '/');
}

std::vector<std::string_view> split_names(std::string_view names, bool verbatim) {
    std::vector<std::string_view> result;
    while (!names.empty()) {
        std::size_t end = 0;
        while (end < names.size() && !is_separator(names[end], verbatim)) {
            ++end;
        }
        // Leading, doubled and closing separators give no name: `a\\b\` gives `a` and `b`.
        if (end > 0) {
            result.push_back(names.substr(0, end));
        }
        names.remove_prefix(end < names.size() ? end + 1 : end);
    }
    return result;
}

std::string_view without_trailing(std::string_view name, std::string_view characters) {
    const std::size_t end = name.find_last_not_of(characters);
    // A name made up wholly of these characters, such as `...`, comes out empty.
    return end == std::string_view::npos ? std::string_view{} : name.substr(0, end + 1);
}

// The names without . and ..: each .. takes out the name before it or, where there is none, the
// last name of `base`.
std::vector<std::string_view> without_dot_names(const std::vector<std::string_view>& names,
                                                std::string& base) {
    std::vector<std::string_view> kept;
    for (const std::string_view name : names) {
        if (name == "..") {
            if (!kept.empty()) {
                kept.pop_back();
            } else if (const auto parent = parent_folder(base)) {
                // The parent may be a view into `base` itself, so it is copied before `base` is
                // replaced.
                base = std::string(*parent);
            }
        } else if (name != ".") {
            kept.push_back(name);
        }
    }
    return kept;
}

// One trailing period off each name that a separator follows; every trailing period and blank
// off the last name when none follows it.
void drop_trailing_dots_and_blanks(std::vector<std::string_view>& names, bool last_is_followed) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        // With no closing separator, `x..\y. .` gives `x.` and `y`.
        if (i + 1 < names.size() || last_is_followed) {
            if (names[i].ends_with('.')) {
                names[i].remove_suffix(1);
            }
        } else {
            names[i] = without_trailing(names[i], ". ");
        }
    }
}

}  // namespace

std::string append_names_as_made(std::string_view folder, std::string_view names, bool verbatim) {
    std::string base(folder);
    std::vector<std::string_view> kept = split_names(names, verbatim);
    if (!verbatim) {
        kept = without_dot_names(kept, base);
        // The split loses the separators, so a closing one is looked for in `names`, whose back()
        // needs at least one character.
        drop_trailing_dots_and_blanks(kept, !names.empty() && is_separator(names.back(), false));
    }
    for (const std::string_view name : kept) {
        // Trimming can leave a name empty, and it then adds nothing to the path.
        if (!name.empty()) {
            base = join_path(base, name);
        }
    }
    return base;
}

}  // namespace quelp::sys::win32
