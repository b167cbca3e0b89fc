/*
 * Checks how many terminal columns a UTF-8 text takes, which is neither its bytes nor its
 * characters.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "cli/display_width.h"

namespace quelp::cli {
namespace {

TEST(DisplayWidth, WideAndFullwidthCharactersTakeTwoColumns) {
    struct Case {
        std::string_view text;
        std::size_t width;
    };
    // The katakana row has 12 bytes and 4 characters but 8 columns, while the accented row has 5
    // bytes and 3 columns. Halfwidth and ambiguous characters count as one column.
    const Case cases[] = {
        {"", 0},
        {"--src <source>", 14},
        {"\xC3\xA9t\xC3\xA9", 3},                                 // été
        {"\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB", 8},  // ファイル
        {"\xE4\xB8\xAD\xE6\x96\x87", 4},                          // 中文
        {"\xEA\xB0\x80", 2},                                      // 가
        {"\xEF\xBC\xA1", 2},                                      // fullwidth A
        {"\xEF\xBD\xA1", 1},                                      // halfwidth ideographic full stop
        {"\xF0\x9F\x98\x80", 2},                                  // grinning face
        {"\xF0\xA0\x80\x80", 2},                                  // CJK extension B
        {"\xE2\x94\x80", 1},                                      // box drawing, ambiguous
        {"\xCE\xB1", 1},                                          // Greek alpha
    };
    for (const Case& c : cases) {
        // Names the row in a failure message, since EXPECT_EQ lets the loop go on to the next one.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(display_width(c.text), c.width);
    }
}

}  // namespace
}  // namespace quelp::cli
