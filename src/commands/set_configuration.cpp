#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

#include "commands/handlers.h"
#include "commands/messages.h"

// Changes a distro's default Linux user ID and flags: reads the current configuration, replaces
// the values that were given and writes both back, so that a value not given keeps its setting.
namespace quelp::commands {
namespace {

constexpr std::uint64_t largest_default_uid = 4294967295;

// The option's decimal text, an optional "+" and leading zeros allowed, as a default UID; none
// when it does not fit the 32 bits that WSL takes.
std::optional<std::uint32_t> read_default_uid(std::string_view text) {
    if (text.starts_with('+')) {
        text.remove_prefix(1);
    }
    std::uint64_t value = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc{} || stop != end || value > largest_default_uid) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

// The three binary digits of the option, most significant first: the flag bits 4, 2 and 1.
std::uint32_t read_flags(std::string_view digits) {
    std::uint32_t flags = 0;
    for (const char digit : digits) {
        flags = (flags << 1) | (digit == '1' ? 1u : 0u);
    }
    return flags;
}

}  // namespace

int run_set_configuration(const wsl::Wslapi& wslapi, const cli::ParsedArgs& arguments) {
    constexpr std::string_view verb_phrase = "set a configuration of";
    const std::string_view name = *arguments.value("NAME");

    if (auto registered = require_registered(wslapi, verb_phrase, name); !registered) {
        return registered.error();
    }
    auto configuration = wslapi.get_distro_configuration(name);
    if (!configuration) {
        return refuse_failed_operation(verb_phrase, name, configuration.error());
    }
    if (const auto text = arguments.value("default_uid")) {
        const auto default_uid = read_default_uid(*text);
        if (!default_uid) {
            return refuse_failed_operation(
                verb_phrase, name,
                Error{"The default Linux user ID must be between 0 and 4294967295"});
        }
        configuration->default_uid = *default_uid;
    }
    if (const auto digits = arguments.value("flags")) {
        configuration->flags = read_flags(*digits);
    }
    if (auto configured = wslapi.configure_distro(*configuration); !configured) {
        return refuse_failed_operation(verb_phrase, name, configured.error());
    }
    return 0;
}

}  // namespace quelp::commands
