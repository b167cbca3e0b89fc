#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "e2e_fixture.h"

namespace quelp::e2e {
namespace {

namespace fs = std::filesystem;

class Register : public E2eFixture {
  protected:
    // The folder the substitute placed the distro in, as the system reported the registering
    // executable's folder, without the extended-length prefix that the system may add.
    std::string registered_base() const {
        std::string base = registry();
        const std::size_t start = base.find("base=");
        if (start == std::string::npos) {
            return "";
        }
        // The 5 is the length of "base=". With "base=/w/d" found at 10 and its line feed at 19,
        // the count is 19 - 10 - 5 = 4, which leaves "/w/d". Only the first "base=" is read, so
        // this suits a registry that holds a single distro.
        base = base.substr(start + 5, base.find('\n', start) - start - 5);
        return base.starts_with("\\\\?\\") ? base.substr(4) : base;
    }

    // Windows starts no program from a command line of more than 32766 characters: a copy's line
    // one longer is refused before the destination `typed` (below the work folder) is made, and
    // one of exactly 32766 registers from the folder `made`. The program runs from a copy in the
    // work folder: its own command line, which begins with its path, is then no longer than the
    // copy's, wherever the checkout lies.
    void expect_longest_command_line_for(const std::string& typed_destination,
                                         const std::string& made) const {
        const fs::path archive = make_archive("rootfs.tar.gz");
        const std::string destination = quelp.path_seen(work_) + typed("/" + typed_destination);
        const fs::path program = fs::exists(work_ / quelp.program_name())
                                     ? work_ / quelp.program_name()
                                     : copy_program_to(work_);
        const std::string link =
            quelp.canonical_seen(work_) + typed("/" + made + "/") + quelp.program_name();
        std::vector<std::string> arguments = {"register", "", "-s", quelp.path_seen(archive), "-d",
                                              destination};
        // The line is the quoted link, then a blank before each word, in quotes where it holds
        // a blank.
        std::size_t fixed = link.size() + 2;
        for (const std::string& argument : arguments) {
            ASSERT_EQ(argument.find_first_of("\"\t"), std::string::npos) << argument;
            fixed += 1 + argument.size() + (argument.find(' ') == std::string::npos ? 0 : 2);
        }

        const auto run_with_line_of = [&](std::size_t length) {
            arguments[1] = std::string(length - fixed, 'A');
            QuelpRun longest = run_here(arguments);
            longest.program = program;
            longest.lenient_wsl = true;
            return quelp.run(longest);
        };

        const RunResult refused = run_with_line_of(32767);
        EXPECT_EQ(refused.error, "Error: the command line for the copy in \"" + destination +
                                     "\" would be 32767 characters long; Windows allows 32766\n");
        EXPECT_EQ(refused.status, 1);
        EXPECT_FALSE(fs::exists(work_ / made));

        const RunResult whole = run_with_line_of(32766);
        EXPECT_EQ(whole.error, "");
        EXPECT_EQ(whole.status, 0);
        EXPECT_NE(registry().find("name=" + arguments[1] + "\n"), std::string::npos);
        EXPECT_TRUE(fs::exists(work_ / made / "ext4.vhdx"));
    }

    // A relative path as the user would type it on this platform.
    std::string typed(const std::string& relative) const {
        // Under Wine "distros/relative" becomes "distros\relative"; natively the text stays as it
        // is.
        std::string text = relative;
        if (quelp.under_wine()) {
            for (char& c : text) {
                if (c == '/') {
                    c = '\\';
                }
            }
        }
        return text;
    }
};

TEST_F(Register, MakesADestinationSeveralLevelsDeepAndPlacesTheDistroThere) {
    const fs::path archive = make_archive("rootfs.tar.gz");
    const fs::path destination = work_ / "distros" / "alpine" / "v3";
    const RunResult result = run(
        {"register", "Alpine", "-s", quelp.path_seen(archive), "-d", quelp.path_seen(destination)});
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.status, 0);

