#pragma once

#include <string>

namespace quelp::sys {

// One word of the process's command line as UTF-8. A word that is not valid Unicode is kept,
// with U+FFFD in place of what could not be read, and marked, so that it can be refused.
struct CommandLineWord {
    std::string text;
    bool is_unicode = true;
};

}  // namespace quelp::sys
