#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// What the substitute needs of the operating system. Paths and texts are UTF-8; on Windows they
// are converted to UTF-16 at the system call. Paths are taken apart and joined by base/path.h,
// and long ones formed by the program's own rule.
namespace quelp::sim {

// The variable's value; none when it is unset or empty.
std::optional<std::string> environment_variable(const char* name);

// Where the state lives when WSLSIM_HOME is not set; none when the system names no place.
std::optional<std::string> default_state_folder();

// The full path of the running executable, as the system reports it. The substitute reads it
// itself rather than through the program's host: it is the witness of where its caller runs.
std::optional<std::string> executable_path();

// Creates the folder and every missing folder above it, by the program's walk
// (base/folder_tree.h); true when the folder exists afterwards.
bool create_folder_tree(const std::string& path);
bool file_exists(const std::string& path);
// Up to `count` bytes from the start of the file, never more; fewer when it is shorter or cannot
// be read.
std::string read_file_start(const std::string& path, std::size_t count);
// The whole file; an empty text when there is no such file; none when it cannot be read.
std::optional<std::string> read_file_or_empty(const std::string& path);
// Gives the file new contents by writing a temporary file beside it and renaming that over it,
// so that a reader sees the old contents or the new ones, never a part.
bool replace_file(const std::string& path, std::string_view contents);
bool append_to_file(const std::string& path, std::string_view contents);
bool create_empty_file(const std::string& path);
// True when the file is gone afterwards, also when there was none.
bool remove_file(const std::string& path);

// Loads the library `name` by its bare name, searched for as the system searches for a library
// that a system library loads, and releases it again: the full path of the file that was
// loaded, empty when none was.
std::string load_library_by_name(const std::string& name);

// Writes the bytes whole to the process's standard output.
void write_standard_output(std::string_view bytes);

// Memory that the caller of a WSL function releases with CoTaskMemFree.
void* allocate_for_caller(std::size_t size);
void free_for_caller(void* memory);

// An exclusive lock on a file, across processes, held for as long as the object lives.
class FileLock {
  public:
    // Waits until the lock is had; none when the file cannot be opened or locked.
    static std::optional<FileLock> acquire(const std::string& path);

    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&&) = delete;
    ~FileLock();

  private:
    // The locked file in the owner of the platform's handle or descriptor, which releases the
    // lock.
    struct Held;

    explicit FileLock(std::unique_ptr<Held> held);

    std::unique_ptr<Held> held_;
};

}  // namespace quelp::sim
