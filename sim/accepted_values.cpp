/*
 * Judges names and user IDs by plain ASCII comparisons, so that the result does not depend on the
 * locale.
 */
#include "accepted_values.h"

#include <algorithm>
#include <cstddef>

namespace quelp::sim {
namespace {

constexpr std::size_t longest_distro_name = 256;
constexpr std::string_view legacy_distro_name = "Legacy";
constexpr std::uint32_t no_user = 4294967295;

bool is_ascii_letter_or_digit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool is_name_character(char c) {
    return is_ascii_letter_or_digit(c) || c == '.' || c == '_' || c == '-';
}

char ascii_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool is_legacy_name(std::string_view name) {
    // The lengths must match too: "LEGACY" is refused, while "Legacy2" passes.
    return std::ranges::equal(name, legacy_distro_name,
                              [](char a, char b) { return ascii_lower(a) == ascii_lower(b); });
}

}  // namespace

bool is_accepted_distro_name(std::string_view name) {
    // The test for an empty name is needed because all_of holds for an empty range. The length
    // counts bytes, which equals characters here, as is_name_character lets only ASCII through.
    return !name.empty() && name.size() <= longest_distro_name &&
           std::ranges::all_of(name, is_name_character) && !is_legacy_name(name);
}

bool is_accepted_default_uid(std::uint32_t uid) {
    return uid != no_user;
}

}  // namespace quelp::sim
