/*
 * Rewrites bytes as printable ASCII and back. Because '%' is escaped as well, decoding an encoded
 * text gives exactly the bytes that went in. The encoder writes capital hexadecimal digits, and
 * the decoder takes both cases.
 */
#include "percent_encoding.h"

#include <optional>

namespace quelp::sim {
namespace {

constexpr char hex_digits[] = "0123456789ABCDEF";

// A space is kept, while tabs, line breaks and bytes from 0x7F up are escaped.
bool is_kept(unsigned char byte) {
    return byte >= 0x20 && byte <= 0x7E && byte != '%';
}

std::optional<int> hex_value(char digit) {
    if (digit >= '0' && digit <= '9') {
        return digit - '0';
    }
    if (digit >= 'A' && digit <= 'F') {
        return digit - 'A' + 10;
    }
    if (digit >= 'a' && digit <= 'f') {
        return digit - 'a' + 10;
    }
    return std::nullopt;
}

// The byte that the escape at the start of `text` stands for, if it is one.
std::optional<char> escaped_byte(std::string_view text) {
    // The size is tested first, so that a '%' near the end reads nothing past the text.
    if (text.size() < 3 || text[0] != '%') {
        return std::nullopt;
    }
    const std::optional<int> high = hex_value(text[1]);
    const std::optional<int> low = hex_value(text[2]);
    if (!high || !low) {
        return std::nullopt;
    }
    return static_cast<char>(*high << 4 | *low);
}

}  // namespace

std::string percent_encode(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        // A plain char may be negative, which would make the table index negative. Byte 0xE9 gives
        // indexes 14 and 9, hence "%E9".
        const auto byte = static_cast<unsigned char>(c);
        if (is_kept(byte)) {
            text += c;
        } else {
            text += '%';
            text += hex_digits[byte >> 4];
            text += hex_digits[byte & 0x0F];
        }
    }
    return text;
}

std::string percent_decode(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (const std::optional<char> byte = escaped_byte(text.substr(i))) {
            bytes += *byte;
            // With the loop's own step this passes all three characters. A decoded byte is not
            // looked at again: "%2541" becomes "%41".
            i += 2;
        } else {
            bytes += text[i];
        }
    }
    return bytes;
}

}  // namespace quelp::sim
