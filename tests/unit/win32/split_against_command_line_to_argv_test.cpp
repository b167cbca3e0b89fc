/*
 * The system's CommandLineToArgvW serves as the reference for split_command_line, first on fixed
 * lines and then on 20000 generated ones. Both results are brought into vectors of wide strings,
 * so that one comparison covers the number, order and text of the words.
 */
#include <windows.h>
// shellapi.h needs the types of windows.h.
#include <shellapi.h>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/win32/wide.h"
#include "sys/win32/rules/command_line.h"

namespace quelp::sys {
namespace {

// The words as the system's own CommandLineToArgvW splits them.
std::vector<std::wstring> system_split(const std::wstring& command_line) {
    int count = 0;
    wchar_t** words = ::CommandLineToArgvW(command_line.c_str(), &count);
    // The strings must be copied before LocalFree, as they lie in the same block as the array of
    // pointers to them.
    std::vector<std::wstring> result(words, words + count);
    ::LocalFree(static_cast<void*>(words));
    return result;
}

// The words as quelp's own rule splits them.
std::vector<std::wstring> own_split(const std::wstring& command_line) {
    std::vector<std::wstring> words;
    // wchar_t and char16_t are distinct types even where both have 16 bits, hence the conversion
    // on the way in and out.
    for (const std::u16string& word : split_command_line(as_utf16(command_line))) {
        words.push_back(as_wide(word));
    }
    return words;
}

// Makes a line printable for failure messages. A tab becomes '>' to tell it from a blank; the cast
// keeps ASCII only, which is all that these lines hold.
std::string shown(const std::wstring& text) {
    std::string out;
    for (const wchar_t c : text) {
        out += c == L'\t' ? '>' : static_cast<char>(c);
    }
    return out;
}

TEST(SplitAgainstCommandLineToArgvW, SplitsHostileCommandLinesAsTheSystemDoes) {
    const std::wstring cases[] = {
        LR"("C:\Program Files\quelp.exe" register Debian -s a.tar.gz)",
        LR"(quelp.exe "" "" x)",
        LR"(quelp.exe "with space" with\ttab)",
        LR"(quelp.exe say\"hi\" "\"quoted\"" \\\" \\\\\" end\)",
        LR"(quelp.exe "end\\" "a\\\"b" "x \\\" y" \\server\share\)",
        LR"(quelp.exe "a""b" "a""b c" """" """""" a"""b c)",
        LR"(quelp.exe   leading   and trailing   )",
        LR"("C:\odd"name.exe rest)",
        LR"("unterminated program path)",
        LR"(quelp.exe "unterminated quote)",
        L"quelp.exe \t tab\tseparated\t",
        L"quelp.exe",
    };
    for (const std::wstring& command_line : cases) {
        SCOPED_TRACE(shown(command_line));
        EXPECT_EQ(own_split(command_line), system_split(command_line));
    }
}

TEST(SplitAgainstCommandLineToArgvW, AgreesWithTheSystemOnEveryMixOfQuotesBackslashesAndBlanks) {
    // With a fixed seed std::mt19937 gives the same sequence on each run, so a line that fails
    // comes up again.
    std::mt19937 random(20261222);
    const wchar_t alphabet[] = {L'a', L' ', L'\t', L'"', L'\\', L'b'};
    for (int round = 0; round < 20000; ++round) {
        // The program's name stays fixed, so the random characters fall on the arguments, where
        // the rules for quotes and backslashes apply.
        std::wstring command_line = L"quelp.exe ";
        // From 0 to 13 characters; at 0 the line is just the program and a blank.
        const int length = static_cast<int>(random() % 14);
        for (int i = 0; i < length; ++i) {
            command_line += alphabet[random() % std::size(alphabet)];
        }
        const auto ours = own_split(command_line);
        const auto theirs = system_split(command_line);
        // ASSERT ends the test at the first line that differs, instead of reporting up to 20000 of
        // them.
        ASSERT_EQ(ours, theirs) << shown(command_line);
    }
}

}  // namespace
}  // namespace quelp::sys
