#pragma once

#include <cstdint>
#include <expected>
#include <string>

// The one platform step of creating a folder tree.
namespace quelp::sys {

struct CreateFolderFailure {
    std::uint32_t code;
    bool parent_missing;  // the folder above it does not exist
};

[[nodiscard]] std::expected<void, CreateFolderFailure> create_folder(const std::string& path);

}  // namespace quelp::sys
