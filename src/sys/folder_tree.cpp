#include "sys/create_folder.h"
#include "sys/error_text.h"
#include "sys/files.h"
#include "sys/path.h"

namespace quelp::sys {
namespace {

std::expected<void, Error> create_once_more(const std::string& path) {
    auto created = create_folder(path);
    if (created || is_folder(path)) {
        return {};
    }
    return std::unexpected(Error{system_error_text(created.error().code)});
}

// `path` and every missing folder above it. The empty path is the working directory, which
// exists: it is what a relative name has above it.
std::expected<void, Error> create_tree(const std::string& path) {
    if (path.empty()) {
        return {};
    }
    auto created = create_folder(path);
    if (created) {
        return {};
    }
    if (!created.error().parent_missing) {
        if (is_folder(path)) {
            return {};
        }
        return std::unexpected(Error{system_error_text(created.error().code)});
    }
    const auto parent = parent_folder(path);
    if (!parent) {
        return std::unexpected(Error{"failed to create whole tree"});
    }
    if (auto made = create_tree(std::string(*parent)); !made) {
        return made;
    }
    return create_once_more(path);
}

}  // namespace

std::expected<void, Error> create_folder_tree(const std::string& path) {
    // An empty path names no folder to create, and nothing is above it.
    if (path.empty()) {
        return std::unexpected(Error{"failed to create whole tree"});
    }
    return create_tree(path);
}

}  // namespace quelp::sys
