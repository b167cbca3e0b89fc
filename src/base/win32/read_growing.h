#pragma once

#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>

namespace quelp::sys {

// The longest path that Windows handles, in UTF-16 units.
inline constexpr std::size_t longest_path = 32768;

// Calls `query` with ever larger buffers until the whole text fits. A query that finds the
// buffer too small reports the size it needs, or fills the buffer whole (GetModuleFileNameW);
// some systems fail with ERROR_MORE_DATA instead.
template <typename Query>
std::optional<std::wstring> read_growing(Query query) {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = query(buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0 && ::GetLastError() == ERROR_MORE_DATA && buffer.size() < longest_path) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (length == 0) {
            return std::nullopt;
        }
        if (length < buffer.size()) {
            buffer.resize(length);
            return buffer;
        }
        buffer.resize(std::max<std::size_t>(length, buffer.size() * 2));
    }
}

}  // namespace quelp::sys
