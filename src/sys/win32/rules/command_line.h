#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The Windows command line: how a program's arguments are written into one line, and how a
// program reads them back out of it, as CommandLineToArgvW does.
namespace quelp::sys {

// The longest command line that Windows starts a program with, in UTF-16 units before its
// closing zero.
inline constexpr std::size_t longest_command_line = 32766;

// The command line that starts `program` with `arguments`: the program in double quotes, then
// each argument quoted so that CommandLineToArgvW reads back exactly its text.
std::u16string child_command_line(std::string_view program, std::span<const std::string> arguments);

// Splits a command line into words exactly as CommandLineToArgvW does, the program path first.
// quelp does the splitting itself because shell32, which holds CommandLineToArgvW, brings a dozen
// more libraries into the process and doubles its start-up time.
std::vector<std::u16string> split_command_line(std::u16string_view command_line);

}  // namespace quelp::sys
