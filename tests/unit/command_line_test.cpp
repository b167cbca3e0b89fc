/*
 * Pins the UTF-16 command line that is built from a program path and a list of arguments.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sys/command_line.h"

namespace quelp::sys {
namespace {

TEST(ChildCommandLine, QuotesTheProgramAndWhatCommandLineToArgvWWouldSplit) {
    const std::vector<std::string> arguments = {"register", "Alpine Linux", "",
                                                "a\\b",     "say \"hi\"",   "C:\\x y\\"};
    // The last argument ends in a backslash, doubled so that it does not escape the closing quote;
    // a\b needs no quotes and stays as it is.
    EXPECT_EQ(child_command_line("C:\\d\\quelp.exe", arguments),
              u"\"C:\\d\\quelp.exe\" register \"Alpine Linux\" \"\" a\\b \"say \\\"hi\\\"\" "
              u"\"C:\\x y\\\\\"");
}

}  // namespace
}  // namespace quelp::sys
