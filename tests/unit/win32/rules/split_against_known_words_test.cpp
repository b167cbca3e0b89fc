/*
 * Each UTF-16 line of a table goes through split_command_line, and the words must match in number,
 * order and text, empty ones included.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.h"
#include "sys/win32/rules/command_line.h"

// The splitting of a Windows command line, on lines whose words the system's own splitting gives
// (the Windows unit tests compare the two on many more).
namespace quelp::sys {
namespace {

// The program's word follows a simpler rule than the rest: an opening quote runs to the next
// quote, which ends the word, so "C:\odd"name.exe gives two words.
TEST(SplitAgainstKnownWords, SplitsAsCommandLineToArgvWDoes) {
    struct Case {
        std::u16string command_line;
        std::vector<std::u16string> words;
    };
    const std::vector<Case> cases = {
        {uR"("C:\Program Files\quelp.exe" register Debian -s a.tar.gz)",
         {uR"(C:\Program Files\quelp.exe)", u"register", u"Debian", u"-s", u"a.tar.gz"}},
        {uR"(quelp.exe "" "" x)", {u"quelp.exe", u"", u"", u"x"}},
        {uR"(quelp.exe "with space" with\ttab)", {u"quelp.exe", u"with space", uR"(with\ttab)"}},
        {uR"(quelp.exe say\"hi\" "\"quoted\"" \\\" \\\\\" end\)",
         {u"quelp.exe", uR"(say"hi")", uR"("quoted")", uR"(\")", uR"(\\")", uR"(end\)"}},
        {uR"(quelp.exe "end\\" "a\\\"b" "x \\\" y" \\server\share\)",
         {u"quelp.exe", uR"(end\)", uR"(a\"b)", uR"(x \" y)", uR"(\\server\share\)"}},
        {uR"(quelp.exe "a""b" "a""b c" """" """""" a"""b c)",
         {u"quelp.exe", uR"(a"b ab)", uR"(c ")", uR"("")", uR"(a"b)", u"c"}},
        {u"quelp.exe   leading   and trailing   ", {u"quelp.exe", u"leading", u"and", u"trailing"}},
        {uR"("C:\odd"name.exe rest)", {uR"(C:\odd)", u"name.exe", u"rest"}},
        {uR"("unterminated program path)", {u"unterminated program path"}},
        {uR"(quelp.exe "unterminated quote)", {u"quelp.exe", u"unterminated quote"}},
        {u"quelp.exe \t tab\tseparated\t", {u"quelp.exe", u"tab", u"separated"}},
        {u"quelp.exe", {u"quelp.exe"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(from_utf16_lossy(c.command_line));
        EXPECT_EQ(split_command_line(c.command_line), c.words);
    }
}

}  // namespace
}  // namespace quelp::sys
