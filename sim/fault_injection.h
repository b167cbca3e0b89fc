#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "hresult.h"

// Failures, reports, delays, loads and leniency that a test asks for through the environment.
namespace quelp::sim {

// The HRESULT that WSLSIM_FAIL=Function=0xHRESULT[,Function=0xHRESULT...] sets for the function;
// entries that cannot be read are ignored.
std::optional<HResult> injected_failure(std::string_view function);

// The flags that WSLSIM_REPORT_FLAGS=N makes WslGetDistributionConfiguration report instead of
// the stored ones.
std::optional<std::uint32_t> reported_flags();

// How long WSLSIM_REGISTER_MILLISECONDS=N makes WslRegisterDistribution wait before it does
// anything, as a large archive makes WSL's own registration take time.
std::chrono::milliseconds registration_delay();

// The library that WSLSIM_LOAD_LIBRARY=NAME makes every WSL function load by its bare name, as a
// system library loads one that it needs.
std::optional<std::string> library_to_load();

// Whether WSLSIM_LENIENT=1 makes the substitute accept every distro name and default user ID,
// also those that WSL refuses, for a test that needs such a distro.
bool lenient();

}  // namespace quelp::sim
