#include "sys/win32/command_line_split.h"

namespace quelp::sys {
namespace {

bool is_blank(wchar_t c) {
    return c == L' ' || c == L'\t';
}

// The program path ends at the next double quote when it begins with one, else at the first
// blank; no backslash escapes anything in it.
std::wstring take_program_path(std::wstring_view& rest) {
    std::size_t end = 0;
    std::wstring path;
    if (rest.starts_with(L'"')) {
        end = rest.find(L'"', 1);
        path = rest.substr(1, end == std::wstring_view::npos ? std::wstring_view::npos : end - 1);
        end = end == std::wstring_view::npos ? rest.size() : end + 1;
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
void split_arguments(std::wstring_view rest, std::vector<std::wstring>& words) {
    std::wstring word;
    bool in_word = false;
    int quotes = 0;
    std::size_t backslashes = 0;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const wchar_t c = rest[i];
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
        if (c == L'\\') {
            word += c;
            ++backslashes;
            continue;
        }
        if (c != L'"') {
            word += c;
            backslashes = 0;
            continue;
        }
        word.resize(word.size() - backslashes / 2);
        if (backslashes % 2 == 1) {
            word.back() = L'"';
        } else {
            ++quotes;
        }
        backslashes = 0;
        for (; i + 1 < rest.size() && rest[i + 1] == L'"'; ++i) {
            if (++quotes == 3) {
                word += L'"';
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

}  // namespace

std::vector<std::wstring> split_command_line(std::wstring_view command_line) {
    std::vector<std::wstring> words;
    words.push_back(take_program_path(command_line));
    split_arguments(command_line, words);
    return words;
}

}  // namespace quelp::sys
