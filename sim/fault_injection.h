#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "hresult.h"

// Failures and reports that a test asks for through the environment.
namespace quelp::sim {

// The HRESULT that WSLSIM_FAIL=Function=0xHRESULT[,Function=0xHRESULT...] sets for the function;
// entries that cannot be read are ignored.
std::optional<HResult> injected_failure(std::string_view function);

// The flags that WSLSIM_REPORT_FLAGS=N makes WslGetDistributionConfiguration report instead of
// the stored ones.
std::optional<std::uint32_t> reported_flags();

}  // namespace quelp::sim
