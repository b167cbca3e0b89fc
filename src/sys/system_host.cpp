#include "sys/files.h"
#include "sys/host.h"
#include "sys/process.h"

namespace quelp::sys {
namespace {

// The platform's own file and process functions behind the host interface.
class SystemHost final : public Host {
  public:
    bool exists(const std::string& path) const override { return sys::exists(path); }
    bool is_regular_file(const std::string& path) const override {
        return sys::is_regular_file(path);
    }
    bool is_folder(const std::string& path) const override { return sys::is_folder(path); }
    std::expected<void, Error> create_folder_tree(const std::string& path) const override {
        return sys::create_folder_tree(path);
    }
    std::expected<std::string, Fault> canonical_path(const std::string& path) const override {
        return sys::canonical_path(path);
    }
    std::expected<std::string, Fault> executable_path() const override {
        return sys::executable_path();
    }
    std::expected<void, Error> create_hard_link(const std::string& existing,
                                                const std::string& link) const override {
        return sys::create_hard_link(existing, link);
    }
    std::expected<std::unique_ptr<HeldFile>, Fault> hold_file(
        const std::string& path) const override {
        return sys::hold_file(path);
    }
    std::expected<std::string, WorkingFolderTooLong> child_working_folder() const override {
        return sys::child_working_folder();
    }
    std::expected<std::uint32_t, Fault> run_program(
        const std::string& path, std::span<const std::string> arguments,
        const std::string& working_folder) const override {
        return sys::run_program(path, arguments, working_folder);
    }
};

}  // namespace

const Host& system_host() {
    static const SystemHost host;
    return host;
}

}  // namespace quelp::sys
