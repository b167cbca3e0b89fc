#pragma once

#include <string>
#include <string_view>
#include <vector>

// A text with holes, for checking a message whose fixed parts are known and whose other parts
// quote what the user typed.
namespace quelp::fuzz {

using Texts = std::vector<std::string>;

// One piece of a pattern: one of some fixed texts, one or more of them in a row, a hole that
// any text fills, or the text that the first hole took, again.
struct Piece {
    enum class Kind { one_of, one_or_more, any_text, first_hole_again };
    Kind kind;
    Texts choices = {};
};

using Pattern = std::vector<Piece>;

Piece fixed(std::string text);
Piece one_of(Texts choices);
Piece one_or_more(Texts choices);
Piece any_text();
Piece first_hole_again();

// Whether the pieces, in order, can make up the whole text.
bool matches(const Pattern& pattern, std::string_view text);

}  // namespace quelp::fuzz
