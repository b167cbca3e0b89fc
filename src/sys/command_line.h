#pragma once

#include <string>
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

}  // namespace quelp::sys
