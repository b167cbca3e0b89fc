#pragma once

#include "sys/host.h"

namespace quelp::sys {

// The host of the running system, as system_host() gives it: the platform implements it, its file
// operations in sys/win32/files.cpp or sys/posix/files.cpp, its process operations in process.cpp
// beside them. The operations are documented in host.h.
class SystemHost final : public Host {
  public:
    bool exists(const std::string& path) const override;
    bool is_regular_file(const std::string& path) const override;
    bool is_folder(const std::string& path) const override;
    std::expected<void, Error> create_folder_tree(const std::string& path) const override;
    std::expected<std::string, Fault> canonical_path(const std::string& path) const override;
    std::expected<std::string, Fault> executable_path() const override;
    std::expected<void, Error> create_hard_link(const std::string& existing,
                                                const std::string& link) const override;
    std::expected<std::unique_ptr<HeldFile>, Fault> hold_file(
        const std::string& path) const override;
    std::expected<std::string, WorkingFolderTooLong> child_working_folder() const override;
    std::expected<std::uint32_t, Fault> run_program(
        const std::string& path, std::span<const std::string> arguments,
        const std::string& working_folder) const override;
};

}  // namespace quelp::sys
