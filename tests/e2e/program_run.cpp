/*
 * Starts a child process with its output and error bound to files in a fresh temporary folder,
 * waits for it, then reads those files into the result and deletes the folder. The order matters:
 * what the child itself wrote is complete only once the wait has returned. Failing to make the
 * folder or to start the child throws, while a time-out is reported through the status, with the
 * bytes written so far still returned.
 */
#include "program_run.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace quelp::e2e {
namespace {

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> merged_environment(const RunOptions& options) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        // The "=" is part of the comparison, so an option named WINE replaces "WINE=x" but leaves
        // "WINEPREFIX=x" alone. The inherited entry has to go because a lookup in a list with two
        // entries of one name may find the old one.
        const bool replaced = std::any_of(
            options.environment.begin(), options.environment.end(),
            [&](const auto& variable) { return text.starts_with(variable.first + "="); });
        if (!replaced) {
            result.emplace_back(text);
        }
    }
    for (const auto& [name, value] : options.environment) {
        result.emplace_back(name).append("=").append(value);
    }
    return result;
}

// The pointers refer into `texts`, which must outlive them and stay unchanged. The null at the end
// is how posix_spawnp finds the length of either list.
std::vector<char*> pointers_to(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    pointers.reserve(texts.size() + 1);
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

int wait_with_timeout(pid_t child, int timeout_seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child) {
            // A signal's number is added to 128, as a shell does: an end by SIGKILL, 9, gives 137.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        // The negative ID addresses the group that the child leads, so descendants still in that
        // group end too. The second waitpid then blocks until the child is reaped, as it would
        // otherwise stay a zombie.
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(-child, SIGKILL);
            ::waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace

RunResult run_process(const std::vector<std::string>& argv, const RunOptions& options) {
    char folder_template[] = "/tmp/quelp-run-XXXXXX";
    if (::mkdtemp(folder_template) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    const std::filesystem::path folder(folder_template);
    const std::string output_path = folder / "stdout";
    const std::string error_path = folder / "stderr";

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, error_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    if (!options.working_directory.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, options.working_directory.c_str());
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A group of its own, so that the time-out can end everything the program started.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);

    std::vector<std::string> arguments = argv;
    std::vector<std::string> environment = merged_environment(options);
    pid_t child = 0;
    const int spawned =
        ::posix_spawnp(&child, arguments[0].c_str(), &actions, &attributes,
                       pointers_to(arguments).data(), pointers_to(environment).data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // posix_spawnp returns the error number itself, so the message is made from that and not from
    // errno.
    if (spawned != 0) {
        throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(spawned));
    }
    RunResult result;
    result.status = wait_with_timeout(child, options.timeout_seconds);
    result.output = read_file(output_path);
    result.error = read_file(error_path);
    std::filesystem::remove_all(folder);
    return result;
}

}  // namespace quelp::e2e
