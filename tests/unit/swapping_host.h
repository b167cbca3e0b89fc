#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "handler_run.h"
#include "support/scratch_files.h"
#include "sys/host.h"
#include "sys/path.h"

// The running system, with someone at work beside register: right after the hard link is made,
// `swap` changes the file system around it, as another user who can write the folder above the
// destination could. Programs are never run, only recorded.
namespace quelp::testing {

class SwappingHost final : public sys::SystemHost {
  public:
    std::function<void(const std::string& link)> swap = [](const std::string&) {};
    // The programs that would have been run.
    mutable std::vector<std::string> runs;

    std::expected<void, Error> create_hard_link(const std::string& existing,
                                                const std::string& link) const override {
        auto linked = SystemHost::create_hard_link(existing, link);
        if (linked) {
            swap(link);
        }
        return linked;
    }
    std::expected<std::uint32_t, sys::Fault> run_program(
        const sys::ProgramStart& start) const override {
        runs.push_back(start.path);
        return 0;
    }
};

// A registration from the running program into a new folder, against the fake WSL, with the
// host's swap made between the making of the link and its hold. The folder lies beside the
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

    // The refusal, naming the link as register made it: in the destination's canonical form.
    std::string not_this_program() const {
        const std::string link =
            join(join(sys::system_host().canonical_path(folder_).value(), "distro"),
                 std::string(sys::last_component(executable_)));
        return "\"" + link +
               "\" is not this program: another file took the place of the link just made there, "
               "so it was not run\n";
    }

    static std::string join(const std::string& folder, const std::string& name) {
        return sys::join_path(folder, name);
    }

    const std::string executable_ = sys::system_host().executable_path().value();
    const std::string folder_ = make_unique_folder(std::string(*sys::parent_folder(executable_)));
    const std::string destination_ = join(folder_, "distro");
    SwappingHost host_;
};

}  // namespace quelp::testing
