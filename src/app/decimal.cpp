#include "app/decimal.h"

#include <charconv>
#include <system_error>

namespace quelp::app {

std::optional<std::uint64_t> read_decimal(std::string_view text) {
    if (text.starts_with('+')) {
        text.remove_prefix(1);
    }
    // Takes no sign, no blank and no digit beyond ASCII, and says when the value does not fit.
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc{} || stop != end) {
        return std::nullopt;
    }
    return value;
}

}  // namespace quelp::app
