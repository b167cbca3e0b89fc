#pragma once

#include <windows.h>

#include <memory>

namespace quelp::sys {

struct HandleCloser {
    void operator()(HANDLE handle) const { ::CloseHandle(handle); }
};

// The one owner of a kernel handle; never holds INVALID_HANDLE_VALUE.
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

// The owner of a handle that CreateFileW gave: empty for its INVALID_HANDLE_VALUE, with which it
// reports a failure where other functions give a null handle.
inline UniqueHandle owned_file(HANDLE handle) {
    return UniqueHandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

}  // namespace quelp::sys
