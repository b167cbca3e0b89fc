#include <algorithm>
#include <filesystem>
#include <fstream>
#include <future>
#include <latch>
#include <stdexcept>
#include <utility>

#include "e2e_fixture.h"

// The program against faults and hostile input: long paths, a destination it may not create,
// a WSL that fails at each call, registrations running at the same time, and names and commands
// made of every kind of character a command line can carry.
namespace quelp::e2e {
namespace {

namespace fs = std::filesystem;

// The registry's blocks, each the text after its "[distro]" line. A registry that holds
// anything before its first block gives that text as a block of its own.
std::vector<std::string> registry_blocks(const std::string& registry) {
    constexpr std::string_view header = "[distro]\n";
    std::vector<std::string> blocks;
    for (std::size_t start = 0; start < registry.size();) {
        if (registry.compare(start, header.size(), header) == 0) {
            start += header.size();
        }
        const std::size_t end = std::min(registry.find(header, start), registry.size());
        blocks.push_back(registry.substr(start, end - start));
        start = end;
    }
    return blocks;
}

// The block that the substitute writes for a distro it has just registered.
std::string fresh_block(const std::string& name, const std::string& base) {
    return "name=" + percent_encoded(name) + "\nbase=" + percent_encoded(base) +
           "\nversion=2\ndefault_uid=0\nflags=7\n"
           "env=HOSTTYPE=x86_64\n"
           "env=LANG=en_US.UTF-8\n"
           "env=PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin\n"
           "env=TERM=xterm-256color\n";
}

// The report of a distro as the substitute registers it, under the table name `table`.
std::string fresh_report(const std::string& table) {
    return "[" + table +
           "]\n"
           "version = 2\n"
           "default_uid = 0\n"
           "# flags: 0b111\n"
           "# ENABLE_INTEROP (1) | APPEND_NT_PATH (2) | ENABLE_DRIVE_MOUNTING (4)\n"
           "flags = 7\n"
           "default_environment_values = [\"HOSTTYPE=x86_64\", \"LANG=en_US.UTF-8\", "
           "\"PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin\", "
           "\"TERM=xterm-256color\"]\n";
}

// A positional that begins with "-" reaches the program only after "--".
std::vector<std::string> with_positional(std::vector<std::string> words, const std::string& name) {
    if (name.starts_with('-')) {
        words.emplace_back("--");
    }
    words.push_back(name);
    return words;
}

// Makes a folder immutable for as long as it lives, so that even root cannot create anything
// in it, and always makes it mutable again.
class ImmutableFolder {
  public:
    explicit ImmutableFolder(fs::path folder)
        : folder_(std::move(folder)), made_(change("+i") == 0) {}
    ~ImmutableFolder() {
        if (made_) {
            change("-i");
        }
    }
    ImmutableFolder(const ImmutableFolder&) = delete;
    ImmutableFolder& operator=(const ImmutableFolder&) = delete;

    bool made() const { return made_; }

  private:
    int change(const char* attribute) const {
        try {
            return run_process({"chattr", attribute, folder_.string()}, {}).status;
        } catch (const std::runtime_error&) {  // no chattr on this system
            return -1;
        }
    }

    fs::path folder_;
    bool made_;
};

class Faults : public E2eFixture {
  protected:
    static constexpr const char* disk_full = "0x80070070";

    // The link path that register reports, for the existing folder `folder`.
    std::string link_seen(const fs::path& folder) const {
        return quelp.canonical_seen(folder) + (quelp.under_wine() ? "\\" : "/") +
               quelp.program_name();
    }

    void forget_calls() const { fs::remove(state_ / "calls.log"); }

    // A folder below the work folder whose path, with a file name added, is longer than 260
    // characters.
    fs::path long_folder(const std::string& kind) const {
        const fs::path folder = work_ / (kind + "-" + std::string(90, 'l')) / std::string(90, 'o') /
                                std::string(90, 'n');
        fs::create_directories(folder);
        return folder;
    }

