#pragma once

#include <expected>
#include <string>

#include "base/create_folder_failure.h"

namespace quelp::sys {

// Creates the one folder `name` in the open folder `folder` (AT_FDCWD: the working folder; a name
// that is an absolute path ignores it), whose parent must exist.
[[nodiscard]] std::expected<void, CreateFolderFailure> make_folder_at(int folder,
                                                                      const std::string& name);

}  // namespace quelp::sys
