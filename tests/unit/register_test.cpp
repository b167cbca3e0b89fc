/*
 * Runs the register command in this process against a fake host and a fake WSL, and compares its
 * output, exit status, the host's log and the WSL calls with exact expectations. The constants at
 * the top are the pieces that the expected logs are put together from, so a step done in another
 * order shows up as a different log. One table holds the situations that share one command: each
 * starts from the same usual host, changes it and lists what must follow. The tests after it use
 * words of their own, for quoting, length limits and the naming of folders.
 */
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/path.h"
#include "base/text.h"
#include "fake_host.h"
#include "fake_loader.h"
#include "handler_run.h"
#include "sys/error_text.h"

// The order of register's refusals and its hand-off, against a fake host: what it writes, what
// it did to the file system and which WSL functions it called.
namespace quelp::commands {
namespace {

using testing::FakeHost;
using testing::run_command;
using testing::wsl_function_calls;
using Lines = std::vector<std::string>;
using Kind = FakeHost::Kind;

// These constants are initialised from the top down, and later ones are built from earlier ones:
// canonical_parent, then canonical_destination, then link, then hand_off. One moved above a
// constant that it uses would read a string not yet constructed.
const std::string source = "rootfs.tar.gz";
const std::string destination = "distros/alpine";
const std::string canonical_source = "C:/work/rootfs.tar.gz";
// As register expects it once made: the working folder's canonical form with the names typed.
const std::string canonical_parent = sys::join_path("C:/work", "distros");
const std::string canonical_destination = sys::join_path(canonical_parent, "alpine");
const std::string executable = "C:/programs/quelp.exe";
const std::string link = sys::join_path(canonical_destination, "quelp.exe");
const Lines words = {"register", "Alpine", "-s", source, "--dest", destination};
// The log shows a start as the path that is run and then each word in brackets, so the bounds
// between words can be seen. The path is the link in the destination, not the executable that is
// running now.
const std::string hand_off =
    "run " + link + " [register] [Alpine] [-s] [" + source + "] [--dest] [" + destination + "]";
const Lines only_the_query = {"WslIsDistributionRegistered(\"Alpine\")"};
// The program registers from the destination itself.
const Lines registered_here = {"WslIsDistributionRegistered(\"Alpine\")",
                               "WslRegisterDistribution(\"Alpine\", \"" + canonical_source + "\")"};
// The working folder held at the first look, each missing folder made in the one above it (which
// is let go once the one below holds), then the link made in the destination, held and checked;
// their releases come after the copy has ended.
const std::string held_start = "hold .";
const std::string released_start = "release .";
// A folder that is made gets a mkdir line and no hold line, though it is held from then on: the
// release of canonical_parent pairs with its mkdir, and the destination's own release comes at the
// end of the run.
const Lines made_destination = {held_start, "mkdir " + canonical_parent, released_start,
                                "mkdir " + canonical_destination, "release " + canonical_parent};
const std::string held_destination = "hold " + canonical_destination;
const std::string released_destination = "release " + canonical_destination;
const std::string made_link = "link " + executable + " " + link;
// The link is held before it is checked and located, so both steps ask about the held file and not
// about whatever the path may name later.
const Lines made_and_held = {made_link, "hold " + link, "check " + link, "locate " + link};
const std::string released = "release " + link;
// The link made, held and checked, then let go without being located: it is not the program.
const Lines checked_and_let_go = {made_link, "hold " + link, "check " + link, released,
                                  released_destination};
// The destination found at the first look and let go again, with nothing done in it.
const Lines only_held = {held_start, held_destination, released_start, released_destination};
// The destination found and held, the start let go.
const Lines found_destination = {held_start, held_destination, released_start};
// The working folder looked at and let go again, with nothing made.
const Lines only_looked = {held_start, released_start};
constexpr std::uint32_t access_denied = 5;
constexpr std::uint32_t not_same_device = 17;
const std::string not_this_program =
    "\"" + link +
    "\" is not this program: another file took the place of the link just made there, so it was "
    "not run\n";

// Joins the parts in the order given. A braced list of strings can stand among the named parts:
// concat({made_destination, {released_destination}}) gives five lines and then one.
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
    // Only the archive is there, so a run has to make both "distros" and "alpine" unless a case
    // adds them.
    host.objects = {{source, Kind::file}};
    // The destination is listed here as typed. Its resolved path and the link's path have no
    // entry; a case in which one of them leads elsewhere adds it.
    host.canonical = {
        {".", "C:/work"}, {source, canonical_source}, {destination, canonical_destination}};
    host.executable = executable;
    return host;
}

struct Case {
    std::string situation;
    // Called after the usual host is set up and the fake WSL is reset, so it can override either.
    std::function<void(FakeHost&, testing::FakeWsl&)> arrange;
    std::string error;
    int status;
    Lines done;
    // The default fits a refusal and a hand-off alike: in both, this process only asks whether the
    // name is taken, and after a hand-off it is the copy that registers. The cases that run from
    // the destination itself give registered_here instead.
    Lines wsl_calls = only_the_query;
};

const sys::Fault denied{"GetFinalPathNameByHandleW", 5};
// The kind picks the wording of the message: refused names the folder that cannot be opened,
// missing says that the destination cannot be created, and fault is reported as an internal fault
// with the name of the operation.
const sys::HoldFailure sharing_violation{sys::HoldFailure::Kind::refused,
                                         sys::Fault{"CreateFileW", 32}};

// The table is built before main runs, so the constants that its messages and logs are copied from
// must stand above it. The lambdas read those constants only when their case is run.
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
     1, only_looked},
    {"the destination is a file",
     [](FakeHost& host, testing::FakeWsl&) { host.objects[canonical_destination] = Kind::file; },
     "\"distros/alpine\" is not a folder\n", 1, only_looked},
    {"a file is on the way",
     [](FakeHost& host, testing::FakeWsl&) { host.objects[canonical_parent] = Kind::file; },
     "Error: I cannot create \"distros/alpine\"\nError: " + sys::system_error_text(20) + "\n", 1,
     only_looked},
    {"the destination is there but cannot be held",
     [](FakeHost& host, testing::FakeWsl&) {
         // The message for this case names the folder by its joined names, so the expected text
         // uses join_path for the separator, where other messages quote the destination exactly as
         // it was typed.
         host.objects[canonical_destination] = Kind::folder;
         // A hold that fails leaves no line in the log. That is why only the working folder's hold
         // and release are expected, although the destination was tried too.
         host.hold_folder_failures.emplace(canonical_destination, sharing_violation);
     },
     "I cannot open the folder \"" + sys::join_path("distros", "alpine") +
         "\": " + sys::system_error_text(32) + "\n",
     1, only_looked},
    {"the working folder cannot be held",
     [](FakeHost& host, testing::FakeWsl&) {
         host.hold_folder_failures.emplace(".", sharing_violation);
     },
     "I cannot open the folder \".\": " + sys::system_error_text(32) + "\n",
     1,
     {}},
    {"where the held destination is cannot be read",
     [](FakeHost& host, testing::FakeWsl&) {
         host.objects[canonical_destination] = Kind::folder;
         host.hold_folder_failures.emplace(canonical_destination,
                                           sys::HoldFailure{sys::HoldFailure::Kind::fault, denied});
     },
     "Error: internal fault: GetFinalPathNameByHandleW: " + sys::system_error_text(5) + "\n", 1,
     only_looked},
    {"the folder that the destination's names start from is not there",
     [](FakeHost& host, testing::FakeWsl&) {
         // With no folder to start from, the message ends in a fixed text. A folder that goes
         // missing just after it was made, a few cases below, gives the system's text for its code
         // instead.
         host.hold_folder_failures.emplace(
             ".", sys::HoldFailure{sys::HoldFailure::Kind::missing, sys::Fault{"CreateFileW", 3}});
     },
     "Error: I cannot create \"distros/alpine\"\nError: failed to create whole tree\n",
     1,
     {}},
    {"a folder found cannot be held",
     [](FakeHost& host, testing::FakeWsl&) {
         host.hold_folder_failures.emplace(canonical_parent, sharing_violation);
         // This entry makes the folder one that is found, so the log has no mkdir. The next case
         // leaves it out, and the same failure then comes after a mkdir.
         host.objects[canonical_parent] = Kind::folder;
     },
     "I cannot open the folder \"distros\": " + sys::system_error_text(32) + "\n", 1, only_looked},
    {"a folder just made cannot be held",
     [](FakeHost& host, testing::FakeWsl&) {
         // The folder that was made stays: the log ends with the release of the working folder,
         // and no line removes anything.
         host.hold_folder_failures.emplace(canonical_parent, sharing_violation);
     },
     "I cannot open the folder \"distros\": " + sys::system_error_text(32) + "\n", 1,
     Lines{held_start, "mkdir " + canonical_parent, released_start}},
    {"a folder just made is gone before it is held",
     [](FakeHost& host, testing::FakeWsl&) {
         host.hold_folder_failures.emplace(
             canonical_parent,
             sys::HoldFailure{sys::HoldFailure::Kind::missing, sys::Fault{"CreateFileW", 2}});
     },
     "Error: I cannot create \"distros/alpine\"\nError: " + sys::system_error_text(2) + "\n", 1,
     Lines{held_start, "mkdir " + canonical_parent, released_start}},
    {"the link path is taken",
     [](FakeHost& host, testing::FakeWsl&) {
         // The destination must be there as well, for a file to be in it. The taken name is
         // noticed before a link is tried, so the log has no link line and the file is left as it
         // is.
         host.objects[canonical_destination] = Kind::folder;
         host.objects[link] = Kind::file;
     },
     "\"" + link + "\" already exists. Please remove it first\n", 1, only_held},
    {"the link cannot be made",
     [](FakeHost& host, testing::FakeWsl&) {
         // The destination is already made and held when the link fails, so it still has to be let
         // go. The failed link itself is not logged.
         host.hard_link_fault = sys::Fault{"CreateHardLinkW", not_same_device};
     },
     "I cannot create a hard link to \"" + canonical_destination +
         "\"\nError: " + sys::system_error_text(not_same_device) + "\n",
     1, concat({made_destination, {released_destination}})},
    {"the archive has no canonical form",
     [](FakeHost& host, testing::FakeWsl&) { host.path_faults.emplace(source, denied); },
     "Error: internal fault: GetFinalPathNameByHandleW: " + sys::system_error_text(5) + "\n", 1,
     concat({made_destination, {released_destination}})},
    {"the executable's path cannot be read",
     [](FakeHost& host, testing::FakeWsl&) {
         // A fault with code 0 has no system text to add, so the message ends after the
         // operation's name. The empty log shows that the executable's path is read before the
         // working folder is held.
         host.executable_fault = sys::Fault{"GetModuleFileNameW", 0};
     },
     "Error: internal fault: GetModuleFileNameW\n",
     1,
     {}},
    {"the copy cannot be started",
     [](FakeHost& host, testing::FakeWsl&) {
         // The link is made, held, checked and located by now, so both it and the destination must
         // be let go. A start that fails leaves no run line.
         host.run_fault = sys::Fault{"CreateProcessW", 2};
     },
     "Error: internal fault: CreateProcessW: " + sys::system_error_text(2) + "\n", 1,
     concat({made_destination, made_and_held, {released, released_destination}})},
    {"the link cannot be opened to be held",
     [](FakeHost& host, testing::FakeWsl&) {
         host.hold_fault = sys::Fault{"CreateFileW", 32};
     },
     "Error: internal fault: CreateFileW: " + sys::system_error_text(32) + "\n", 1,
     concat({made_destination, {made_link, released_destination}})},
    {"another file took the place of the link",
     [](FakeHost& host, testing::FakeWsl&) { host.held_file_is_another = true; }, not_this_program,
     1, concat({made_destination, checked_and_let_go})},
    {"the held link's identity cannot be read",
     [](FakeHost& host, testing::FakeWsl&) { host.unknown_identity = sys::UnknownIdentity{1}; },
     "I cannot tell whether \"" + link + "\" is this program: " + sys::system_error_text(1) + "\n",
     1, concat({made_destination, checked_and_let_go})},
    {"the held link's identity tells no file apart",
     [](FakeHost& host, testing::FakeWsl&) {
         // Without a code there is no system error to quote, and the message explains the missing
         // ID instead. Either way the answer is not taken as a match, and the link is let go
         // without being located or run.
         host.unknown_identity = sys::UnknownIdentity{std::nullopt};
     },
     "I cannot tell whether \"" + link +
         "\" is this program: its file system gives it no ID that tells it apart from other "
         "files\n",
     1, concat({made_destination, checked_and_let_go})},
    {"the destination leads elsewhere once made",
     [](FakeHost& host, testing::FakeWsl&) {
         // The folder is made at the expected path, but asking where it is gives another one. This
         // is noticed before the link is made, so the log goes from making the folders straight to
         // the release.
         host.canonical[canonical_destination] = "C:/elsewhere/alpine";
     },
     "\"distros/alpine\" changed while I was using it: it now leads to \"C:/elsewhere/alpine\", "
     "so nothing was registered\n",
     1, concat({made_destination, {released_destination}})},
    {"the destination leads elsewhere once made, to a folder with a file of the link's name",
     [](FakeHost& host, testing::FakeWsl&) {
         host.canonical[canonical_destination] = "C:/elsewhere/alpine";
         // A file is already at the link's name in the other folder. The expected message is still
         // the one about the change, so the destination's place has to be judged before the link's
         // name is looked up.
         host.objects[sys::join_path("C:/elsewhere/alpine", "quelp.exe")] = Kind::file;
     },
     "\"distros/alpine\" changed while I was using it: it now leads to \"C:/elsewhere/alpine\", "
     "so nothing was registered\n",
     1, concat({made_destination, {released_destination}})},
    {"the link's path leads elsewhere: a folder on the way was swapped for a junction",
     [](FakeHost& host, testing::FakeWsl&) { host.canonical[link] = "C:/programs/quelp.exe"; },
     not_this_program, 1,
     concat({made_destination, made_and_held, {released, released_destination}})},
    {"the link's path names it in other letters",
     [](FakeHost& host, testing::FakeWsl&) {
         // The located path has to match letter for letter: one that differs only in case is
         // refused, after the link was located and before anything is run.
         host.canonical[link] = "C:/work/distros/alpine/QUELP.EXE";
     },
     not_this_program, 1,
     concat({made_destination, made_and_held, {released, released_destination}})},
    {"where the held link is cannot be read",
     [](FakeHost& host, testing::FakeWsl&) { host.path_faults.emplace(link, denied); },
     "Error: internal fault: GetFinalPathNameByHandleW: " + sys::system_error_text(5) + "\n", 1,
     concat({made_destination, made_and_held, {released, released_destination}})},
    {"the working folder is too long for the copy, in every form",
     [](FakeHost& host, testing::FakeWsl&) {
         // The two numbers are the folder's length and the longest allowed, and both appear in the
         // message. The refusal comes before the first mkdir.
         host.working_folder_for_child = std::unexpected(sys::WorkingFolderTooLong{300, 258});
     },
     "Error: the working folder for the copy in \"distros/alpine\" is 300 characters long and "
     "has no short form that fits; Windows allows 258\n",
     1, only_looked},
    {"the working folder is too long for a copy that is not needed",
     [](FakeHost& host, testing::FakeWsl&) {
         host.objects[canonical_destination] = Kind::folder;
         // The program already runs from the link's path, so no copy is started and the failure
         // set below must not stop the registration.
         host.executable = link;
         host.working_folder_for_child = std::unexpected(sys::WorkingFolderTooLong{300, 258});
     },
     "", 0, only_held, registered_here},
    {"the copy starts in the short form of the working folder",
     [](FakeHost& host, testing::FakeWsl&) { host.working_folder_for_child = "C:/WORK~1"; }, "", 0,
     concat({made_destination,
             made_and_held,
             {hand_off + " in C:/WORK~1", released, released_destination}})},
    {"the program was started through a symbolic link: the link is made to the file itself",
     [](FakeHost& host, testing::FakeWsl&) {
         // The path that the program was started by differs from its canonical form. The expected
         // link line names the canonical one, so linking to the alias would fail this case.
         host.executable = "C:/aliases/quelp.exe";
         host.canonical["C:/aliases"] = "C:/aliases";
         host.canonical["C:/aliases/quelp.exe"] = executable;
     },
     "", 0, concat({made_destination, made_and_held, {hand_off, released, released_destination}})},
    {"the copy registers", [](FakeHost&, testing::FakeWsl&) {}, "", 0,
     concat({made_destination, made_and_held, {hand_off, released, released_destination}})},
    {"the copy fails: its exit code is the run's",
     [](FakeHost& host, testing::FakeWsl&) {
         host.objects[canonical_destination] = Kind::folder;
         // The folder is there already, so the log starts with found_destination and has no mkdir.
         // The copy's code 3 becomes the run's status, and this process adds no message of its
         // own.
         host.exit_code = 3;
     },
     "", 3, concat({found_destination, made_and_held, {hand_off, released, released_destination}})},
    {"the program runs from the destination",
     [](FakeHost& host, testing::FakeWsl&) {
         host.objects[canonical_destination] = Kind::folder;
         host.executable = link;
     },
     "", 0, only_held, registered_here},
    {"WSL refuses the registration",
     [](FakeHost& host, testing::FakeWsl& wsl) {
         host.objects[canonical_destination] = Kind::folder;
         host.executable = link;
         // The literal is too large for a signed 32-bit number, so the cast turns it into the
         // negative value with the same bits; the message shows it again as 0x8004030B.
         wsl.hresults["WslRegisterDistribution"] = static_cast<std::int32_t>(0x8004030B);
     },
     "I cannot register \"Alpine\"\nError: HRESULT == 0x8004030B\n", 1, only_held, registered_here},
};

