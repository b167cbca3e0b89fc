/*
 * Checks when same_file may say that two opened files are one. Volume and the whole 16-byte ID
 * must be equal, and the ID must be one that really identifies a file. The cases differ in one
 * part at a time, so a comparison that drops high bits would fail.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "sys/win32/rules/file_identity.h"

namespace quelp::sys {
namespace {

using Id = std::array<std::uint8_t, 16>;

// An ID of the given low and high eight bytes, least significant byte first.
constexpr Id id(std::uint64_t low, std::uint64_t high = 0) {
    Id bytes{};
    // Shifting by 8 * i puts the lowest byte first: id(0x1234) starts with 0x34, 0x12 and is zero
    // after that.
    for (std::size_t i = 0; i < 8; ++i) {
        bytes[i] = static_cast<std::uint8_t>(low >> (8 * i));
        bytes[8 + i] = static_cast<std::uint8_t>(high >> (8 * i));
    }
    return bytes;
}

constexpr std::uint64_t all_ones = ~std::uint64_t{0};

TEST(FileIdentity, IsTheSameFileOnlyForOneIdentifiableIdOnOneVolume) {
    struct Case {
        const char* what;
        FileIdentity a;
        FileIdentity b;
        bool same;
    };
    // Equal IDs are not enough when all 16 bytes are 0x00 or all are 0xFF, as unrelated files
    // could share them. Ones in the low eight bytes alone still make a usable ID.
    const std::vector<Case> cases = {
        {"the same ID on the same volume", {7, id(0x1234)}, {7, id(0x1234)}, true},
        {"a 128-bit ID of ReFS", {7, id(1, 0x99)}, {7, id(1, 0x99)}, true},
        {"the same ID on another volume", {7, id(0x1234)}, {8, id(0x1234)}, false},
        {"volumes apart in their high 32 bits", {0x100000007, id(5)}, {7, id(5)}, false},
        {"another ID", {7, id(0x1234)}, {7, id(0x1235)}, false},
        {"IDs apart in their high 32 bits of 64", {7, id(0x100000005)}, {7, id(5)}, false},
        {"IDs apart in their high 64 bits of 128", {7, id(5, 1)}, {7, id(5, 2)}, false},
        {"a file system without IDs (all zeros)", {7, id(0)}, {7, id(0)}, false},
        {"an ID that cannot be established (all ones)",
         {7, id(all_ones, all_ones)},
         {7, id(all_ones, all_ones)},
         false},
        {"all ones in the low half only", {7, id(all_ones)}, {7, id(all_ones)}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(same_file(c.a, c.b), c.same);
        // The answer must not depend on the order of the two files.
        EXPECT_EQ(same_file(c.b, c.a), c.same);
    }
}

}  // namespace
}  // namespace quelp::sys
