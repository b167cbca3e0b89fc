/*
 * Writes a run of bytes through repeated WriteFile calls, dropping from the front what each call
 * took.
 */
#include "base/win32/write_whole.h"

#include <algorithm>

namespace quelp::sys {

bool write_whole(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD written = 0;
        const auto count = static_cast<DWORD>(std::min(bytes.size(), largest_write));
        // A call that succeeds but writes nothing counts as a failure, or the loop could spin
        // forever.
        if (!::WriteFile(file, bytes.data(), count, &written, nullptr) || written == 0) {
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

}  // namespace quelp::sys