class Register : public testing::FakeWslTest {};

TEST_F(Register, RefusesInOrderAndHandsOffToALinkedCopyOutsideTheDestination) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        // All cases run in one test, so what an earlier one set, such as a forced HRESULT, would
        // reach the next without this reset.
        fake = {};
        // Set before arrange is called, because the case of a name already registered changes it
        // to 1.
        fake.registered = 0;
        FakeHost host = usual_host();
        c.arrange(host, fake);

        const auto run = run_command(words, host);

        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.error, c.error);
        EXPECT_EQ(run.status, c.status);
        // The releases are part of the log, so everything that was held must have been let go by
        // the time run_command returns.
        EXPECT_EQ(host.log, c.done);
        EXPECT_EQ(wsl_function_calls(), c.wsl_calls);
    }
}

// The copy reads back the words that the first process was given, from the line that Windows
// starts it with: the link in quotes, then each word, quoted where it must be.
TEST_F(Register, TheCopyIsStartedWithTheCommandLineOfItsLinkAndTheSameWords) {
    fake.registered = 0;
    FakeHost host = usual_host();
    const Lines spaced = {"register", "Alpine", "-s", source, "--dest", "distros/my alpine"};
    host.canonical["distros/my alpine"] =
        sys::join_path(sys::join_path("C:/work", "distros"), "my alpine");
    const std::string spaced_link =
        sys::join_path(host.canonical["distros/my alpine"], "quelp.exe");

    const auto run = run_command(spaced, host);

    EXPECT_EQ(run.error, "");
    // Comparing the whole list also shows that just one program was started. Only the link and the
    // word with a blank in it are in quotes.
    EXPECT_EQ(host.command_lines,
              std::vector<std::u16string>{sys::to_utf16(
                  "\"" + spaced_link +
                  "\" register Alpine -s rootfs.tar.gz --dest \"distros/my alpine\"")});
}

