#pragma once

#include <windows.h>

#include <memory>

namespace quelp::sys {

struct HandleCloser {
    void operator()(HANDLE handle) const { ::CloseHandle(handle); }
};

// The one owner of a kernel handle; never holds INVALID_HANDLE_VALUE.
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

}  // namespace quelp::sys
