#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>

namespace quelp::sys {

// What tells a file apart on Windows (FILE_ID_INFO): the 64-bit serial number of its volume and
// its 128-bit ID on that volume, the bytes as the system gives them. The older 64-bit file index
// is not unique on ReFS.
struct FileIdentity {
    std::uint64_t volume;
    std::array<std::uint8_t, 16> id;
};

// The size of FILE_ID_INFO: the volume's serial number, eight bytes, then the ID's sixteen.
inline constexpr std::size_t file_id_info_size = 24;

// The identity that FILE_ID_INFO's bytes give, in the order of the structure: the serial number
// least significant byte first, as x86-64 keeps it, then every byte of the ID.
constexpr FileIdentity identity_from(std::span<const std::uint8_t, file_id_info_size> bytes) {
    FileIdentity identity{.volume = 0, .id = {}};
    for (std::size_t i = 0; i < 8; ++i) {
        identity.volume |= std::uint64_t{bytes[i]} << (8 * i);
    }
    std::ranges::copy(bytes.subspan<8>(), identity.id.begin());
    return identity;
}

// An ID of all zeros comes from a file system that has no IDs, one of all ones from a file whose
// ID cannot be established: neither tells the file apart.
constexpr bool is_identifiable(const FileIdentity& file) {
    const auto all = [&](std::uint8_t byte) {
        return std::ranges::all_of(file.id, [&](std::uint8_t b) { return b == byte; });
    };
    return !all(0x00) && !all(0xFF);
}

// True when both are one file that the system can tell apart: the same ID on the same volume.
constexpr bool same_file(const FileIdentity& a, const FileIdentity& b) {
    return is_identifiable(a) && a.volume == b.volume && a.id == b.id;
}

// What the system answered when asked for a file's FILE_ID_INFO: its bytes, or its error code.
using FileIdAnswer = std::expected<std::array<std::uint8_t, file_id_info_size>, std::uint32_t>;

// Why it cannot be told whether two files are one: the system's error code where it gave no
// identity, none where the identity it gave tells no file apart.
using UnknownSameness = std::optional<std::uint32_t>;

// The identity that an answer gives, or why it gives none.
constexpr std::expected<FileIdentity, UnknownSameness> identity_told(const FileIdAnswer& answer) {
    if (!answer) {
        return std::unexpected(answer.error());
    }
    const FileIdentity identity = identity_from(*answer);
    if (!is_identifiable(identity)) {
        return std::unexpected(std::nullopt);
    }
    return identity;
}

// Whether the two answers are of one file. Only two identities that tell files apart decide: a
// volume that gives no FILE_ID_INFO (the system refuses the class there) or gives an ID that tells
// nothing apart leaves it unknown, with the first answer's reason before the second's. Either
// guess would be wrong on some volume: "not one file" refuses a program for being itself, "one
// file" runs whatever file the other answer was for.
constexpr std::expected<bool, UnknownSameness> one_file(const FileIdAnswer& a,
                                                        const FileIdAnswer& b) {
    const auto first = identity_told(a);
    if (!first) {
        return std::unexpected(first.error());
    }
    const auto second = identity_told(b);
    if (!second) {
        return std::unexpected(second.error());
    }
    return same_file(*first, *second);
}

}  // namespace quelp::sys
