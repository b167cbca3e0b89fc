#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "sys/host.h"
#include "sys/posix/held_descriptor.h"

extern char** environ;

namespace quelp::sys {
namespace {

// Both ends of a pipe, each closed once.
class Pipe {
  public:
    Pipe() {
        if (::pipe2(ends_, O_CLOEXEC) != 0) {
            ends_[0] = ends_[1] = -1;
        }
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    ~Pipe() {
        close_writing_end();
        if (ends_[0] >= 0) {
            ::close(ends_[0]);
        }
    }
    [[nodiscard]] bool is_open() const { return ends_[0] >= 0; }
    [[nodiscard]] int reading_end() const { return ends_[0]; }
    [[nodiscard]] int writing_end() const { return ends_[1]; }
    void close_writing_end() {
        if (ends_[1] >= 0) {
            ::close(ends_[1]);
            ends_[1] = -1;
        }
    }

  private:
    int ends_[2]{-1, -1};
};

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
std::expected<std::uint32_t, Fault> SystemHost::run_program(const HeldFile& program,
                                                            const ProgramStart& start) const {
    // This host holds only descriptors.
    const int descriptor = static_cast<const HeldDescriptor&>(program).descriptor();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(start.path().c_str()));
    for (const std::string& argument : start.arguments()) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    Pipe report;
    if (!report.is_open()) {
        return std::unexpected(Fault{"pipe2", static_cast<std::uint32_t>(errno)});
    }
    const pid_t child = ::fork();
    if (child < 0) {
        return std::unexpected(Fault{"fork", static_cast<std::uint32_t>(errno)});
    }
    if (child == 0) {
        execute_in_child(descriptor, argv.data(), start.working_folder().c_str(),
                         report.writing_end());
    }
    report.close_writing_end();
    const int error = child_start_error(report.reading_end());
    const auto status = wait_for(child);
    if (error != 0) {
        return std::unexpected(Fault{"fexecve", static_cast<std::uint32_t>(error)});
    }
    return status;
}

}  // namespace quelp::sys
