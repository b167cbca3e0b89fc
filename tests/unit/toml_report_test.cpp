/*
 * Checks the exact text that format_flags and format_configuration give for a distro's
 * configuration. Apart from the direct checks of format_flags and one comparison of a whole report
 * with expected::report, the tests format a configuration, cut the text into lines and look at
 * fixed positions. The table header is at index 0, the version at 1, the default uid at 2, the
 * three flag lines at 3 to 5 and the environment at 6. A line added or moved in the report
 * therefore shifts the indexes that these tests use.
 */
#include "commands/toml_report.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "expected/report.h"

namespace quelp::commands {
namespace {

using Lines = std::vector<std::string>;

// What follows the last line feed is pushed even when it is empty, so "a\nb" gives two lines but
// "a\nb\n" gives three. A count of seven thus also shows that the report ends without a line feed.
// Empty text gives one empty line.
Lines split_lines(const std::string& text) {
    Lines lines;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos;
         end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

// The fixed values matter to callers: the table name test expects version 2 from here, while
// others overwrite only the field that they vary.
wsl::DistroConfiguration configuration_with_flags(std::uint32_t flags) {
    return {.name = "Debian",
            .version = 2,
            .default_uid = 0,
            .flags = flags,
            .default_environment_values = {}};
}

TEST(TomlReport, FormatFlagsNamesTheSetBitsLowestFirstOrNone) {
    // Bits without a name are left out: 12 is 8 + 4 and gives only the text for 4, and all 32 bits
    // set read the same as 7. NONE appears only for 0 here.
    const std::vector<std::pair<std::uint32_t, std::string>> cases = {
        {0, "NONE (0)"},
        {1, "ENABLE_INTEROP (1)"},
        {2, "APPEND_NT_PATH (2)"},
        {3, "ENABLE_INTEROP (1) | APPEND_NT_PATH (2)"},
        {4, "ENABLE_DRIVE_MOUNTING (4)"},
        {5, "ENABLE_INTEROP (1) | ENABLE_DRIVE_MOUNTING (4)"},
        {6, "APPEND_NT_PATH (2) | ENABLE_DRIVE_MOUNTING (4)"},
        {7, "ENABLE_INTEROP (1) | APPEND_NT_PATH (2) | ENABLE_DRIVE_MOUNTING (4)"},
        {12, "ENABLE_DRIVE_MOUNTING (4)"},
        {0xFFFFFFFF, "ENABLE_INTEROP (1) | APPEND_NT_PATH (2) | ENABLE_DRIVE_MOUNTING (4)"},
    };
    for (const auto& [flags, text] : cases) {
        SCOPED_TRACE(flags);
        EXPECT_EQ(format_flags(flags), text);
    }
}

TEST(TomlReport, TheFlagLinesShowBinaryWithoutPaddingTheNamesAndTheDecimalValue) {
    // The binary form has no leading zeros, so 2 is 0b10 and 5 is 0b101, yet 0 keeps a single
    // digit.
    const std::vector<std::pair<std::uint32_t, Lines>> cases = {
        {0, {"# flags: 0b0", "# NONE (0)", "flags = 0"}},
        {1, {"# flags: 0b1", "# ENABLE_INTEROP (1)", "flags = 1"}},
        {2, {"# flags: 0b10", "# APPEND_NT_PATH (2)", "flags = 2"}},
        {3, {"# flags: 0b11", "# ENABLE_INTEROP (1) | APPEND_NT_PATH (2)", "flags = 3"}},
        {4, {"# flags: 0b100", "# ENABLE_DRIVE_MOUNTING (4)", "flags = 4"}},
        {5, {"# flags: 0b101", "# ENABLE_INTEROP (1) | ENABLE_DRIVE_MOUNTING (4)", "flags = 5"}},
        {6, {"# flags: 0b110", "# APPEND_NT_PATH (2) | ENABLE_DRIVE_MOUNTING (4)", "flags = 6"}},
        {7,
         {"# flags: 0b111", "# ENABLE_INTEROP (1) | APPEND_NT_PATH (2) | ENABLE_DRIVE_MOUNTING (4)",
          "flags = 7"}},
    };
    for (const auto& [flags, flag_lines] : cases) {
        SCOPED_TRACE(flags);

        const Lines lines = split_lines(format_configuration(configuration_with_flags(flags)));

        // An assertion that ends the test, because the iterators below would run past the end of a
        // shorter report.
        ASSERT_EQ(lines.size(), 7u);
        EXPECT_EQ(Lines(lines.begin() + 3, lines.begin() + 6), flag_lines);
    }
}

TEST(TomlReport, FormatConfigurationWritesSevenLinesWithoutAFinalLineFeed) {
    // No flags are handed to expected::report, so the 7 set here has to agree with what it writes
    // by itself.
    const wsl::DistroConfiguration configuration = {
        .name = "Debian",
        .version = 1,
        .default_uid = 1000,
        .flags = 7,
        .default_environment_values = {"HOSTTYPE=x86_64", "LANG=en_US.UTF-8",
                                       "TERM=xterm-256color"},
    };

    // The report that get-configuration prints is this text and its final line feed.
    EXPECT_EQ(format_configuration(configuration) + "\n",
              expected::report({.table = "Debian",
                                .version = "1",
                                .default_uid = "1000",
                                .environment = "[\"HOSTTYPE=x86_64\", \"LANG=en_US.UTF-8\", "
                                               "\"TERM=xterm-256color\"]"}));
}

TEST(TomlReport, NumbersAreWrittenInPlainDecimalUpToTheLargest) {
    // 4294967295 is 2^32 - 1: a formatter that went through a signed 32-bit integer would print -1
    // instead.
    const wsl::DistroConfiguration configuration = {
        .name = "Debian",
        .version = 4294967295,
        .default_uid = 4294967295,
        .flags = 0,
        .default_environment_values = {},
    };

    const Lines lines = split_lines(format_configuration(configuration));

    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[1], "version = 4294967295");
    EXPECT_EQ(lines[2], "default_uid = 4294967295");
}

TEST(TomlReport, TheEnvironmentLineQuotesEachStringInWslsOrder) {
    const std::vector<std::pair<Lines, std::string>> cases = {
        {{}, "default_environment_values = []"},
        {{"A=1"}, "default_environment_values = [\"A=1\"]"},
        {{"A=1", "", "B=2"}, "default_environment_values = [\"A=1\", \"\", \"B=2\"]"},
        {{"SAY=\"hi\"", "WSLENV=A\\B", "CONTROL=\t\x01"},
         "default_environment_values = [\"SAY=\\\"hi\\\"\", \"WSLENV=A\\\\B\", "
         "\"CONTROL=\\t\\u0001\"]"},
    };
    for (const auto& [values, line] : cases) {
        SCOPED_TRACE(line);
        wsl::DistroConfiguration configuration = configuration_with_flags(5);
        configuration.default_environment_values = values;

        const Lines lines = split_lines(format_configuration(configuration));

        ASSERT_EQ(lines.size(), 7u);
        EXPECT_EQ(lines[6], line);
    }
}

TEST(TomlReport, TheTableNameIsBareWhenItIsABareKeyAndABasicStringOtherwise) {
    // Letters, digits, underscores and hyphens can stand bare. A period cannot: unquoted,
    // [Ubuntu-22.04] would mean a table 04 inside Ubuntu-22. The two bytes of the accented letter
    // pass through unescaped. The b after them is spelled \x62 because a plain b would be read as
    // one more hex digit of \xA9.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Debian", "[Debian]"},
        {"dEBIAN", "[dEBIAN]"},
        {"Ubuntu_22-04", "[Ubuntu_22-04]"},
        {"2204", "[2204]"},
        {"-", "[-]"},
        {"Ubuntu-22.04", "[\"Ubuntu-22.04\"]"},
        {"my distro", "[\"my distro\"]"},
        {"a[b]", "[\"a[b]\"]"},
        {"say \"hi\"", "[\"say \\\"hi\\\"\"]"},
        {"back\\slash", "[\"back\\\\slash\"]"},
        {"tab\there\n", "[\"tab\\there\\n\"]"},
        {"bell\x07", "[\"bell\\u0007\"]"},
        {"D\xC3\xA9\x62ian", "[\"D\xC3\xA9\x62ian\"]"},
        {"it's", "[\"it's\"]"},
        {"", "[\"\"]"},
    };
    for (const auto& [name, header] : cases) {
        SCOPED_TRACE(name);
        wsl::DistroConfiguration configuration = configuration_with_flags(7);
        configuration.name = name;

        const Lines lines = split_lines(format_configuration(configuration));

        ASSERT_EQ(lines.size(), 7u);
        EXPECT_EQ(lines[0], header);
        // Shows that the header took up exactly one line: a raw line feed from the name
        // "tab\there\n" would push the version down.
        EXPECT_EQ(lines[1], "version = 2");
    }
}

}  // namespace
}  // namespace quelp::commands
