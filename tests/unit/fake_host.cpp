#include "fake_host.h"

namespace quelp::testing {

bool FakeHost::exists(const std::string& path) const {
    return objects.contains(path);
}

bool FakeHost::is_regular_file(const std::string& path) const {
    const auto found = objects.find(path);
    return found != objects.end() && found->second == Kind::file;
}

bool FakeHost::is_folder(const std::string& path) const {
    const auto found = objects.find(path);
    return found != objects.end() && found->second == Kind::folder;
}

std::expected<void, Error> FakeHost::create_folder_tree(const std::string& path) const {
    if (folder_tree_error) {
        return std::unexpected(Error{*folder_tree_error});
    }
    log.push_back("mkdir " + path);
    objects[path] = Kind::folder;
    return {};
}

std::expected<std::string, sys::Fault> FakeHost::canonical_path(const std::string& path) const {
    if (const auto fault = path_faults.find(path); fault != path_faults.end()) {
        return std::unexpected(fault->second);
    }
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
    log.push_back("link " + existing + " " + link);
    objects[link] = Kind::file;
    return {};
}

std::expected<std::uint32_t, sys::Fault> FakeHost::run_program(
    const std::string& path, std::span<const std::string> arguments) const {
    if (run_fault) {
        return std::unexpected(*run_fault);
    }
    std::string line = "run " + path;
    for (const std::string& argument : arguments) {
        line += " [" + argument + "]";
    }
    log.push_back(line);
    return exit_code;
}

}  // namespace quelp::testing
