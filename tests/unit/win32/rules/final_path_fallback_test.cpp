/*
 * One table of Win32 error codes is run through final_path_fallback to check which fallback, if
 * any, each code leads to.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "sys/win32/rules/final_path_fallback.h"

namespace quelp::sys {
namespace {

TEST(FinalPathFallback, IsTakenOnlyForAPathTooLongOrAVolumeThatCannotNameItself) {
    struct Case {
        const char* what;
        std::uint32_t error;
        FinalPathFallback fallback;
    };
    // File not found, 2, and path not found, 3, part ways here: only 3 leads to the full path. A
    // refusal such as access denied, 5, must stay an error.
    const std::vector<Case> cases = {
        {"ERROR_MORE_DATA", 234, FinalPathFallback::from_parts},
        {"ERROR_INVALID_FUNCTION", 1, FinalPathFallback::full_path},
        {"ERROR_PATH_NOT_FOUND", 3, FinalPathFallback::full_path},
        {"ERROR_FILE_NOT_FOUND", 2, FinalPathFallback::none},
        {"ERROR_ACCESS_DENIED", 5, FinalPathFallback::none},
        {"ERROR_NOT_SUPPORTED", 50, FinalPathFallback::none},
        {"ERROR_INVALID_PARAMETER", 87, FinalPathFallback::none},
        {"ERROR_NOT_ENOUGH_MEMORY", 8, FinalPathFallback::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(final_path_fallback(c.error), c.fallback);
    }
}

}  // namespace
}  // namespace quelp::sys
