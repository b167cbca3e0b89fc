#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/decimal.h"
#include "app/validators.h"

namespace quelp::app {
namespace {

TEST(Validators, DefaultUidAcceptsUnsigned64BitDecimalNumbers) {
    for (const std::string_view text :
         {"1000", "+1000", "007", "0", "18446744073709551615", "+018446744073709551615"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(validate_default_uid(text).has_value());
    }
}

TEST(Validators, DefaultUidRefusesEverythingElse) {
    for (const std::string_view text :
         {"-1", "", " 1000", "1000 ", "0x10", "+", "++1", "1+1", "18446744073709551616",
          "99999999999999999999", "\xEF\xBC\x91"}) {
        SCOPED_TRACE(text);
        const auto result = validate_default_uid(text);
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error(), "A 64-bit unsigned integer is expected");
    }
}

TEST(Validators, FlagsAcceptThreeBinaryDigits) {
    for (const std::string_view text : {"000", "001", "010", "011", "100", "101", "110", "111"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(validate_flags(text).has_value());
    }
}

TEST(Validators, FlagsRefuseEverythingElse) {
    for (const std::string_view text : {"11", "1011", "121", "+01", "", "2", " 01", "0b1"}) {
        SCOPED_TRACE(text);
        const auto result = validate_flags(text);
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error(), "3 binary digits are expected");
    }
}

TEST(Decimal, ReadsUnsignedDecimalNumbersUpToTheLargest64BitValue) {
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
