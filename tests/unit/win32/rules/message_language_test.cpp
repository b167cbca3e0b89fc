/*
 * Checks the order in which look_up_in_message_languages tries languages for a system message. The
 * callback plays the lookup: it records each language asked and returns a text length, where 0
 * means failure and moves the search on.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

#include "sys/win32/rules/message_language.h"

namespace quelp::sys {
namespace {

TEST(MessageLanguage, TheSystemLanguageComesFirstThenAnyLanguageUntilOneGivesAText) {
    struct Case {
        const char* what;
        // The length of the text that each language gives; 0 where the lookup fails.
        std::map<std::uint32_t, std::uint32_t> lengths;
        std::uint32_t found;
        std::vector<std::uint32_t> asked;
    };
    // With lengths 0 for 0x0800 and 30 for 0, both are asked and 30 is returned; once 0x0800 gives
    // 12, language 0 must not be asked.
    const std::vector<Case> cases = {
        {"the system language has the text", {{0x0800, 12}, {0, 30}}, 12, {0x0800}},
        {"the system language has no messages installed", {{0x0800, 0}, {0, 30}}, 30, {0x0800, 0}},
        {"no language has the text", {{0x0800, 0}, {0, 0}}, 0, {0x0800, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint32_t> asked;
        const std::uint32_t found = look_up_in_message_languages([&](std::uint32_t language) {
            asked.push_back(language);
            // at() throws for a language outside the table, so an unexpected request fails the
            // test.
            return c.lengths.at(language);
        });
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(asked, c.asked);
    }
}

}  // namespace
}  // namespace quelp::sys
