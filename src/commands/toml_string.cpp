#include "commands/toml_string.h"

#include "base/text.h"

namespace quelp::commands {
namespace {

void append_escaped(std::string& out, char character) {
    // Where char is signed, 0xC3 would be negative, count as below 0x20 and be escaped.
    const auto byte = static_cast<unsigned char>(character);
    if (character == '"' || character == '\\') {
        out += '\\';
        out += character;
    } else if (byte < 0x20 || byte == 0x7F) {
        out += sys::control_escape(byte);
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
