/*
 * Runs a program to its end and reduces the way it ended to one number. Arguments and file actions
 * are prepared first, then the child is spawned with this process's environment and waited for; a
 * step that fails gives a Fault naming the call.
 */
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <vector>

#include "sys/host.h"

extern char** environ;

namespace quelp::sys {
namespace {

// The one owner of a spawn's list of file actions.
class FileActions {
  public:
    FileActions() { ::posix_spawn_file_actions_init(&actions_); }
    // A copy would have the same list destroyed twice.
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;
    ~FileActions() { ::posix_spawn_file_actions_destroy(&actions_); }
    posix_spawn_file_actions_t* get() { return &actions_; }

  private:
    posix_spawn_file_actions_t actions_{};
};

}  // namespace

// A POSIX system starts a program in any folder that this process can stand in.
std::expected<std::string, WorkingFolderTooLong> SystemHost::child_working_folder() const {
    return "";
}

std::expected<std::uint32_t, Fault> SystemHost::run_program(const ProgramStart& start) const {
    const std::string& path = start.path;
    const std::string& working_folder = start.working_folder;
    std::vector<char*> argv;
    // The pointers borrow the texts of `start`, which outlive the call. posix_spawn's C signature
    // wants them non-const but does not change them, and it needs the null pointer at the end.
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& argument : start.arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    FileActions actions;
    // The folder is changed in the child only; this process stays where it is.
    if (!working_folder.empty()) {
        if (const int error =
                ::posix_spawn_file_actions_addchdir_np(actions.get(), working_folder.c_str());
            error != 0) {
            return std::unexpected(
                Fault{"posix_spawn_file_actions_addchdir_np", static_cast<std::uint32_t>(error)});
        }
    }
    pid_t child = 0;
    // The spawn functions return the error number instead of setting errno.
    if (const int error =
            ::posix_spawn(&child, path.c_str(), actions.get(), nullptr, argv.data(), environ);
        error != 0) {
        return std::unexpected(Fault{"posix_spawn", static_cast<std::uint32_t>(error)});
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        // A signal may interrupt the wait while the child still runs, so the wait is taken up
        // again.
        if (errno != EINTR) {
            return std::unexpected(Fault{"waitpid", static_cast<std::uint32_t>(errno)});
        }
    }
    // A child killed by a signal has no exit code of its own; as in shells, SIGKILL (9) gives 128
    // + 9 = 137.
    if (WIFSIGNALED(status)) {
        return 128 + static_cast<std::uint32_t>(WTERMSIG(status));
    }
    return static_cast<std::uint32_t>(WEXITSTATUS(status));
}

}  // namespace quelp::sys
