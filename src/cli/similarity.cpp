#include "cli/similarity.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/text.h"

namespace quelp::cli {
namespace {

constexpr double suggestion_threshold = 0.8;
// The share of the remaining distance that each common leading character makes up.
constexpr double prefix_bonus = 0.1;

// Each character of `word` in turn takes the first unmatched equal character of `candidate`
// within the match window. A match at a lower position than the previous one counts as one
// transposition.
double jaro(const std::u32string& word, const std::u32string& candidate) {
    // Signed, because the window (max/2 - 1) is negative when both texts are one character.
    const auto word_length = static_cast<std::ptrdiff_t>(word.size());
    const auto candidate_length = static_cast<std::ptrdiff_t>(candidate.size());
    const std::ptrdiff_t window = std::max(word_length, candidate_length) / 2 - 1;
    std::vector<bool> matched(candidate.size(), false);
    int matches = 0;
    int transpositions = 0;
    std::ptrdiff_t previous = 0;
    for (std::ptrdiff_t i = 0; i < word_length; ++i) {
        const std::ptrdiff_t last = std::min(candidate_length - 1, i + window);
        for (std::ptrdiff_t j = std::max<std::ptrdiff_t>(0, i - window); j <= last; ++j) {
            const auto at = static_cast<std::size_t>(j);
            if (!matched[at] && candidate[at] == word[static_cast<std::size_t>(i)]) {
                matched[at] = true;
                ++matches;
                transpositions += j < previous ? 1 : 0;
                previous = j;
                break;
            }
        }
    }
    if (matches == 0) {
        return 0.0;
    }
    const double matched_count = matches;
    const auto word_size = static_cast<double>(word.size());
    const auto candidate_size = static_cast<double>(candidate.size());
    return (matched_count / word_size + matched_count / candidate_size +
            (matched_count - transpositions) / matched_count) /
           3.0;
}

std::size_t common_prefix_length(const std::u32string& a, const std::u32string& b) {
    const auto mismatch = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return static_cast<std::size_t>(mismatch.first - a.begin());
}

}  // namespace

double similarity(std::string_view word, std::string_view candidate) {
    if (word == candidate) {
        return 1.0;
    }
    const std::u32string word_points = sys::code_points(word);
    const std::u32string candidate_points = sys::code_points(candidate);
    if (word_points.empty() || candidate_points.empty() ||
        (word_points.size() == 1 && candidate_points.size() == 1)) {
        return 0.0;
    }
    const double jaro_similarity = jaro(word_points, candidate_points);
    const auto prefix = static_cast<double>(common_prefix_length(word_points, candidate_points));
    return std::min(1.0, jaro_similarity + prefix_bonus * prefix * (1.0 - jaro_similarity));
}

std::optional<std::string_view> closest_candidate(std::string_view word,
                                                  std::span<const std::string_view> candidates) {
    std::optional<std::string_view> closest;
    double best = suggestion_threshold;
    for (const std::string_view candidate : candidates) {
        const double score = similarity(word, candidate);
        if (score > best) {
            best = score;
            closest = candidate;
        }
    }
    return closest;
}

}  // namespace quelp::cli
