#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quelp::sys {

// One word of the process's command line as UTF-8. A word that is not valid Unicode is kept,
// with U+FFFD in place of what could not be read, and marked, so that it can be refused.
struct CommandLineWord {
    std::string text;
    bool is_unicode = true;
};

// The process's command line split into words by the platform's rules, the program path first.
std::vector<CommandLineWord> command_line_words();

// The longest command line that Windows starts a program with, in UTF-16 units before its
// closing zero. Both builds judge a child's command line by it, so that they refuse alike.
inline constexpr std::size_t longest_command_line = 32766;

// The Windows command line that starts `program` with `arguments`: the program in double quotes,
// then each argument quoted so that CommandLineToArgvW reads back exactly its text.
std::u16string child_command_line(std::string_view program, std::span<const std::string> arguments);

}  // namespace quelp::sys
