#pragma once

#include <cstdint>
#include <expected>
#include <string>

#include "error.h"

// Creating a folder tree out of two steps that the platform gives, or a test.
namespace quelp::sys {

// Creating one folder failed.
struct CreateFolderFailure {
    std::uint32_t code;
    bool parent_missing;  // the folder above it does not exist
};

// The two steps that a folder tree is made of: the system's, or a test's own.
struct FolderSteps {
    // Creates the one folder `path`, whose parent must exist.
    std::expected<void, CreateFolderFailure> (*create)(const std::string& path);
    bool (*is_folder)(const std::string& path);
};

// Creates the folder `path` and every missing folder above it with `steps`, as
// Host::create_folder_tree describes. It walks up once to the first folder that exists, then
// creates the missing ones going down: the work grows with the depth, the stack does not.
[[nodiscard]] std::expected<void, Error> create_folder_tree(const std::string& path,
                                                            const FolderSteps& steps);

}  // namespace quelp::sys
