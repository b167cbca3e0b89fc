// Arbitrary configurations through the binding's string handling and the TOML report: whatever
// the name, the numbers and the environment bytes that WSL hands out, the report reads back as
// TOML with the same values, and every string that WSL handed out is given back once.
#include <fuzzer/FuzzedDataProvider.h>
#include <toml++/toml.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "commands/toml_report.h"
#include "fake_loader.h"
#include "printable.h"
#include "wsl/wslapi.h"

namespace quelp::fuzz {
namespace {

// What WSL reports for the distro, and the name the user gave.
struct Scenario {
    std::string name;
    std::uint32_t version;
    std::uint32_t default_uid;
    std::uint32_t flags;
    std::vector<std::string> environment;  // raw bytes, 0 bytes and invalid UTF-8 included
};

// The three numbers come from the input's last bytes; the name and then each environment
// string from its first bytes, each ended by a backslash and another character (a doubled
// backslash stands for one). The name comes from the command line: it is UTF-8 and, like every
// command-line word, ends at its first 0 character.
Scenario scenario_of(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    Scenario scenario{.name = {},
                      .version = input.ConsumeIntegral<std::uint32_t>(),
                      .default_uid = input.ConsumeIntegral<std::uint32_t>(),
                      .flags = input.ConsumeIntegral<std::uint32_t>(),
                      .environment = {}};
    const std::string name_bytes = input.ConsumeRandomLengthString();
    scenario.name = sys::utf8_lossy(std::string_view(name_bytes).substr(0, name_bytes.find('\0')));
    while (input.remaining_bytes() > 0) {
        scenario.environment.push_back(input.ConsumeRandomLengthString());
    }
    return scenario;
}

[[noreturn]] void fail(std::string_view what, const Scenario& scenario, std::string_view report) {
    std::fprintf(stderr, "report_fuzzer: %.*s\n", static_cast<int>(what.size()), what.data());
    std::fprintf(stderr, "  name: \"%s\"\n", printable(scenario.name).c_str());
    std::fprintf(stderr, "  version %u, default_uid %u, flags %u\n", scenario.version,
                 scenario.default_uid, scenario.flags);
    for (const std::string& string : scenario.environment) {
        std::fprintf(stderr, "  environment: \"%s\"\n", printable(string).c_str());
    }
    std::fprintf(stderr, "  report: \"%s\"\n", printable(report).c_str());
    std::abort();
}

// What the report must read back as: each environment string is read up to its 0 byte, as WSL
// hands it out, with U+FFFD for what is not UTF-8.
std::vector<std::string> expected_environment(const Scenario& scenario) {
    std::vector<std::string> values;
    for (const std::string& bytes : scenario.environment) {
        const std::string_view text = std::string_view(bytes).substr(0, bytes.find('\0'));
        values.push_back(sys::utf8_lossy(text));
        if (sys::is_valid_utf8(text) && values.back() != text) {
            fail("valid UTF-8 was changed", scenario, "");
        }
    }
    return values;
}

std::string configuration_report(const Scenario& scenario) {
    testing::FakeWsl& fake = testing::fake_wsl();
    fake = testing::FakeWsl{};
    fake.version = scenario.version;
    fake.default_uid = scenario.default_uid;
    fake.flags = scenario.flags;
    fake.environment = scenario.environment;
    const auto wslapi = wsl::Wslapi::create(testing::fake_loader());
    if (!wslapi) {
        fail("the binding could not be created", scenario, wslapi.error().text);
    }
    const auto configuration = wslapi->get_distro_configuration(scenario.name);
    if (!configuration) {
        fail("the configuration could not be read", scenario, configuration.error().text);
    }
    for (const std::string& line : fake.log) {
        if (line.starts_with("CoTaskMemFree(") && line != "CoTaskMemFree(nullptr)" &&
            (line.ends_with(" again") || line.ends_with("(unknown address)"))) {
            fail("memory was given back that was not handed out, or twice", scenario, line);
        }
    }
    if (!fake.unreleased().empty()) {
        fail("memory that WSL handed out was not given back", scenario, fake.unreleased().front());
    }
    return commands::format_configuration(*configuration);
}

std::optional<toml::table> read_toml(const std::string& report, std::string& reason) {
    try {
        return toml::parse(report);
    } catch (const toml::parse_error& error) {
        reason = std::string(error.description());
        return std::nullopt;
    }
}

bool reads_as_integer(const toml::table& table, std::string_view key, std::uint32_t expected) {
    const auto value = table[key].value_exact<std::int64_t>();
    return value && *value == expected;
}

void check_environment(const Scenario& scenario, const toml::table& table,
                       const std::string& report) {
    const toml::array* values = table["default_environment_values"].as_array();
    const std::vector<std::string> expected = expected_environment(scenario);
    if (values == nullptr || values->size() != expected.size()) {
        fail("default_environment_values is not an array of every string", scenario, report);
    }
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto value = (*values)[i].value_exact<std::string>();
        if (!value || *value != expected[i]) {
            fail("an environment string reads back otherwise", scenario, report);
        }
    }
}

void check_report(const Scenario& scenario, const std::string& report) {
    if (std::ranges::count(report, '\n') != 6 || report.ends_with('\n')) {
        fail("the report is not seven lines", scenario, report);
    }
    std::string reason;
    const std::optional<toml::table> document = read_toml(report, reason);
    if (!document) {
        fail("the report is not TOML: " + reason, scenario, report);
    }
    const toml::table* table = (*document)[scenario.name].as_table();
    if (document->size() != 1 || table == nullptr) {
        fail("the report is not one table named after the distro", scenario, report);
    }
    if (table->size() != 4 || !reads_as_integer(*table, "version", scenario.version) ||
        !reads_as_integer(*table, "default_uid", scenario.default_uid) ||
        !reads_as_integer(*table, "flags", scenario.flags & 7)) {
        fail("the numbers read back otherwise", scenario, report);
    }
    check_environment(scenario, *table, report);
}

}  // namespace
}  // namespace quelp::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const quelp::fuzz::Scenario scenario = quelp::fuzz::scenario_of(data, size);
    quelp::fuzz::check_report(scenario, quelp::fuzz::configuration_report(scenario));
    return 0;
}
