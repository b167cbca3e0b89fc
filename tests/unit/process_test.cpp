/*
 * Starts real helper programs and checks that words, exit codes and start failures come through
 * unchanged, with the words read back from a file that the helper writes.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "base/path.h"
#include "held_program.h"
#include "support/scratch_files.h"
#include "sys/host.h"

namespace quelp::sys {
namespace {

const Host& host = system_host();

// Runs the echo helper with `arguments` and returns the words it read back.
std::vector<std::string> echoed(const std::vector<std::string>& arguments) {
    const std::string out = join_path(testing::make_temporary_folder(), "words");
    // The helper takes the file to write to as its first argument, and this one is not echoed.
    std::vector<std::string> all{out};
    all.insert(all.end(), arguments.begin(), arguments.end());
    const auto status =
        testing::run_held_program(host, testing::program_beside_tests("echo_arguments"), all);
    // A fatal assertion needs a function that returns void, so a failure here is recorded and the
    // reading goes on.
    EXPECT_EQ(status, 0u);
    std::vector<std::string> words;
    const std::string content = testing::read_file(out);
    // Each word is stored as a mark, its bytes and a zero byte. "1word\0" has its zero at 5, so
    // substr(1, 4) gives "word" and the next word starts at 6; an empty word is just "1\0".
    for (std::size_t start = 0; start < content.size();) {
        const std::size_t end = content.find('\0', start);
        EXPECT_EQ(content[start], '1') << "a word that is not valid Unicode";
        words.push_back(content.substr(start + 1, end - start - 1));
        start = end + 1;
    }
    return words;
}

TEST(Process, AChildReadsBackExactlyTheArgumentsItWasGiven) {
    const std::vector<std::vector<std::string>> cases = {
        {"register", "Debian", "-s", "a.tar.gz"},
        {""},
        {"", "", "x"},
        {"with space", "with\ttab", " leading", "trailing "},
        {"\"", "say \"hi\"", "\"quoted\""},
        {"back\\slash", "end\\", "end with space\\ ", "\\\\server\\share\\"},
        {"\\\"", "a\\\\\"b", "\\\\\\\"", "x \\\" y"},
        {"\xF0\x9F\x98\x80", "Ubuntu \xE2\x80\x94 22.04", "\xE4\xB8\xAD\xE6\x96\x87"},
        {"%PATH%", "^&|<>", "'single'", "-c", "--src=x"},
    };
    for (const auto& arguments : cases) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        // Whole lists are compared, so an empty word that got lost on the way fails as surely as a
        // changed one.
        EXPECT_EQ(echoed(arguments), arguments);
    }
}

TEST(Process, TheExitCodeOfTheChildComesBack) {
    // Without an output path the helper ends with 2, a code that a plain success could not be
    // mistaken for.
    EXPECT_EQ(testing::run_held_program(host, testing::program_beside_tests("echo_arguments")), 2u);
}

TEST(Process, AFileThatIsNoProgramCannotStartAndIsAFault) {
    const std::string text = join_path(testing::make_temporary_folder(), "text");
    std::ofstream(text) << "no program\n";
    const auto status = testing::run_held_program(host, text);
    ASSERT_FALSE(status.has_value());
    EXPECT_NE(status.error().code, 0u);
}

}  // namespace
}  // namespace quelp::sys