    const fs::path link = destination / quelp.program_name();
    EXPECT_TRUE(same_file(link, quelp.program()));
    EXPECT_TRUE(fs::exists(destination / "ext4.vhdx"));
    // The base is the folder of the executable that registered, so this equality shows that the
    // copy did it and not the first process.
    EXPECT_EQ(registered_base(), quelp.path_seen(destination));
    const auto log = calls();
    // An assertion that ends the test, because the lines below index the log up to its third
    // entry.
    ASSERT_EQ(log.size(), 3u) << ::testing::PrintToString(log);
    EXPECT_EQ(log[0], "WslIsDistributionRegistered\tAlpine");  // the first process
    EXPECT_EQ(log[1], "WslIsDistributionRegistered\tAlpine");  // the copy
    // The tab at the end closes the archive's field, so a longer path that merely begins the same
    // way does not match. The fields after it are left unchecked.
    EXPECT_TRUE(log[2].starts_with("WslRegisterDistribution\tAlpine\t" +
                                   percent_encoded(quelp.canonical_seen(archive)) + "\t"))
        << log[2];
}

// The copy lies in distros/relative but must look for "rootfs.tar.gz" in the work folder. Resolved
// against its own folder, the archive would not be found, and the log would not hold the canonical
// path checked at the end.
TEST_F(Register, RelativePathsAreResolvedByTheCopyFromTheSharedWorkingDirectory) {
    make_archive("rootfs.tar.gz");
    const RunResult result =
        run({"register", "Relative", "-s", "rootfs.tar.gz", "-d", typed("distros/relative")});
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(fs::exists(work_ / "distros" / "relative" / "ext4.vhdx"));
    EXPECT_NE(registry().find("name=Relative\n"), std::string::npos);
    const auto log = calls();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_TRUE(log[2].starts_with("WslRegisterDistribution\tRelative\t" +
                                   percent_encoded(quelp.canonical_seen(work_ / "rootfs.tar.gz")) +
                                   "\t"))
        << log[2];
}

TEST_F(Register, RefusalsBeforeTheHandOffLeaveNothingBehind) {
    register_directly("Debian");
    make_archive("rootfs.tar.gz");
    fs::create_directory(work_ / "a-folder");
    std::ofstream(work_ / "a-file") << "x";
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
        bool destination_made;
    };
    // One row for each refusal: a name already taken, a source that is missing, a source that is a
    // folder, which is reported like a missing one, and a destination that is a file. The rows
    // share one work folder, so "new" must still be absent after each of them.
    const Case cases[] = {
        {{"register", "Debian", "-s", "rootfs.tar.gz", "-d", "new"},
         "\"Debian\" is an already registered WSL distro name\n",
         false},
        {{"register", "Other", "-s", "missing.tar.gz", "-d", "new"},
         "\"missing.tar.gz\" does not exist\n",
         false},
        {{"register", "Other", "-s", "a-folder", "-d", "new"},
         "\"a-folder\" does not exist\n",
         false},
        {{"register", "Other", "-s", "rootfs.tar.gz", "-d", "a-file"},
         "\"a-file\" is not a folder\n",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        const RunResult result = run(c.arguments);
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(result.output, "");
        EXPECT_EQ(result.status, 1);
        EXPECT_FALSE(fs::exists(work_ / "new"));
    }
    EXPECT_FALSE(fs::exists(work_ / "a-folder" / quelp.program_name()));
}

// An empty --dest names no folder: creating it fails, as nothing is above it, and nothing is
// made anywhere.
TEST_F(Register, AnEmptyDestinationIsAFolderThatCannotBeCreatedAndNothingIsMade) {
    make_archive("rootfs.tar.gz");
    const RunResult result = run({"register", "Alpine", "-s", "rootfs.tar.gz", "-d", ""});
    EXPECT_EQ(result.error, "Error: I cannot create \"\"\nError: failed to create whole tree\n");
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.status, 1);

