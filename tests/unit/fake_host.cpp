#include "fake_host.h"

#include <utility>

#include "sys/path.h"

namespace quelp::testing {
namespace {

// The codes of a name that is taken, of a missing path and of a file where a folder was asked
// for, as POSIX numbers them.
constexpr std::uint32_t already_exists = 17;
constexpr std::uint32_t not_found = 2;
constexpr std::uint32_t not_a_folder = 20;

// A held file that says in the host's log when it is asked about and when it is let go.
class LoggedHeldFile final : public sys::HeldFile {
  public:
    // Keeps only a reference, so the host must outlive the held file: even the destructor writes
    // to its log.
    LoggedHeldFile(const FakeHost& host, std::string path) : host_(host), path_(std::move(path)) {}
    ~LoggedHeldFile() override { host_.log.push_back("release " + path_); }

    std::expected<bool, sys::UnknownIdentity> is_running_executable() const override {
        host_.log.push_back("check " + path_);
        if (host_.unknown_identity) {
            return std::unexpected(*host_.unknown_identity);
        }
        return !host_.held_file_is_another;
    }

    // Found where the host's canonical form of the path it was held by says.
    std::expected<std::string, sys::Fault> final_path() const override {
        host_.log.push_back("locate " + path_);
        return host_.canonical_path(path_);
    }

  private:
    const FakeHost& host_;
    std::string path_;
};

// A held folder, found where the host's canonical form of its path says, released in the log.
class LoggedHeldFolder final : public sys::HeldFolder {
  public:
    LoggedHeldFolder(const FakeHost& host, std::string path)
        : host_(host), path_(std::move(path)) {}
    ~LoggedHeldFolder() override { host_.log.push_back("release " + path_); }

    std::expected<std::string, sys::Fault> final_path() const override {
        return host_.canonical_path(path_);
    }

    // Reached through where the folder is: a folder made in it is reached by that path too.
    std::string path_of(std::string_view name) const override {
        return sys::join_path(host_.canonical_path(path_).value_or(path_), name);
    }

    sys::HeldFolderOrFailure make_folder(std::string_view name) const override {
        const std::string path = path_of(name);
        if (host_.folder_error) {
            return std::unexpected(sys::HoldFailure{sys::HoldFailure::Kind::not_made,
                                                    sys::Fault{"mkdir", *host_.folder_error}});
        }
        const auto found = host_.objects.find(path);
        if (found != host_.objects.end() && found->second != FakeHost::Kind::folder) {
            return std::unexpected(sys::HoldFailure{sys::HoldFailure::Kind::not_made,
                                                    sys::Fault{"mkdir", already_exists}});
        }
        if (found == host_.objects.end()) {
            host_.log.push_back("mkdir " + path);
            host_.objects[path] = FakeHost::Kind::folder;
        }
        if (const auto failure = host_.made_folder_failures.find(path);
            failure != host_.made_folder_failures.end()) {
            return std::unexpected(failure->second);
        }
        return std::make_unique<LoggedHeldFolder>(host_, path);
    }

  private:
    const FakeHost& host_;
    std::string path_;
};

}  // namespace

bool FakeHost::exists(const std::string& path) const {
    return objects.contains(path);
}

bool FakeHost::is_regular_file(const std::string& path) const {
    const auto found = objects.find(path);
    return found != objects.end() && found->second == Kind::file;
}

std::expected<std::string, sys::Fault> FakeHost::canonical_path(const std::string& path) const {
    if (const auto fault = path_faults.find(path); fault != path_faults.end()) {
        return std::unexpected(fault->second);
    }
    // Does not consult `objects`: a path without an entry comes back unchanged, whether or not it
    // exists.
    const auto found = canonical.find(path);
    return found == canonical.end() ? path : found->second;
}

std::expected<std::string, sys::Fault> FakeHost::executable_path() const {
    if (executable_fault) {
        return std::unexpected(*executable_fault);
    }
    return executable;
}

std::expected<void, Error> FakeHost::create_hard_link(const std::string& existing,
                                                      const std::string& link) const {
    if (hard_link_error) {
        return std::unexpected(Error{*hard_link_error});
    }
    // The existing path is not looked up; the new name becomes a regular file.
    log.push_back("link " + existing + " " + link);
    objects[link] = Kind::file;
    return {};
}

std::expected<std::unique_ptr<sys::HeldFile>, sys::Fault> FakeHost::hold_file(
    const std::string& path) const {
    if (hold_fault) {
        return std::unexpected(*hold_fault);
    }
    log.push_back("hold " + path);
    return std::make_unique<LoggedHeldFile>(*this, path);
}

sys::HeldFolderOrFailure FakeHost::hold_folder(const std::string& path) const {
    if (const auto failure = hold_folder_failures.find(path);
        failure != hold_folder_failures.end()) {
        return std::unexpected(failure->second);
    }
    const auto found = objects.find(path);
    const bool is_root = path == "." || !sys::parent_folder(path);
    if (!is_root && found == objects.end()) {
        return std::unexpected(
            sys::HoldFailure{sys::HoldFailure::Kind::missing, sys::Fault{"open", not_found}});
    }
    if (!is_root && found->second != Kind::folder) {
        return std::unexpected(sys::HoldFailure{sys::HoldFailure::Kind::not_a_folder,
                                                sys::Fault{"open", not_a_folder}});
    }
    log.push_back("hold " + path);
    return std::make_unique<LoggedHeldFolder>(*this, path);
}

std::expected<std::string, sys::WorkingFolderTooLong> FakeHost::child_working_folder() const {
    return working_folder_for_child;
}

std::expected<std::uint32_t, sys::Fault> FakeHost::run_program(
    const sys::HeldFile& /*program*/, const sys::ProgramStart& start) const {
    if (run_fault) {
        return std::unexpected(*run_fault);
    }
    std::string line = "run " + start.path();
    for (const std::string& argument : start.arguments()) {
        line += " [" + argument + "]";
    }
    if (!start.working_folder().empty()) {
        line += " in " + start.working_folder();
    }
    log.push_back(line);
    command_lines.push_back(start.command_line());
    return exit_code;
}

}  // namespace quelp::testing
