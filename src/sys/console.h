#pragma once

#include <string_view>

#include "sys/stream.h"

namespace quelp::sys {

// Writes `text` whole to the stream: to a console as UTF-16, to a file or pipe as the UTF-8
// bytes unchanged. A write that fails is given up silently: there is nowhere left to report it.
void write_text(Stream stream, std::string_view text);

}  // namespace quelp::sys
