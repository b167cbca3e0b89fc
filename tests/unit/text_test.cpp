/*
 * Pins down how text passes between UTF-8 and UTF-16, and what becomes of input that is not well
 * formed. The strict conversions and the validity check report such input, while the lossy ones
 * put U+FFFD in its place. The reader tests look at a single character at the front of a string,
 * its value and the bytes it takes, which decides where reading goes on. The last test covers the
 * escapes of control characters.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/text.h"

namespace quelp::sys {
namespace {

TEST(Text, Utf16HasSurrogatePairsForCharactersAboveTheBasicPlane) {
    // U+1F600 less 0x10000 is 0xF600: its upper ten bits, 0x3D, give 0xD83D and its lower ten,
    // 0x200, give 0xDE00.
    EXPECT_EQ(to_utf16("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"),
              (std::u16string{u'a', 0x00E9, 0x20AC, 0xD83D, 0xDE00}));
    EXPECT_EQ(from_utf16(std::u16string{u'a', 0x00E9, 0x20AC, 0xD83D, 0xDE00}),
              "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
}

// A low half before a high one is no pair either, so the two in the wrong order are refused like a
// single one.
TEST(Text, LoneSurrogatesHaveNoTextButALossyOne) {
    for (const std::u16string& lone :
         {std::u16string{0xD83D}, std::u16string{u'x', 0xDE00}, std::u16string{0xDE00, 0xD83D}}) {
        SCOPED_TRACE(lone.size());
        EXPECT_FALSE(from_utf16(lone).has_value());
        EXPECT_NE(from_utf16_lossy(lone).find("\xEF\xBF\xBD"), std::string::npos);
    }
    EXPECT_EQ(from_utf16_lossy(std::u16string{u'a', 0xD800, u'b'}),
              "a\xEF\xBF\xBD"
              "b");
}

TEST(Text, InvalidUtf8IsRecognisedAndReplaced) {
    struct Case {
        std::string bytes;
        bool valid;
        std::string lossy;
    };
    // The number of replacements follows the bytes each bad sequence takes: C0 starts nothing, so
    // C0 and AF count one each, but ED A0 80 is taken whole and gives one. The literal after FF is
    // split because a hex escape would take the "b" as another digit.
    const Case cases[] = {
        {"plain", true, "plain"},
        {"\xF0\x9F\x98\x80", true, "\xF0\x9F\x98\x80"},
        {"a\xFF"
         "b",
         false,
         "a\xEF\xBF\xBD"
         "b"},
        {"\xC0\xAF", false, "\xEF\xBF\xBD\xEF\xBF\xBD"},  // overlong
        {"\xED\xA0\x80", false, "\xEF\xBF\xBD"},          // encoded surrogate
        {"\xE2\x82", false, "\xEF\xBF\xBD"},              // cut short
        {std::string("a\0b", 3), true, std::string("a\0b", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(is_valid_utf8(c.bytes), c.valid);
        EXPECT_EQ(utf8_lossy(c.bytes), c.lossy);
    }
}

TEST(Text, TheReaderTakesWellFormedCharactersWhole) {
    // The values sit at the edges of each length, and on both sides of the surrogate gap, D7FF and
    // E000.
    const std::vector<std::pair<std::string, CodePoint>> cases = {
        {"a", {U'a', 1}},
        {std::string("\0", 1), {0, 1}},
        {"\xC2\x80", {0x80, 2}},
        {"\xE0\xA0\x80", {0x800, 3}},
        {"\xED\x9F\xBF", {0xD7FF, 3}},
        {"\xEE\x80\x80", {0xE000, 3}},
        {"\xF0\x90\x80\x80", {0x10000, 4}},
        {"\xF4\x8F\xBF\xBF", {0x10FFFF, 4}},
    };
    for (const auto& [bytes, expected] : cases) {
        SCOPED_TRACE(bytes);
        const CodePoint read = first_code_point(bytes + "z");
        EXPECT_EQ(read.value, expected.value);
        EXPECT_EQ(read.size, expected.size);
    }
}

TEST(Text, TheReaderRefusesWhatIsNotWellFormed) {
    // Each is read as one U+FFFD taking `size` bytes; reading then goes on after them.
    const std::vector<std::pair<std::string, std::size_t>> cases = {
        {"\xC0\x80", 1},          // overlong two-byte form of U+0000: C0 starts nothing
        {"\xE0\x80\x80", 3},      // overlong three-byte form of U+0000
        {"\xF0\x80\x80\x80", 4},  // overlong four-byte form of U+0000
        {"\xED\xA0\x80", 3},      // U+D800, a surrogate
        {"\xED\xBF\xBF", 3},      // U+DFFF, a surrogate
        {"\xF4\x90\x80\x80", 4},  // U+110000, above the last character
        {"\xF5\x80\x80\x80", 1},  // a lead byte of no sequence
        {"\xE2\x82", 2},          // cut short
        {"\xF0\x9F\x98", 3},      // cut short
        {"\x80", 1},              // a continuation byte alone
        {"\xFF", 1},
    };
    for (const auto& [bytes, size] : cases) {
        SCOPED_TRACE(bytes);
        // The "z" must survive a sequence cut short: E2 82 takes two bytes and leaves it to be
        // read next.
        const CodePoint read = first_code_point(bytes + "z");
        EXPECT_EQ(read.value, replacement_character);
        EXPECT_EQ(read.size, size);
        EXPECT_FALSE(is_valid_utf8(bytes));
        EXPECT_EQ(code_points(bytes + "z").back(), U'z');
    }
}

TEST(Text, ControlCharactersEscapeAsInATomlBasicString) {
    const std::vector<std::pair<char32_t, std::string>> cases = {
        {0x00, "\\u0000"}, {0x08, "\\b"},     {0x09, "\\t"},     {0x0A, "\\n"},
        {0x0C, "\\f"},     {0x0D, "\\r"},     {0x1B, "\\u001B"}, {0x1F, "\\u001F"},
        {0x7F, "\\u007F"}, {0x85, "\\u0085"}, {0x9F, "\\u009F"},
    };
    for (const auto& [control, escape] : cases) {
        // C++20 deletes narrow stream output of a char32_t, so the trace shows its number.
        SCOPED_TRACE(static_cast<unsigned>(control));
        EXPECT_EQ(control_escape(control), escape);
    }
}

}  // namespace
}  // namespace quelp::sys
