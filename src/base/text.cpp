#include "base/text.h"

namespace quelp::sys {
namespace {

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes the UTF-8 sequence at `pos` and moves past it; none for an invalid sequence, after
// which `pos` stands past its longest valid-looking start (one replacement per bad run).
std::optional<char32_t> decode_utf8(std::string_view s, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    std::size_t length = 0;
    char32_t c = 0;
    char32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, c = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, c = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, c = lead & 0x07, minimum = 0x10000;
    } else {
        ++pos;
        return std::nullopt;
    }
    std::size_t i = 1;
    for (; i < length && pos + i < s.size() && (byte(pos + i) & 0xC0) == 0x80; ++i) {
        c = (c << 6) | (byte(pos + i) & 0x3F);
    }
    pos += i;
    if (i < length || c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return std::nullopt;
    }
    return c;
}

bool is_high_surrogate(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool is_low_surrogate(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

// Converts UTF-16 to UTF-8; false when an unpaired surrogate had to be replaced.
bool convert_utf16(std::u16string_view utf16, std::string& out) {
    bool valid = true;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t u = utf16[i];
        if (is_high_surrogate(u) && i + 1 < utf16.size() && is_low_surrogate(utf16[i + 1])) {
            append_utf8(out, 0x10000 + ((char32_t{u} - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
            ++i;
        } else if (is_high_surrogate(u) || is_low_surrogate(u)) {
            append_utf8(out, replacement_character);
            valid = false;
        } else {
            append_utf8(out, u);
        }
    }
    return valid;
}

}  // namespace

CodePoint first_code_point(std::string_view text) {
    std::size_t size = 0;
    const char32_t value = decode_utf8(text, size).value_or(replacement_character);
    return {value, size};
}

std::u32string code_points(std::string_view text) {
    std::u32string result;
    while (!text.empty()) {
        const CodePoint code_point = first_code_point(text);
        result.push_back(code_point.value);
        text.remove_prefix(code_point.size);
    }
    return result;
}

std::u16string to_utf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t c = decode_utf8(utf8, pos).value_or(replacement_character);
        if (c >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

std::optional<std::string> from_utf16(std::u16string_view utf16) {
    std::string out;
    if (!convert_utf16(utf16, out)) {
        return std::nullopt;
    }
    return out;
}

std::string from_utf16_lossy(std::u16string_view utf16) {
    std::string out;
    convert_utf16(utf16, out);
    return out;
}

bool is_valid_utf8(std::string_view bytes) {
    for (std::size_t pos = 0; pos < bytes.size();) {
        if (!decode_utf8(bytes, pos)) {
            return false;
        }
    }
    return true;
}

std::string utf8_lossy(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t pos = 0; pos < bytes.size();) {
        append_utf8(out, decode_utf8(bytes, pos).value_or(replacement_character));
    }
    return out;
}

std::string control_escape(char32_t control) {
    switch (control) {
        case '\b':
            return "\\b";
        case '\t':
            return "\\t";
        case '\n':
            return "\\n";
        case '\f':
            return "\\f";
        case '\r':
            return "\\r";
        default:
            break;
    }
    constexpr std::string_view hex_digits = "0123456789ABCDEF";
    return std::string("\\u00") + hex_digits[(control >> 4) & 0xF] + hex_digits[control & 0xF];
}

}  // namespace quelp::sys
