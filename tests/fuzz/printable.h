#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace quelp::fuzz {

// The bytes with everything but printable ASCII, and the backslash, written as \xNN: a failing
// input shown on the terminal as it is.
inline std::string printable(std::string_view bytes) {
    std::string text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && c != '\\') {
            text += c;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            text += escaped;
        }
    }
    return text;
}

}  // namespace quelp::fuzz
