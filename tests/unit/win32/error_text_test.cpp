/*
 * Checks the text made from a Windows error code: the system's message and then the code, or an
 * explanation where the system has no message.
 */
#include <gtest/gtest.h>

#include "sys/error_text.h"

namespace quelp::sys {
namespace {

TEST(SystemErrorText, IsTheSystemMessageWithoutTrailingWhiteSpaceAndTheCode) {
    const std::string text = system_error_text(5);
    EXPECT_TRUE(text.ends_with(". (os error 5)")) << text;
    // Refuses a text that is the suffix alone, with no message before it.
    EXPECT_GT(text.size(), std::string(". (os error 5)").size());
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << text;
}

TEST(SystemErrorText, OfModuleNotFoundNamesTheModule) {
    const std::string text = system_error_text(126);
    EXPECT_TRUE(text.ends_with(" (os error 126)")) << text;
    // Without its first letter the word matches whether or not it is capitalised.
    EXPECT_NE(text.find("odule"), std::string::npos) << text;
}

TEST(SystemErrorText, OfAnUnknownCodeSaysWhyFormatMessageFailed) {
    // ERROR_MR_MID_NOT_FOUND: the system has no message for that number.
    EXPECT_EQ(system_error_text(0x2FFFFFFF),
              "OS Error 805306367 (FormatMessageW() returned error 317) (os error 805306367)");
}

}  // namespace
}  // namespace quelp::sys
