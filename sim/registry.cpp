/*
 * Turns the registry's text into Distro records and back, and finds a record by name. Reading goes
 * line by line: a block header opens a new record, and a later key sets a field of the newest one,
 * so the order of lines decides which distro a value belongs to. Writing emits the keys that
 * reading knows, so that what one process writes the next can read back.
 */
#include "registry.h"

#include <algorithm>
#include <charconv>

#include "percent_encoding.h"
#include "same_name.h"

namespace quelp::sim {
namespace {

constexpr std::string_view block_header = "[distro]";

std::uint32_t parse_number(std::string_view text) {
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text: "12x" stops early and "4294967296" overflows 32 bits,
    // so both give 0.
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

void apply_line(Distro& distro, std::string_view key, const std::string& value) {
    if (key == "name") {
        distro.name = value;
    } else if (key == "base") {
        distro.base = value;
    } else if (key == "version") {
        distro.version = parse_number(value);
    } else if (key == "default_uid") {
        distro.default_uid = parse_number(value);
    } else if (key == "flags") {
        distro.flags = parse_number(value);
    } else if (key == "env") {
        // A repeated key adds a variable here, where the other keys overwrite.
        distro.environment.push_back(value);
    }
}

void parse_line(std::vector<Distro>& distros, std::string_view line) {
    if (line == block_header) {
        distros.emplace_back();
        return;
    }
    // Only the first "=" splits, so "env=HOSTTYPE=x86_64" gives the key "env" and the value
    // "HOSTTYPE=x86_64".
    const std::size_t equals = line.find('=');
    if (distros.empty() || equals == std::string_view::npos) {
        return;
    }
    apply_line(distros.back(), line.substr(0, equals), percent_decode(line.substr(equals + 1)));
}

void append_entry(std::string& text, std::string_view key, std::string_view value) {
    text.append(key).append("=").append(percent_encode(value)).append("\n");
}

}  // namespace

std::vector<Distro> parse_registry(std::string_view text) {
    std::vector<Distro> distros;
    while (!text.empty()) {
        // A last line without a newline makes find return npos, which min cuts to the text's
        // length.
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        parse_line(distros, line);
        // Steps over the newline too, but not past the end when there is none.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return distros;
}

std::string format_registry(const std::vector<Distro>& distros) {
    std::string text;
    for (const Distro& distro : distros) {
        text.append(block_header).append("\n");
        append_entry(text, "name", distro.name);
        append_entry(text, "base", distro.base);
        append_entry(text, "version", std::to_string(distro.version));
        append_entry(text, "default_uid", std::to_string(distro.default_uid));
        append_entry(text, "flags", std::to_string(distro.flags));
        for (const std::string& variable : distro.environment) {
            append_entry(text, "env", variable);
        }
    }
    return text;
}

std::vector<Distro>::iterator find_distro(std::vector<Distro>& distros, std::string_view name) {
    return std::ranges::find_if(distros,
                                [&](const Distro& distro) { return same_name(distro.name, name); });
}

}  // namespace quelp::sim
