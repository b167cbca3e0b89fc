/*
 * Finds and locks the shared state folder, then logs calls and loads or saves the registry in it.
 * An object exists only once its folder is there and its lock is held. Nothing is cached, so a
 * change must read, edit and write the registry through one object, or another process could write
 * in between.
 */
#include "state_folder.h"

#include "base/path.h"
#include "percent_encoding.h"

namespace quelp::sim {
namespace {

constexpr std::string_view registry_file = "registry.txt";
constexpr std::string_view log_file = "calls.log";
constexpr std::string_view lock_file = "wslsim.lock";

std::optional<std::string> state_folder_path() {
    if (auto home = environment_variable("WSLSIM_HOME")) {
        return home;
    }
    return default_state_folder();
}

}  // namespace

std::optional<StateFolder> StateFolder::open() {
    std::optional<std::string> path = state_folder_path();
    if (!path || !create_folder_tree(*path)) {
        return std::nullopt;
    }
    // The folder must exist first, as the lock file is created inside it.
    std::optional<FileLock> lock = FileLock::acquire(sys::join_path(*path, lock_file));
    if (!lock) {
        return std::nullopt;
    }
    return StateFolder(std::move(*path), std::move(*lock));
}

bool StateFolder::log_call(std::initializer_list<std::string_view> fields) const {
    std::string line;
    for (const std::string_view field : fields) {
        if (!line.empty()) {
            line += '\t';
        }
        // Encoding turns a tab into %09, so a field cannot add a separator.
        line += percent_encode(field);
    }
    line += '\n';
    return append_to_file(sys::join_path(path_, log_file), line);
}

std::optional<std::vector<Distro>> StateFolder::read_registry() const {
    return read_file_or_empty(sys::join_path(path_, registry_file))
        .transform([](const std::string& text) { return parse_registry(text); });
}

bool StateFolder::write_registry(const std::vector<Distro>& distros) const {
    return replace_file(sys::join_path(path_, registry_file), format_registry(distros));
}

}  // namespace quelp::sim
