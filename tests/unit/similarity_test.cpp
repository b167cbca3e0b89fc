/*
 * Pins down the similarity score between a mistyped word and a candidate, and the choice of a
 * suggestion built on it. The first test fixes scores by number; the others check that
 * closest_candidate takes the highest score, prefers the earlier candidate on a tie and returns
 * nothing unless the score is above 0.8.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "cli/similarity.h"

namespace quelp::cli {
namespace {

TEST(Similarity, ScoresJaroWithTheUndividedTranspositionCountAndTheUnlimitedPrefixBonus) {
    struct Case {
        std::string_view word;
        std::string_view candidate;
        double expected;
    };
    // For regster and register, seven characters match: (7/7 + 7/8 + 7/7) / 3 = 0.958333. The
    // three shared leading characters add 3 × 0.1 of the distance to 1, which gives 0.970833. Case
    // counts, so Register loses one match and the prefix bonus. Two empty words score 1, one empty
    // word 0.
    const Case cases[] = {
        {"configuration", "set-configuration", 0.895928},
        {"configuration", "get-configuration", 0.870287},
        {"regster", "register", 0.970833},
        {"Register", "register", 0.916667},
        {"unreg", "unregister", 0.916667},
        {"get", "get-configuration", 0.807843},
        {"hlep", "help", 0.925},
        {"sorce", "src", 0.88},
        {"hepl", "help", 0.933333},
        {"config", "set-configuration", 0.784314},
        {"list", "register", 0.708333},
        // Each match at a lower position than the one before counts as a whole transposition.
        {"adcdba", "aabdcd", 0.84},
        {"aaaadb", "aaabad", 0.961111},
        {"abcd", "abdc", 0.933333},
        // Characters, not bytes: "é" and "e" differ once each.
        {"\xC3\xA9t\xC3\xA9", "ete", 0.555556},
        // Ten shared leading characters bring the score past 1, where it stops.
        {"get-config", "get-configuration", 1.0},
        {"same", "same", 1.0},
        {"", "", 1.0},
        {"", "help", 0.0},
        {"help", "", 0.0},
        {"a", "b", 0.0},
        {"ab", "ba", 0.0},
        {"REGISTER", "register", 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.word) + " / " + std::string(c.candidate));
        // The expected values are rounded to six decimals, hence the tolerance.
        EXPECT_NEAR(similarity(c.word, c.candidate), c.expected, 1e-6);
    }
}

TEST(Similarity, SuggestsTheMostSimilarSubcommandNameAboveEightTenths) {
    constexpr std::string_view names[] = {"register",          "unregister", "get-configuration",
                                          "set-configuration", "launch",     "help"};
    struct Case {
        std::string_view word;
        std::optional<std::string_view> suggested;
    };
    // Some words lie close to the limit: get scores 0.807843 and is answered, config scores
    // 0.784314 and is not. For configuration, the set- name wins over the get- name by 0.895928 to
    // 0.870287.
    const Case cases[] = {
        {"regster", "register"},
        {"Register", "register"},
        {"unreg", "unregister"},
        {"get", "get-configuration"},
        {"get-config", "get-configuration"},
        {"configuration", "set-configuration"},
        {"hlep", "help"},
        {"REGISTER", std::nullopt},
        {"config", std::nullopt},
        {"list", std::nullopt},
        {"foo", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(closest_candidate(c.word, names), c.suggested);
    }
}

TEST(Similarity, SuggestsTheEarliestOfEquallySimilarCandidates) {
    // Each candidate shares abc with the word and scores 0.883333, so only position decides; the
    // reversed list shows that alphabetical order plays no part.
    constexpr std::string_view candidates[] = {"abcx", "abcy", "abcz"};
    EXPECT_EQ(closest_candidate("abcw", candidates), "abcx");
    constexpr std::string_view reversed[] = {"abcz", "abcy", "abcx"};
    EXPECT_EQ(closest_candidate("abcw", reversed), "abcz");
}

TEST(Similarity, SuggestsNothingAtEightTenthsOrBelow) {
    // Seven of ten characters match in place and the first differs: a score of 0.8.
    EXPECT_NEAR(similarity("xbcdefghyz", "abcdefghij"), 0.8, 1e-12);
    // The limit itself is excluded: (0.7 + 0.7 + 1) / 3 is 0.8 and suggests nothing. With i in
    // place of y an eighth character matches, and (0.8 + 0.8 + 1) / 3 = 0.866667 is enough.
    constexpr std::string_view candidates[] = {"abcdefghij"};
    EXPECT_EQ(closest_candidate("xbcdefghyz", candidates), std::nullopt);
    EXPECT_EQ(closest_candidate("xbcdefghiz", candidates), "abcdefghij");
}

}  // namespace
}  // namespace quelp::cli
