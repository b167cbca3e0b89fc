#include <gtest/gtest.h>

#include <cstddef>
#include <utility>
#include <vector>

#include "cli/insertion_sort.h"

namespace quelp::cli {
namespace {

// Each entry: its key, then the place it was declared in.
using Entry = std::pair<char, int>;

TEST(InsertionSort, OrdersByTheKeyAndKeepsEntriesOfEqualKeysInTheirOrder) {
    struct Case {
        std::vector<Entry> given;
        std::vector<Entry> sorted;
    };
    const Case cases[] = {
        {{}, {}},
        {{{'a', 0}}, {{'a', 0}}},
        {{{'a', 0}, {'b', 1}, {'c', 2}}, {{'a', 0}, {'b', 1}, {'c', 2}}},
        {{{'c', 0}, {'b', 1}, {'a', 2}}, {{'a', 2}, {'b', 1}, {'c', 0}}},
        {{{'b', 0}, {'a', 1}, {'b', 2}, {'a', 3}}, {{'a', 1}, {'a', 3}, {'b', 0}, {'b', 2}}},
        {{{'x', 0}, {'x', 1}, {'x', 2}}, {{'x', 0}, {'x', 1}, {'x', 2}}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        std::vector<Entry> entries = cases[i].given;
        insertion_sort(entries, &Entry::first);
        EXPECT_EQ(entries, cases[i].sorted);
    }
}

}  // namespace
}  // namespace quelp::cli
