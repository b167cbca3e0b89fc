#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/path.h"
#include "handler_run.h"
#include "support/scratch_files.h"
#include "sys/host.h"

// The running system, with someone at work beside register: at each of register's steps, a hook
// may change the file system around it, as another user who can write the folder above the
// destination could. Programs are never run, only recorded.
namespace quelp::testing {

using Swap = std::function<void(const std::string& path)>;

// A held folder that calls its host's swaps with the path it was held by: right after where it
// is was read, and right after a folder was made in it.
class SwappingHeldFolder final : public sys::HeldFolder {
  public:
    SwappingHeldFolder(std::unique_ptr<sys::HeldFolder> held, const Swap& located, const Swap& made,
                       std::string path)
        : held_(std::move(held)), located_(located), made_(made), path_(std::move(path)) {}

    std::expected<std::string, sys::Fault> final_path() const override {
        auto found = held_->final_path();
        if (found) {
            located_(path_);
        }
        return found;
    }
    std::string path_of(std::string_view name) const override { return held_->path_of(name); }
    sys::HeldFolderOrFailure make_folder(std::string_view name) const override {
        auto made = held_->make_folder(name);
        if (!made) {
            return made;
        }
        const std::string path = path_of(name);
        made_(path);
        return std::make_unique<SwappingHeldFolder>(std::move(*made), located_, made_, path);
    }

  private:
    std::unique_ptr<sys::HeldFolder> held_;
    const Swap& located_;
    const Swap& made_;
    std::string path_;
};

// A held file of the system's whose program is never run, only recorded in `runs`.
class RecordedHeldFile final : public sys::HeldFile {
  public:
    RecordedHeldFile(std::unique_ptr<sys::HeldFile> held, std::vector<std::string>& runs)
        : held_(std::move(held)), runs_(runs) {}

    std::expected<bool, sys::UnknownIdentity> is_running_executable() const override {
        return held_->is_running_executable();
    }
    std::expected<std::string, sys::Fault> final_path() const override {
        return held_->final_path();
    }
    std::expected<std::uint32_t, sys::Fault> run(const sys::ProgramStart& start) const override {
        runs_.push_back(start.path());
        return 0;
    }

  private:
    std::unique_ptr<sys::HeldFile> held_;
    std::vector<std::string>& runs_;
};

class SwappingHost final : public sys::SystemHost {
  public:
    // Right after a hold found nothing at a path; right after a folder was made (and held);
    // right after where a held folder is was read; right after the hard link was made.
    Swap after_missing = [](const std::string&) {};
    Swap after_folder_made = [](const std::string&) {};
    Swap after_folder_located = [](const std::string&) {};
    Swap after_link_made = [](const std::string&) {};
    // The programs that would have been run.
    mutable std::vector<std::string> runs;

    sys::HeldFolderOrFailure hold_folder(const std::string& path) const override {
        auto held = SystemHost::hold_folder(path);
        if (!held) {
            if (held.error().kind == sys::HoldFailure::Kind::missing) {
                after_missing(path);
            }
            return held;
        }
        return std::make_unique<SwappingHeldFolder>(std::move(*held), after_folder_located,
                                                    after_folder_made, path);
    }
    std::expected<void, sys::Fault> create_hard_link(const std::string& existing,
                                                     const std::string& link) const override {
        auto made = SystemHost::create_hard_link(existing, link);
        if (made) {
            after_link_made(link);
        }
        return made;
    }
    std::expected<std::unique_ptr<sys::HeldFile>, sys::Fault> hold_file(
        const std::string& path) const override {
        auto held = SystemHost::hold_file(path);
        if (!held) {
            return held;
        }
        return std::make_unique<RecordedHeldFile>(std::move(*held), runs);
    }
};

// A registration from the running program into a new folder, against the fake WSL, with the
// host's swaps made between register's steps. The folder lies beside the
// program, on its volume, where a hard link of it can be made (Wine's drives C: and Z: tell
// their files apart, although Wine links across them). Removed at the end, but on Windows the
// links of the running program in it stay: the system deletes no name of a running program.
class SwapDuringRegister : public FakeWslTest {
  protected:
    ~SwapDuringRegister() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    HandlerRun register_now() {
        fake.registered = 0;
        std::ofstream(join(folder_, "rootfs.tar.gz"), std::ios::binary) << "\x1f\x8b";
        return run_command(
            {"register", "Alpine", "-s", join(folder_, "rootfs.tar.gz"), "-d", destination_},
            host_);
    }

    // The destination's canonical form, as register expects it.
    std::string canonical_destination() const {
        return join(sys::system_host().canonical_path(folder_).value(), "distro");
    }

    // The refusal, naming the link as register made it: in the destination's canonical form.
    std::string not_this_program() const {
        const std::string link =
            join(canonical_destination(), std::string(sys::last_component(executable_)));
        return "\"" + link +
               "\" is not this program: another file took the place of the link just made there, "
               "so it was not run\n";
    }

    // The refusal of a destination that leads to `found` by the time register holds it.
    std::string changed(const std::string& found) const {
        return "\"" + destination_ + "\" changed while I was using it: it now leads to \"" + found +
               "\", so nothing was registered\n";
    }

    // A registration refused with `error` before any link was made: nothing ran, and neither the
    // destination, moved away, nor `other`, put in its place, holds a link.
    void expect_refused_before_any_link(const HandlerRun& run, const std::string& error,
                                        const std::string& other) const {
        EXPECT_EQ(run.error, error);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(host_.runs, std::vector<std::string>{});
        EXPECT_FALSE(has_link(other));
        EXPECT_FALSE(has_link(destination_ + "-moved"));
    }

    // True when a file with the program's name is in `folder`.
    bool has_link(const std::string& folder) const {
        return std::filesystem::exists(join(folder, std::string(sys::last_component(executable_))));
    }

    static std::string join(const std::string& folder, const std::string& name) {
        return sys::join_path(folder, name);
    }

    // True for a path by which register reaches the destination, whatever folder it starts from.
    static bool names_destination(const std::string& path) {
        return sys::last_component(path) == "distro";
    }

    const std::string executable_ = sys::system_host().executable_path().value();
    const std::string folder_ = make_unique_folder(std::string(*sys::parent_folder(executable_)));
    std::string destination_ = join(folder_, "distro");
    SwappingHost host_;
};

}  // namespace quelp::testing