    // Registers the distro "Long" from `archive` into `destination`, both given as absolute
    // paths, and checks everything that a successful registration leaves.
    void expect_registered_from(const fs::path& archive, const fs::path& destination) const {
        const RunResult result = run({"register", "Long", "-s", quelp.path_seen(archive), "-d",
                                      quelp.path_seen(destination)});
        EXPECT_EQ(result.error, "");
        EXPECT_EQ(result.output, "");
        EXPECT_EQ(result.status, 0);
        EXPECT_TRUE(same_file(destination / quelp.program_name(), quelp.program()));
        EXPECT_TRUE(fs::exists(destination / "ext4.vhdx"));
        EXPECT_EQ(registry_blocks(registry()),
                  std::vector<std::string>{fresh_block("Long", quelp.path_seen(destination))});
        const auto log = calls();
        ASSERT_EQ(log.size(), 3u) << ::testing::PrintToString(log);
        EXPECT_TRUE(log[2].starts_with("WslRegisterDistribution\tLong\t" +
                                       percent_encoded(quelp.canonical_seen(archive)) + "\t"))
            << log[2];
    }
};

TEST_F(Faults, RegisterTakesASourcePathLongerThan260Characters) {
    const fs::path archive =
        make_archive((long_folder("source").lexically_relative(work_) / "rootfs.tar.gz").string());
    ASSERT_GT(quelp.path_seen(archive).size(), 260u);
    expect_registered_from(archive, work_ / "short");
}

TEST_F(Faults, RegisterTakesADestinationPathLongerThan260Characters) {
    const fs::path destination = long_folder("destination") / "distro";
    ASSERT_GT(quelp.path_seen(destination).size(), 260u);
    if (!quelp.under_wine()) {
        expect_registered_from(make_archive("rootfs.tar.gz"), destination);
        return;
    }
    // Wine's CreateProcessW cannot start a program whose path is longer than MAX_PATH, so the
    // copy in such a folder cannot be started: the hand-off fails as an internal fault, after
    // the folder and the link were made, and nothing is registered.
    make_archive("rootfs.tar.gz");
    const RunResult result =
        run({"register", "Long", "-s", "rootfs.tar.gz", "-d", quelp.path_seen(destination)});
    EXPECT_TRUE(result.error.starts_with("Error: internal fault: CreateProcessW: "))
        << result.error;
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(same_file(destination / quelp.program_name(), quelp.program()));
    EXPECT_EQ(registry(), "");
}

TEST_F(Faults, RegisterReportsADestinationThatItMayNotCreate) {
    make_archive("rootfs.tar.gz");
    const fs::path locked = work_ / "locked";
    fs::create_directory(locked);
    const ImmutableFolder immutable(locked);
    if (!immutable.made()) {
        GTEST_SKIP() << "chattr +i failed: no chattr, or a file system without the immutable "
                        "attribute (such as tmpfs)";
    }
    const std::string destination = quelp.path_seen(locked / "inner" / "distro");
    const RunResult result = run({"register", "Locked", "-s", "rootfs.tar.gz", "-d", destination});
    const std::string system_text =
        quelp.under_wine() ? "Access denied. (os error 5)" : "Operation not permitted (os error 1)";
    EXPECT_EQ(result.error,
              "Error: I cannot create \"" + destination + "\"\nError: " + system_text + "\n");
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.status, 1);
    EXPECT_FALSE(fs::exists(locked / "inner"));
    EXPECT_EQ(registry(), "");
    EXPECT_EQ(calls(), std::vector<std::string>{"WslIsDistributionRegistered\tLocked"});
}

TEST_F(Faults, AFailingRegistrationLeavesTheFolderAndTheLinkButNoDistro) {
    make_archive("rootfs.tar.gz");
    const RunResult result =
        run_with({"register", "Alpine", "-s", "rootfs.tar.gz", "-d", "alpine"},
                 {{"WSLSIM_FAIL", std::string("WslRegisterDistribution=") + disk_full}});
    EXPECT_EQ(result.error, "I cannot register \"Alpine\"\nError: HRESULT == 0x80070070\n");
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(same_file(work_ / "alpine" / quelp.program_name(), quelp.program()));
    EXPECT_FALSE(fs::exists(work_ / "alpine" / "ext4.vhdx"));
    EXPECT_EQ(registry(), "");
    const auto log = calls();
    ASSERT_EQ(log.size(), 3u) << ::testing::PrintToString(log);
    EXPECT_EQ(log[0], "WslIsDistributionRegistered\tAlpine");
    EXPECT_EQ(log[1], "WslIsDistributionRegistered\tAlpine");
    EXPECT_TRUE(log[2].starts_with("WslRegisterDistribution\tAlpine\t")) << log[2];
}

// WslIsDistributionRegistered answers only yes or no: a fault makes it say no, and WSL itself
// then refuses the name it already holds.
TEST_F(Faults, AFailingRegistrationQueryLetsWslRefuseANameItHolds) {
    make_archive("rootfs.tar.gz");
    register_directly("Debian");
    const std::string before = registry();
    const RunResult result =
        run_with({"register", "Debian", "-s", "rootfs.tar.gz", "-d", "again"},
                 {{"WSLSIM_FAIL", std::string("WslIsDistributionRegistered=") + disk_full}});
    EXPECT_EQ(result.error, "I cannot register \"Debian\"\nError: HRESULT == 0x800700B7\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_FALSE(fs::exists(work_ / "again" / "ext4.vhdx"));
    EXPECT_EQ(registry(), before);
    EXPECT_EQ(calls().size(), 3u);
}

TEST_F(Faults, RegisterWithoutWslMakesNoFolder) {
    if (!quelp.offers(Wsl::missing)) {
        GTEST_SKIP() << "the native build has only the full substitute WSL";
    }
    make_archive("rootfs.tar.gz");
    const RunResult result =
        run({"register", "Alpine", "-s", "rootfs.tar.gz", "-d", "alpine"}, Wsl::missing);
    EXPECT_EQ(result.error, "Error: Wslapi::new Module not found. (os error 126)\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_FALSE(fs::exists(work_ / "alpine"));
}

TEST_F(Faults, AFaultAtEachWslCallIsReportedAndChangesNothing) {
    register_directly("Debian", 1000, 7);
    const std::string before = registry();
    const std::string not_registered = "\"Debian\" is not a registered WSL distro name\n";
    const std::string query = "WslIsDistributionRegistered\tDebian";
    const std::string read = "WslGetDistributionConfiguration\tDebian";
    struct Case {
        std::vector<std::string> arguments;
        std::string failing;
        std::string error;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {{"unregister", "Debian"}, "WslIsDistributionRegistered", not_registered, {query}},
        {{"unregister", "Debian"},
         "WslUnregisterDistribution",
         "I cannot unregister \"Debian\"\nError: HRESULT == 0x80070070\n",
         {query, "WslUnregisterDistribution\tDebian"}},
        {{"get-configuration", "Debian"}, "WslIsDistributionRegistered", not_registered, {query}},
        {{"get-configuration", "Debian"},
         "WslGetDistributionConfiguration",
         "I cannot get a configuration of \"Debian\"\nError: HRESULT == 0x80070070\n",
         {query, read}},
        {{"set-configuration", "Debian", "-d", "0", "-f", "000"},
         "WslIsDistributionRegistered",
         not_registered,
         {query}},
        {{"set-configuration", "Debian", "-d", "0", "-f", "000"},
         "WslGetDistributionConfiguration",
         "I cannot set a configuration of \"Debian\"\nError: HRESULT == 0x80070070\n",
         {query, read}},
        {{"set-configuration", "Debian", "-d", "0", "-f", "000"},
         "WslConfigureDistribution",
         "I cannot set a configuration of \"Debian\"\nError: HRESULT == 0x80070070\n",
         {query, read, "WslConfigureDistribution\tDebian\t0\t0"}},
        {{"launch", "Debian", "-c", "exit 3"},
         "WslIsDistributionRegistered",
         not_registered,
         {query}},
        {{"launch", "Debian", "-c", "exit 3"},
         "WslLaunchInteractive",
         "I cannot launch \"Debian\"\nError: HRESULT == 0x80070070\n",
         {query, "WslLaunchInteractive\tDebian\texit 3\t0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0] + " with " + c.failing + " failing");
        forget_calls();
        const RunResult result =
            run_with(c.arguments, {{"WSLSIM_FAIL", c.failing + "=" + disk_full}});
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(result.output, "");
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(calls(), c.calls);
        EXPECT_EQ(registry(), before);
    }
}

TEST_F(Faults, EightRegistrationsAtOnceIntoEightFoldersAllSucceed) {
    make_archive("rootfs.tar.gz");
    constexpr int count = 8;
    std::latch start(count);
    std::vector<std::future<RunResult>> runs;
    for (int i = 0; i < count; ++i) {
        runs.push_back(std::async(std::launch::async, [this, i, &start] {
            start.arrive_and_wait();
            const std::string n = std::to_string(i);
            return run({"register", "Parallel" + n, "-s", "rootfs.tar.gz", "-d", "parallel" + n});
        }));
    }
    std::vector<std::string> expected_blocks;
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        SCOPED_TRACE("Parallel" + n);
        const RunResult result = runs[i].get();
        EXPECT_EQ(result.error, "");
        EXPECT_EQ(result.status, 0);
        EXPECT_TRUE(fs::exists(work_ / ("parallel" + n) / "ext4.vhdx"));
        expected_blocks.push_back(
            fresh_block("Parallel" + n, quelp.path_seen(work_ / ("parallel" + n))));
    }
    std::vector<std::string> blocks = registry_blocks(registry());
    std::ranges::sort(blocks);
    EXPECT_EQ(blocks, expected_blocks);
    EXPECT_EQ(calls().size(), 3u * count);
}

TEST_F(Faults, TwoRegistrationsAtOnceIntoOneFolderLetExactlyOneSucceed) {
    make_archive("rootfs.tar.gz");
    const std::string names[] = {"First", "Second"};
    std::latch start(2);
    std::vector<std::future<RunResult>> runs;
    for (const std::string& name : names) {
        runs.push_back(std::async(std::launch::async, [this, &name, &start] {
            start.arrive_and_wait();
            return run({"register", name, "-s", "rootfs.tar.gz", "-d", "shared"});
        }));
    }
    const RunResult results[] = {runs[0].get(), runs[1].get()};
    ASSERT_NE(results[0].status == 0, results[1].status == 0) << results[0].error << "\n---\n"
                                                              << results[1].error;
    const std::size_t winner = results[0].status == 0 ? 0 : 1;
    const std::string& loser_name = names[1 - winner];
    const RunResult& loser = results[1 - winner];
    EXPECT_EQ(results[winner].error, "");
    EXPECT_EQ(loser.status, 1);

    const fs::path shared = work_ / "shared";
    const std::string link_taken =
        "\"" + link_seen(shared) + "\" already exists. Please remove it first\n";
    const std::string link_failed =
        "I cannot create a hard link to \"" + quelp.canonical_seen(shared) + "\"\nError: ";
    const std::string refused = "I cannot register \"" + loser_name + "\"\nError: HRESULT == ";
    const bool clear =
        loser.error == link_taken ||
        (loser.error.starts_with(link_failed) &&
         loser.error.ends_with(quelp.under_wine() ? " (os error 183)\n" : " (os error 17)\n")) ||
        loser.error == refused + "0x80070050\n" || loser.error == refused + "0x800700B7\n";
    EXPECT_TRUE(clear) << loser.error;
    EXPECT_EQ(registry_blocks(registry()),
              std::vector<std::string>{fresh_block(names[winner], quelp.path_seen(shared))});
}

TEST_F(Faults, NamesOfEveryKindOfCharacterMakeTheRoundTripUnchanged) {
    lenient_wsl_ = true;  // WSL itself refuses most of these names
    make_archive("rootfs.tar.gz");
    struct Case {
        std::string name;
        std::string table;  // the name as a TOML key
    };
    const Case cases[] = {
        {"Plain_Name-1", "Plain_Name-1"},
        {"Deb ian 12", "\"Deb ian 12\""},
        {"tab\there", "\"tab\\there\""},
        {"line\nfeed", "\"line\\nfeed\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"back\\slash\\", "\"back\\\\slash\\\\\""},
        {"two trailing\\\\", "\"two trailing\\\\\\\\\""},
        {"before\\\"quote", "\"before\\\\\\\"quote\""},
        {"\"", "\"\\\"\""},
        {"100% ^&|<> it's", "\"100% ^&|<> it's\""},
        {"%PATH%", "\"%PATH%\""},
        {"\xF0\x9F\x90\xA7 Tux \xF0\x9D\x84\x9E", "\"\xF0\x9F\x90\xA7 Tux \xF0\x9D\x84\x9E\""},
        {"Cafe\xCC\x81 n\xCC\x83", "\"Cafe\xCC\x81 n\xCC\x83\""},
        {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D abc \xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A",
         "\"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D abc \xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A\""},
        {"-leading", "-leading"},
        {"--double", "--double"},
    };
    int folder_number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        forget_calls();
        const std::string folder = "named" + std::to_string(folder_number++);
        const RunResult registered =
            run(with_positional({"register", "-s", "rootfs.tar.gz", "-d", folder}, c.name));
        EXPECT_EQ(registered.error, "");
        EXPECT_EQ(registered.status, 0);
        EXPECT_EQ(registry_blocks(registry()),
                  std::vector<std::string>{fresh_block(c.name, quelp.path_seen(work_ / folder))});

        const RunResult report = run(with_positional({"get-configuration"}, c.name));
        EXPECT_EQ(report.output, fresh_report(c.table));
        EXPECT_EQ(report.error, "");
        EXPECT_EQ(report.status, 0);

        const RunResult launched = run(with_positional({"launch", "-c", "exit 4"}, c.name));
        EXPECT_EQ(launched.output, "wslsim: launch " + c.name + ": exit 4\n");
        EXPECT_EQ(launched.error, "");
        EXPECT_EQ(launched.status, 4);

        const RunResult unregistered = run(with_positional({"unregister"}, c.name));
        EXPECT_EQ(unregistered.error, "");
        EXPECT_EQ(unregistered.status, 0);
        EXPECT_EQ(registry(), "");

        const std::string query = "WslIsDistributionRegistered\t" + percent_encoded(c.name);
        std::vector<std::string> log = calls();
        ASSERT_EQ(log.size(), 9u) << ::testing::PrintToString(log);
        const std::string registration =
            "WslRegisterDistribution\t" + percent_encoded(c.name) + "\t" +
            percent_encoded(quelp.canonical_seen(work_ / "rootfs.tar.gz")) + "\t";
        EXPECT_TRUE(log[2].starts_with(registration)) << log[2];
        log[2] = "(registration)";
        EXPECT_EQ(log, (std::vector<std::string>{
                           query, query, "(registration)", query,
                           "WslGetDistributionConfiguration\t" + percent_encoded(c.name), query,
                           "WslLaunchInteractive\t" + percent_encoded(c.name) + "\texit 4\t0",
                           query, "WslUnregisterDistribution\t" + percent_encoded(c.name)}));
    }
}

TEST_F(Faults, CommandsOfEveryKindOfCharacterReachWslUnchanged) {
    register_directly("Debian");
    const std::string commands[] = {
        "echo \"a b\" 'c d'",
        "printf '%s\\n' \"$HOME\"",
        "ls C:\\Temp\\",
        "ls \"C:\\Program Files\\\\\"",
        "echo a\\\"b",
        "\\\\",
        "\"",
        "a\tb\t",
        "one\ntwo",
        "  spaced out  ",
        "100% ^&|<> %PATH% it's",
        "echo \xF0\x9F\x98\x80 Cafe\xCC\x81 \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D",
        "-x",
        "--",
        "--use-cwd",
    };
    for (const std::string& command : commands) {
        SCOPED_TRACE(command);
        forget_calls();
        // A value that begins with "-" can only be attached to its option.
        const std::vector<std::string> arguments =
            command.starts_with('-')
                ? std::vector<std::string>{"launch", "--command=" + command, "Debian"}
                : std::vector<std::string>{"launch", "Debian", "-c", command};
        const RunResult result = run(arguments);
        EXPECT_EQ(result.output, "wslsim: launch Debian: " + command + "\n");
        EXPECT_EQ(result.error, "");
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(calls(), (std::vector<std::string>{"WslIsDistributionRegistered\tDebian",
                                                     "WslLaunchInteractive\tDebian\t" +
                                                         percent_encoded(command) + "\t0"}));
    }
}

}  // namespace
}  // namespace quelp::e2e
