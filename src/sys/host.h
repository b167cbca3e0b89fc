#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/create_folder_failure.h"
#include "base/fault.h"

namespace quelp::sys {

// Why it cannot be told whether two files are one: the system's error code where it could not
// read a file's identity; none where the identity it gave tells no file apart (a file system
// that has no IDs, or a file whose ID cannot be established).
struct UnknownIdentity {
    std::optional<std::uint32_t> code;
};

class ProgramStart;

// A file kept open so that the name it was opened by keeps naming it: on Windows, while it is
// held, neither the file nor a folder above it can be renamed, moved or replaced. Released when
// destroyed.
class HeldFile {
  public:
    HeldFile() = default;
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    virtual ~HeldFile() = default;

    // True when the held file is the running executable, by whatever name: the same file on
    // the same volume, told apart by an identity that the system can vouch for.
    [[nodiscard]] virtual std::expected<bool, UnknownIdentity> is_running_executable() const = 0;

    // Where the held file is: its final path, read as canonical_path reads one (on a volume
    // that cannot name itself, the full path it was held by).
    [[nodiscard]] virtual std::expected<std::string, Fault> final_path() const = 0;

    // Makes `start`, whose path is the one the file was held by: runs the held program sharing
    // this process's console, standard streams and environment; waits for it without a time-out
    // and gives its exit code (on POSIX, 128 and the signal's number for a program that a signal
    // ended). The program receives exactly its argument texts, with its path as its first word.
    // Windows starts it by its path, which the hold pins; POSIX starts the held file itself, so
    // that no file renamed into its place meanwhile runs instead.
    [[nodiscard]] virtual std::expected<std::uint32_t, Fault> run(
        const ProgramStart& start) const = 0;
};

class HeldFolder;

// Why a folder could not be held, or made and held.
struct HoldFailure {
    enum class Kind {
        missing,       // nothing is at the path, or a file on its way
        not_a_folder,  // something other than a folder is at the path
        not_made,      // the folder could not be made (the system's code in the fault)
        refused,       // the system would not open it
        fault,         // it was opened, but where it is could not be read
    };
    Kind kind;
    Fault fault;
};

using HeldFolderOrFailure = std::expected<std::unique_ptr<HeldFolder>, HoldFailure>;

// A folder kept open, so that what is made in it is made in this very folder: on Windows,
// while it is held, neither it nor a folder above it can be renamed, moved or replaced; on
// POSIX, which pins no name, it is reached through the open folder itself. Released when
// destroyed.
class HeldFolder {
  public:
    HeldFolder() = default;
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;
    virtual ~HeldFolder() = default;

    // Where the held folder is now, read as canonical_path reads a path.
    [[nodiscard]] virtual std::expected<std::string, Fault> final_path() const = 0;

    // A path by which the file `name` in the held folder is reached for as long as it is held,
    // whatever happens to the names above it meanwhile.
    [[nodiscard]] virtual std::string path_of(std::string_view name) const = 0;

    // Makes the folder `name` in the held folder and holds it; a folder that another process
    // made there meanwhile counts as made. Fails as not_made, with the system's code, where it
    // cannot be made or something other than a folder has the name.
    [[nodiscard]] virtual HeldFolderOrFailure make_folder(std::string_view name) const = 0;
};

// A HeldFolder's make_folder, on the platform's two steps: `make` makes the one folder, `hold`
// holds what has its name then. A folder that another process made there meanwhile counts as
// made; where the folder cannot be made, or something other than a folder has its name (found
// there, or put there right after it was made), it fails as not_made with the system's code, for
// the second the platform's `name_taken` code.
template <typename Make, typename Hold>
HeldFolderOrFailure make_and_hold(const Make& make, const Hold& hold, const char* operation,
                                  std::uint32_t name_taken) {
    const std::expected<void, CreateFolderFailure> made = make();
    const bool existed = !made;
    if (existed && made.error().cause != CreateFolderFailure::Cause::name_taken) {
        return std::unexpected(
            HoldFailure{HoldFailure::Kind::not_made, Fault{operation, made.error().code}});
    }
    HeldFolderOrFailure held = hold();
    if (!held && (held.error().kind == HoldFailure::Kind::not_a_folder ||
                  (existed && held.error().kind == HoldFailure::Kind::missing))) {
        return std::unexpected(
            HoldFailure{HoldFailure::Kind::not_made, Fault{operation, name_taken}});
    }
    return held;
}

// This process's working folder is longer than the system starts a program in, and has no
// other name that is short enough.
struct WorkingFolderTooLong {
    std::size_t length;   // of the working folder, in the system's units
    std::size_t longest;  // that the system starts a program in
};

// The command line that would start the program is longer than Windows takes.
struct CommandLineTooLong {
    std::size_t length;   // in UTF-16 units
    std::size_t longest;  // that Windows starts a program with
};

// The path of the program is longer than Windows starts a program from.
struct ProgramPathTooLong {
    std::size_t length;   // in UTF-16 units
    std::size_t longest;  // that Windows starts a program from
};

// Why the system would not start a program from here.
using StartRefusal = std::variant<CommandLineTooLong, WorkingFolderTooLong, ProgramPathTooLong>;

// How the system is to start a program: its path, its arguments, the Windows command line that
// they make, and the working folder. Made from the one list of arguments, so that the line
// cannot say other than the arguments; made only by Host::start_of, which gives only the starts
// that the system takes, and started by HeldFile::run.
class ProgramStart {
  public:
    [[nodiscard]] const std::string& path() const { return path_; }
    [[nodiscard]] const std::vector<std::string>& arguments() const { return arguments_; }
    // Its path in double quotes, then its arguments, each quoted so that the program reads
    // back exactly its text. Both builds judge a start by it, so that they refuse alike.
    [[nodiscard]] const std::u16string& command_line() const { return command_line_; }
    [[nodiscard]] const std::string& working_folder() const { return working_folder_; }

