#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fake_host.h"
#include "fake_loader.h"
#include "handler_run.h"
#include "sys/error_text.h"
#include "sys/path.h"

// The order of register's refusals and its hand-off, against a fake host: what it writes, what
// it did to the file system and which WSL functions it called.
namespace quelp::commands {
namespace {

using testing::FakeHost;
using testing::run_command;
using testing::wsl_function_calls;
using Lines = std::vector<std::string>;
using Kind = FakeHost::Kind;

const std::string source = "rootfs.tar.gz";
const std::string destination = "distros/alpine";
const std::string canonical_source = "C:/work/rootfs.tar.gz";
const std::string canonical_destination = "C:/work/distros/alpine";
const std::string executable = "C:/programs/quelp.exe";
const std::string link = sys::join_path(canonical_destination, "quelp.exe");
const Lines words = {"register", "Alpine", "-s", source, "--dest", destination};
const std::string hand_off =
    "run " + link + " [register] [Alpine] [-s] [" + source + "] [--dest] [" + destination + "]";
const Lines only_the_query = {"WslIsDistributionRegistered(\"Alpine\")"};

// An archive and a missing destination, seen from a program outside it.
FakeHost usual_host() {
    FakeHost host;
    host.objects = {{source, Kind::file}};
    host.canonical = {{source, canonical_source}, {destination, canonical_destination}};
    host.executable = executable;
    return host;
}

struct Case {
    std::string situation;
    std::function<void(FakeHost&, testing::FakeWsl&)> arrange;
    std::string error;
    int status;
    Lines done;
    Lines wsl_calls = only_the_query;
};

const sys::Fault denied{"GetFinalPathNameByHandleW", 5};

const std::vector<Case> cases = {
    {"the name is already registered",
     [](FakeHost&, testing::FakeWsl& wsl) { wsl.registered = 1; },
     "\"Alpine\" is an already registered WSL distro name\n",
     1,
     {}},
    {"the archive is missing",
     [](FakeHost& host, testing::FakeWsl&) { host.objects.erase(source); },
     "\"rootfs.tar.gz\" does not exist\n",
     1,
     {}},
    {"the archive is a folder",
     [](FakeHost& host, testing::FakeWsl&) { host.objects[source] = Kind::folder; },
     "\"rootfs.tar.gz\" does not exist\n",
     1,
     {}},
    {"the destination cannot be made",
     [](FakeHost& host, testing::FakeWsl&) { host.folder_tree_error = "Access is denied."; },
     "Error: I cannot create \"distros/alpine\"\nError: Access is denied.\n",
     1,
     {}},
    {"the destination is a file",
     [](FakeHost& host, testing::FakeWsl&) { host.objects[destination] = Kind::file; },
     "\"distros/alpine\" is not a folder\n",
     1,
     {}},
    {"the link path is taken",
     [](FakeHost& host, testing::FakeWsl&) {
         host.objects[destination] = Kind::folder;
         host.objects[link] = Kind::file;
     },
     "\"" + link + "\" already exists. Please remove it first\n",
     1,
     {}},
    {"the link cannot be made",
     [](FakeHost& host, testing::FakeWsl&) { host.hard_link_error = "Not same device"; },
     "I cannot create a hard link to \"" + canonical_destination + "\"\nError: Not same device\n",
     1, Lines{"mkdir " + destination}},
    {"the archive has no canonical form",
     [](FakeHost& host, testing::FakeWsl&) { host.path_faults.emplace(source, denied); },
     "Error: internal fault: GetFinalPathNameByHandleW: " + sys::system_error_text(5) + "\n", 1,
     Lines{"mkdir " + destination}},
    {"the executable's path cannot be read",
     [](FakeHost& host, testing::FakeWsl&) {
         host.executable_fault = sys::Fault{"GetModuleFileNameW", 0};
     },
     "Error: internal fault: GetModuleFileNameW\n", 1, Lines{"mkdir " + destination}},
    {"the copy cannot be started",
     [](FakeHost& host, testing::FakeWsl&) {
         host.run_fault = sys::Fault{"CreateProcessW", 2};
     },
     "Error: internal fault: CreateProcessW: " + sys::system_error_text(2) + "\n", 1,
     Lines{"mkdir " + destination, "link " + executable + " " + link}},
    {"the copy registers", [](FakeHost&, testing::FakeWsl&) {}, "", 0,
     Lines{"mkdir " + destination, "link " + executable + " " + link, hand_off}},
    {"the copy fails: its exit code is the run's",
     [](FakeHost& host, testing::FakeWsl&) {
         host.objects[destination] = Kind::folder;
         host.exit_code = 3;
     },
     "", 3, Lines{"link " + executable + " " + link, hand_off}},
    {"the program runs from the destination",
     [](FakeHost& host, testing::FakeWsl&) {
         host.objects[destination] = Kind::folder;
         host.executable = "C:/work/distros/alpine/quelp.exe";
     },
     "",
     0,
     {},
     Lines{"WslIsDistributionRegistered(\"Alpine\")",
           "WslRegisterDistribution(\"Alpine\", \"" + canonical_source + "\")"}},
    {"WSL refuses the registration",
     [](FakeHost& host, testing::FakeWsl& wsl) {
         host.objects[destination] = Kind::folder;
         host.executable = "C:/work/distros/alpine/quelp.exe";
         wsl.hresults["WslRegisterDistribution"] = static_cast<std::int32_t>(0x8004030B);
     },
     "I cannot register \"Alpine\"\nError: HRESULT == 0x8004030B\n",
     1,
     {},
     Lines{"WslIsDistributionRegistered(\"Alpine\")",
           "WslRegisterDistribution(\"Alpine\", \"" + canonical_source + "\")"}},
};

class RegisterTest : public testing::FakeWslTest {};

TEST_F(RegisterTest, RefusesInOrderAndHandsOffToALinkedCopyOutsideTheDestination) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        fake = {};
        fake.registered = 0;
        FakeHost host = usual_host();
        c.arrange(host, fake);

        const auto run = run_command(words, host);

        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.error, c.error);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(host.log, c.done);
        EXPECT_EQ(wsl_function_calls(), c.wsl_calls);
    }
}

}  // namespace
}  // namespace quelp::commands
