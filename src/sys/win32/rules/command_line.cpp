#include "sys/win32/rules/command_line.h"

#include "base/text.h"

namespace quelp::sys {
namespace {

bool is_blank(char16_t c) {
    return c == u' ' || c == u'\t';
}

// The program path ends at the next double quote when it begins with one, else at the first
// blank; no backslash escapes anything in it.
std::u16string take_program_path(std::u16string_view& rest) {
    std::size_t end = 0;
    std::u16string path;
    if (rest.starts_with(u'"')) {
        end = rest.find(u'"', 1);
        path =
            rest.substr(1, end == std::u16string_view::npos ? std::u16string_view::npos : end - 1);
        end = end == std::u16string_view::npos ? rest.size() : end + 1;
    } else {
        while (end < rest.size() && !is_blank(rest[end])) {
            ++end;
        }
        path = rest.substr(0, end);
    }
    rest.remove_prefix(end);
    return path;
}

// Reads the arguments after the program path. Blanks outside a quoted stretch separate words.
// Backslashes are literal unless they stand before a double quote: then each pair of them gives
// one backslash, and an odd one left over makes that quote a literal one. Unescaped double
// quotes are counted on from the state before them (0 outside a quoted stretch, 1 inside): a
// count of 1 is inside; a count of 3 gives a literal quote and starts again from 0 outside;
// a run of quotes that ends on a count of 2 ends the quoted stretch.
void split_arguments(std::u16string_view rest, std::vector<std::u16string>& words) {
    std::u16string word;
    bool in_word = false;
    int quotes = 0;
    std::size_t backslashes = 0;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const char16_t c = rest[i];
        if (is_blank(c) && quotes == 0) {
            if (in_word) {
                words.push_back(std::move(word));
                word.clear();
                in_word = false;
            }
            backslashes = 0;
            continue;
        }
        in_word = true;
        if (c == u'\\') {
            word += c;
            ++backslashes;
            continue;
        }
        if (c != u'"') {
            word += c;
            backslashes = 0;
            continue;
        }
        word.resize(word.size() - backslashes / 2);
        if (backslashes % 2 == 1) {
            word.back() = u'"';
        } else {
            ++quotes;
        }
        backslashes = 0;
        for (; i + 1 < rest.size() && rest[i + 1] == u'"'; ++i) {
            if (++quotes == 3) {
                word += u'"';
                quotes = 0;
            }
        }
        if (quotes == 2) {
            quotes = 0;
        }
    }
    if (in_word) {
        words.push_back(std::move(word));
    }
}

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

std::vector<std::u16string> split_command_line(std::u16string_view command_line) {
    std::vector<std::u16string> words;
    words.push_back(take_program_path(command_line));
    split_arguments(command_line, words);
    return words;
}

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
