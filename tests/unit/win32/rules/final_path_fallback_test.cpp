/*
 * Checks which substitute final_path_fallback picks for a given system error code when the final
 * path of a file cannot be had.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "sys/win32/rules/final_path_fallback.h"

namespace quelp::sys {
namespace {

TEST(FinalPathFallback, IsTheFullPathForEveryFailureButAPathTooLongForTheSystem) {
    struct Case {
        const char* what;
        std::uint32_t error;
        FinalPathFallback fallback;
    };
    // Only 234 leads to building the path from its parts. The other codes, among them access
    // denied and not supported, settle for the full path.
    const std::vector<Case> cases = {
        {"ERROR_MORE_DATA", 234, FinalPathFallback::from_parts},
        {"ERROR_INVALID_FUNCTION", 1, FinalPathFallback::full_path},
        {"ERROR_PATH_NOT_FOUND", 3, FinalPathFallback::full_path},
        {"ERROR_ACCESS_DENIED", 5, FinalPathFallback::full_path},
        {"ERROR_NOT_SUPPORTED", 50, FinalPathFallback::full_path},
        {"ERROR_INVALID_PARAMETER", 87, FinalPathFallback::full_path},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(final_path_fallback(c.error), c.fallback);
    }
}

}  // namespace
}  // namespace quelp::sys
