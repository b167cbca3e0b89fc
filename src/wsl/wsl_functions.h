#pragma once

#include <cstdint>

#include "sys/calling_convention.h"

// The types of the functions that the binding finds by name at run time: the six of wslapi and
// CoTaskMemFree of ole32. Texts are null-terminated UTF-16 (char16_t has the layout of the
// system's wide character). All use the calling convention of the Windows API. HRESULTs are 0 for
// success; BOOLs are non-zero for true.
namespace quelp::wsl::functions {

using WslIsDistributionRegistered = std::int32_t(QUELP_WINAPI*)(const char16_t* name);  // BOOL
using WslRegisterDistribution =
    std::int32_t(QUELP_WINAPI*)(const char16_t* name,
                                const char16_t* archive_path);                        // HRESULT
using WslUnregisterDistribution = std::int32_t(QUELP_WINAPI*)(const char16_t* name);  // HRESULT
// On success the strings of `environment` and the array itself belong to the caller, who
// releases each with CoTaskMemFree.
using WslGetDistributionConfiguration = std::int32_t(QUELP_WINAPI*)(
    const char16_t* name, std::uint32_t* version, std::uint32_t* default_uid, std::uint32_t* flags,
    char*** environment,
    std::uint32_t* count);  // HRESULT
using WslConfigureDistribution = std::int32_t(QUELP_WINAPI*)(const char16_t* name,
                                                             std::uint32_t default_uid,
                                                             std::uint32_t flags);  // HRESULT
using WslLaunchInteractive = std::int32_t(QUELP_WINAPI*)(const char16_t* name,
                                                         const char16_t* command,
                                                         std::int32_t use_cwd,
                                                         std::uint32_t* exit_code);  // HRESULT
using CoTaskMemFree = void(QUELP_WINAPI*)(void* address);

}  // namespace quelp::wsl::functions
