/*
 * Builds the child's inherit list in one pass, searching the handles already kept for repeats.
 */
#include "sys/win32/rules/child_start.h"

#include <algorithm>
#include <cstdint>

namespace quelp::sys {
namespace {

// INVALID_HANDLE_VALUE.
void* invalid_handle() {
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(-1));
}

}  // namespace

std::vector<void*> handles_to_inherit(std::span<void* const> standard_handles) {
    std::vector<void*> handles;
    for (void* handle : standard_handles) {
        // With output and error on one handle, {A, B, B} gives {A, B}.
        if (handle != nullptr && handle != invalid_handle() &&
            std::ranges::find(handles, handle) == handles.end()) {
            handles.push_back(handle);
        }
    }
    // Empty when no handle is valid.
    return handles;
}

}  // namespace quelp::sys
