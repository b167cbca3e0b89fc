#include "base/path.h"

// What is made of each platform's join_path and parent_folder (posix/path.cpp, win32/path.cpp).
namespace quelp::sys {

std::string names_within(const ResolvedPath& path, std::size_t count) {
    std::string within;
    for (std::size_t i = 0; i < count; ++i) {
        within = join_path(within, path.names[i].resolved);
    }
    return within;
}

std::string typed_within(const ResolvedPath& path, std::size_t count) {
    std::string within = path.start == "." && count > 0 ? "" : path.start;
    for (std::size_t i = 0; i < count; ++i) {
        within = join_path(within, path.names[i].typed);
    }
    return within;
}

// A `..` stays only among the names that POSIX resolves: Windows takes them out by their text.
std::string path_once_made(std::string_view folder, std::span<const PathName> names) {
    std::string made(folder);
    for (const PathName& name : names) {
        if (name.resolved != "..") {
            made = join_path(made, name.resolved);
        } else if (const auto parent = parent_folder(made)) {
            made = std::string(*parent);
        }
    }
    return made;
}

}  // namespace quelp::sys
