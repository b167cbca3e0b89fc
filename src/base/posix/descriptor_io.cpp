#include "base/posix/descriptor_io.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace quelp::sys {

bool write_whole(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool read_up_to(int descriptor, std::size_t limit, std::string& out) {
    char buffer[65536];
    while (out.size() < limit) {
        const std::size_t wanted = std::min(sizeof buffer, limit - out.size());
        const ssize_t got = ::read(descriptor, buffer, wanted);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            return true;
        }
        out.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
}

}  // namespace quelp::sys
