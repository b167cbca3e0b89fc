#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/grammar.h"
#include "app/parse.h"
#include "base/path.h"
#include "cli/parser.h"
#include "cli_run.h"
#include "expected/top_level_help.h"
#include "version.h"

namespace quelp::cli {
namespace {

using testing::words_of;

// One command line that must end in a message, with what it leaves on each stream. output_of and
// error_of fill it so that the stream and the exit status agree.
struct Case {
    std::vector<sys::CommandLineWord> words;
    std::string output;
    std::string error;
    int exit_status;
};

// Drives quelp's grammar the way the process does, the program path first.
testing::Written run_grammar(const std::vector<sys::CommandLineWord>& words) {
    // A failed result does not always mean an error: requested help and version texts also arrive
    // this way, told apart by their stream and exit status.
    const auto result = app::parse_command_line(app::quelp_grammar(), words);
    if (!result) {
        const Outcome& end = result.error();
        return testing::written_by_end(end.text, end.stream == sys::Stream::output,
                                       end.exit_status);
    }
    // Reached when the words parse without ending the program. The parsed mark is what separates
    // this from an end that wrote nothing and returned 0.
    return {.output = "", .error = "", .exit_status = 0, .parsed = true};
}

// Runs each row on its own and uses EXPECT checks throughout, so one wrong message does not keep
// the later rows from being tested.
void expect_written(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        std::string command_line;
        for (const sys::CommandLineWord& word : c.words) {
            // Brackets keep word borders visible in a failure: an empty word shows as [] and a
            // word with spaces stays one unit.
            command_line += "[" + word.text + "]";
        }
        SCOPED_TRACE(command_line);
        const testing::Written written = run_grammar(c.words);
        // Rows here must end the program. A command line that parses belongs in the request test
        // below.
        EXPECT_FALSE(written.parsed);
        EXPECT_EQ(written.output, c.output);
        EXPECT_EQ(written.error, c.error);
        EXPECT_EQ(written.exit_status, c.exit_status);
    }
}

// For text the user asked for: it goes to standard output, nothing goes to standard error, and the
// status is 0.
Case output_of(std::initializer_list<std::string_view> words, std::string output) {
    return {words_of(words), std::move(output), "", 0};
}

// For refusals, and for help shown because too little was typed: the text goes to standard error
// and the status is 1.
Case error_of(std::initializer_list<std::string_view> words, std::string error) {
    return {words_of(words), "", std::move(error), 1};
}

std::string program_help(std::string_view run_name) {
    return expected::top_level_help(QUELP_VERSION, run_name);
}

// Shared by the help texts of the subcommands that add no flag of their own. The launch text
// writes its own section, because --use-cwd comes before these two rows.
constexpr std::string_view flags_section =
    "FLAGS:\n"
    "    -h, --help       Prints help information\n"
    "    -V, --version    Prints version information\n";

// Everything after the header line, which alone depends on the run name.
std::string help_body(std::string_view subcommand) {
    // Copied into a string because the texts below are joined with +, which needs a std::string on
    // one side.
    const std::string flags(flags_section);
    if (subcommand == "register") {
        return "Registers a WSL distro\n"
               "\n"
               "USAGE:\n"
               "    quelp.exe register <NAME> -s <source> -d <destination>\n"
               "\n" +
               flags +
               "\n"
               "OPTIONS:\n"
               "    -s, --src <source>          A .tar.gz archive that contains all files using a "
               "WSL distro\n"
               "    -d, --dest <destination>    A folder to register a WSL distro\n"
               "\n"
               "ARGS:\n"
               "    <NAME>    A WSL distro name to register\n";
    }
    if (subcommand == "unregister") {
        return "Unregisters a WSL distro\n"
               "\n"
               "USAGE:\n"
               "    quelp.exe unregister <NAME>\n"
               "\n" +
               flags +
               "\n"
               "ARGS:\n"
               "    <NAME>    A WSL distro name to unregister\n";
    }
    if (subcommand == "get-configuration") {
        return "Gets a configuration of a WSL distro and prints it as TOML\n"
               "\n"
               "USAGE:\n"
               "    quelp.exe get-configuration <NAME>\n"
               "\n" +
               flags +
               "\n"
               "ARGS:\n"
               "    <NAME>    A WSL distro name to get a configuration\n";
    }
    if (subcommand == "set-configuration") {
        return "Sets a configuration of a WSL distro\n"
               "\n"
               "USAGE:\n"
               "    quelp.exe set-configuration <NAME> [-d <default_uid>] [-f <flags>]\n"
               "\n" +
               flags +
               "\n"
               "OPTIONS:\n"
               "    -d, --default-uid <default_uid>    The default Linux user ID (number) for "
               "this WSL distro\n"
               "    -f, --flags <flags>                Flags (3 binary digits) for this WSL "
               "distro\n"
               "\n"
               "ARGS:\n"
               "    <NAME>    A WSL distro name to set a configuration\n";
    }
    // Any name not matched above gets the launch text, so a new subcommand needs its own branch
    // before this point or its test would compare against the wrong help.
    return "Launches a WSL process\n"
           "\n"
           "USAGE:\n"
           "    quelp.exe launch <NAME> [-c <command>] [-u]\n"
           "\n"
           "FLAGS:\n"
           "    -u, --use-cwd    Uses the current working directory as a directory to start\n"
           "    -h, --help       Prints help information\n"
           "    -V, --version    Prints version information\n"
           "\n"
           "OPTIONS:\n"
           "    -c, --command <command>    Command to execute. If no command is supplied, the "
           "default shell is executed\n"
           "\n"
           "ARGS:\n"
           "    <NAME>    A WSL distro name to launch\n";
}

// The header joins run name and subcommand with a hyphen and keeps a space before the line break:
// quelp and launch give "quelp-launch \n". The USAGE line in the body still says quelp.exe,
// whatever the run name is.
std::string subcommand_help(std::string_view run_name, std::string_view subcommand) {
    return std::string(run_name) + "-" + std::string(subcommand) + " \n" + help_body(subcommand);
}

// Drives the loops over subcommands. The help subcommand is left out because its help text has
// another form and is checked in a test of its own.
constexpr std::string_view subcommand_names[] = {"register", "unregister", "get-configuration",
                                                 "set-configuration", "launch"};

// Starts with two line breaks because the messages it follows end without one; the result is one
// blank line between message and usage.
std::string usage_of(std::string_view usage_line) {
    return "\n\nUSAGE:\n    " + std::string(usage_line) + "\n\nFor more information try --help\n";
}

// Unlike the usage of a subcommand, this line follows the name the program was run by, so rows
// with another run name must pass it.
std::string program_usage(std::string_view run_name = "quelp.exe") {
    return usage_of(std::string(run_name) + " [SUBCOMMAND]");
}

// Gives the usage that closes an error inside a subcommand. It is fixed to quelp.exe, so it fits
// only rows run under that name.
std::string usage_string(std::string_view subcommand) {
    if (subcommand == "register") {
        return usage_of("quelp.exe register <NAME> -s <source> -d <destination>");
    }
    if (subcommand == "set-configuration") {
        return usage_of("quelp.exe set-configuration <NAME> [-d <default_uid>] [-f <flags>]");
    }
    if (subcommand == "launch") {
        return usage_of("quelp.exe launch <NAME> [-c <command>] [-u]");
    }
    // Covers unregister and get-configuration, which take a name and nothing else. A subcommand
    // with options needs a branch above.
    return usage_of("quelp.exe " + std::string(subcommand) + " <NAME>");
}

// Leaves the sentence open at the end, so that a suggestion or the usage can be appended directly.
// The caller passes the part that is reported, which may be less than the typed word.
std::string unexpected(std::string_view shown) {
    return "error: Found argument '" + std::string(shown) +
           "' which wasn't expected, or isn't valid in this context";
}

// The same help text serves both cases; only the stream and the exit status tell a request for
// help from a command line with nothing in it.
TEST(Grammar, ProgramHelpGoesToOutputWhenAskedForAndToErrorWhenNothingIsGiven) {
    // Taken from sys::last_component instead of being written out, so the expected run name
    // follows the path rule the program's own path code applies to backslashes.
    const std::string folder_run_name(sys::last_component("C:\\tools\\quelp.exe"));
    // Help ends the parse where it is met, so the unknown words after -h and --help go unreported.
    // A path is cut to its last part, as in /opt/quelp, the case of the name is kept, and with no
    // words at all the name falls back to quelp.
    expect_written({
        output_of({"quelp.exe", "--help"}, program_help("quelp.exe")),
        output_of({"quelp.exe", "-h"}, program_help("quelp.exe")),
        output_of({"quelp.exe", "help"}, program_help("quelp.exe")),
        output_of({"quelp.exe", "-h", "list"}, program_help("quelp.exe")),
        output_of({"quelp.exe", "--help", "--bogus"}, program_help("quelp.exe")),
        error_of({"quelp.exe"}, program_help("quelp.exe")),
        output_of({"quelp", "--help"}, program_help("quelp")),
        error_of({"quelp"}, program_help("quelp")),
        output_of({"QUELP.EXE", "-h"}, program_help("QUELP.EXE")),
        output_of({"/opt/quelp", "help"}, program_help("quelp")),
        output_of({"C:\\tools\\quelp.exe", "--help"}, program_help(folder_run_name)),
        error_of({}, program_help("quelp")),
    });
}

// Covers the ways to reach a subcommand's help, with the name alone as the one that counts as an
// error.
TEST(Grammar, SubcommandHelpGoesToOutputWhenAskedForAndToErrorWhenTheSubcommandIsAlone) {
    std::vector<Case> cases;
    for (const std::string_view name : subcommand_names) {
        // Three run names show that the header repeats the name as typed, with its case and with
        // or without the extension.
        for (const std::string_view run_name : {"quelp.exe", "quelp", "QUELP.EXE"}) {
            const std::string help = subcommand_help(run_name, name);
            cases.push_back(output_of({run_name, name, "--help"}, help));
            cases.push_back(output_of({run_name, "help", name}, help));
            cases.push_back(error_of({run_name, name}, help));
        }
        const std::string help = subcommand_help("quelp.exe", name);
        cases.push_back(output_of({"quelp.exe", name, "-h"}, help));
        // For register this line still lacks -s and -d, yet help is shown: the request for help
        // ends the parse before required arguments are checked.
        cases.push_back(output_of({"quelp.exe", name, "x", "-h"}, help));
        cases.push_back(output_of({"quelp.exe", name, "-h", "--bogus"}, help));
        // The folder is dropped from the header, so the expected text is built with quelp alone.
        cases.push_back(output_of({"/opt/quelp", name, "-h"}, subcommand_help("quelp", name)));
    }
    expect_written(cases);
}

// Here the header and the USAGE line are the only parts naming the program, and there is no FLAGS
// section, since help treats --help as a name to look up.
TEST(Grammar, HelpOfTheHelpSubcommandListsTheNamesItTakes) {
    expect_written({
        output_of({"quelp.exe", "help", "help"},
                  "quelp.exe-help \n"
                  "Prints this message or the help of the given subcommand(s)\n"
                  "\n"
                  "USAGE:\n"
                  "    quelp.exe help [subcommand]...\n"
                  "\n"
                  "ARGS:\n"
                  "    <subcommand>...    The subcommand whose help message to display\n"),
    });
}

// The program's version line holds the version number and the fixed name quelp, even when run as
// QUELP.EXE. A subcommand's line holds its joined name and a trailing space but no number. When -V
// comes before --help, the version wins.
TEST(Grammar, VersionLineNamesTheLevel) {
    std::vector<Case> cases = {
        output_of({"quelp.exe", "-V"}, "quelp " QUELP_VERSION "\n"),
        output_of({"quelp.exe", "--version"}, "quelp " QUELP_VERSION "\n"),
        output_of({"QUELP.EXE", "-V", "--help"}, "quelp " QUELP_VERSION "\n"),
        output_of({"quelp.exe", "unregister", "x", "-V"}, "quelp.exe-unregister \n"),
    };
    // These lines omit the required name and, for register, the required options as well, so they
    // also show that the version is printed before anything missing is reported.
    for (const std::string_view name : subcommand_names) {
        cases.push_back(
            output_of({"quelp.exe", name, "-V"}, "quelp.exe-" + std::string(name) + " \n"));
        cases.push_back(
            output_of({"quelp", name, "--version"}, "quelp-" + std::string(name) + " \n"));
    }
    expect_written(cases);
}

// Pins where a suggestion starts and stops. Register differs from a real name in one letter and
// gets a suggestion, while REGISTER shares no letter with it once case counts and does not.
// Likewise get-config is near enough and config is not. After -- a word is no longer read as a
// subcommand, so even register is refused there.
TEST(Grammar, SubcommandNamesAreWholeAndCaseSensitiveAndMistypedOnesAreSuggested) {
    // Builds the long message, in which the run name appears twice: in the hint to retry with --
    // and in the usage.
    const auto mistyped = [](std::string_view run_name, std::string_view word,
                             std::string_view suggested) {
        const std::string shown(word);
        return error_of({run_name, word},
                        "error: The subcommand '" + shown +
                            "' wasn't recognized\n\tDid you mean '" + std::string(suggested) +
                            "'?\n\nIf you believe you received this message in error, try "
                            "re-running with '" +
                            std::string(run_name) + " -- " + shown + "'" + program_usage(run_name));
    };
    expect_written({
        error_of({"quelp.exe", "regster"},
                 "error: The subcommand 'regster' wasn't recognized\n"
                 "\tDid you mean 'register'?\n"
                 "\n"
                 "If you believe you received this message in error, try re-running with "
                 "'quelp.exe -- regster'\n"
                 "\n"
                 "USAGE:\n"
                 "    quelp.exe [SUBCOMMAND]\n"
                 "\n"
                 "For more information try --help\n"),
        mistyped("quelp.exe", "Register", "register"),
        mistyped("quelp.exe", "unreg", "unregister"),
        mistyped("quelp.exe", "get", "get-configuration"),
        mistyped("quelp.exe", "get-config", "get-configuration"),
        mistyped("quelp.exe", "configuration", "set-configuration"),
        mistyped("quelp.exe", "hlep", "help"),
        mistyped("quelp", "regster", "register"),
        error_of({"quelp.exe", "list"},
                 "error: Found argument 'list' which wasn't expected, or isn't valid in this "
                 "context\n"
                 "\n"
                 "USAGE:\n"
                 "    quelp.exe [SUBCOMMAND]\n"
                 "\n"
                 "For more information try --help\n"),
        error_of({"quelp.exe", "REGISTER"}, unexpected("REGISTER") + program_usage()),
        error_of({"quelp.exe", "config"}, unexpected("config") + program_usage()),
        error_of({"quelp.exe", "foo"}, unexpected("foo") + program_usage()),
        error_of({"quelp.exe", "--", "register"}, unexpected("register") + program_usage()),
        error_of({"QUELP.EXE", "list"}, unexpected("list") + program_usage("QUELP.EXE")),
    });
}

TEST(Grammar, UnknownFlagsAndWordsAreReportedWithTheUsageOfTheirLevel) {
    expect_written({
        error_of({"quelp.exe", "-x"}, unexpected("-x") + program_usage()),
        error_of({"quelp.exe", "-s", "a"}, unexpected("-s") + program_usage()),
        error_of({"quelp.exe", "--bogus"}, unexpected("--bogus") + program_usage()),
        error_of({"quelp.exe", "unregister", "a", "b"},
                 "error: Found argument 'b' which wasn't expected, or isn't valid in this "
                 "context\n"
                 "\n"
                 "USAGE:\n"
                 "    quelp.exe unregister <NAME>\n"
                 "\n"
                 "For more information try --help\n"),
        error_of({"quelp.exe", "unregister", "a", "--", "b"},
                 unexpected("b") + usage_string("unregister")),
        error_of({"quelp.exe", "get-configuration", "a", "register"},
                 unexpected("register") + usage_string("get-configuration")),
        // A lone - is a word, not a cluster of short flags: it takes the place of NAME.
        error_of({"quelp.exe", "get-configuration", "-", "x"},
                 unexpected("x") + usage_string("get-configuration")),
        error_of({"quelp.exe", "launch", "x", "-ux"}, unexpected("-x") + usage_string("launch")),
        error_of({"quelp.exe", "launch", "x", "-s"}, unexpected("-s") + usage_string("launch")),
        error_of({"quelp.exe", "register", "x", "-u"}, unexpected("-u") + usage_string("register")),
        error_of({"quelp.exe", "register", "x", "--bogus=--src"},
                 unexpected("--bogus") + usage_string("register")),
    });
}

// A near name is first sought among the options of the current level, then among those of the
// subcommands. That is why --hepl before a subcommand yields --help, while --sorce there points to
// register.
TEST(Grammar, MistypedLongNamesAreSuggestedFromTheLevelOrElseFromASubcommand) {
    // For a near match within a subcommand. The wrong option must be the last word of the row,
    // because the message is built from that word.
    const auto mistyped = [](std::initializer_list<std::string_view> words,
                             std::string_view subcommand, std::string_view suggestion) {
        // The end iterator points past the last word, so the list must not be empty.
        return error_of(words, unexpected(*(words.end() - 1)) + std::string(suggestion) +
                                   usage_string(subcommand));
    };
    // For an option typed before its subcommand. The word is what was typed and the name is what
    // is suggested, given without hyphens: --comand leads to '--command' after 'launch'.
    const auto misplaced = [](std::string_view word, std::string_view name,
                              std::string_view subcommand) {
        return error_of({"quelp.exe", word, "x"},
                        unexpected(word) + "\n\tDid you mean to put '--" + std::string(name) +
                            "' after the subcommand '" + std::string(subcommand) + "'?" +
                            program_usage());
    };
    // When the program's own level supplies the match, the usage line shows the corrected flag, as
    // in "quelp.exe --help", instead of the general usage. Matches within a subcommand and hints
    // to a subcommand keep the ordinary usage.
    expect_written({
        mistyped({"quelp.exe", "register", "x", "--sorce"}, "register", "\n\tDid you mean --src?"),
        mistyped({"quelp.exe", "register", "x", "--dst"}, "register", "\n\tDid you mean --dest?"),
        mistyped({"quelp.exe", "register", "x", "--verbose"}, "register",
                 "\n\tDid you mean --version?"),
        mistyped({"quelp.exe", "set-configuration", "x", "--default_uid"}, "set-configuration",
                 "\n\tDid you mean --default-uid?"),
        mistyped({"quelp.exe", "set-configuration", "x", "--flag"}, "set-configuration",
                 "\n\tDid you mean --flags?"),
        mistyped({"quelp.exe", "launch", "x", "--comand"}, "launch", "\n\tDid you mean --command?"),
        mistyped({"quelp.exe", "launch", "x", "--hepl"}, "launch", "\n\tDid you mean --help?"),
        error_of({"quelp.exe", "--hepl"},
                 "error: Found argument '--hepl' which wasn't expected, or isn't valid in this "
                 "context\n"
                 "\tDid you mean --help?\n"
                 "\n"
                 "USAGE:\n"
                 "    quelp.exe --help\n"
                 "\n"
                 "For more information try --help\n"),
        error_of({"quelp", "--versoin"}, unexpected("--versoin") + "\n\tDid you mean --version?" +
                                             usage_of("quelp --version")),
        error_of({"quelp.exe", "--src", "x", "register"},
                 "error: Found argument '--src' which wasn't expected, or isn't valid in this "
                 "context\n"
                 "\tDid you mean to put '--src' after the subcommand 'register'?\n"
                 "\n"
                 "USAGE:\n"
                 "    quelp.exe [SUBCOMMAND]\n"
                 "\n"
                 "For more information try --help\n"),
        misplaced("--dest", "dest", "register"),
        misplaced("--sorce", "src", "register"),
        misplaced("--default-uid", "default-uid", "set-configuration"),
        misplaced("--flag", "flags", "set-configuration"),
        misplaced("--use-cwd", "use-cwd", "launch"),
        misplaced("--comand", "command", "launch"),
    });
}

// Words after help are looked up one after another, so "help register x" accepts register and
// reports x. A near miss gets no suggestion here, unlike a mistyped subcommand on its own.
TEST(Grammar, HelpSubcommandRefusesAWordThatNamesNoSubcommand) {
    const auto unknown = [](std::string_view run_name, std::string_view word) {
        // This usage differs from usage_of: it is indented with a tab instead of four spaces, and
        // follows the run name.
        return "error: The subcommand '" + std::string(word) + "' wasn't recognized\n\nUSAGE:\n\t" +
               std::string(run_name) +
               " help <subcommands>...\n\nFor more information try --help\n";
    };
    expect_written({
        error_of({"quelp.exe", "help", "foo"},
                 "error: The subcommand 'foo' wasn't recognized\n"
                 "\n"
                 "USAGE:\n"
                 "\tquelp.exe help <subcommands>...\n"
                 "\n"
                 "For more information try --help\n"),
        error_of({"quelp.exe", "help", "Register"}, unknown("quelp.exe", "Register")),
        error_of({"quelp.exe", "help", "register", "x"}, unknown("quelp.exe", "x")),
        error_of({"quelp.exe", "help", "--help"}, unknown("quelp.exe", "--help")),
        error_of({"quelp", "help", "regster"}, unknown("quelp", "regster")),
    });
}

// The required options come out by long name, so --dest stands before --src although the usage
// shows -s first. The positional name leads the list.
TEST(Grammar, MissingRequiredArgumentsAreListedPositionalsFirstThenByName) {
    // The list brings its own line break before each entry, because the sentence ends at the colon
    // and the usage starts with its own blank line.
    const auto missing = [](std::initializer_list<std::string_view> words,
                            std::string_view subcommand, std::string_view list) {
        return error_of(words, "error: The following required arguments were not provided:" +
                                   std::string(list) + usage_string(subcommand));
    };
    // Missing arguments are reported before faulty ones. A bare -s counts as given, so it is
    // absent from the list while the name and --dest are named, and "-f 2" without a name reports
    // the name, not the bad flags.
    expect_written({
        error_of({"quelp.exe", "register", "x", "-s", "a.tar.gz"},
                 "error: The following required arguments were not provided:\n"
                 "    --dest <destination>\n"
                 "\n"
                 "USAGE:\n"
                 "    quelp.exe register <NAME> -s <source> -d <destination>\n"
                 "\n"
                 "For more information try --help\n"),
        missing({"quelp.exe", "register", "-s", "a", "-d", "b"}, "register", "\n    <NAME>"),
        missing({"quelp.exe", "register", "x"}, "register",
                "\n    --dest <destination>\n    --src <source>"),
        missing({"quelp.exe", "register", "-d", "b"}, "register",
                "\n    <NAME>\n    --src <source>"),
        missing({"quelp.exe", "register", "-s"}, "register",
                "\n    <NAME>\n    --dest <destination>"),
        missing({"quelp.exe", "launch", "-u"}, "launch", "\n    <NAME>"),
        missing({"quelp.exe", "set-configuration", "-f", "2"}, "set-configuration", "\n    <NAME>"),
    });
}

// An option does not take a following word such as -u, -f or -- as its value; it is left empty and
// reported. In each row the required arguments are present, as otherwise their absence would be
// reported instead.
TEST(Grammar, OptionsLeftWithoutAValueAreReported) {
    // The option is given as the message shows it, the long name and its placeholder, even when
    // the short form was typed.
    const auto empty = [](std::initializer_list<std::string_view> words,
                          std::string_view subcommand, std::string_view option) {
        return error_of(words, "error: The argument '" + std::string(option) +
                                   "' requires a value but none was supplied" +
                                   usage_string(subcommand));
    };
    expect_written({
        error_of({"quelp.exe", "launch", "x", "-c"},
                 "error: The argument '--command <command>' requires a value but none was "
                 "supplied\n"
                 "\n"
                 "USAGE:\n"
                 "    quelp.exe launch <NAME> [-c <command>] [-u]\n"
                 "\n"
                 "For more information try --help\n"),
        empty({"quelp.exe", "launch", "x", "-c", "-u"}, "launch", "--command <command>"),
        empty({"quelp.exe", "launch", "x", "--command"}, "launch", "--command <command>"),
        empty({"quelp.exe", "launch", "x", "-c", "--"}, "launch", "--command <command>"),
        empty({"quelp.exe", "register", "x", "-d", "b", "-s"}, "register", "--src <source>"),
        empty({"quelp.exe", "set-configuration", "x", "-d", "-f", "101"}, "set-configuration",
              "--default-uid <default_uid>"),
    });
}

// These messages end after the reason with one line break and no usage, so the rows must not
// append usage_string.
TEST(Grammar, ValuesRefusedByAValidatorAreReportedWithoutUsage) {
    // The last row gives -f twice with bad values: the bad value is reported, not the repetition.
    std::vector<Case> cases = {
        error_of({"quelp.exe", "set-configuration", "x", "--flags", "2"},
                 "error: Invalid value for '--flags <flags>': 3 binary digits are expected\n"),
        error_of({"quelp.exe", "set-configuration", "x", "-d", "+"},
                 "error: Invalid value for '--default-uid <default_uid>': A 64-bit unsigned "
                 "integer is expected\n"),
        error_of({"quelp.exe", "set-configuration", "x", "-f", "2", "-f", "3"},
                 "error: Invalid value for '--flags <flags>': 3 binary digits are expected\n"),
    };
    // The last value is 2 to the power of 64, one more than the largest accepted number. A sign
    // needs digits after it, and a leading space or a hex prefix is refused. Writing the value
    // after = hands over -1 and the empty text as values.
    for (const std::string_view value : {"-1", "", " 1000", "0x10", "+", "18446744073709551616"}) {
        cases.push_back(
            error_of({"quelp.exe", "set-configuration", "x", "--default-uid=" + std::string(value)},
                     "error: Invalid value for '--default-uid <default_uid>': A "
                     "64-bit unsigned integer is expected\n"));
    }
    // Length and digits both count: 11 is too short, 1011 too long, 121 has a digit that is not
    // binary, and +01 has three characters but only two digits.
    for (const std::string_view value : {"11", "1011", "121", "+01", ""}) {
        cases.push_back(
            error_of({"quelp.exe", "set-configuration", "x", "-f=" + std::string(value)},
                     "error: Invalid value for '--flags <flags>': 3 binary digits "
                     "are expected\n"));
    }
    expect_written(cases);
}

// Repetition is counted per argument and not per spelling, so -u with --use-cwd, -uu, and -s with
// --src= are all refused. The values here are valid ones, since a refused value would be reported
// first.
TEST(Grammar, ArgumentsGivenTwiceAreReported) {
    // The argument is named by its long form. A flag such as --use-cwd stands alone, while an
    // option brings its placeholder.
    const auto twice = [](std::initializer_list<std::string_view> words,
                          std::string_view subcommand, std::string_view argument) {
        return error_of(words, "error: The argument '" + std::string(argument) +
                                   "' was provided more than once, but cannot be used multiple "
                                   "times" +
                                   usage_string(subcommand));
    };
    expect_written({
        error_of({"quelp.exe", "set-configuration", "x", "-f", "101", "-f", "010"},
                 "error: The argument '--flags <flags>' was provided more than once, but cannot "
                 "be used multiple times\n"
                 "\n"
                 "USAGE:\n"
                 "    quelp.exe set-configuration <NAME> [-d <default_uid>] [-f <flags>]\n"
                 "\n"
                 "For more information try --help\n"),
        twice({"quelp.exe", "launch", "x", "-u", "-u"}, "launch", "--use-cwd"),
        twice({"quelp.exe", "launch", "x", "-uu"}, "launch", "--use-cwd"),
        twice({"quelp.exe", "launch", "x", "-u", "--use-cwd"}, "launch", "--use-cwd"),
        twice({"quelp.exe", "register", "x", "-s", "a", "--src=b", "-d", "c"}, "register",
              "--src <source>"),
        twice({"quelp.exe", "set-configuration", "x", "-d", "1", "--default-uid", "2"},
              "set-configuration", "--default-uid <default_uid>"),
    });
}

// Hands back the request for a line that must be accepted. A refusal fails the test with the
// parser's text, and the empty request returned then lets the remaining rows run.
commands::Request request_of(std::vector<sys::CommandLineWord> words) {
    auto request = app::read_request(words);
    // The error text is read only when the check fails; on success there is no error to read.
    EXPECT_TRUE(request.has_value()) << request.error().text;
    return request ? std::move(*request) : commands::Request{};
}

TEST(Grammar, TurnsEachSubcommandsArgumentsIntoItsRequest) {
    using namespace commands;
    struct Success {
        std::initializer_list<std::string_view> words;
        commands::Request request;
    };
    const Success cases[] = {
        {{"quelp.exe", "register", "x", "-d", "D", "-s", "S"},
         RegisterRequest{.name = "x",
                         .source = "S",
                         .destination = "D",
                         .arguments_for_copy = {"register", "x", "-d", "D", "-s", "S"}}},
        {{"quelp.exe", "register", "x", "-s=S", "--dest=D"},
         RegisterRequest{.name = "x",
                         .source = "S",
                         .destination = "D",
                         .arguments_for_copy = {"register", "x", "-s=S", "--dest=D"}}},
        {{"quelp.exe", "unregister", "--", "-odd-name"}, UnregisterRequest{.name = "-odd-name"}},
        {{"quelp.exe", "unregister", "help"}, UnregisterRequest{.name = "help"}},
        {{"quelp.exe", "get-configuration", "Debian"}, GetConfigurationRequest{.name = "Debian"}},
        {{"quelp.exe", "get-configuration", "-"}, GetConfigurationRequest{.name = "-"}},
        {{"quelp.exe", "set-configuration", "x", "-d", "1000", "-f", "101"},
         SetConfigurationRequest{.name = "x", .default_uid = 1000, .flags = 5}},
        {{"quelp.exe", "set-configuration", "x", "-d", "+1000", "-f", "000"},
         SetConfigurationRequest{.name = "x", .default_uid = 1000, .flags = 0}},
        {{"quelp.exe", "set-configuration", "x", "--default-uid", "007"},
         SetConfigurationRequest{.name = "x", .default_uid = 7, .flags = std::nullopt}},
        {{"quelp.exe", "set-configuration", "x", "-d", "18446744073709551615", "-f", "110"},
         SetConfigurationRequest{.name = "x", .default_uid = 18446744073709551615u, .flags = 6}},
        {{"quelp.exe", "set-configuration", "x"}, SetConfigurationRequest{.name = "x"}},
        {{"quelp.exe", "launch", "x"}, LaunchRequest{.name = "x", .command = "", .use_cwd = false}},
        {{"quelp.exe", "launch", "x", "--command=-x"}, LaunchRequest{.name = "x", .command = "-x"}},
        {{"quelp.exe", "launch", "x", "-c-x", "-u"},
         LaunchRequest{.name = "x", .command = "-x", .use_cwd = true}},
        {{"quelp.exe", "launch", "-u", "x", "-c", "ls -l"},
         LaunchRequest{.name = "x", .command = "ls -l", .use_cwd = true}},
    };
    for (const Success& c : cases) {
        SCOPED_TRACE(std::string(*(c.words.begin() + 1)) + " with " +
                     std::to_string(c.words.size()));
        EXPECT_TRUE(request_of(words_of(c.words)) == c.request);
    }
}

// Such a word passes through the parser as an ordinary value and is refused only when the request
// is made, so this calls read_request and not run_grammar.
TEST(Grammar, AValueThatIsNotValidUnicodeIsRefusedAfterParsing) {
    const std::string unreadable = "\xEF\xBF\xBD";
    struct Refusal {
        std::vector<sys::CommandLineWord> words;
        std::string text;
    };
    // The false beside a text marks that word as not valid Unicode. In the last row the option and
    // its value share one word, so the mark covers both, yet the message still names --command.
    // The rows are otherwise complete, so no missing argument can be reported first.
    const Refusal cases[] = {
        {{{"quelp.exe"}, {"unregister"}, {unreadable, false}},
         "error: Invalid value for '<NAME>': the value is not valid Unicode\n"},
        {{{"quelp.exe"}, {"register"}, {"x"}, {"-s"}, {unreadable, false}, {"-d"}, {"d"}},
         "error: Invalid value for '--src <source>': the value is not valid Unicode\n"},
        {{{"quelp.exe"}, {"launch"}, {"x"}, {"--command=" + unreadable, false}},
         "error: Invalid value for '--command <command>': the value is not valid Unicode\n"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.text);
        const auto refusal = app::read_request(c.words);
        // Stops the test here if the line was accepted, because the checks below read an error
        // that would not exist.
        ASSERT_FALSE(refusal.has_value());
        EXPECT_EQ(refusal.error().text, c.text);
        EXPECT_EQ(refusal.error().stream, sys::Stream::error);
        EXPECT_EQ(refusal.error().exit_status, 1);
    }
}

}  // namespace
}  // namespace quelp::cli
