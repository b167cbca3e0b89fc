#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "sys/calling_convention.h"
#include "sys/fault.h"
#include "sys/library.h"

// The functions that the binding finds by name at run time: the six of wslapi and CoTaskMemFree
// of ole32. Each has one row, and its name is the row's one token: a type that gives the
// function's pointer type (`Type`, the result and parameters of its declaration in <wslapi.h> or
// <combaseapi.h>, in types of the same layout, which the Windows build checks against those
// headers), the name it is exported under (`export_name`) and the binding's operation that calls
// it (`operation`), which names the operation in the message when the function cannot be found.
// Texts are null-terminated UTF-16 (char16_t has the layout of the system's wide character). All
// use the calling convention of the Windows API. HRESULTs are 0 for success; BOOLs are non-zero
// for true.
// `parameters` is the parameter list with its parentheses, as a declaration writes it.
#define QUELP_FOUND_FUNCTION(result, function, parameters, operation_name)                      \
    struct function {                                                                           \
        using Type = result(QUELP_WINAPI*) parameters; /* NOLINT(bugprone-macro-parentheses) */ \
        static constexpr const char* export_name = #function;                                   \
        static constexpr std::string_view operation = operation_name;                           \
    }

namespace quelp::wsl::functions {

QUELP_FOUND_FUNCTION(std::int32_t /* BOOL */, WslIsDistributionRegistered, (const char16_t* name),
                     "is_distribution_registered");
QUELP_FOUND_FUNCTION(std::int32_t /* HRESULT */, WslRegisterDistribution,
                     (const char16_t* name, const char16_t* archive_path), "register_distro");
QUELP_FOUND_FUNCTION(std::int32_t /* HRESULT */, WslUnregisterDistribution, (const char16_t* name),
                     "unregister_distro");
// On success the strings of `environment` and the array itself belong to the caller, who
// releases each with CoTaskMemFree.
QUELP_FOUND_FUNCTION(std::int32_t /* HRESULT */, WslGetDistributionConfiguration,
                     (const char16_t* name, std::uint32_t* version, std::uint32_t* default_uid,
                      std::uint32_t* flags, char*** environment, std::uint32_t* count),
                     "get_distro_configuration");
QUELP_FOUND_FUNCTION(std::int32_t /* HRESULT */, WslConfigureDistribution,
                     (const char16_t* name, std::uint32_t default_uid, std::uint32_t flags),
                     "configure_distro");
QUELP_FOUND_FUNCTION(std::int32_t /* HRESULT */, WslLaunchInteractive,
                     (const char16_t* name, const char16_t* command, std::int32_t use_cwd,
                      std::uint32_t* exit_code),
                     "launch");
// It releases what get_distro_configuration received; a CoTaskMemFree that cannot be found is an
// internal fault, which no message names.
QUELP_FOUND_FUNCTION(void, CoTaskMemFree, (void* address), "get_distro_configuration");

}  // namespace quelp::wsl::functions

#undef QUELP_FOUND_FUNCTION

namespace quelp::wsl {

// The function of the row `Function` in `library`, found anew. A lookup that fails without
// recording an error code is an internal fault.
template <typename Function>
[[nodiscard]] std::expected<typename Function::Type, sys::LoaderFailure> find(
    const sys::Library& library) {
    auto found = library.find_as<typename Function::Type>(Function::export_name);
    if (!found && found.error().code == 0) {
        sys::fail(sys::Fault{"GetProcAddress(" + std::string(Function::export_name) + ")", 0});
    }
    return found;
}

}  // namespace quelp::wsl