    // Listing the whole work folder catches anything made under an unexpected name, which a check
    // for one given path would miss. The single logged call shows that the name was queried before
    // the folder was tried and that no copy went on to query it again.
    std::vector<std::string> left;
    for (const fs::directory_entry& entry : fs::directory_iterator(work_)) {
        left.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(left, std::vector<std::string>{"rootfs.tar.gz"});
    EXPECT_EQ(calls(), std::vector<std::string>{"WslIsDistributionRegistered\tAlpine"});
    EXPECT_EQ(registry().find("Alpine"), std::string::npos);
}

TEST_F(Register, ATakenLinkPathIsNamedInItsExtendedLengthForm) {
    make_archive("rootfs.tar.gz");
    const fs::path destination = work_ / "taken";
    fs::create_directory(destination);
    std::ofstream(destination / quelp.program_name()) << "an earlier link";
    const RunResult result = run({"register", "Taken", "-s", "rootfs.tar.gz", "-d", "taken"});
    // The destination was given as the relative "taken", yet the message names the full canonical
    // path. canonical_seen needs an existing path, so it is applied to the folder, and the file
    // name is added with the platform's separator.
    const std::string link = quelp.canonical_seen(destination) + (quelp.under_wine() ? "\\" : "/") +
                             quelp.program_name();
    EXPECT_EQ(result.error, "\"" + link + "\" already exists. Please remove it first\n");
    EXPECT_EQ(result.status, 1);
    // The file that was in the way must keep its content: the program refuses and does not
    // overwrite it.
    EXPECT_EQ(read_file(destination / quelp.program_name()), "an earlier link");
    EXPECT_EQ(registry().find("Taken"), std::string::npos);
}

TEST_F(Register, AHardLinkAcrossFileSystemsFailsAndTheFolderStays) {
    if (!fs::is_directory("/dev/shm")) {
        GTEST_SKIP() << "no second file system at /dev/shm";
    }
    make_archive("rootfs.tar.gz");
    // This folder lies outside the work folder, so the test removes it itself at the end. The work
    // folder's name is part of its name to tell it apart from those of other runs.
    const fs::path other = fs::path("/dev/shm") / ("quelp-e2e-" + work_.filename().string());
    const fs::path destination = other / "distro";
    const RunResult result =
        run({"register", "Far", "-s", "rootfs.tar.gz", "-d", quelp.path_seen(destination)});
    // The same failure has two numbers: Windows reports ERROR_NOT_SAME_DEVICE, 17, and Linux
    // EXDEV, 18. The system's wording between the start and the end of the message is not
    // compared.
    const std::string code = quelp.under_wine() ? "(os error 17)\n" : "(os error 18)\n";
    EXPECT_TRUE(result.error.starts_with("I cannot create a hard link to \"" +
                                         quelp.canonical_seen(destination) + "\"\nError: "))
        << result.error;
    EXPECT_TRUE(result.error.ends_with(code)) << result.error;
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(fs::is_directory(destination));
    fs::remove_all(other);
}

TEST_F(Register, AFailureInsideTheCopyFailsTheWholeCommand) {
    make_archive("rootfs.tar.gz");
    // The failure is set through the environment, which the copy inherits. The first process only
    // queries the name, so the fault strikes in the copy, whose message and status must come back
    // through the first process. The link made before the hand-off stays in place.
    const RunResult result = run_with({"register", "Broken", "-s", "rootfs.tar.gz", "-d", "broken"},
                                      {{"WSLSIM_FAIL", "WslRegisterDistribution=0x80070005"}});
    EXPECT_EQ(result.error, "I cannot register \"Broken\"\nError: HRESULT == 0x80070005\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(fs::exists(work_ / "broken" / quelp.program_name()));
}

TEST_F(Register, NamesReachTheCopyUnchanged) {
    lenient_wsl_ = true;  // WSL itself refuses these names
    make_archive("rootfs.tar.gz");
    // Quotes, blanks and backslashes are what the quoting of a Windows command line treats
    // specially, and the second name holds a character of four UTF-8 bytes. Any slip on the way to
    // the copy would change the registered name.
    const std::string names[] = {"Deb \"ian\" 12", "\xF0\x9F\x90\xA7 Penguin", "back\\slash\\"};
    int n = 0;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // Each name gets a folder of its own, odd0 to odd2, because a second registration into the
        // same folder would be refused over the link already there.
        const std::string folder = "odd" + std::to_string(n++);
        const RunResult result = run({"register", name, "-s", "rootfs.tar.gz", "-d", folder});
        EXPECT_EQ(result.error, "");
        EXPECT_EQ(result.status, 0);
        EXPECT_NE(registry().find("name=" + percent_encoded(name) + "\n"), std::string::npos)
            << registry();
    }
}

TEST_F(Register, AProgramStartedFromInsideTheDestinationRegistersDirectly) {
    make_archive("rootfs.tar.gz");
    const fs::path destination = work_ / "inside";
    fs::create_directory(destination);
    // The program already lies in the destination under the name the link would get. It must
    // register from there itself, since trying to make the link would end in the "already exists"
    // refusal.
    fs::copy_file(quelp.program(), destination / quelp.program_name());
    QuelpRun inside = run_here({"register", "Inside", "-s", "rootfs.tar.gz", "-d", "inside"});
    inside.program = destination / quelp.program_name();
    const RunResult result = quelp.run(inside);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(fs::exists(destination / "ext4.vhdx"));
    EXPECT_EQ(calls().size(), 2u);  // no copy: one query, one registration
}

// Windows starts no program from a command line of more than 32766 characters, and Wine cuts
// one short: the copy would register a name cut short. Such a line is refused before the
// destination is made; one of exactly 32766 characters reaches the copy whole. The program runs
// from a copy beside the destination: its own command line, which begins with its path, is then
// no longer than the copy's, wherever the checkout lies.
TEST_F(Register, ACommandLineForTheCopyLongerThanWindowsAllowsIsRefusedBeforeAnythingIsMade) {
    expect_longest_command_line_for("distro", "distro");
}

// The copy's command line is judged with the link in the folder as the system will make it:
// Windows resolves . and .. and drops trailing dots and blanks before it makes a folder, and
// POSIX resolves . and .. alike.
TEST_F(Register, TheLongestCommandLineIsJudgedWithTheDestinationAsTheSystemMakesIt) {
    struct Case {
        const char* typed;
        const char* made_on_windows;
        const char* made_on_posix;
    };
    const Case cases[] = {
        {"p/q/..", "p", "p"},
        {"a/b/../c", "a/c", "a/c"},
        {"t...", "t", "t..."},
        {"v  ", "v", "v  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        write_registry("");
        expect_longest_command_line_for(c.typed,
                                        quelp.under_wine() ? c.made_on_windows : c.made_on_posix);
    }
}

// Windows would make another name than the one typed (or none, or the folder above) for a
// folder name that ends in a period or a blank before a separator, or that is only periods: such
// a destination is refused before anything is made, anywhere. POSIX keeps every name as typed.
TEST_F(Register, FolderNamesThatWindowsWouldNotKeepAsTypedAreRefusedBeforeAnythingIsMade) {
    if (!quelp.under_wine()) {
        GTEST_SKIP() << "POSIX keeps every name as typed";
    }
    make_archive("rootfs.tar.gz");
    const fs::path inner = work_ / "x";
    fs::create_directory(inner);
    struct Case {
        std::string destination;
        std::string reason;
    };
    const std::string trailing =
        " ends in a period or a blank, which Windows does not keep as typed";
    const Case cases[] = {
        {R"(x\...\Dst)",
         "the folder name \"...\" is made only of periods, which Windows does not keep as typed"},
        {R"(x\y..\Dst)", "the folder name \"y..\"" + trailing},
        {R"(x\z \)", "the folder name \"z \"" + trailing},
        {R"(x\mid \new)", "the folder name \"mid \"" + trailing},
        {R"(x\mid. \new)", "the folder name \"mid. \"" + trailing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destination);
        const RunResult result =
            run({"register", "Alpine", "-s", "rootfs.tar.gz", "-d", c.destination});
        EXPECT_EQ(result.error,
                  "Error: I cannot create \"" + c.destination + "\"\nError: " + c.reason + "\n");
        EXPECT_EQ(result.status, 1);
        EXPECT_TRUE(fs::is_empty(inner));
        EXPECT_EQ(std::distance(fs::directory_iterator(work_), fs::directory_iterator()), 2);
    }
}

// A file where the destination should be is named as such, whatever the length of its path: it
// is looked at before the copy's start is judged.
TEST_F(Register, AFileAtALongPathIsNotAFolder) {
    make_archive("rootfs.tar.gz");
    fs::path folder = work_;
    while (quelp.path_seen(folder).size() < 400) {
        folder /= std::string(50, 'f');
    }
    fs::create_directories(folder);
    std::ofstream(folder / "f.txt") << "x";
    const std::string destination = quelp.path_seen(folder / "f.txt");
    const RunResult result = run({"register", "Alpine", "-s", "rootfs.tar.gz", "-d", destination});
    EXPECT_EQ(result.error, "\"" + destination + "\" is not a folder\n");
    EXPECT_EQ(result.status, 1);
}

}  // namespace
}  // namespace quelp::e2e
