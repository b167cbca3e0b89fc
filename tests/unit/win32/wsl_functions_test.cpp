#include <windows.h>
// wslapi.h needs the types of windows.h.
#include <wslapi.h>

#include <type_traits>

#include "wsl/wsl_functions.h"

// Checked as the file compiles: the rows' types are written in types of fixed width, so that the
// native build has them too, and here, beside the system's own declarations, each must take and
// give values of the same sizes, in the same order.
namespace quelp::wsl {
namespace {

template <typename A, typename B>
constexpr bool same_size() {
    if constexpr (std::is_void_v<A> || std::is_void_v<B>) {
        return std::is_void_v<A> && std::is_void_v<B>;
    } else {
        return sizeof(A) == sizeof(B) && std::is_pointer_v<A> == std::is_pointer_v<B>;
    }
}

template <typename RowResult, typename... RowParameters, typename Result, typename... Parameters>
constexpr bool same_layout(RowResult (*)(RowParameters...), Result (*)(Parameters...)) {
    if constexpr (sizeof...(RowParameters) != sizeof...(Parameters)) {
        return false;
    } else {
        return same_size<RowResult, Result>() && (same_size<RowParameters, Parameters>() && ...);
    }
}

template <typename Function, typename Declared>
constexpr bool row_matches(Declared* declared) {
    return same_layout(typename Function::Type{}, declared);
}

static_assert(row_matches<functions::WslIsDistributionRegistered>(&::WslIsDistributionRegistered));
static_assert(row_matches<functions::WslRegisterDistribution>(&::WslRegisterDistribution));
static_assert(row_matches<functions::WslUnregisterDistribution>(&::WslUnregisterDistribution));
static_assert(
    row_matches<functions::WslGetDistributionConfiguration>(&::WslGetDistributionConfiguration));
static_assert(row_matches<functions::WslConfigureDistribution>(&::WslConfigureDistribution));
static_assert(row_matches<functions::WslLaunchInteractive>(&::WslLaunchInteractive));
static_assert(row_matches<functions::CoTaskMemFree>(&::CoTaskMemFree));

}  // namespace
}  // namespace quelp::wsl
