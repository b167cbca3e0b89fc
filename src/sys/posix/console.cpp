#include <unistd.h>

#include "base/posix/descriptor_io.h"
#include "sys/console.h"

namespace quelp::sys {

void write_text(Stream stream, std::string_view text) {
    write_whole(stream == Stream::output ? STDOUT_FILENO : STDERR_FILENO, text);
}

}  // namespace quelp::sys
