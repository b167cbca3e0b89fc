/*
 * Checks which system error codes justify a second look-up of a message in any language.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "sys/message_language.h"

namespace quelp::sys {
namespace {

TEST(MessageLanguage, OnlyAMissingLanguageIsWorthALookUpInAnyLanguage) {
    struct Case {
        const char* what;
        std::uint32_t error;
        bool retried;
    };
    // The codes are plain numbers, so the table needs no Windows header. 1813 and 1815 are close
    // neighbours with different answers: the test is for exact codes, not a range.
    const std::vector<Case> cases = {
        {"ERROR_MUI_FILE_NOT_FOUND", 15100, true}, {"ERROR_RESOURCE_LANG_NOT_FOUND", 1815, true},
        {"ERROR_MR_MID_NOT_FOUND", 317, false},    {"ERROR_INSUFFICIENT_BUFFER", 122, false},
        {"ERROR_INVALID_PARAMETER", 87, false},    {"ERROR_RESOURCE_TYPE_NOT_FOUND", 1813, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(worth_looking_up_in_any_language(c.error), c.retried);
    }
}

}  // namespace
}  // namespace quelp::sys
