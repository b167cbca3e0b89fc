#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <expected>
#include <utility>
#include <vector>

#include "base/posix/descriptor.h"
#include "sys/host.h"
#include "sys/posix/held_descriptor.h"

extern char** environ;

namespace quelp::sys {
namespace {

// The two ends of a pipe.
struct Pipe {
    UniqueDescriptor reading;
    UniqueDescriptor writing;
};

std::expected<Pipe, Fault> make_pipe() {
    int ends[2]{};
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        return std::unexpected(Fault{"pipe2", static_cast<std::uint32_t>(errno)});
    }
    return Pipe{UniqueDescriptor(ends[0]), UniqueDescriptor(ends[1])};
}

// In the child, between fork and exec: only calls that are safe there. A failure's code goes
// back through the pipe, which the exec closes unread when it succeeds.
[[noreturn]] void execute_in_child(int program, char* const* argv, const char* working_folder,
                                   int report) {
    int error = 0;
    if (*working_folder != '\0' && ::chdir(working_folder) != 0) {
        error = errno;
    } else {
        ::fexecve(program, argv, environ);
        error = errno;
    }
    [[maybe_unused]] const ssize_t written = ::write(report, &error, sizeof error);
    ::_exit(127);
}

// The code that the child sent back before it ended, or 0 once the exec closed the pipe.
int child_start_error(int report) {
    int error = 0;
    ssize_t n = 0;
    while ((n = ::read(report, &error, sizeof error)) < 0 && errno == EINTR) {
    }
    return n == static_cast<ssize_t>(sizeof error) ? error : 0;
}

std::expected<std::uint32_t, Fault> wait_for(pid_t child) {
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

}  // namespace

// A POSIX system starts a program in any folder that this process can stand in.
std::expected<std::string, WorkingFolderTooLong> SystemHost::child_working_folder() const {
    return "";
}

// The program is started from its held descriptor (fexecve), not looked up again by its path:
// a file renamed over that path after it was checked cannot run instead. The descriptor is
// closed on exec, which an ELF program allows.
std::expected<std::uint32_t, Fault> HeldDescriptor::run(const ProgramStart& start) const {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(start.path().c_str()));
    for (const std::string& argument : start.arguments()) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    auto report = make_pipe();
    if (!report) {
        return std::unexpected(report.error());
    }
    const pid_t child = ::fork();
    if (child < 0) {
        return std::unexpected(Fault{"fork", static_cast<std::uint32_t>(errno)});
    }
    if (child == 0) {
        execute_in_child(descriptor_.get(), argv.data(), start.working_folder().c_str(),
                         report->writing.get());
    }
    // This process's writing end is closed here and now, so that the read below ends as soon as
    // the child's copy of it closes at its exec.
    { const UniqueDescriptor closed_here = std::move(report->writing); }
    const int error = child_start_error(report->reading.get());
    const auto status = wait_for(child);
    if (error != 0) {
        return std::unexpected(Fault{"fexecve", static_cast<std::uint32_t>(error)});
    }
    return status;
}

}  // namespace quelp::sys
