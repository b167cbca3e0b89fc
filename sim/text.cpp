#include "text.h"

namespace quelp::sim {
namespace {

constexpr char32_t replacement_character = 0xFFFD;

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

bool is_high_surrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool is_low_surrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Latin Extended-A pairs each capital with its small letter; which of the two comes first
// changes twice in the block.
char32_t latin_extended_a_capital(char32_t c) {
    const bool capital_is_even = (c <= 0x137) || (c >= 0x14A && c <= 0x177);
    const bool capital_is_odd = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    const bool is_even = c % 2 == 0;
    if ((capital_is_even && !is_even) || (capital_is_odd && is_even)) {
        return c - 1;
    }
    return c;
}

// The capital of a letter of U+0080 to U+07FF (the two-byte range of UTF-8); every capital stays
// in that range.
char32_t capital_of(char32_t c) {
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) {
        return c - 0x20;
    }
    if (c == 0xFF) {
        return 0x178;
    }
    // Dotted and dotless i have no partner of their own in this block.
    if (c >= 0x100 && c <= 0x17E && c != 0x130 && c != 0x131) {
        return latin_extended_a_capital(c);
    }
    if (c == 0x3C2) {
        return 0x3A3;
    }
    if (c >= 0x3B1 && c <= 0x3CB) {
        return c - 0x20;
    }
    if (c >= 0x430 && c <= 0x44F) {
        return c - 0x20;
    }
    if (c >= 0x450 && c <= 0x45F) {
        return c - 0x50;
    }
    return c;
}

bool is_continuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Every letter that folds is ASCII or a two-byte sequence; all other bytes, invalid ones
// included, are kept as they are.
std::string capitals(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead >= 'a' && lead <= 'z') {
            out += static_cast<char>(lead - 'a' + 'A');
        } else if (lead >= 0xC2 && lead <= 0xDF && i + 1 < text.size() &&
                   is_continuation(text[i + 1])) {
            const char32_t c = (char32_t{lead} & 0x1F) << 6 | (text[i + 1] & 0x3F);
            append_utf8(out, capital_of(c));
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

std::string to_utf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t unit = utf16[i];
        if (is_high_surrogate(unit) && i + 1 < utf16.size() && is_low_surrogate(utf16[i + 1])) {
            append_utf8(out, 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
            ++i;
        } else if (is_high_surrogate(unit) || is_low_surrogate(unit)) {
            append_utf8(out, replacement_character);
        } else {
            append_utf8(out, unit);
        }
    }
    return out;
}

bool same_name(std::string_view a, std::string_view b) {
    return capitals(a) == capitals(b);
}

}  // namespace quelp::sim
