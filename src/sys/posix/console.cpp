#include <unistd.h>

#include "sys/console.h"
#include "sys/posix/descriptor_io.h"

namespace quelp::sys {

void write_text(Stream stream, std::string_view text) {
    write_whole(stream == Stream::output ? STDOUT_FILENO : STDERR_FILENO, text);
}

}  // namespace quelp::sys
