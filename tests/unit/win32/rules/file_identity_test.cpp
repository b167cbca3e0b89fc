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

// FILE_ID_INFO's bytes: the volume's serial number, then the ID, each least significant byte
// first.
std::array<std::uint8_t, file_id_info_size> file_id_info(std::uint64_t volume, const Id& file) {
    std::array<std::uint8_t, file_id_info_size> bytes{};
    for (std::size_t i = 0; i < 8; ++i) {
        bytes[i] = static_cast<std::uint8_t>(volume >> (8 * i));
    }
    std::ranges::copy(file, bytes.begin() + 8);
    return bytes;
}

TEST(FileIdentity, IsReadFromEverySixteenBytesOfTheIdAndTheVolume) {
    struct Case {
        const char* what;
        std::uint64_t volume;
        Id file;
        bool identifiable;
    };
    const std::vector<Case> cases = {
        {"an ID of the low half", 0x0102030405060708, id(0x1234), true},
        {"an ID of the high half only", 7, id(0, 0x99), true},
        {"all zeros", 7, id(0), false},
        {"all ones", 7, id(all_ones, all_ones), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FileIdentity read = identity_from(file_id_info(c.volume, c.file));
        EXPECT_EQ(read.volume, c.volume);
        EXPECT_EQ(read.id, c.file);
        EXPECT_EQ(is_identifiable(read), c.identifiable);
    }
    // Two ReFS files whose IDs differ only in the high eight bytes are two files.
    EXPECT_FALSE(same_file(identity_from(file_id_info(7, id(5, 1))),
                           identity_from(file_id_info(7, id(5, 2)))));
}

// A file's identity is known only where the system gives one that tells files apart. A volume
// that refuses FILE_ID_INFO (ERROR_INVALID_PARAMETER, 87, or ERROR_NOT_SUPPORTED, 50, where the
// file system lacks the class), or whose ID is all zeros or all ones, leaves it unknown: it is
// never taken for another file, nor for the same one.
TEST(FileIdentity, TwoAnswersAreOneFileOnlyWhereBothTellFilesApart) {
    const FileIdAnswer file = file_id_info(7, id(0x1234));
    const FileIdAnswer other = file_id_info(7, id(0x1235));
    const FileIdAnswer without_ids = file_id_info(7, id(0));
    const FileIdAnswer unestablished = file_id_info(7, id(all_ones, all_ones));
    const FileIdAnswer invalid_parameter = std::unexpected(87u);
    const FileIdAnswer not_supported = std::unexpected(50u);
    struct Case {
        const char* what;
        FileIdAnswer a;
        FileIdAnswer b;
        std::expected<bool, UnknownSameness> one;
    };
    const std::vector<Case> cases = {
        {"one file", file, file, true},
        {"two files", file, other, false},
        {"the first refused", invalid_parameter, file, std::unexpected(87u)},
        {"the second refused", file, not_supported, std::unexpected(50u)},
        {"both refused: the first's reason", not_supported, invalid_parameter,
         std::unexpected(50u)},
        {"the first without IDs", without_ids, without_ids, std::unexpected(std::nullopt)},
        {"the second's ID unestablished", file, unestablished, std::unexpected(std::nullopt)},
        {"refused, then without IDs", invalid_parameter, without_ids, std::unexpected(87u)},
        {"without IDs, then refused", without_ids, invalid_parameter,
         std::unexpected(std::nullopt)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(one_file(c.a, c.b), c.one);
    }
}

}  // namespace
}  // namespace quelp::sys
