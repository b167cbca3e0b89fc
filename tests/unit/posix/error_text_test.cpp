/*
 * Pins the text made from an error number: the system's own message, then the number in
 * parentheses.
 */
#include <gtest/gtest.h>

#include "sys/error_text.h"

namespace quelp::sys {
namespace {

TEST(SystemErrorText, IsTheSystemMessageAndTheCode) {
    EXPECT_EQ(system_error_text(2), "No such file or directory (os error 2)");
    EXPECT_EQ(system_error_text(18), "Invalid cross-device link (os error 18)");
}

}  // namespace
}  // namespace quelp::sys
