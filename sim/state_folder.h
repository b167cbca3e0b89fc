#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform.h"
#include "registry.h"

namespace quelp::sim {

// The folder that holds the substitute's state, shared by every process that uses it:
// registry.txt, calls.log and the lock file that serialises their use. While a StateFolder
// lives, it holds that lock, so one call's reads and writes are never interleaved with another's.
class StateFolder {
  public:
    // WSLSIM_HOME, or else the system's default place; created when missing. None when there is
    // no such folder and it cannot be made, or it cannot be locked.
    static std::optional<StateFolder> open();

    // Appends one line to calls.log: the fields percent-encoded and joined by tabs.
    bool log_call(std::initializer_list<std::string_view> fields) const;

    // None when registry.txt exists but cannot be read.
    std::optional<std::vector<Distro>> read_registry() const;
    bool write_registry(const std::vector<Distro>& distros) const;

  private:
    StateFolder(std::string path, FileLock lock) : path_(std::move(path)), lock_(std::move(lock)) {}

    std::string path_;
    FileLock lock_;
};

}  // namespace quelp::sim
