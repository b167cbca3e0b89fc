#pragma once

#include <expected>
#include <memory>
#include <string>

#include "error.h"
#include "sys/fault.h"

// File-system operations on paths given as UTF-8 text. Metadata queries follow links.
namespace quelp::sys {

// True when the object exists and is a regular file; on Windows any file that is not a folder,
// whatever reparse point it still carries (a placeholder of cloud storage, a deduplicated file).
bool is_regular_file(const std::string& path);
bool exists(const std::string& path);
// True when the object is a folder, on Windows whatever reparse point it still carries.
bool is_folder(const std::string& path);

// Creates the folder and every missing folder above it. A folder that exists at the end counts as
// success. The error's text is the system error text, or "failed to create whole tree" when the
// top of the path cannot be reached.
[[nodiscard]] std::expected<void, Error> create_folder_tree(const std::string& path);

// The absolute path of the object with every link resolved; on Windows in the extended-length
// form that begins with \\?\. On a Windows volume that cannot name itself, it is the full path
// of `path`, with links left as they are.
[[nodiscard]] std::expected<std::string, Fault> canonical_path(const std::string& path);

// The full path of the running executable as the system reports it.
[[nodiscard]] std::expected<std::string, Fault> executable_path();

// Makes `link` a new name of the existing file `existing`. The error's text is the system error
// text.
[[nodiscard]] std::expected<void, Error> create_hard_link(const std::string& existing,
                                                          const std::string& link);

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
    // the same volume.
    [[nodiscard]] virtual bool is_running_executable() const = 0;
};

// Opens the file at `path` for reading and running, letting others only read it, and holds it.
[[nodiscard]] std::expected<std::unique_ptr<HeldFile>, Fault> hold_file(const std::string& path);

}  // namespace quelp::sys
