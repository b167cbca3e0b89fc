/*
 * Runs the register command against a fake host and a fake WSL, and compares its messages, exit
 * status, host log and WSL calls with exact expectations. The first test walks a table: each row
 * changes one usual arrangement, and the log shows how far the command came before it refused,
 * handed off to a linked copy or registered by itself. The second test puts the copy's command
 * line at the length limit and one character past it. The constants at the top are built from one
 * another and the table from them, so their order of definition matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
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

// Source and destination are the words as typed, relative to the working folder. The mkdir entries
// and the words handed to the copy keep this form; the link path and the call to
// WslRegisterDistribution use the canonical forms below.
const std::string source = "rootfs.tar.gz";
const std::string destination = "distros/alpine";
const std::string canonical_source = "C:/work/rootfs.tar.gz";
const std::string canonical_destination = "C:/work/distros/alpine";
const std::string executable = "C:/programs/quelp.exe";
const std::string link = sys::join_path(canonical_destination, "quelp.exe");
const Lines words = {"register", "Alpine", "-s", source, "--dest", destination};
// The brackets show where each word starts and ends, so a word split, joined or rewritten on its
// way to the copy would change this entry.
const std::string hand_off =
    "run " + link + " [register] [Alpine] [-s] [" + source + "] [--dest] [" + destination + "]";
const Lines only_the_query = {"WslIsDistributionRegistered(\"Alpine\")"};
// The link made, held and checked; its release comes after the copy has ended.
const Lines made_and_held = {"link " + executable + " " + link, "hold " + link, "check " + link,
                             "locate " + link};
const std::string released = "release " + link;
// The destination made, the folder above it first.
const std::string made_parent = "mkdir distros";
const std::string made_folder = "mkdir " + destination;
const Lines made_destination = {made_parent, made_folder};
constexpr std::uint32_t access_denied = 5;
const std::string not_this_program =
    "\"" + link +
    "\" is not this program: another file took the place of the link just made there, so it was "
    "not run\n";

// Joins the stages of an expected log in the order given. Order counts, because the result is
// compared with the host's log entry by entry.
Lines concat(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// An archive and a missing destination, seen from a program outside it.
FakeHost usual_host() {
    FakeHost host;
    host.objects = {{source, Kind::file}};
    // The destination has a canonical form here although it is absent from the objects: the
    // command creates it and then needs its path for the link.
    host.canonical = {
        {".", "C:/work"}, {source, canonical_source}, {destination, canonical_destination}};
    host.executable = executable;
    return host;
}

// One row of the table: what to change, then what the run must leave behind. The last field
// defaults to the registration query alone, so only rows in which this process itself calls
// WslRegisterDistribution spell it out.
struct Case {
    std::string situation;
    std::function<void(FakeHost&, testing::FakeWsl&)> arrange;
    std::string error;
    int status;
    Lines done;
    Lines wsl_calls = only_the_query;
};

const sys::Fault denied{"GetFinalPathNameByHandleW", 5};

// The expected log places each refusal in the sequence. An unreadable executable path or an
// overlong working folder leaves it empty, so both are found before any folder is made; an archive
// without a canonical form is found only after both mkdir entries.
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
     [](FakeHost& host, testing::FakeWsl&) { host.folder_error = access_denied; },
     "Error: I cannot create \"distros/alpine\"\nError: " + sys::system_error_text(access_denied) +
         "\n",
     1,
     {}},
    {"the destination is a file",
     [](FakeHost& host, testing::FakeWsl&) { host.objects[destination] = Kind::file; },
     "\"distros/alpine\" is not a folder\n",
     1,
     {}},
    {"the link path is taken",
     [](FakeHost& host, testing::FakeWsl&) {
         // The folder has to be there for a file to lie in it, and with it present no mkdir is
         // expected, so the empty log means that the taken path was noticed before any link was
         // tried.
         host.objects[destination] = Kind::folder;
         host.objects[link] = Kind::file;
     },
     "\"" + link + "\" already exists. Please remove it first\n",
     1,
     {}},
    {"the link cannot be made",
     [](FakeHost& host, testing::FakeWsl&) { host.hard_link_error = "Not same device"; },
     "I cannot create a hard link to \"" + canonical_destination + "\"\nError: Not same device\n",
     1, made_destination},
    {"the archive has no canonical form",
     [](FakeHost& host, testing::FakeWsl&) { host.path_faults.emplace(source, denied); },
     "Error: internal fault: GetFinalPathNameByHandleW: " + sys::system_error_text(5) + "\n", 1,
     made_destination},
    {"the executable's path cannot be read",
     [](FakeHost& host, testing::FakeWsl&) {
         // With code 0 the message ends after the function's name; a nonzero code, as in the rows
         // around this one, adds a colon and the system's text.
         host.executable_fault = sys::Fault{"GetModuleFileNameW", 0};
     },
     "Error: internal fault: GetModuleFileNameW\n",
     1,
     {}},
    {"the copy cannot be started",
     [](FakeHost& host, testing::FakeWsl&) {
         // The start fails after the link was made, held and checked. The log therefore has no run
         // entry but must still end with the release, or a failed start would leave the link held.
         host.run_fault = sys::Fault{"CreateProcessW", 2};
     },
     "Error: internal fault: CreateProcessW: " + sys::system_error_text(2) + "\n", 1,
     concat({made_destination, made_and_held, {released}})},
    {"the link cannot be opened to be held",
     [](FakeHost& host, testing::FakeWsl&) {
         // Nothing was held, so no release is expected; the log stops at the link entry.
         host.hold_fault = sys::Fault{"CreateFileW", 32};
     },
     "Error: internal fault: CreateFileW: " + sys::system_error_text(32) + "\n", 1,
     Lines{made_parent, made_folder, "link " + executable + " " + link}},
    {"another file took the place of the link",
     [](FakeHost& host, testing::FakeWsl&) { host.held_file_is_another = true; }, not_this_program,
     1,
     concat({made_destination,
             {"link " + executable + " " + link, "hold " + link, "check " + link, released}})},
    {"the link's path leads elsewhere: a folder on the way was swapped for a junction",
     [](FakeHost& host, testing::FakeWsl&) { host.canonical[link] = "C:/programs/quelp.exe"; },
     not_this_program, 1, concat({made_destination, made_and_held, {released}})},
    {"the link's path names it in other letters",
     [](FakeHost& host, testing::FakeWsl&) {
         // The located path must match the link's letter for letter: QUELP.EXE in place of
         // quelp.exe is refused, even though both spell the same name on a file system that
         // ignores case.
         host.canonical[link] = "C:/work/distros/alpine/QUELP.EXE";
     },
     not_this_program, 1, concat({made_destination, made_and_held, {released}})},
    {"where the held link is cannot be read",
     [](FakeHost& host, testing::FakeWsl&) { host.path_faults.emplace(link, denied); },
     "Error: internal fault: GetFinalPathNameByHandleW: " + sys::system_error_text(5) + "\n", 1,
     concat({made_destination, made_and_held, {released}})},
    {"the working folder is too long for the copy, in every form",
     [](FakeHost& host, testing::FakeWsl&) {
         // The message repeats both numbers, the length 300 and the limit 258, and the empty log
         // shows that the refusal precedes the folders.
         host.working_folder_for_child = std::unexpected(sys::WorkingFolderTooLong{300, 258});
     },
     "Error: the working folder for the copy in \"distros/alpine\" is 300 characters long and "
     "has no short form that fits; Windows allows 258\n",
     1,
     {}},
    {"the working folder is too long for a copy that is not needed",
     [](FakeHost& host, testing::FakeWsl&) {
         // The program already runs from the destination, so it needs neither link nor copy and
         // calls WslRegisterDistribution itself. The limit on the copy's working folder must then
         // not stop it: the status stays 0.
         host.objects[destination] = Kind::folder;
         host.executable = "C:/work/distros/alpine/quelp.exe";
         host.working_folder_for_child = std::unexpected(sys::WorkingFolderTooLong{300, 258});
     },
     "",
     0,
     {},
     Lines{"WslIsDistributionRegistered(\"Alpine\")",
           "WslRegisterDistribution(\"Alpine\", \"" + canonical_source + "\")"}},
    {"the copy starts in the short form of the working folder",
     [](FakeHost& host, testing::FakeWsl&) { host.working_folder_for_child = "C:/WORK~1"; }, "", 0,
     concat({made_destination, made_and_held, {hand_off + " in C:/WORK~1", released}})},
    {"the program was started through a symbolic link: the link is made to the file itself",
     [](FakeHost& host, testing::FakeWsl&) {
         // The path that started the program is an alias whose canonical form is the usual
         // executable. The expected link entry names that file, so a link made to the alias would
         // fail the comparison.
         host.executable = "C:/aliases/quelp.exe";
         host.canonical["C:/aliases"] = "C:/aliases";
         host.canonical["C:/aliases/quelp.exe"] = executable;
     },
     "", 0, concat({made_destination, made_and_held, {hand_off, released}})},
    {"the copy registers", [](FakeHost&, testing::FakeWsl&) {}, "", 0,
     concat({made_destination, made_and_held, {hand_off, released}})},
    {"the copy fails: its exit code is the run's",
     [](FakeHost& host, testing::FakeWsl&) {
         // With the destination present, the expected log starts at the link entry instead of the
         // mkdir entries. The copy's exit code 3 must come back unchanged as the status, with no
         // message added.
         host.objects[destination] = Kind::folder;
         host.exit_code = 3;
     },
     "", 3, concat({made_and_held, {hand_off, released}})},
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
         // The cast is needed because the value has its top bit set and does not fit a signed
         // 32-bit integer as written; the message shows the same bits in hexadecimal again.
         wsl.hresults["WslRegisterDistribution"] = static_cast<std::int32_t>(0x8004030B);
     },
     "I cannot register \"Alpine\"\nError: HRESULT == 0x8004030B\n",
     1,
     {},
     Lines{"WslIsDistributionRegistered(\"Alpine\")",
           "WslRegisterDistribution(\"Alpine\", \"" + canonical_source + "\")"}},
};

class Register : public testing::FakeWslTest {};

TEST_F(Register, RefusesInOrderAndHandsOffToALinkedCopyOutsideTheDestination) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        // Clears the calls and scripted results of the row before. The name must then be marked as
        // unregistered, or the run would end at the first refusal; arrange comes last so that a
        // row can override both this and the usual host.
        fake = {};
        fake.registered = 0;
        FakeHost host = usual_host();
        c.arrange(host, fake);

        const auto run = run_command(words, host);

        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.error, c.error);
        EXPECT_EQ(run.status, c.status);
        // The whole log is compared, so an extra, missing or misplaced step fails the row even
        // when the message and status are right.
        EXPECT_EQ(host.log, c.done);
        EXPECT_EQ(wsl_function_calls(), c.wsl_calls);
    }
}

// Windows refuses a longer command line, and Wine cuts it short: the copy would register another
// name than the one typed. The refusal comes before any folder is made.
TEST_F(Register, RefusesACommandLineForTheCopyLongerThanWindowsAllowsBeforeMakingAnything) {
    // No word needs quotes: the line is the quoted link, then a blank before each word.
    const auto line_length = [](const Lines& command) {
        // The 2 stands for the quotes around the link.
        std::size_t length = link.size() + 2;
        for (const std::string& word : command) {
            length += 1 + word.size();
        }
        return length;
    };
    Lines command = words;
    // An empty name still counts its leading blank, so the room left is exactly the name's length.
    // With a link of 32 characters the line is 34 + 49 = 83 long, which leaves 32766 - 83 = 32683
    // for the name.
    command[1] = "";
    const std::size_t longest_name = 32766 - line_length(command);
    // The two lengths give lines of 32766 and 32767 characters, the last one allowed and the first
    // one refused.
    for (const std::size_t name_length : {longest_name, longest_name + 1}) {
        SCOPED_TRACE(name_length);
        fake = {};
        fake.registered = 0;
        FakeHost host = usual_host();
        command[1] = std::string(name_length, 'A');

        const auto run = run_command(command, host);

        if (name_length == longest_name) {
            EXPECT_EQ(run.error, "");
            EXPECT_EQ(run.status, 0);
            // Two mkdir entries, then link, hold, check, locate, run and release: the full path of
            // a hand-off.
            EXPECT_EQ(host.log.size(), 8u);
        } else {
            EXPECT_EQ(run.error,
                      "Error: the command line for the copy in \"distros/alpine\" would be 32767 "
                      "characters long; Windows allows 32766\n");
            EXPECT_EQ(run.status, 1);
            // An empty log proves that the length was checked before the folders and the link were
            // made.
            EXPECT_EQ(host.log, Lines{});
        }
    }
}

}  // namespace
}  // namespace quelp::commands
