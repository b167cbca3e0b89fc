#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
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

}  // namespace quelp::sys
