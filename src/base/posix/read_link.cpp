#include "base/posix/read_link.h"

#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace quelp::sys {

std::expected<std::string, Fault> read_link(const std::string& path) {
    std::string buffer(PATH_MAX, '\0');
    for (;;) {
        const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (length < 0) {
            return std::unexpected(Fault{"readlink", static_cast<std::uint32_t>(errno)});
        }
        if (static_cast<std::size_t>(length) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(length));
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace quelp::sys
