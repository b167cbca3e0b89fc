#pragma once

#include <string>

namespace quelp {

// A failure in words: the text that the program shows for it after "Error: ". The WSL binding
// words the failures of its calls so, and the handlers theirs. Across the platform seam a failure
// is a sys::Fault, which names the system call, until a handler words it; the parser's and the
// validators' refusals, and the host's reasons for refusing a start, are types of their own.
struct Error {
    std::string text;
};

}  // namespace quelp
