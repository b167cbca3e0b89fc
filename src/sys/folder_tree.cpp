#include <ranges>
#include <string_view>
#include <vector>

#include "sys/error_text.h"
#include "sys/folder_tree.h"
#include "sys/path.h"

namespace quelp::sys {
namespace {

const Error whole_tree_failure{"failed to create whole tree"};

// Creates `path`, whose parent exists now. Another process may have made it in the meantime,
// which counts as made.
std::expected<void, Error> create_below(const std::string& path, const FolderSteps& steps) {
    auto created = steps.create(path);
    if (created || steps.is_folder(path)) {
        return {};
    }
    return std::unexpected(Error{system_error_text(created.error().code)});
}

}  // namespace

std::expected<void, Error> create_folder_tree(const std::string& path, const FolderSteps& steps) {
    // An empty path names no folder to create, and nothing is above it.
    if (path.empty()) {
        return std::unexpected(whole_tree_failure);
    }
    // Up: the folders whose parent is missing, deepest first, each a start of `path`. The empty
    // path is the working directory, which exists: it is what a relative name has above it.
    std::vector<std::string_view> missing;
    std::string_view current = path;
    while (!current.empty()) {
        const std::string folder(current);
        auto created = steps.create(folder);
        if (created) {
            break;
        }
        if (!created.error().parent_missing) {
            if (steps.is_folder(folder)) {
                break;
            }
            return std::unexpected(Error{system_error_text(created.error().code)});
        }
        const auto parent = parent_folder(current);
        if (!parent) {
            return std::unexpected(whole_tree_failure);
        }
        missing.push_back(current);
        current = *parent;
    }
    // Down: each missing folder once its parent is there.
    for (const std::string_view folder : std::ranges::reverse_view(missing)) {
        if (auto made = create_below(std::string(folder), steps); !made) {
            return made;
        }
    }
    return {};
}

}  // namespace quelp::sys
