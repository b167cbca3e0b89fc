#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <vector>

#include "base/create_folder_failure.h"
#include "base/path.h"

// The walk that creates a folder and every missing folder above it, written once on two steps
// that each of its users gives: the substitute WSL and the walk's tests.
namespace quelp::sys {

// Why a folder tree was not made.
struct FolderTreeFailure {
    // The system's error code for the folder that could not be made; none when the top of the
    // path cannot be reached.
    std::optional<std::uint32_t> code;
};

// Creates `path`, whose parent exists now. Another process may have made it in the meantime,
// which counts as made.
template <typename Folders>
std::expected<void, FolderTreeFailure> create_below(const Folders& folders,
                                                    const std::string& path) {
    auto created = folders.create_folder(path);
    if (created || folders.is_folder(path)) {
        return {};
    }
    return std::unexpected(FolderTreeFailure{created.error().code});
}

// Creates the folder `path` and every missing folder above it with the two steps of `folders`:
// create_folder(path), which creates one folder and gives a CreateFolderFailure, and
// is_folder(path). A folder that exists at the end counts as success, whoever made it. Going
// up, it tries to create the folder and then each folder above whose absence stopped the one
// below, until one is made or is found to exist; then it creates those it passed, going down:
// the work grows with the depth, the stack does not.
template <typename Folders>
std::expected<void, FolderTreeFailure> create_folder_tree(const Folders& folders,
                                                          const std::string& path) {
    // An empty path names no folder to create, and nothing is above it.
    if (path.empty()) {
        return std::unexpected(FolderTreeFailure{});
    }
    // Up: the folders whose parent is missing, deepest first, each a start of `path`. The empty
    // path is the working directory, which exists: it is what a relative name has above it.
    std::vector<std::string_view> missing;
    std::string_view current = path;
    while (!current.empty()) {
        const std::string folder(current);
        auto created = folders.create_folder(folder);
        if (created) {
            break;
        }
        if (created.error().cause != CreateFolderFailure::Cause::parent_missing) {
            if (folders.is_folder(folder)) {
                break;
            }
            return std::unexpected(FolderTreeFailure{created.error().code});
        }
        const auto parent = parent_folder(current);
        if (!parent) {
            return std::unexpected(FolderTreeFailure{});
        }
        missing.push_back(current);
        current = *parent;
    }
    // Down: each missing folder once its parent is there.
    for (const std::string_view folder : std::ranges::reverse_view(missing)) {
        if (auto made = create_below(folders, std::string(folder)); !made) {
            return made;
        }
    }
    return {};
}

}  // namespace quelp::sys
