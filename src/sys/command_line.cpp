#include "sys/command_line.h"

#include "sys/text.h"

namespace quelp::sys {
namespace {

// Appends one argument so that CommandLineToArgvW reads back exactly its text: in double quotes
// when it is empty or holds a blank or a tab; a backslash before each double quote, and the
// backslashes directly before a double quote (or before the closing quote) doubled.
void append_argument(std::u16string& command_line, std::u16string_view argument) {
    const bool quoted = argument.empty() || argument.find_first_of(u" \t") != std::u16string::npos;
    if (quoted) {
        command_line += u'"';
    }
    std::size_t backslashes = 0;
    for (const char16_t c : argument) {
        if (c == u'\\') {
            ++backslashes;
            continue;
        }
        if (c == u'"') {
            command_line.append(backslashes + 1, u'\\');
        }
        command_line.append(backslashes, u'\\');
        backslashes = 0;
        command_line += c;
    }
    command_line.append(quoted ? backslashes * 2 : backslashes, u'\\');
    if (quoted) {
        command_line += u'"';
    }
}

}  // namespace

std::u16string child_command_line(std::string_view program,
                                  std::span<const std::string> arguments) {
    std::u16string command_line = u"\"" + to_utf16(program) + u"\"";
    for (const std::string& argument : arguments) {
        command_line += u' ';
        append_argument(command_line, to_utf16(argument));
    }
    return command_line;
}

}  // namespace quelp::sys
