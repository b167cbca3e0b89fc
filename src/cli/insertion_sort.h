#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace quelp::cli {

// Sorts `elements` in place by what `key` gives of each, keeping equal ones in their order. The
// help and the parser sort a handful of a command's arguments or subcommands: insertion sort does
// that in a few dozen bytes of code, where the library's sorts bring kilobytes of merge, heap and
// introsort into the executable.
template <typename Element, typename Key>
void insertion_sort(std::vector<Element>& elements, Key key) {
    for (std::size_t next = 1; next < elements.size(); ++next) {
        Element moving = std::move(elements[next]);
        std::size_t at = next;
        for (; at > 0 && std::invoke(key, moving) < std::invoke(key, elements[at - 1]); --at) {
            elements[at] = std::move(elements[at - 1]);
        }
        elements[at] = std::move(moving);
    }
}

}  // namespace quelp::cli
