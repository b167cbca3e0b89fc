#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cli/display_width.h"
#include "sys/status_text.h"

namespace quelp::sys {
namespace {

TEST(StatusText, ShowsMinutesUnpaddedAndSecondsInTwoDigits) {
    struct Case {
        std::uint64_t elapsed_seconds;
        std::string_view text;
    };
    const Case cases[] = {
        {1, "Registering Alpine... 0:01"},     {9, "Registering Alpine... 0:09"},
        {10, "Registering Alpine... 0:10"},    {59, "Registering Alpine... 0:59"},
        {60, "Registering Alpine... 1:00"},    {61, "Registering Alpine... 1:01"},
        {599, "Registering Alpine... 9:59"},   {600, "Registering Alpine... 10:00"},
        {3599, "Registering Alpine... 59:59"}, {3600, "Registering Alpine... 60:00"},
        {3665, "Registering Alpine... 61:05"}, {360000, "Registering Alpine... 6000:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsed_seconds);
        EXPECT_EQ(status_text("Registering Alpine...", c.elapsed_seconds, std::nullopt), c.text);
    }
}

TEST(StatusText, KeepsTheLabelAsGiven) {
    EXPECT_EQ(status_text("Registering D\xC3\xA9"
                          "bian \xE4\xB8\xAD...",
                          7, 120),
              "Registering D\xC3\xA9"
              "bian \xE4\xB8\xAD... 0:07");
}

// A line that reaches a console's last column may wrap onto a row that the carriage return of
// the next rewrite does not reach, and every second would leave a row behind.
TEST(StatusText, KeepsOffTheLastColumnByCuttingTheLabel) {
    const std::string_view label = "Registering Alpine...";  // 21 columns, 26 with " 0:07"
    const std::string_view wide = "Registering \xE4\xB8\xAD\xE6\x96\x87...";  // 中文: 19 columns
    struct Case {
        std::string_view label;
        std::uint64_t elapsed_seconds;
        std::size_t console_width;
        std::string_view text;
    };
    const Case cases[] = {
        {label, 7, 80, "Registering Alpine... 0:07"},
        {label, 7, 27, "Registering Alpine... 0:07"},
        {label, 7, 26, "Registering Alpine.. 0:07"},
        {label, 7, 17, "Registering 0:07"},
        {label, 600, 17, "Registerin 10:00"},
        {label, 7, 7, "R 0:07"},
        {label, 7, 6, ""},
        {label, 7, 1, ""},
        {label, 7, 0, ""},
        // Never half of a wide character (中 takes two columns), and no blank left at the cut.
        {wide, 7, 25, "Registering \xE4\xB8\xAD\xE6\x96\x87... 0:07"},
        {wide, 7, 20, "Registering \xE4\xB8\xAD 0:07"},
        {wide, 7, 19, "Registering 0:07"},
        {wide, 7, 17, "Registering 0:07"},
        {"\xE4\xB8\xAD", 7, 7, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.console_width) + " columns: " + std::string(c.label));
        const std::string text = status_text(c.label, c.elapsed_seconds, c.console_width);
        EXPECT_EQ(text, c.text);
        EXPECT_LT(console_columns_at_most(text), std::max<std::size_t>(c.console_width, 1));
    }
}

// A tab or a line feed in a name would move the cursor past what the erasure blanks, and leave
// a row or part of the line on the screen: every control character shows as its escape.
TEST(StatusText, ShowsTheLabelsControlCharactersEscaped) {
    struct Case {
        std::string_view label;
        std::optional<std::size_t> console_width;
        std::string_view text;
    };
    const Case cases[] = {
        {"Registering A\tB...", std::nullopt, "Registering A\\tB... 0:07"},
        {"Registering A\nB...", std::nullopt, "Registering A\\nB... 0:07"},
        {"\b\f\r", std::nullopt, "\\b\\f\\r 0:07"},
        {std::string_view("\x00\x01\x1F\x7F", 4), std::nullopt,
         "\\u0000\\u0001\\u001F\\u007F 0:07"},
        // C1 controls, U+0080 to U+009F; U+00A0, a no-break space, is none.
        {"\xC2\x80\xC2\x85\xC2\x9F\xC2\xA0", std::nullopt, "\\u0080\\u0085\\u009F\xC2\xA0 0:07"},
        // An escape takes columns of its own, and is never cut in two.
        {"Registering A\nB...", 21, "Registering A\\n 0:07"},
        {"Registering A\nB...", 20, "Registering A 0:07"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string text = status_text(c.label, 7, c.console_width);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(console_columns_at_most(text), cli::display_width(text));
    }
}

TEST(StatusText, TheRewriteErasesTheOldLineOnlyWhenTheNewOneIsShorter) {
    struct Case {
        std::string_view shown;
        std::string_view text;
        std::optional<std::size_t> console_width;
        std::string rewrite;
    };
    const Case cases[] = {
        {"", "Alpine... 0:01", 80, "\rAlpine... 0:01"},
        {"Alpine... 0:01", "Alpine... 0:02", 80, "\rAlpine... 0:02"},
        {"Alpine... 9:59", "Alpine... 10:00", 80, "\rAlpine... 10:00"},
        {"Alpine... 0:05", "Alpin 0:06", 80, "\r" + std::string(14, ' ') + "\rAlpin 0:06"},
        {"Alpine... 0:05", "", std::nullopt, "\r" + std::string(14, ' ') + "\r"},
        // The console was narrowed to 10 columns since the old line was shown.
        {"Alpine... 0:05", "Alp 0:06", 10, "\r" + std::string(9, ' ') + "\rAlp 0:06"},
        {"", "", 80, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shown) + " -> " + std::string(c.text));
        EXPECT_EQ(status_rewrite(c.shown, c.text, c.console_width), c.rewrite);
    }
}

// Never fewer columns than a terminal takes, so that the blanks of the erasure cover the line.
TEST(StatusText, ConsoleColumnsAtMostCoverWhatATerminalShows) {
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
        EXPECT_EQ(console_columns_at_most(c.text), c.columns);
        EXPECT_GE(console_columns_at_most(c.text), cli::display_width(c.text));
    }
}

TEST(StatusText, ACarriageReturnTakesNoColumn) {
    EXPECT_EQ(console_columns_at_most("\rRegistering Alpine... 0:01"), 26u);
}

// Blanks that reach the last column of a console narrowed since the line was shown would wrap
// onto a second row, which the closing carriage return does not bring the cursor back from.
TEST(StatusText, TheErasureBlanksEveryColumnBetweenCarriageReturnsKeepingOffTheLastOne) {
    struct Case {
        std::string_view shown;
        std::optional<std::size_t> console_width;
        std::string erasure;
    };
    const Case cases[] = {
        {"Registering Alpine... 0:01", std::nullopt, "\r" + std::string(26, ' ') + "\r"},
        {"Registering Alpine... 0:01", 80, "\r" + std::string(26, ' ') + "\r"},
        {"Registering Alpine... 0:01", 27, "\r" + std::string(26, ' ') + "\r"},
        {"Registering Alpine... 0:01", 26, "\r" + std::string(25, ' ') + "\r"},
        {"Registering Alpine... 0:01", 12, "\r" + std::string(11, ' ') + "\r"},
        {"Registering Alpine... 0:01", 1, "\r\r"},
        {"Registering Alpine... 10:00", std::nullopt, "\r" + std::string(27, ' ') + "\r"},
        {"Registering \xE4\xB8\xAD... 0:01", std::nullopt, "\r" + std::string(22, ' ') + "\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shown) + ", " + std::to_string(c.console_width.value_or(0)));
        EXPECT_EQ(status_erasure(c.shown, c.console_width), c.erasure);
    }
}

}  // namespace
}  // namespace quelp::sys
