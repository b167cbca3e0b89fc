#pragma once

#include <string>

namespace quelp {

// The one kind of failure in the program: a message text and nothing else.
struct Error {
    std::string text;
};

}  // namespace quelp
