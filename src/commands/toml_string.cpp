#include "commands/toml_string.h"

namespace quelp::commands {
namespace {

void append_unicode_escape(std::string& out, unsigned char byte) {
    constexpr std::string_view hex_digits = "0123456789ABCDEF";
    out += "\\u00";
    out += hex_digits[byte >> 4];
    out += hex_digits[byte & 0xF];
}

void append_escaped(std::string& out, char character) {
    switch (character) {
        case '"':
            out += "\\\"";
            return;
        case '\\':
            out += "\\\\";
            return;
        case '\b':
            out += "\\b";
            return;
        case '\t':
            out += "\\t";
            return;
        case '\n':
            out += "\\n";
            return;
        case '\f':
            out += "\\f";
            return;
        case '\r':
            out += "\\r";
            return;
        default:
            break;
    }
    const auto byte = static_cast<unsigned char>(character);
    if (byte < 0x20 || byte == 0x7F) {
        append_unicode_escape(out, byte);
    } else {
        out += character;
    }
}

}  // namespace

std::string quote_toml_string(std::string_view text) {
    std::string quoted = "\"";
    for (const char character : text) {
        append_escaped(quoted, character);
    }
    quoted += '"';
    return quoted;
}

}  // namespace quelp::commands
