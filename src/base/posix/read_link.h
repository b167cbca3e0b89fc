#pragma once

#include <expected>
#include <string>

#include "base/fault.h"

namespace quelp::sys {

// The target of the symbolic link at `path`, read whole however long it is.
[[nodiscard]] std::expected<std::string, Fault> read_link(const std::string& path);

}  // namespace quelp::sys
