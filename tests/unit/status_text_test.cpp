#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "cli/display_width.h"
#include "sys/status_text.h"

namespace quelp::sys {
namespace {

TEST(StatusText, TheRewriteShowsMinutesUnpaddedAndSecondsInTwoDigits) {
    struct Case {
        std::uint64_t elapsed_seconds;
        std::string_view text;
    };
    const Case cases[] = {
        {1, "\rRegistering Alpine... 0:01"},     {9, "\rRegistering Alpine... 0:09"},
        {10, "\rRegistering Alpine... 0:10"},    {59, "\rRegistering Alpine... 0:59"},
        {60, "\rRegistering Alpine... 1:00"},    {61, "\rRegistering Alpine... 1:01"},
        {599, "\rRegistering Alpine... 9:59"},   {600, "\rRegistering Alpine... 10:00"},
        {3599, "\rRegistering Alpine... 59:59"}, {3600, "\rRegistering Alpine... 60:00"},
        {3665, "\rRegistering Alpine... 61:05"}, {360000, "\rRegistering Alpine... 6000:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsed_seconds);
        EXPECT_EQ(status_rewrite("Registering Alpine...", c.elapsed_seconds), c.text);
    }
}

TEST(StatusText, TheRewriteKeepsTheLabelAsGiven) {
    EXPECT_EQ(status_rewrite("Registering D\xC3\xA9"
                             "bian \xE4\xB8\xAD...",
                             7),
              "\rRegistering D\xC3\xA9"
              "bian \xE4\xB8\xAD... 0:07");
}

// Never fewer columns than a terminal takes, so that the blanks of the erasure cover the line.
TEST(StatusText, ConsoleColumnsCoverWhatATerminalShows) {
    struct Case {
        std::string_view text;
        std::size_t columns;
    };
    const Case cases[] = {
        {"", 0},
        {"\xC3\xA9t\xC3\xA9", 3},                                 // été
        {"\xD0\x94\xD0\xB5\xD0\xB1", 3},                          // Cyrillic
        {"\xE4\xB8\xAD\xE6\x96\x87", 4},                          // 中文
        {"\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB", 8},  // ファイル
        {"\xEA\xB0\x80", 2},                                      // 가
        {"\xF0\x9F\x98\x80", 2},                                  // grinning face
        {"\xF0\xA0\x80\x80", 2},                                  // CJK extension B
        {"\xE2\x94\x80", 2},                                      // box drawing: one more
        {"\xFF", 2},                                              // shown as U+FFFD: one more
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(console_columns(c.text), c.columns);
        EXPECT_GE(console_columns(c.text), cli::display_width(c.text));
    }
}

TEST(StatusText, ACarriageReturnTakesNoColumn) {
    EXPECT_EQ(console_columns("\rRegistering Alpine... 0:01"), 26u);
}

TEST(StatusText, TheErasureBlanksEveryColumnBetweenCarriageReturns) {
    struct Case {
        std::string_view shown;
        std::string erasure;
    };
    const Case cases[] = {
        {"\rRegistering Alpine... 0:01", "\r" + std::string(26, ' ') + "\r"},
        {"\rRegistering Alpine... 10:00", "\r" + std::string(27, ' ') + "\r"},
        {"\rRegistering \xE4\xB8\xAD... 0:01", "\r" + std::string(22, ' ') + "\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(status_erasure(c.shown), c.erasure);
    }
}

}  // namespace
}  // namespace quelp::sys
