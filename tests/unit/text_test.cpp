#include <gtest/gtest.h>

#include "sys/text.h"

namespace quelp::sys {
namespace {

TEST(Text, Utf16HasSurrogatePairsForCharactersAboveTheBasicPlane) {
    EXPECT_EQ(to_utf16("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"),
              (std::u16string{u'a', 0x00E9, 0x20AC, 0xD83D, 0xDE00}));
    EXPECT_EQ(from_utf16(std::u16string{u'a', 0x00E9, 0x20AC, 0xD83D, 0xDE00}),
              "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
}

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

}  // namespace
}  // namespace quelp::sys
