#pragma once

#include <expected>
#include <string>

#include "base/create_folder_failure.h"

namespace quelp::sys {

// Creates the one folder `path` (CreateDirectoryW), whose parent must exist, by the path that the
// file functions take at any length.
[[nodiscard]] std::expected<void, CreateFolderFailure> make_folder(const std::string& path);

}  // namespace quelp::sys
