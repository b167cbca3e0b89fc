// Five of the six WSL functions; WslConfigureDistribution has its own file, so that a build of
// the substitute can leave it out.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "accepted_values.h"
#include "base/path.h"
#include "fault_injection.h"
#include "hresult.h"
#include "platform.h"
#include "registry.h"
#include "wsl_call.h"

namespace quelp::sim {
namespace {

// WSL keeps a distro's disk in its base folder; the substitute leaves an empty file of that name
// there to show that the folder is taken.
constexpr std::string_view marker_file = "ext4.vhdx";
constexpr std::string_view gzip_magic = "\x1f\x8b";

Distro new_distro(std::string name, std::string base) {
    return Distro{
        .name = std::move(name),
        .base = std::move(base),
        .version = 2,
        .default_uid = 0,
        .flags = 7,
        .environment = {"HOSTTYPE=x86_64", "LANG=en_US.UTF-8",
                        "PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin",
                        "TERM=xterm-256color"},
    };
}

// Only the first bytes are read: archives can be large.
bool is_gzip_archive(const std::string& path) {
    return read_file_start(path, gzip_magic.size()) == gzip_magic;
}

bool folder_holds_distro(const std::vector<Distro>& distros, const std::string& folder) {
    const bool registered =
        std::ranges::any_of(distros, [&](const Distro& distro) { return distro.base == folder; });
    return registered || file_exists(sys::join_path(folder, marker_file));
}

HResult register_distribution(const char16_t* name, const char16_t* archive) {
    // Before the state is locked, so that other processes go on using it meanwhile.
    std::this_thread::sleep_for(registration_delay());
    const std::optional<std::string> caller = executable_path();
    const std::string name_text = argument_text(name);
    const std::string archive_text = argument_text(archive);
    const auto state =
        begin_call({"WslRegisterDistribution", name_text, archive_text, caller.value_or("")});
    if (!state) {
        return state.error();
    }
    if (name == nullptr || archive == nullptr) {
        return hresult::invalid_argument;
    }
    // As WSL does, the name's form is checked before the archive or the registry is looked at.
    if (!lenient() && !is_accepted_distro_name(name_text)) {
        return hresult::invalid_argument;
    }
    if (!is_gzip_archive(archive_text)) {
        return hresult::import_failed;
    }
    std::optional<std::vector<Distro>> distros = state->read_registry();
    if (!distros || !caller) {
        return hresult::unexpected;
    }
    if (find_distro(*distros, name_text) != distros->end()) {
        return hresult::already_exists;
    }
    const std::optional<std::string_view> caller_folder = sys::parent_folder(*caller);
    if (!caller_folder) {
        return hresult::unexpected;
    }
    std::string base(*caller_folder);
    if (folder_holds_distro(*distros, base)) {
        return hresult::file_exists;
    }
    if (!create_empty_file(sys::join_path(base, marker_file))) {
        return hresult::unexpected;
    }
    distros->push_back(new_distro(name_text, std::move(base)));
    return state->write_registry(*distros) ? hresult::success : hresult::unexpected;
}

HResult unregister_distribution(const char16_t* name) {
    auto call =
        begin_distro_call({"WslUnregisterDistribution", argument_text(name)}, name != nullptr);
    if (!call) {
        return call.error();
    }
    Registered& registered = call->registered;
    if (!remove_file(sys::join_path(registered.distro().base, marker_file))) {
        return hresult::unexpected;
    }
    std::vector<Distro>& distros = registered.distros;
    distros.erase(distros.begin() + static_cast<std::ptrdiff_t>(registered.index));
    return call->state.write_registry(distros) ? hresult::success : hresult::unexpected;
}

// Frees what was handed out so far when the memory runs out half-way.
void free_environment(char** array, std::size_t count) {
    // `count` is the number of strings already allocated, not the array's full length; the slots
    // after them hold no string and must not be freed.
    for (std::size_t i = 0; i < count; ++i) {
        free_for_caller(array[i]);
    }
    free_for_caller(static_cast<void*>(array));
}

// The environment as the caller receives it: an array of null-terminated strings, each allocated
// on its own. An empty environment still comes as an allocated array, so that the caller's
// release of it is meaningful.
char** hand_out_environment(const std::vector<std::string>& environment) {
    // Asks for at least one byte, since a request for none could come back as null and be taken
    // for exhausted memory. Four variables with 8-byte pointers take 32 bytes.
    auto** array = static_cast<char**>(
        allocate_for_caller(std::max<std::size_t>(environment.size() * sizeof(char*), 1)));
    if (array == nullptr) {
        return nullptr;
    }
    for (std::size_t i = 0; i < environment.size(); ++i) {
        const std::string& variable = environment[i];
        // One byte more for the terminator, which the memcpy below copies too:
        // "TERM=xterm-256color" has 19 characters and takes 20 bytes.
        array[i] = static_cast<char*>(allocate_for_caller(variable.size() + 1));
        if (array[i] == nullptr) {
            // Slots 0 to i - 1 are filled here; slot i is the one that failed.
            free_environment(array, i);
            return nullptr;
        }
        std::memcpy(array[i], variable.c_str(), variable.size() + 1);
    }
    return array;
}

HResult get_distribution_configuration(const char16_t* name, std::uint32_t* version,
                                       std::uint32_t* default_uid, std::uint32_t* flags,
                                       char*** environment, std::uint32_t* count) {
    const bool arguments_given = name != nullptr && version != nullptr && default_uid != nullptr &&
                                 flags != nullptr && environment != nullptr && count != nullptr;
    auto call = begin_distro_call({"WslGetDistributionConfiguration", argument_text(name)},
                                  arguments_given);
    if (!call) {
        return call.error();
    }
    const Distro& distro = call->registered.distro();
    char** array = hand_out_environment(distro.environment);
    if (array == nullptr) {
        return hresult::out_of_memory;
    }
    *version = distro.version;
    *default_uid = distro.default_uid;
    *flags = reported_flags().value_or(distro.flags);
    *environment = array;
    *count = static_cast<std::uint32_t>(distro.environment.size());
    return hresult::success;
}

// A command that is exactly "exit N", N a decimal number of 32 bits, ends with N; any other ends
// with 0.
std::uint32_t exit_code_of(std::string_view command) {
    constexpr std::string_view exit_prefix = "exit ";
    if (!command.starts_with(exit_prefix)) {
        return 0;
    }
    const std::string_view digits = command.substr(exit_prefix.size());
    const char* end = digits.data() + digits.size();
    std::uint32_t code = 0;
    const auto [stop, error] = std::from_chars(digits.data(), end, code);
    // "exit 3" gives 3, while "exit 3 " stops before the end, "exit -1" has a sign and "exit
    // 4294967296" overflows, so these give 0.
    return error == std::errc() && stop == end ? code : 0;
}

// For the distro Debian, an empty command and use_cwd, the line is "wslsim: launch Debian:
// (default shell) [cwd]".
std::string launch_line(std::string_view name, std::string_view command, bool use_cwd) {
    std::string line = "wslsim: launch ";
    line.append(name).append(": ").append(command.empty() ? "(default shell)" : command);
    if (use_cwd) {
        line += " [cwd]";
    }
    return line + "\n";
}

HResult launch_interactive(const char16_t* name, const char16_t* command, std::int32_t use_cwd,
                           std::uint32_t* exit_code) {
    const std::string name_text = argument_text(name);
    const std::string command_text = argument_text(command);
    const auto call = begin_distro_call(
        {"WslLaunchInteractive", name_text, command_text, std::to_string(use_cwd)},
        name != nullptr && command != nullptr && exit_code != nullptr);
    if (!call) {
        return call.error();
    }
    write_standard_output(launch_line(name_text, command_text, use_cwd != 0));
    *exit_code = exit_code_of(command_text);
    return hresult::success;
}

// The answer is yes or no, with no way to return an HRESULT: a state folder that cannot be used,
// an injected failure, a null name and an unreadable registry all count as not registered.
std::int32_t is_distribution_registered(const char16_t* name) {
    const std::string name_text = argument_text(name);
    const auto state = begin_call({"WslIsDistributionRegistered", name_text});
    if (!state || name == nullptr) {
        return 0;
    }
    std::optional<std::vector<Distro>> distros = state->read_registry();
    return distros && find_distro(*distros, name_text) != distros->end() ? 1 : 0;
}

}  // namespace
}  // namespace quelp::sim

