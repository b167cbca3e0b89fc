#pragma once

#include <windows.h>

namespace quelp::testing {

// A function that this system's ntdll exports, or nullptr where it has none: Wine's exports
// wine_get_version, and only Windows 10 1607 and later RtlAreLongPathsEnabled.
template <typename Function>
Function* ntdll_function(const char* name) {
    const FARPROC address = ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), name);
    return reinterpret_cast<Function*>(reinterpret_cast<void (*)()>(address));
}

inline bool runs_under_wine() {
    return ntdll_function<const char*()>("wine_get_version") != nullptr;
}

}  // namespace quelp::testing
