/*
 * Checks which texts the validators of the default uid and the flags accept, and the message they
 * return as the error for the rest.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "app/validators.h"

namespace quelp::app {
namespace {

TEST(Validators, DefaultUidAcceptsUnsigned64BitDecimalNumbers) {
    // The largest value is 2^64 - 1. It passes with a leading zero too, so the limit is on the
    // value and not on the number of digits.
    for (const std::string_view text :
         {"1000", "+1000", "007", "0", "18446744073709551615", "+018446744073709551615"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(validate_default_uid(text).has_value());
    }
}

TEST(Validators, DefaultUidRefusesEverythingElse) {
    // 18446744073709551616 is 2^64, one too many. The last entry is a fullwidth digit one, not an
    // ASCII digit.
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
    // 11 and 1011 fail on their length alone.
    for (const std::string_view text : {"11", "1011", "121", "+01", "", "2", " 01", "0b1"}) {
        SCOPED_TRACE(text);
        const auto result = validate_flags(text);
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error(), "3 binary digits are expected");
    }
}

}  // namespace
}  // namespace quelp::app
