/*
 * Runs read_decimal over a table of texts, where nullopt means that the text must be refused. One
 * leading plus and extra leading zeros are accepted; other signs, spaces, hexadecimal and
 * non-ASCII digits are not.
 */
#include "app/decimal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quelp::app {
namespace {

TEST(Decimal, ReadsUnsignedDecimalNumbersUpToTheLargest64BitValue) {
    // 18446744073709551615 is 2^64 - 1; one more must be refused rather than wrap to 0. The same
    // value behind three zeros shows that length alone does not decide.
    const std::vector<std::pair<std::string, std::optional<std::uint64_t>>> cases = {
        {"0", 0},
        {"1000", 1000},
        {"+1000", 1000},
        {"007", 7},
        {"4294967296", 4294967296u},
        {"18446744073709551615", 18446744073709551615u},
        {"00018446744073709551615", 18446744073709551615u},
        {"18446744073709551616", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"++1", std::nullopt},
        {"-1", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"0x10", std::nullopt},
        {"\xD9\xA1", std::nullopt},  // ARABIC-INDIC DIGIT ONE
    };
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(read_decimal(text), value);
    }
}

}  // namespace
}  // namespace quelp::app
