/*
 * Checks the quoting of text as a TOML basic string by comparing raw text with its expected
 * literal.
 */
#include "commands/toml_string.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace quelp::commands {
namespace {

TEST(QuoteTomlString, EscapesQuotesBackslashesAndControlCharactersOnly) {
    // The explicit length of 5 keeps the leading zero byte, which would otherwise end the string.
    // Characters from U+0080 on pass through unchanged.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "\"\""},
        {"HOSTTYPE=x86_64", "\"HOSTTYPE=x86_64\""},
        {"a\"b", "\"a\\\"b\""},
        {"C:\\Windows", "\"C:\\\\Windows\""},
        {"\b\t\n\f\r", "\"\\b\\t\\n\\f\\r\""},
        {std::string("\0\x01\x1B\x1F\x7F", 5), "\"\\u0000\\u0001\\u001B\\u001F\\u007F\""},
        {" ~'", "\" ~'\""},
        {"\xC2\x80\xE2\x82\xAC\xF0\x9F\x98\x80", "\"\xC2\x80\xE2\x82\xAC\xF0\x9F\x98\x80\""},
    };
    for (const auto& [text, quoted] : cases) {
        SCOPED_TRACE(quoted);
        EXPECT_EQ(quote_toml_string(text), quoted);
    }
}

}  // namespace
}  // namespace quelp::commands
