#include "same_name.h"

#include <string>

namespace quelp::sim {
namespace {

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
// in that range, so it is written back as two bytes.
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
            const char32_t capital =
                capital_of((char32_t{lead} & 0x1F) << 6 | (text[i + 1] & 0x3F));
            out += static_cast<char>(0xC0 | (capital >> 6));
            out += static_cast<char>(0x80 | (capital & 0x3F));
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

bool same_name(std::string_view a, std::string_view b) {
    return capitals(a) == capitals(b);
}

}  // namespace quelp::sim