// Windows refuses a longer command line, and Wine cuts it short: the copy would register another
// name than the one typed. The refusal comes before any folder is made.
TEST_F(Register, RefusesACommandLineForTheCopyLongerThanWindowsAllowsBeforeMakingAnything) {
    // No word needs quotes: the line is the quoted link, then a blank before each word.
    const auto line_length = [](const Lines& command) {
        // The 2 is for the quotes around the link.
        std::size_t length = link.size() + 2;
        for (const std::string& word : command) {
            length += 1 + word.size();
        }
        return length;
    };
    Lines command = words;
    command[1] = "";
    // With the name emptied, the rest of the line is the quoted link (34) and the other words with
    // their blanks (49), 83 in all. A name of 32683 characters thus makes exactly 32766, and one
    // more makes the 32767 in the message.
    const std::size_t longest_name = 32766 - line_length(command);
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
            // A full run logs five lines for making the destination, four for the link and three
            // for the run and the two releases.
            EXPECT_EQ(host.log.size(), 12u);
        } else {
            EXPECT_EQ(run.error,
                      "Error: the command line for the copy in \"distros/alpine\" would be 32767 "
                      "characters long; Windows allows 32766\n");
            EXPECT_EQ(run.status, 1);
            // The working folder has been held and let go by then, but no mkdir came before the
            // refusal.
            EXPECT_EQ(host.log, only_looked);
        }
    }
}

