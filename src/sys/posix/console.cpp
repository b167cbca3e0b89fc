/*
 * Writes a text to standard output or standard error, going on after partial writes and giving up
 * without a report on an error.
 */
#include <unistd.h>

#include <cerrno>

#include "sys/console.h"

namespace quelp::sys {

void write_text(Stream stream, std::string_view text) {
    const int descriptor = stream == Stream::output ? STDOUT_FILENO : STDERR_FILENO;
    while (!text.empty()) {
        const ssize_t written = ::write(descriptor, text.data(), text.size());
        // Interrupted by a signal before any byte went out: the same rest is tried again.
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

}  // namespace quelp::sys
