#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <span>
#include <string>

#include "error.h"
#include "sys/fault.h"
#include "sys/files.h"
#include "sys/process.h"

namespace quelp::sys {

// The file and process operations that registering a distro needs, on paths given as UTF-8
// text. The system is one implementation; tests put a fake in its place. Metadata queries follow
// links.
class Host {
  public:
    [[nodiscard]] virtual bool exists(const std::string& path) const = 0;
    // True when the object exists and is not a folder.
    [[nodiscard]] virtual bool is_regular_file(const std::string& path) const = 0;
    [[nodiscard]] virtual bool is_folder(const std::string& path) const = 0;

    // Creates the folder and every missing folder above it; a folder that exists at the end
    // counts as success. The error's text is the system error text, or "failed to create whole
    // tree" when the top of the path cannot be reached.
    [[nodiscard]] virtual std::expected<void, Error> create_folder_tree(
        const std::string& path) const = 0;

    // The absolute path of the object with every link resolved; on Windows in the
    // extended-length form that begins with \\?\ (on a volume that cannot name itself, the full
    // path of `path`, links left as they are).
    [[nodiscard]] virtual std::expected<std::string, Fault> canonical_path(
        const std::string& path) const = 0;

    // The full path of the running executable as the system reports it.
    [[nodiscard]] virtual std::expected<std::string, Fault> executable_path() const = 0;

    // Makes `link` a new name of the existing file `existing`. The error's text is the system
    // error text.
    [[nodiscard]] virtual std::expected<void, Error> create_hard_link(
        const std::string& existing, const std::string& link) const = 0;

    // Opens the file at `path` for reading and running, letting others only read it, and holds
    // it open until the result is destroyed: while it is held, on Windows, its name keeps naming
    // the same file.
    [[nodiscard]] virtual std::expected<std::unique_ptr<HeldFile>, Fault> hold_file(
        const std::string& path) const = 0;

    // The working folder to start a program in from here: empty when it inherits this
    // process's own, else another name of the same folder that the system can start it in.
    [[nodiscard]] virtual std::expected<std::string, WorkingFolderTooLong> child_working_folder()
        const = 0;

    // Starts the program at `path` with `arguments`, sharing this process's console, standard
    // streams and environment, in `working_folder` (this process's own when it is empty); waits
    // for it without a time-out and gives its exit code. The program receives exactly these
    // argument texts after `path`.
    [[nodiscard]] virtual std::expected<std::uint32_t, Fault> run_program(
        const std::string& path, std::span<const std::string> arguments,
        const std::string& working_folder) const = 0;

  protected:
    ~Host() = default;
};

// The host of the running system.
const Host& system_host();

}  // namespace quelp::sys
