#include "base/rules/path_components.h"

#include <vector>

namespace quelp::sys::win32 {
namespace {

enum class PrefixKind { none, verbatim, verbatim_unc, verbatim_disk, device, unc, disk };

// A path taken apart: an optional prefix (\\?\C:, \\?\UNC\server\share, \\server\share, C:, ...),
// whether a root separator follows it, and the names after it.
struct Components {
    PrefixKind kind = PrefixKind::none;
    std::string_view prefix;  // what names the drive, share or device, without the \\?\ part
    bool rooted = false;
    std::size_t names_start = 0;  // where the text after the prefix and its root begins
    std::vector<std::string_view> names;
};

// A drive letter is an ASCII letter, whatever the C library's locale would call a letter. (Told
// apart here rather than by <cctype>, so that the substitute WSL, which links these rules,
// imports no more of the C library than it did.)
bool is_ascii_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char ascii_upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool is_drive(std::string_view s) {
    return s.size() >= 2 && is_ascii_letter(s[0]) && s[1] == ':';
}

// The text up to the next separator, and the rest after it.
std::string_view take_name(std::string_view& rest, bool verbatim) {
    std::size_t end = 0;
    while (end < rest.size() && !is_separator(rest[end], verbatim)) {
        ++end;
    }
    const std::string_view name = rest.substr(0, end);
    rest.remove_prefix(end < rest.size() ? end + 1 : end);
    return name;
}

// The text up to the next separator, which stays in `rest`.
std::string_view take_until_separator(std::string_view& rest, bool verbatim) {
    std::size_t end = 0;
    while (end < rest.size() && !is_separator(rest[end], verbatim)) {
        ++end;
    }
    const std::string_view taken = rest.substr(0, end);
    rest.remove_prefix(end);
    return taken;
}

// "server\share" from the front of `rest`; the separator after it stays in `rest`.
std::string_view take_share(std::string_view& rest, bool verbatim) {
    std::size_t end = 0;
    for (int separators = 0; end < rest.size(); ++end) {
        if (is_separator(rest[end], verbatim) && ++separators == 2) {
            break;
        }
    }
    const std::string_view share = rest.substr(0, end);
    rest.remove_prefix(end);
    return share;
}

bool is_verbatim(PrefixKind kind) {
    return kind == PrefixKind::verbatim || kind == PrefixKind::verbatim_unc ||
           kind == PrefixKind::verbatim_disk;
}

// The drive letter and its colon at the start of `rest`, taken off it.
std::string_view take_drive(std::string_view& rest) {
    const std::string_view drive = rest.substr(0, 2);
    rest.remove_prefix(2);
    return drive;
}

Components split(std::string_view path) {
    Components c;
    std::string_view rest = path;
    if (rest.starts_with("\\\\?\\")) {
        rest.remove_prefix(4);
        if (rest.starts_with("UNC\\")) {
            rest.remove_prefix(4);
            c.kind = PrefixKind::verbatim_unc;
            c.prefix = take_share(rest, true);
        } else if (is_drive(rest)) {
            c.kind = PrefixKind::verbatim_disk;
            c.prefix = take_drive(rest);
        } else {
            c.kind = PrefixKind::verbatim;
            c.prefix = take_until_separator(rest, true);
        }
    } else if (rest.starts_with("\\\\.\\")) {
        rest.remove_prefix(4);
        c.kind = PrefixKind::device;
        c.prefix = take_until_separator(rest, false);
    } else if (rest.size() > 2 && is_separator(rest[0], false) && is_separator(rest[1], false)) {
        rest.remove_prefix(2);
        c.kind = PrefixKind::unc;
        c.prefix = take_share(rest, false);
    } else if (is_drive(rest)) {
        c.kind = PrefixKind::disk;
        c.prefix = take_drive(rest);
    }
    const bool verbatim = is_verbatim(c.kind);
    c.rooted = !rest.empty() && is_separator(rest[0], verbatim);
    c.names_start = path.size() - rest.size() + (c.rooted ? 1 : 0);
    while (!rest.empty()) {
        const std::string_view name = take_name(rest, verbatim);
        if (!name.empty() && (verbatim || name != ".")) {
            c.names.push_back(name);
        }
    }
    return c;
}

bool same_prefix(const Components& a, const Components& b) {
    if (a.kind != b.kind) {
        return false;
    }
    if (a.kind == PrefixKind::disk || a.kind == PrefixKind::verbatim_disk) {
        return ascii_upper(a.prefix[0]) == ascii_upper(b.prefix[0]);
    }
    return a.prefix == b.prefix;
}

// Where the last component starts and ends, or none when the path has only a prefix and root.
struct LastComponent {
    std::size_t start;
    std::size_t end;
};

std::optional<LastComponent> find_last_component(std::string_view path) {
    const Components c = split(path);
    if (c.names.empty()) {
        return std::nullopt;
    }
    const std::string_view last = c.names.back();
    const auto start = static_cast<std::size_t>(last.data() - path.data());
    return LastComponent{start, start + last.size()};
}

}  // namespace

bool is_separator(char c, bool verbatim) {
    return c == '\\' || (!verbatim && c == '/');
}

PathRoot root_of(std::string_view path) {
    const Components c = split(path);
    const bool relative = !c.rooted && (c.kind == PrefixKind::none || c.kind == PrefixKind::disk);
    return PathRoot{.text = path.substr(0, c.names_start),
                    .verbatim = is_verbatim(c.kind),
                    .relative = relative};
}

std::vector<std::string_view> names_of(std::string_view path) {
    const PathRoot root = root_of(path);
    std::string_view rest = path.substr(root.text.size());
    std::vector<std::string_view> names;
    while (!rest.empty()) {
        const std::string_view name = take_name(rest, root.verbatim);
        if (!name.empty()) {
            names.push_back(name);
        }
    }
    return names;
}

std::optional<std::string_view> parent_folder(std::string_view path) {
    const auto last = find_last_component(path);
    if (!last) {
        return std::nullopt;
    }
    std::string_view parent = path.substr(0, last->start);
    const Components c = split(parent);
    // Separators between the parent and the last name do not belong to the parent, unless they
    // are its root.
    while (!parent.empty() && is_separator(parent.back(), false) && !c.names.empty()) {
        parent.remove_suffix(1);
    }
    return parent;
}

std::string_view last_component(std::string_view path) {
    const auto last = find_last_component(path);
    return last ? path.substr(last->start, last->end - last->start) : std::string_view{};
}

std::string join_path(std::string_view folder, std::string_view name) {
    std::string joined(folder);
    if (!joined.empty() && joined.back() != '\\' && joined.back() != '/' &&
        !(joined.size() == 2 && is_drive(joined))) {
        joined += '\\';
    }
    joined += name;
    return joined;
}

bool same_path(std::string_view a, std::string_view b) {
    const Components ca = split(a);
    const Components cb = split(b);
    return same_prefix(ca, cb) && ca.rooted == cb.rooted && ca.names == cb.names;
}

}  // namespace quelp::sys::win32