extern "C" {

// C linkage keeps the exported names free of C++ mangling; each export only forwards. This one
// returns 1 or 0, the four below an HRESULT.
SUBSTITUTE_WSL_EXPORT std::int32_t WslIsDistributionRegistered(const char16_t* name) {
    return quelp::sim::is_distribution_registered(name);
}

SUBSTITUTE_WSL_EXPORT std::int32_t WslRegisterDistribution(const char16_t* name,
                                                           const char16_t* archive) {
    return quelp::sim::register_distribution(name, archive);
}

SUBSTITUTE_WSL_EXPORT std::int32_t WslUnregisterDistribution(const char16_t* name) {
    return quelp::sim::unregister_distribution(name);
}

SUBSTITUTE_WSL_EXPORT std::int32_t WslGetDistributionConfiguration(
    const char16_t* name, std::uint32_t* version, std::uint32_t* default_uid, std::uint32_t* flags,
    char*** environment, std::uint32_t* count) {
    return quelp::sim::get_distribution_configuration(name, version, default_uid, flags,
                                                      environment, count);
}

SUBSTITUTE_WSL_EXPORT std::int32_t WslLaunchInteractive(const char16_t* name,
                                                        const char16_t* command,
                                                        std::int32_t use_cwd,
                                                        std::uint32_t* exit_code) {
    return quelp::sim::launch_interactive(name, command, use_cwd, exit_code);
}

}  // extern "C"
