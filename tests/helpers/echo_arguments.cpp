// Writes the words of its own command line, after the first two, into the file named by its
// first argument: for each word "1" or "0" (valid Unicode or not), the text, and a 0 byte.
#include <fstream>

#include "sys/command_line.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        return 2;
    }
    const auto words = quelp::sys::command_line_words();
    std::ofstream out(argv[1], std::ios::binary);
    for (std::size_t i = 2; i < words.size(); ++i) {
        out << (words[i].is_unicode ? '1' : '0') << words[i].text << '\0';
    }
    return out ? 0 : 3;
}
