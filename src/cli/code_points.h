#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Reading UTF-8 text character by character.
namespace quelp::cli {

struct CodePoint {
    char32_t value;
    // How many bytes of the text it takes.
    std::size_t size;
};

// The first character of non-empty `text`. A byte that starts no well-formed sequence is read as
// U+FFFD taking that one byte, so that reading always moves on.
CodePoint first_code_point(std::string_view text);

std::u32string code_points(std::string_view text);

}  // namespace quelp::cli
