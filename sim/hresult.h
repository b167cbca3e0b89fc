#pragma once

#include <cstdint>

// The HRESULTs that the substitute returns: the codes that WSL itself uses for the same cases.
namespace quelp::sim {

using HResult = std::int32_t;

namespace hresult {

constexpr HResult from_bits(std::uint32_t bits) {
    return static_cast<HResult>(bits);
}

constexpr HResult success = 0;
// ERROR_ALREADY_EXISTS: a distro of that name is registered.
constexpr HResult already_exists = from_bits(0x800700B7);
// ERROR_FILE_EXISTS: the caller's folder already holds a distro.
constexpr HResult file_exists = from_bits(0x80070050);
// WSL_E_DISTRO_NOT_FOUND: no distro of that name is registered.
constexpr HResult distro_not_found = from_bits(0x80040302);
// WSL_E_IMPORT_FAILED: the archive is missing or is not gzip.
constexpr HResult import_failed = from_bits(0x8004030B);
// E_INVALIDARG: a distro name or default user ID that WSL refuses, flags above 7, or a null
// argument.
constexpr HResult invalid_argument = from_bits(0x80070057);
// E_OUTOFMEMORY: the memory for the configuration cannot be had.
constexpr HResult out_of_memory = from_bits(0x8007000E);
// E_UNEXPECTED: the state folder cannot be read or written.
constexpr HResult unexpected = from_bits(0x8000FFFF);

}  // namespace hresult
}  // namespace quelp::sim
