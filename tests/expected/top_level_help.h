#pragma once

#include <string>
#include <string_view>

// Texts that more than one test expects, each written out here once, by hand: never made by the
// code under test, so that a test that compares with one can fail.
namespace quelp::expected {

// quelp's own help, of the program of `version` called `run_name`: what --help, -h and help
// print, and what a command line without a subcommand shows as its error.
inline std::string top_level_help(std::string_view version, std::string_view run_name) {
    return "quelp " + std::string(version) +
           "\n"
           "quelp developers\n"
           "A tweaker for Windows Subsystem for Linux distros\n"
           "\n"
           "USAGE:\n"
           "    " +
           std::string(run_name) +
           " [SUBCOMMAND]\n"
           "\n"
           "FLAGS:\n"
           "    -h, --help       Prints help information\n"
           "    -V, --version    Prints version information\n"
           "\n"
           "SUBCOMMANDS:\n"
           "    register             Registers a WSL distro\n"
           "    unregister           Unregisters a WSL distro\n"
           "    get-configuration    Gets a configuration of a WSL distro and prints it as TOML\n"
           "    set-configuration    Sets a configuration of a WSL distro\n"
           "    launch               Launches a WSL process\n"
           "    help                 Prints this message or the help of the given subcommand(s)\n";
}

}  // namespace quelp::expected
