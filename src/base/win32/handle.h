#pragma once

#include <windows.h>

#include <memory>

namespace quelp::sys {

struct HandleCloser {
    void operator()(HANDLE handle) const { ::CloseHandle(handle); }
};

// The one owner of a kernel handle of the functions that report a failure with a null handle.
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

// The one owner of a handle that CreateFileW gives, which reports a failure with
// INVALID_HANDLE_VALUE rather than a null handle: taken from that function's result as it is,
// it holds no handle then.
class UniqueFile {
  public:
    explicit UniqueFile(HANDLE handle)
        : handle_(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}

    [[nodiscard]] bool is_open() const { return handle_ != nullptr; }
    // The handle; null when none is held.
    [[nodiscard]] HANDLE get() const { return handle_.get(); }

  private:
    UniqueHandle handle_;
};

}  // namespace quelp::sys