// Windows starts no program from a path longer than 259 characters: the copy's link path is
// judged before any folder is made for it.
TEST_F(Register, RefusesALinkPathLongerThanWindowsStartsAProgramFromBeforeMakingAnything) {
    const auto link_of = [](const std::string& folder) {
        return sys::join_path(sys::join_path("C:/work", folder), "quelp.exe");
    };
    for (const std::size_t link_length : {259u, 260u}) {
        SCOPED_TRACE(link_length);
        fake = {};
        fake.registered = 0;
        FakeHost host = usual_host();
        // link_of("d") is 19 characters long, 18 of them besides the folder's name, so a link of
        // 259 needs a name of 241 and a link of 260 one of 242.
        const std::string long_destination(link_length - (link_of("d").size() - 1), 'd');
        host.canonical[long_destination] = sys::join_path("C:/work", long_destination);
        // Guards the sum above: with a wrong length, the two runs would no longer stand on either
        // side of the limit.
        ASSERT_EQ(link_of(long_destination).size(), link_length);

        const auto run =
            run_command({"register", "Alpine", "-s", source, "-d", long_destination}, host);

        if (link_length == 259) {
            EXPECT_EQ(run.error, "");
            EXPECT_EQ(run.status, 0);
            // The destination is a single name below the working folder, so its mkdir comes right
            // after the first hold.
            EXPECT_EQ(host.log.at(1), "mkdir " + sys::join_path("C:/work", long_destination));
        } else {
            EXPECT_EQ(run.error, "Error: the copy in \"" + long_destination +
                                     "\" would start from a path of 260 characters; Windows "
                                     "starts no program from a path longer than 259\n");
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(host.log, only_looked);
        }
    }
}

