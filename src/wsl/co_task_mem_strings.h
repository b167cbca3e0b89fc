#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "sys/library.h"

namespace quelp::wsl {

// The one owner of an array of strings that WSL handed out, and of each string in it: memory of
// the COM task allocator, which only CoTaskMemFree gives back. When destroyed it gives back each
// string in array order, then the array (a null one too), finding CoTaskMemFree in `ole32`
// anew for each. A CoTaskMemFree that cannot be found is an internal fault.
class CoTaskMemStrings {
  public:
    CoTaskMemStrings(const sys::Library& ole32, char** array, std::uint32_t count)
        : ole32_(&ole32), array_(array), count_(count) {}

    CoTaskMemStrings(CoTaskMemStrings&&) = delete;
    CoTaskMemStrings& operator=(CoTaskMemStrings&&) = delete;
    CoTaskMemStrings(const CoTaskMemStrings&) = delete;
    CoTaskMemStrings& operator=(const CoTaskMemStrings&) = delete;
    ~CoTaskMemStrings();

    // The strings, each null-terminated, in WSL's order.
    [[nodiscard]] std::span<char* const> strings() const { return {array_, count_}; }

  private:
    const sys::Library* ole32_;
    char** array_;
    std::size_t count_;
};

}  // namespace quelp::wsl
