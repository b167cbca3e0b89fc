#pragma once

#include <string>

// Texts that more than one test expects, each written out here once, by hand: never made by the
// code under test, so that a test that compares with one can fail.
namespace quelp::expected {

// The values of one distro's report, as its lines show them. The flags are all three unless
// given, as WSL registers a distro.
struct Report {
    std::string table;  // the distro's name as the report's table is named: bare or in quotes
    std::string version = "2";
    std::string default_uid = "0";
    std::string flag_bits = "0b111";
    std::string flag_names = "ENABLE_INTEROP (1) | APPEND_NT_PATH (2) | ENABLE_DRIVE_MOUNTING (4)";
    std::string flags = "7";
    std::string environment = "[]";  // the default environment, as a TOML array
};

// What get-configuration prints for the distro: its seven lines, each ending with a line feed.
inline std::string report(const Report& values) {
    std::string text = "[" + values.table + "]\n";
    text += "version = " + values.version + "\n";
    text += "default_uid = " + values.default_uid + "\n";
    text += "# flags: " + values.flag_bits + "\n";
    text += "# " + values.flag_names + "\n";
    text += "flags = " + values.flags + "\n";
    text += "default_environment_values = " + values.environment + "\n";
    return text;
}

}  // namespace quelp::expected