// A folder that register cannot open is named as typed: from the destination's root on, and with
// a name that Windows reads otherwise (a trailing period) as it was typed.
TEST_F(Register, NamesAFolderThatItCannotOpenAsTyped) {
    struct Named {
        std::string typed;
        std::string held;   // the path at which the fake host is asked to hold it
        std::string start;  // the folder that the names start from
    };
    const std::string absolute = sys::join_path(sys::join_path("/work", "distros"), "alpine");
    const std::string dotted = sys::join_path("distros.", "alpine");
    // The expected path is taken from the resolver itself, so the test does not fix how a name
    // with a trailing period is read. The names are copied, since the result that they come from
    // is gone after this line.
    const std::vector<sys::PathName> names = sys::resolve_path(dotted)->names;
    const std::vector<Named> folders = {
        {absolute, absolute, "/"},
        {dotted,
         sys::join_path(sys::join_path("C:/work", names.at(0).resolved), names.at(1).resolved),
         "."},
    };
    for (const Named& c : folders) {
        SCOPED_TRACE(c.typed);
        fake = {};
        fake.registered = 0;
        FakeHost host = usual_host();
        // Only the last folder is listed as there, so register must find it by its whole path and
        // not by way of the folders above it.
        host.objects[c.held] = Kind::folder;
        host.hold_folder_failures.emplace(c.held, sharing_violation);

        const auto run = run_command({"register", "Alpine", "-s", source, "-d", c.typed}, host);

        EXPECT_EQ(run.error, "I cannot open the folder \"" + c.typed +
                                 "\": " + sys::system_error_text(32) + "\n");
        EXPECT_EQ(run.status, 1);
        // An absolute destination starts from "/", so the working folder is not held at all in
        // that run.
        EXPECT_EQ(host.log, (Lines{"hold " + c.start, "release " + c.start}));
    }
}

// A folder that exists is looked up by its name as Windows reads it, even a name that then ends in
// a period (a folder that only a verbatim path makes): the destination is made in it.
TEST_F(Register, LooksUpAFolderFoundByANameThatEndsInAPeriodAsWindowsReadsIt) {
    fake.registered = 0;
    FakeHost host = usual_host();
    const std::string dotted = sys::join_path(sys::join_path("distros", "e.."), "alpine");
    // Index 1 is the middle name, the one that ends in periods; the names around it are plain.
    const std::string found =
        sys::join_path(canonical_parent, sys::resolve_path(dotted)->names.at(1).resolved);
    host.objects[found] = Kind::folder;

    const auto run = run_command({"register", "Alpine", "-s", source, "-d", dotted}, host);

    EXPECT_EQ(run.error, "");
    EXPECT_EQ(run.status, 0);
    // The found folder is held straight after the start. Entry 3 then makes only the last name in
    // it, so neither "distros" nor the found folder was made anew.
    EXPECT_EQ(host.log.at(1), "hold " + found);
    EXPECT_EQ(host.log.at(3), "mkdir " + sys::join_path(found, "alpine"));
}

}  // namespace
}  // namespace quelp::commands