  private:
    friend class Host;

    ProgramStart(std::string path, std::span<const std::string> arguments);

    // The same start, in `folder` (empty: this process's own working folder).
    [[nodiscard]] ProgramStart in_folder(std::string folder) &&;

    std::string path_;
    std::vector<std::string> arguments_;
    std::u16string command_line_;
    std::string working_folder_;
};

// The file and process operations of the program, on paths given as UTF-8 text: the one list of
// them, with those of the files and folders that it holds (HeldFile, HeldFolder above). SystemHost
// below is the running system's; tests put a fake in its place. Metadata queries follow links.
//
// The status line's thread and console (status_line_platform.h) stay a seam of their own, picked
// at link time: they are no file or process operation that a test scripts; register makes its
// status line itself rather than being handed one; and the line shows only once a second has
// passed on a console, which no run against a fake host lasts. What the line says is a function of
// its inputs (status_text.h), tested by table; the whole line is tested end to end.
class Host {
  public:
    [[nodiscard]] virtual bool exists(const std::string& path) const = 0;
    // True when the object exists and is a regular file; on Windows any file that is not a
    // folder, whatever reparse point it still carries (a placeholder of cloud storage, a
    // deduplicated file).
    [[nodiscard]] virtual bool is_regular_file(const std::string& path) const = 0;
    // The absolute path of the object with every link resolved; on Windows in the
    // extended-length form that begins with \\?\ (on a volume that cannot name itself, the full
    // path of `path`, links left as they are).
    [[nodiscard]] virtual std::expected<std::string, Fault> canonical_path(
        const std::string& path) const = 0;

    // The full path of the running executable as the system reports it.
    [[nodiscard]] virtual std::expected<std::string, Fault> executable_path() const = 0;

    // Makes `link` a new name of the existing file `existing`.
    [[nodiscard]] virtual std::expected<void, Fault> create_hard_link(
        const std::string& existing, const std::string& link) const = 0;

    // Opens the file at `path` for reading and running, and holds it open until the result is
    // destroyed; on Windows letting others only read it, so that nobody renames, replaces or
    // deletes it meanwhile. Its identity is read through this host.
    [[nodiscard]] virtual std::expected<std::unique_ptr<HeldFile>, Fault> hold_file(
        const std::string& path) const = 0;

    // Opens the folder at `path`, links followed, and holds it open until the result is
    // destroyed; on Windows without letting others rename or delete it.
    [[nodiscard]] virtual HeldFolderOrFailure hold_folder(const std::string& path) const = 0;

    // The working folder to start a program in from here: empty when it inherits this
    // process's own, else another name of the same folder, because the system starts no program
    // in this process's working folder as it is named.
    [[nodiscard]] virtual std::expected<std::string, WorkingFolderTooLong> child_working_folder()
        const = 0;

    // How the program at `path` would be started from here with `arguments`, in the working
    // folder that child_working_folder gives, or why the system would refuse to: Windows refuses
    // a longer command line (and Wine cuts it short), and starts no program from a longer path or
    // in a working folder longer than it allows. Both builds judge by the Windows limits, counted
    // in UTF-16 units, so that they refuse alike. The path need not exist yet.
    [[nodiscard]] std::expected<ProgramStart, StartRefusal> start_of(
        const std::string& path, std::span<const std::string> arguments) const;

  protected:
    ~Host() = default;
};

// The running system's host: its file operations in sys/win32/files.cpp or sys/posix/files.cpp,
// its process operations (and the run of the file that it holds) in process.cpp beside them
// (CMake picks the folder).
class SystemHost : public Host {
  public:
    bool exists(const std::string& path) const override;
    bool is_regular_file(const std::string& path) const override;
    std::expected<std::string, Fault> canonical_path(const std::string& path) const override;
    std::expected<std::string, Fault> executable_path() const override;
    std::expected<void, Fault> create_hard_link(const std::string& existing,
                                                const std::string& link) const override;
    std::expected<std::unique_ptr<HeldFile>, Fault> hold_file(
        const std::string& path) const override;
    HeldFolderOrFailure hold_folder(const std::string& path) const override;
    std::expected<std::string, WorkingFolderTooLong> child_working_folder() const override;
};

// The one SystemHost of the process (defined in sys/host.cpp).
const Host& system_host();

}  // namespace quelp::sys
