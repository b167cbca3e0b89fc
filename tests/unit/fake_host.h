#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sys/host.h"

// An in-memory stand-in for the file system and the processes that register uses: it answers
// from a map of paths, as a test scripts it, and keeps a log of what was done to it.
namespace quelp::testing {

class FakeHost : public sys::Host {
  public:
    enum class Kind { file, folder };

    // What exists, by path as given to the host. The host's operations are const, as the
    // system's are; what they change is the fake's record of the world.
    mutable std::map<std::string, Kind> objects;
    // The canonical form of a path; a path that exists but has none here is its own.
    std::map<std::string, std::string> canonical;
    std::string executable = "C:\\Programs\\quelp.exe";

    // What fails: making a folder (the system's error code), holding a folder (by path), the
    // error text of making a hard link, the fault of reading a path's canonical form (by path),
    // the executable's path or running a program.
    std::optional<std::uint32_t> folder_error;
    std::map<std::string, sys::HoldFailure> hold_folder_failures;
    // Holding a folder right after it was made fails so, by path: it was taken away at once, or
    // cannot be opened.
    std::map<std::string, sys::HoldFailure> made_folder_failures;
    std::optional<std::string> hard_link_error;
    std::map<std::string, sys::Fault> path_faults;
    std::optional<sys::Fault> executable_fault;
    std::optional<sys::Fault> run_fault;
    std::uint32_t exit_code = 0;  // what a program that runs ends with
    // Holding a file fails with this fault; a held file is another than the running executable,
    // or one whose identity cannot be told. A held file or folder is found at the canonical form
    // of the path it was held by (see above).
    std::optional<sys::Fault> hold_fault;
    bool held_file_is_another = false;
    std::optional<sys::UnknownIdentity> unknown_identity;
    // The working folder that a program is started in (empty: this one), or why none can be.
    std::expected<std::string, sys::WorkingFolderTooLong> working_folder_for_child = "";

    // What was done, in order: "hold PATH" (a file, or a folder found), "mkdir D" (for each folder
    // made in a held one, which holds it in turn), "link EXISTING LINK", "check PATH" (is it the
    // running executable), "locate PATH" (where is it), "run PATH [ARGUMENT]... [in FOLDER]" with
    // each argument in brackets, "release PATH".
    mutable std::vector<std::string> log;
    // The Windows command line of each program run, in order.
    mutable std::vector<std::u16string> command_lines;

    bool exists(const std::string& path) const override;
    bool is_regular_file(const std::string& path) const override;
    std::expected<std::string, sys::Fault> canonical_path(const std::string& path) const override;
    std::expected<std::string, sys::Fault> executable_path() const override;
    std::expected<void, Error> create_hard_link(const std::string& existing,
                                                const std::string& link) const override;
    std::expected<std::unique_ptr<sys::HeldFile>, sys::Fault> hold_file(
        const std::string& path) const override;
    // The working folder "." and a root exist; a path in a held folder is reached by the held
    // folder's canonical form and the names after it.
    sys::HeldFolderOrFailure hold_folder(const std::string& path) const override;
    std::expected<std::string, sys::WorkingFolderTooLong> child_working_folder() const override;
    std::expected<std::uint32_t, sys::Fault> run_program(
        const sys::HeldFile& program, const sys::ProgramStart& start) const override;
};

}  // namespace quelp::testing
