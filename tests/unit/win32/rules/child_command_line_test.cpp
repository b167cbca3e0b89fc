/*
 * Checks how child_command_line joins a program and its arguments into one UTF-16 command line.
 * Expected lines are spelled out, and split_command_line reads them back to show that nothing is
 * lost.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.h"
#include "sys/win32/rules/command_line.h"

namespace quelp::sys {
namespace {

// The backslash that ends "C:\x y\" is doubled, since a single one would escape the closing quote;
// the one inside a\b stays as it is.
TEST(ChildCommandLine, QuotesTheProgramAndWhatCommandLineToArgvWWouldSplit) {
    const std::vector<std::string> arguments = {"register", "Alpine Linux", "",
                                                "a\\b",     "say \"hi\"",   "C:\\x y\\"};
    EXPECT_EQ(child_command_line("C:\\d\\quelp.exe", arguments),
              u"\"C:\\d\\quelp.exe\" register \"Alpine Linux\" \"\" a\\b \"say \\\"hi\\\"\" "
              u"\"C:\\x y\\\\\"");
}

// Each argument alone after the program, and the line that reads back exactly its text.
TEST(ChildCommandLine, EscapesBackslashesOnlyBeforeADoubleQuote) {
    struct Case {
        std::string argument;
        std::u16string written;
    };
    // Backslashes before a quote are doubled and one more escapes the quote: one becomes three,
    // two become five. A quote alone does not cause quoting, but a blank, a tab or empty text
    // does.
    const std::vector<Case> cases = {
        {"plain", u"plain"},
        {"", uR"("")"},
        {"tab\there", u"\"tab\there\""},
        {R"(end\)", uR"(end\)"},
        {R"(end with space\)", uR"("end with space\\")"},
        {R"(\\server\share\)", uR"(\\server\share\)"},
        {R"(")", uR"(\")"},
        {R"(a\"b)", uR"(a\\\"b)"},
        {R"(\\")", uR"(\\\\\")"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        const std::vector<std::string> arguments = {c.argument};
        EXPECT_EQ(child_command_line("quelp.exe", arguments), u"\"quelp.exe\" " + c.written);
        // Reading back guards against a wrong expectation in the table.
        EXPECT_EQ(split_command_line(child_command_line("quelp.exe", arguments)),
                  (std::vector<std::u16string>{u"quelp.exe", to_utf16(c.argument)}));
    }
}

TEST(ChildCommandLine, WithoutArgumentsIsTheQuotedProgram) {
    EXPECT_EQ(child_command_line("C:\\Program Files\\quelp.exe", {}),
              u"\"C:\\Program Files\\quelp.exe\"");
}

}  // namespace
}  // namespace quelp::sys
