/*
 * Decodes UTF-8 by taking the sequence length from the lead byte and then folding in six bits from
 * each continuation byte. Malformed input never stops the reading: it yields a replacement
 * character and moves on by one byte.
 */
#include "cli/code_points.h"

namespace quelp::cli {
namespace {

constexpr char32_t replacement_character = 0xFFFD;

// Gives 0 for a byte that cannot lead: continuation bytes, C0 and C1, which could only start
// overlong forms, and F5 upwards, which would pass U+10FFFF.
std::size_t sequence_size(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 0;
}

}  // namespace

CodePoint first_code_point(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t size = sequence_size(lead);
    if (size == 1) {
        return {lead, 1};
    }
    if (size == 0 || text.size() < size) {
        return {replacement_character, 1};
    }
    // The shift keeps just the lead's payload bits: 0x1F, 0x0F or 0x07 for sizes 2, 3 and 4. For
    // E2 82 AC the value goes 0x2, 0x82, 0x20AC.
    char32_t value = lead & (0x7F >> size);
    for (std::size_t i = 1; i < size; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) {
            // Consuming one byte lets the offending byte be read afresh: C3 41 gives U+FFFD and
            // then "A".
            return {replacement_character, 1};
        }
        value = (value << 6) | (next & 0x3F);
    }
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

}  // namespace quelp::cli
