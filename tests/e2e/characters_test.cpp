// Names and commands made of every kind of character a command line can carry, through every
// subcommand and back.
#include <string>
#include <vector>

#include "e2e_fixture.h"
#include "expected/report.h"

namespace quelp::e2e {
namespace {

// The default environment that the substitute registers a distro with, as a TOML array.
constexpr char substitute_environment[] =
    "[\"HOSTTYPE=x86_64\", \"LANG=en_US.UTF-8\", "
    "\"PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin\", "
    "\"TERM=xterm-256color\"]";

// The report of a distro as the substitute registers it, under the table name `table`.
std::string fresh_report(const std::string& table) {
    // Only the table name and the environment are given; the other fields keep the defaults their
    // type declares, so this fits a distro whose user ID and flags were not changed after
    // registration.
    return expected::report({.table = table, .environment = substitute_environment});
}

// A positional that begins with "-" reaches the program only after "--".
std::vector<std::string> with_positional(std::vector<std::string> words, const std::string& name) {
    // `words` is a copy, so the caller's list stays as it was. The name has to come last, because
    // what follows "--" is no longer read as an option: {"unregister"} with "-leading" becomes
    // `unregister -- -leading`, while "Plain_Name-1" is appended with no "--".
    if (name.starts_with('-')) {
        words.emplace_back("--");
    }
    words.push_back(name);
    return words;
}

class Characters : public E2eFixture {};

// Each case goes through register, get-configuration, launch and unregister in that order, and
// each step needs the registration made by the first. The last step must leave the registry empty,
// since the next case expects to find its own block there and no other.
TEST_F(Characters, NamesOfEveryKindMakeTheRoundTripUnchanged) {
    lenient_wsl_ = true;  // WSL itself refuses most of these names
    make_archive("rootfs.tar.gz");
    struct Case {
        std::string name;
        std::string table;  // the name as a TOML key
    };
    // A name of ASCII letters, digits, "_" and "-" alone is a bare TOML key and stands unquoted,
    // even with leading dashes; the others become quoted strings in which tab, newline, quote and
    // backslash are escaped. Names that end in backslashes or hold a backslash before a quote test
    // the quoting of Windows command lines, where a backslash run before a quote has its own
    // meaning. "Cafe" followed by a combining accent must come back in that decomposed form, not
    // as one composed character.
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
    // Folders are numbered ("named0", "named1") and not called after the distro, because many of
    // these names cannot be folder names on Windows. Each case needs a folder of its own, as
    // unregistering does not empty the old one.
    int folder_number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The check of the whole log below counts on it holding this case's calls alone.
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

        // An exit code other than 0 and 1 shows that the status comes from the launched command,
        // not from the program's own success or failure.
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
        // Nine calls: three for register (two queries and the registration), then two each for
        // get-configuration, launch and unregister, a query before the call itself. The assertion
        // stops the test here on a shorter log, because `log[2]` is read next.
        ASSERT_EQ(log.size(), 9u) << ::testing::PrintToString(log);
        const std::string registration =
            "WslRegisterDistribution\t" + percent_encoded(c.name) + "\t" +
            percent_encoded(quelp.canonical_seen(work_ / "rootfs.tar.gz")) + "\t";
        // Only the fields up to the archive path are compared, the closing tab making sure that
        // the path ends there. The entry is then replaced by a marker, so that the order of all
        // nine calls can be checked in one comparison.
        EXPECT_TRUE(log[2].starts_with(registration)) << log[2];
        log[2] = "(registration)";
        EXPECT_EQ(log, (std::vector<std::string>{
                           query, query, "(registration)", query,
                           "WslGetDistributionConfiguration\t" + percent_encoded(c.name), query,
                           "WslLaunchInteractive\t" + percent_encoded(c.name) + "\texit 4\t0",
                           query, "WslUnregisterDistribution\t" + percent_encoded(c.name)}));
    }
}

TEST_F(Characters, CommandsOfEveryKindReachWslUnchanged) {
    register_directly("Debian");
    // These are the strings after C++ escapes are resolved: the fourth, for example, is `ls
    // "C:\Program Files\\"`. The last three look like options or the end of options, and must
    // still arrive as plain command text.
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
        // The closing 0 says that the working folder was not asked for. This matters most for the
        // command "--use-cwd", which must not act as the flag of that name. The command is
        // percent-encoded because tabs separate the fields of a log entry, and some commands
        // contain a tab or newline.
        EXPECT_EQ(calls(), (std::vector<std::string>{"WslIsDistributionRegistered\tDebian",
                                                     "WslLaunchInteractive\tDebian\t" +
                                                         percent_encoded(command) + "\t0"}));
    }
}

}  // namespace
}  // namespace quelp::e2e
