#include "commands/toml_report.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>
#include <vector>

#include "commands/toml_string.h"

namespace quelp::commands {
namespace {

struct FlagName {
    std::uint32_t bit;
    std::string_view name;
};

constexpr std::array<FlagName, 3> flag_names = {{
    {1, "ENABLE_INTEROP (1)"},
    {2, "APPEND_NT_PATH (2)"},
    {4, "ENABLE_DRIVE_MOUNTING (4)"},
}};

bool is_bare_key_character(char character) {
    return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z') ||
           (character >= '0' && character <= '9') || character == '_' || character == '-';
}

bool is_bare_key(std::string_view name) {
    return !name.empty() && std::ranges::all_of(name, is_bare_key_character);
}

// A name such as "Ubuntu-22.04" written bare would read back as a table inside a table, and one
// with a space or a bracket would not read at all.
std::string table_key(std::string_view name) {
    return is_bare_key(name) ? std::string(name) : quote_toml_string(name);
}

std::string binary(std::uint32_t value) {
    std::array<char, 32> digits{};
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value, 2);
    return std::string(digits.data(), result.ptr);
}

std::string joined(const std::vector<std::string>& values, std::string_view separator) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) {
            text += separator;
        }
        text += values[i];
    }
    return text;
}

// The environment strings as a TOML array of basic strings, all on one line.
std::string environment_array(const std::vector<std::string>& values) {
    std::vector<std::string> quoted;
    quoted.reserve(values.size());
    for (const std::string& value : values) {
        quoted.push_back(quote_toml_string(value));
    }
    return "[" + joined(quoted, ", ") + "]";
}

}  // namespace

std::string format_configuration(const wsl::DistroConfiguration& configuration) {
    const std::uint32_t flags = configuration.flags;
    const std::vector<std::string> lines = {
        "[" + table_key(configuration.name) + "]",
        "version = " + std::to_string(configuration.version),
        "default_uid = " + std::to_string(configuration.default_uid),
        "# flags: 0b" + binary(flags),
        "# " + format_flags(flags),
        "flags = " + std::to_string(flags),
        "default_environment_values = " +
            environment_array(configuration.default_environment_values),
    };
    return joined(lines, "\n");
}

std::string format_flags(std::uint32_t flags) {
    if (flags == 0) {
        return "NONE (0)";
    }
    std::vector<std::string> names;
    for (const FlagName& flag : flag_names) {
        if ((flags & flag.bit) != 0) {
            names.emplace_back(flag.name);
        }
    }
    return joined(names, " | ");
}

}  // namespace quelp::commands
