/*
 * Matches a whole text against a list of pieces by backtracking. Each step handles the first piece
 * and hands the remaining pieces and the remaining text back to matches_from, which succeeds only
 * when both run out together. What the holes took is kept in one shared list of views into the
 * text: an entry is added before the rest is tried and taken off when the rest fails, so that a
 * later piece can ask for the first one again.
 */
#include "text_pattern.h"

#include <span>
#include <utility>

namespace quelp::fuzz {
namespace {

using Holes = std::vector<std::string_view>;

bool matches_from(std::span<const Piece> pattern, std::string_view text, Holes& holes);

bool matches_choice(const Piece& piece, std::span<const Piece> rest, std::string_view text,
                    Holes& holes) {
    for (const std::string& choice : piece.choices) {
        if (!text.starts_with(choice)) {
            continue;
        }
        const std::string_view after = text.substr(choice.size());
        if (matches_from(rest, after, holes)) {
            return true;
        }
        // Stopping after this choice was tried first; the run grows only when that fails. With the
        // choice "ab", the text "abab" and no further piece, the first "ab" leaves "ab" over and a
        // second round takes it.
        if (piece.kind == Piece::Kind::one_or_more && matches_choice(piece, rest, after, holes)) {
            return true;
        }
    }
    return false;
}

bool matches_hole(std::span<const Piece> rest, std::string_view text, Holes& holes) {
    for (std::size_t length = 0; length <= text.size(); ++length) {
        holes.push_back(text.substr(0, length));
        if (matches_from(rest, text.substr(length), holes)) {
            return true;
        }
        // Without this, first_hole_again could compare with a length already given up.
        holes.pop_back();
    }
    return false;
}

bool matches_from(std::span<const Piece> pattern, std::string_view text, Holes& holes) {
    if (pattern.empty()) {
        return text.empty();
    }
    const Piece& piece = pattern.front();
    const std::span<const Piece> rest = pattern.subspan(1);
    switch (piece.kind) {
        case Piece::Kind::one_of:
        case Piece::Kind::one_or_more:
            return matches_choice(piece, rest, text, holes);
        case Piece::Kind::any_text:
            return matches_hole(rest, text, holes);
        case Piece::Kind::first_hole_again:
            return !holes.empty() && text.starts_with(holes.front()) &&
                   matches_from(rest, text.substr(holes.front().size()), holes);
    }
    return false;
}

}  // namespace

Piece fixed(std::string text) {
    return {.kind = Piece::Kind::one_of, .choices = {std::move(text)}};
}

Piece one_of(Texts choices) {
    return {.kind = Piece::Kind::one_of, .choices = std::move(choices)};
}

Piece one_or_more(Texts choices) {
    return {.kind = Piece::Kind::one_or_more, .choices = std::move(choices)};
}

Piece any_text() {
    return {.kind = Piece::Kind::any_text};
}

Piece first_hole_again() {
    return {.kind = Piece::Kind::first_hole_again};
}

bool matches(const Pattern& pattern, std::string_view text) {
    Holes holes;
    return matches_from(pattern, text, holes);
}

}  // namespace quelp::fuzz
