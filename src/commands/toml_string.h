#pragma once

#include <string>
#include <string_view>

namespace quelp::commands {

// `text` as a TOML basic string, its two double quotes included, that reads back as `text`:
// `"` and `\` are escaped, and so are the control characters U+0000 to U+001F and U+007F
// (as \b, \t, \n, \f, \r or \u00XX). Everything else is copied unchanged.
[[nodiscard]] std::string quote_toml_string(std::string_view text);

}  // namespace quelp::commands
