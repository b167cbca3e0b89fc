#pragma once

#include <optional>
#include <span>
#include <string_view>

// How alike a mistyped word is to the names it may have meant.
namespace quelp::cli {

// From 0 (nothing alike) to 1 (equal): the Jaro similarity of the two texts' characters, raised
// by a tenth of the remaining distance for every leading character they share.
double similarity(std::string_view word, std::string_view candidate);

// The candidate most similar to `word`, if one is more than 0.8 similar; the earliest of equally
// similar ones.
std::optional<std::string_view> closest_candidate(std::string_view word,
                                                  std::span<const std::string_view> candidates);

}  // namespace quelp::cli
