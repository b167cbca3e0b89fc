#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// What each subcommand is asked to do, as typed values. Names and paths are the texts of the
// command line's words, as the platform's rules split it.
namespace quelp::commands {

struct RegisterRequest {
    std::string name = {};
    std::string source = {};
    std::string destination = {};
    // The texts of the process's own command-line words after the program path, as the platform's
    // rules split the line: what the copy that registers is started with.
    std::vector<std::string> arguments_for_copy = {};

    bool operator==(const RegisterRequest&) const = default;
};

struct UnregisterRequest {
    std::string name = {};

    bool operator==(const UnregisterRequest&) const = default;
};

struct GetConfigurationRequest {
    std::string name = {};

    bool operator==(const GetConfigurationRequest&) const = default;
};

// A value not given keeps the distro's current setting.
struct SetConfigurationRequest {
    std::string name = {};
    // As typed, up to 2^64 - 1; WSL takes 32 bits, and the handler refuses what does not fit.
    std::optional<std::uint64_t> default_uid = {};
    std::optional<std::uint32_t> flags = {};

    bool operator==(const SetConfigurationRequest&) const = default;
};

struct LaunchRequest {
    std::string name = {};
    // Empty starts the distro's default shell.
    std::string command = {};
    bool use_cwd = false;

    bool operator==(const LaunchRequest&) const = default;
};

// What the command line asks for: one subcommand's request.
using Request = std::variant<RegisterRequest, UnregisterRequest, GetConfigurationRequest,
                             SetConfigurationRequest, LaunchRequest>;

}  // namespace quelp::commands
