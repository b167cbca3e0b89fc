/*
 * Checks how an HRESULT is written in messages: as the hexadecimal digits of its 32 bits, so a
 * negative code shows its unsigned form.
 */
#include "wsl/hresult.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace quelp::wsl {
namespace {

TEST(FormatHresult, WritesUpperCaseDigitsPaddedToEightCharactersNeverCut) {
    // The eight characters include "0x", so padding fills up to six digits: 1 gives 0x000001, and
    // seven digits stay seven.
    const std::vector<std::pair<std::int32_t, std::string>> cases = {
        {0, "0x000000"},
        {1, "0x000001"},
        {0x10, "0x000010"},
        {0x12345, "0x012345"},
        {0xABCDEF, "0xABCDEF"},
        {0x1234567, "0x1234567"},
        {static_cast<std::int32_t>(0x80070005), "0x80070005"},
        {static_cast<std::int32_t>(0x8000FFFF), "0x8000FFFF"},
        {-1, "0xFFFFFFFF"},
    };
    for (const auto& [hresult, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(format_hresult(hresult), text);
    }
}

}  // namespace
}  // namespace quelp::wsl
