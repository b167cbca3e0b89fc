/*
 * Turns environment variables into the behaviour that a test asks for. Each function reads its
 * variable anew and keeps nothing, so a change made between two calls takes effect. A number that
 * cannot be parsed counts as not set.
 */
#include "fault_injection.h"

#include <algorithm>
#include <charconv>

#include "platform.h"

namespace quelp::sim {
namespace {

// from_chars takes no sign, space or prefix for an unsigned type, and reports overflow. The
// comparison with `end` refuses trailing text, so in base 10 both "12x" and "4294967296" give
// none.
std::optional<std::uint32_t> parse_unsigned(std::string_view digits, int base) {
    std::uint32_t value = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value, base);
    if (digits.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

std::optional<HResult> parse_hresult(std::string_view text) {
    constexpr std::string_view prefix = "0x";
    if (!text.starts_with(prefix)) {
        return std::nullopt;
    }
    // The prefix is cut off because from_chars does not accept it in base 16.
    return parse_unsigned(text.substr(prefix.size()), 16).transform(hresult::from_bits);
}

// The HRESULT of one "Function=0xHRESULT" entry when it names the function.
std::optional<HResult> entry_failure(std::string_view entry, std::string_view function) {
    const std::size_t equals = entry.find('=');
    if (equals == std::string_view::npos || entry.substr(0, equals) != function) {
        return std::nullopt;
    }
    return parse_hresult(entry.substr(equals + 1));
}

}  // namespace

std::optional<HResult> injected_failure(std::string_view function) {
    // The views below point into this string, so it must outlive the loop.
    const std::string setting = environment_variable("WSLSIM_FAIL").value_or("");
    std::string_view entries = setting;
    while (!entries.empty()) {
        // Without a further comma, find gives npos, and min makes that the end of the text.
        const std::size_t comma = std::min(entries.find(','), entries.size());
        if (const auto failure = entry_failure(entries.substr(0, comma), function)) {
            // The first readable entry wins; an unreadable one for the same function does not end
            // the search.
            return failure;
        }
        // After the last entry comma + 1 lies past the end, where remove_prefix must not go.
        entries.remove_prefix(std::min(comma + 1, entries.size()));
    }
    return std::nullopt;
}

std::optional<std::uint32_t> reported_flags() {
    const std::optional<std::string> setting = environment_variable("WSLSIM_REPORT_FLAGS");
    return setting ? parse_unsigned(*setting, 10) : std::nullopt;
}

std::chrono::milliseconds registration_delay() {
    const std::optional<std::string> setting = environment_variable("WSLSIM_REGISTER_MILLISECONDS");
    const std::optional<std::uint32_t> milliseconds =
        setting ? parse_unsigned(*setting, 10) : std::nullopt;
    return std::chrono::milliseconds(milliseconds.value_or(0));
}

std::optional<std::string> library_to_load() {
    return environment_variable("WSLSIM_LOAD_LIBRARY");
}

bool lenient() {
    return environment_variable("WSLSIM_LENIENT") == "1";
}

}  // namespace quelp::sim
