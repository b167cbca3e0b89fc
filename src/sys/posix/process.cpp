#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <vector>

#include "sys/process.h"

extern char** environ;

namespace quelp::sys {

std::expected<std::uint32_t, Fault> run_program(const std::string& path,
                                                std::span<const std::string> arguments) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    if (const int error =
            ::posix_spawn(&child, path.c_str(), nullptr, nullptr, argv.data(), environ);
        error != 0) {
        return std::unexpected(Fault{"posix_spawn", static_cast<std::uint32_t>(error)});
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return std::unexpected(Fault{"waitpid", static_cast<std::uint32_t>(errno)});
        }
    }
    if (WIFSIGNALED(status)) {
        return 128 + static_cast<std::uint32_t>(WTERMSIG(status));
    }
    return static_cast<std::uint32_t>(WEXITSTATUS(status));
}

}  // namespace quelp::sys
