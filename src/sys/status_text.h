#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The texts of a status line: one line on a console, rewritten in place and erased at the end.
namespace quelp::sys {

// What shows the status line anew over the old one, which it is never shorter than: a carriage
// return, then "{label} {m}:{ss}", the minutes without padding, however many there are, and the
// seconds in two digits.
std::string status_rewrite(std::string_view label, std::uint64_t elapsed_seconds);

// The columns that a console takes to show the UTF-8 `text`, never fewer: none for a control
// character such as a carriage return, two for each character from U+1100 on, where the wide
// characters begin, one for every other.
std::size_t console_columns(std::string_view text);

// What takes the status line `shown` off the console again: a carriage return, blanks over
// every column it took, a carriage return.
std::string status_erasure(std::string_view shown);

}  // namespace quelp::sys
