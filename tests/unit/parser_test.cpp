#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/command.h"
#include "cli/parser.h"
#include "cli_run.h"

namespace quelp::cli {
namespace {

using testing::run_parser;
using testing::words_of;

// A validator answers with the bare reason, and the parser puts the argument's name in front of
// it. It counts bytes, so "long" is refused with 4 and a single three-byte UTF-8 character passes.
std::expected<void, std::string> at_most_three_characters(std::string_view value) {
    if (value.size() > 3) {
        return std::unexpected("too long");
    }
    return {};
}

// SOURCE and key are required, so a case meant to reach the later checks has to give both, often
// as "a" and "-kK". Only mode has a validator, which makes it the argument to use for an invalid
// value.
constexpr Argument copy_arguments[] = {
    {.name = "SOURCE", .kind = ArgumentKind::positional, .required = true, .help = "From"},
    {.name = "TARGET", .kind = ArgumentKind::positional, .help = "To"},
    {
        .name = "key",
        .kind = ArgumentKind::option,
        .short_name = 'k',
        .long_name = "key",
        .value_name = "key",
        .required = true,
    },
    {
        .name = "mode",
        .kind = ArgumentKind::option,
        .short_name = 'm',
        .long_name = "mode",
        .value_name = "mode",
        .validator = at_most_three_characters,
    },
    {.name = "force", .kind = ArgumentKind::flag, .short_name = 'f', .long_name = "force"},
    {.name = "verbose", .kind = ArgumentKind::flag, .short_name = 'v', .long_name = "verbose"},
};
// The tail of an error at the copy level. The usage line is the one copy declares, which stands as
// written instead of being generated, so it doesn't mention the required --key. The leading line
// breaks let it be appended directly to a message.
constexpr std::string_view copy_usage =
    "\n\nUSAGE:\n    tool copy <SOURCE>\n\nFor more information try --help\n";
// list declares no usage, so errors at that level show a generated usage line.
constexpr Command tool_subcommands[] = {
    {.name = "copy", .about = "Copies", .usage = "tool copy <SOURCE>", .arguments = copy_arguments},
    {.name = "list", .about = "Lists"},
};
constexpr Command tool{
    .name = "tool",
    .version = "3",
    .subcommands = tool_subcommands,
    .settings = {.help_when_empty = true},
};
// Shares the subcommands with tool and leaves out the setting, so the two differ in what a level
// that is given nothing does.
constexpr Command tool_without_settings{.name = "tool", .subcommands = tool_subcommands};

ParsedArgs parsed_copy(std::initializer_list<std::string_view> copy_words) {
    std::vector<sys::CommandLineWord> words = words_of({"tool", "copy"});
    for (const std::string_view word : copy_words) {
        words.push_back({.text = std::string(word), .is_unicode = true});
    }
    auto result = testing::parse_words(tool, words);
    EXPECT_TRUE(result.has_value()) << result.error().text;
    EXPECT_EQ(result->subcommand_name(), "copy");
    return std::move(*result);
}

TEST(Parser, ReadsValuesAttachedDetachedAndAfterDoubleDash) {
    using Values = std::vector<std::pair<std::string_view, std::optional<std::string_view>>>;
    struct Case {
        std::initializer_list<std::string_view> words;
        Values values;
    };
    const Case cases[] = {
        {{"a", "-k", "K"}, {{"SOURCE", "a"}, {"key", "K"}, {"TARGET", std::nullopt}}},
        {{"a", "b", "--key", "K"}, {{"SOURCE", "a"}, {"TARGET", "b"}, {"key", "K"}}},
        {{"-kK", "a"}, {{"key", "K"}, {"SOURCE", "a"}}},
        {{"a", "-k=K"}, {{"key", "K"}}},
        {{"a", "--key=K"}, {{"key", "K"}}},
        {{"a", "--key==K"}, {{"key", "K"}}},
        {{"a", "-k==K"}, {{"key", "K"}}},
        {{"a", "--key=K=L"}, {{"key", "K=L"}}},
        {{"a", "--key", "=K"}, {{"key", "=K"}}},
        {{"a", "-k", "-"}, {{"key", "-"}}},
        {{"a", "--key=-x"}, {{"key", "-x"}}},
        {{"a", "-k-x"}, {{"key", "-x"}}},
        {{"a", "--key="}, {{"key", ""}}},
        {{"a", "-k="}, {{"key", ""}}},
        {{"a", "-k", ""}, {{"key", ""}}},
        {{"a", "-k", "list"}, {{"key", "list"}}},
        {{"a", "---key", "K"}, {{"key", "K"}}},
        {{"a", "-fvkK"}, {{"key", "K"}, {"force", std::nullopt}}},
        {{"-k", "K", "--", "-a", "--b"}, {{"SOURCE", "-a"}, {"TARGET", "--b"}}},
        {{"-k", "K", "--", "--"}, {{"SOURCE", "--"}}},
        {{"", "-k", "K"}, {{"SOURCE", ""}}},
        {{"-", "-", "-k", "K"}, {{"SOURCE", "-"}, {"TARGET", "-"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(*c.words.begin()) + " (" + std::to_string(c.words.size()) +
                     " words)");
        const ParsedArgs program = parsed_copy(c.words);
        ASSERT_NE(program.subcommand(), nullptr);
        for (const auto& [name, value] : c.values) {
            SCOPED_TRACE(name);
            EXPECT_EQ(program.subcommand()->value(name), value);
        }
    }
}

// Arguments belong to the level that declares them: SOURCE is given, but the program level doesn't
// have it and the copy level must be asked. A flag that was given has no value, so only has()
// tells it from one that wasn't, and an unknown name is simply not there. The innermost level
// answers with an empty name and a null pointer, which is how a walk down the levels ends.
TEST(Parser, TellsWhichArgumentsWereGivenAndTheFirstValueOfEach) {
    const ParsedArgs program = parsed_copy({"a", "-f", "-k", "K"});
    EXPECT_EQ(program.subcommand_name(), "copy");
    EXPECT_FALSE(program.has("SOURCE"));
    const ParsedArgs& copy = *program.subcommand();
    EXPECT_TRUE(copy.has("force"));
    EXPECT_EQ(copy.value("force"), std::nullopt);
    EXPECT_FALSE(copy.has("verbose"));
    EXPECT_FALSE(copy.has("mode"));
    EXPECT_TRUE(copy.has("key"));
    EXPECT_FALSE(copy.has("unknown"));
    EXPECT_EQ(copy.subcommand_name(), "");
    EXPECT_EQ(copy.subcommand(), nullptr);
}

// The help shown for an empty level is the same text as for --help, but it goes to standard error
// with status 1. A lone "--" counts as nothing given. The setting stands on the program only, and
// the copy rows show that it applies one level down.
TEST(Parser, ShowsHelpForALevelGivenNothingWhenThatIsPassedDown) {
    const std::string program_help = run_parser(tool, {"tool", "--help"}).output;
    const std::string copy_help = run_parser(tool, {"tool", "copy", "--help"}).output;
    // These two guard the comparison below: without them, help that came out empty would match an
    // error that is empty as well.
    ASSERT_TRUE(program_help.starts_with("tool 3\n"));
    ASSERT_TRUE(copy_help.starts_with("tool-copy \nCopies\n"));
    struct Case {
        std::initializer_list<std::string_view> words;
        std::string error;
    };
    const Case cases[] = {
        {{"tool"}, program_help},
        {{"tool", "--"}, program_help},
        {{"tool", "copy"}, copy_help},
        {{"tool", "copy", "--"}, copy_help},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.size());
        const testing::Written written = run_parser(tool, c.words);
        EXPECT_EQ(written.output, "");
        EXPECT_EQ(written.error, c.error);
        EXPECT_EQ(written.exit_status, 1);
    }
}

// An empty program level is a successful parse without a subcommand, which the caller has to
// handle. At the copy level the check for required arguments takes over; it lists both, although
// the usage line names just one.
TEST(Parser, WithoutHelpWhenEmptyALevelGivenNothingIsParsedOrMissesItsRequiredArguments) {
    const auto program = testing::parse_words(tool_without_settings, words_of({"tool"}));
    ASSERT_TRUE(program.has_value());
    EXPECT_EQ(program->subcommand_name(), "");
    EXPECT_EQ(program->subcommand(), nullptr);
    EXPECT_EQ(run_parser(tool_without_settings, {"tool", "copy"}).error,
              "error: The following required arguments were not provided:\n"
              "    <SOURCE>\n"
              "    --key <key>" +
                  std::string(copy_usage));
}

TEST(Parser, ValidatesALevelInOrderAfterItsLastWord) {
    const std::string missing_key_value =
        "error: The argument '--key <key>' requires a value but none was supplied" +
        std::string(copy_usage);
    const std::string mode_too_long = "error: Invalid value for '--mode <mode>': too long\n";
    struct Case {
        std::initializer_list<std::string_view> words;
        std::string error;
    };
    const Case cases[] = {
        // An option left waiting by the last word: required arguments first, then the option.
        {{"copy", "-k"},
         "error: The following required arguments were not provided:\n    <SOURCE>" +
             std::string(copy_usage)},
        {{"copy", "a", "-k"}, missing_key_value},
        {{"copy", "a", "-m", "long", "-k"}, missing_key_value},
        // Otherwise the required arguments, then each given argument in the order first given.
        {{"copy", "-m", "long"},
         "error: The following required arguments were not provided:\n    <SOURCE>\n    --key "
         "<key>" +
             std::string(copy_usage)},
        {{"copy", "a", "-k", "-m", "long"}, missing_key_value},
        {{"copy", "a", "-k", "--", "b"}, missing_key_value},
        {{"copy", "a", "-m", "long", "-k", "-f"}, mode_too_long},
        {{"copy", "a", "-kK", "-m", "1", "-m", "long"}, mode_too_long},
        {{"copy", "a", "-kK", "-m", "1", "-m", "2"},
         "error: The argument '--mode <mode>' was provided more than once, but cannot be used "
         "multiple times" +
             std::string(copy_usage)},
        {{"copy", "a", "-kK", "-f", "--force"},
         "error: The argument '--force' was provided more than once, but cannot be used multiple "
         "times" +
             std::string(copy_usage)},
        {{"copy", "a", "-kK", "-k", "K"},
         "error: The argument '--key <key>' was provided more than once, but cannot be used "
         "multiple times" +
             std::string(copy_usage)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        std::vector<sys::CommandLineWord> words = words_of({"tool"});
        for (const std::string_view word : c.words) {
            words.push_back({.text = std::string(word), .is_unicode = true});
        }
        const testing::Written written = run_parser(tool, words);
        EXPECT_EQ(written.error, c.error);
        EXPECT_EQ(written.output, "");
        EXPECT_EQ(written.exit_status, 1);
    }
}

TEST(Parser, ReportsAWrongWordBeforeALaterHelpOrVersionFlag) {
    const std::string copy_help = run_parser(tool, {"tool", "copy", "--help"}).output;
    struct Case {
        std::initializer_list<std::string_view> words;
        std::string output;
        std::string error;
    };
    // Letters in a cluster are read one by one: in -fxh the x is refused before h is reached,
    // while in -fh the help ends the run and the invalid mode after it is never checked. "-k -h"
    // gives help because -h isn't taken as the key's value, and the missing value would be noticed
    // only after the last word. "-V copy" shows the program's version, since copy hasn't been read
    // yet.
    const Case cases[] = {
        {{"tool", "copy", "a", "-x", "-h"},
         "",
         "error: Found argument '-x' which wasn't expected, or isn't valid in this context" +
             std::string(copy_usage)},
        {{"tool", "copy", "a", "-fxh"},
         "",
         "error: Found argument '-x' which wasn't expected, or isn't valid in this context" +
             std::string(copy_usage)},
        {{"tool", "copy", "a", "-h", "-x"}, copy_help, ""},
        {{"tool", "copy", "-fh", "-m", "long"}, copy_help, ""},
        {{"tool", "copy", "-k", "-h"}, copy_help, ""},
        {{"tool", "copy", "a", "--force=no", "-h"},
         "",
         "error: The argument '--force' takes no value, but 'no' was given" +
             std::string(copy_usage)},
        {{"tool", "copy", "-V", "-x"}, "tool-copy \n", ""},
        {{"tool", "-V", "copy"}, "tool 3\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output + c.error);
        const testing::Written written = run_parser(tool, c.words);
        EXPECT_EQ(written.output, c.output);
        EXPECT_EQ(written.error, c.error);
    }
}

TEST(Parser, RefusesAValueAttachedToTheLongNameOfAFlagWhenTheWordIsRead) {
    const std::string program_usage =
        "\n\nUSAGE:\n    tool [SUBCOMMAND]\n\nFor more information try --help\n";
    const std::string list_usage = "\n\nUSAGE:\n    tool list\n\nFor more information try --help\n";
    struct Case {
        std::vector<sys::CommandLineWord> words;
        std::string_view flag;
        std::string_view value;
        std::string_view usage;
    };
    const Case cases[] = {
        {{{"tool"}, {"copy"}, {"a"}, {"-kK"}, {"--force=no"}}, "--force", "no", copy_usage},
        {{{"tool"}, {"copy"}, {"a"}, {"-kK"}, {"--force="}}, "--force", "", copy_usage},
        {{{"tool"}, {"copy"}, {"a"}, {"-kK"}, {"--force=="}}, "--force", "=", copy_usage},
        {{{"tool"}, {"copy"}, {"a"}, {"--force=no=yes"}}, "--force", "no=yes", copy_usage},
        {{{"tool"}, {"copy"}, {"a"}, {"---verbose=1"}}, "--verbose", "1", copy_usage},
        {{{"tool"}, {"copy"}, {"a"}, {"--force=\xC3\xA9t\xC3\xA9"}},
         "--force",
         "\xC3\xA9t\xC3\xA9",
         copy_usage},
        {{{"tool"}, {"copy"}, {"a"}, {"--force=\xEF\xBF\xBD", false}},
         "--force",
         "\xEF\xBF\xBD",
         copy_usage},
        {{{"tool"}, {"--help=x"}}, "--help", "x", program_usage},
        {{{"tool"}, {"--version=1"}}, "--version", "1", program_usage},
        {{{"tool"}, {"copy"}, {"--help=x"}}, "--help", "x", copy_usage},
        {{{"tool"}, {"copy"}, {"--version=1"}}, "--version", "1", copy_usage},
        {{{"tool"}, {"list"}, {"--help="}}, "--help", "", list_usage},
        // The first wrong word wins: the checks after the last word come later.
        {{{"tool"}, {"copy"}, {"--force=no"}, {"--bogus"}}, "--force", "no", copy_usage},
        {{{"tool"}, {"copy"}, {"a"}, {"-f"}, {"--force=no"}}, "--force", "no", copy_usage},
        {{{"tool"}, {"copy"}, {"a"}, {"-k"}, {"--force=no"}}, "--force", "no", copy_usage},
        {{{"tool"}, {"copy"}, {"a"}, {"-m"}, {"long"}, {"--force=no"}},
         "--force",
         "no",
         copy_usage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.back().text);
        const testing::Written written = run_parser(tool, c.words);
        EXPECT_EQ(written.output, "");
        EXPECT_EQ(written.error, "error: The argument '" + std::string(c.flag) +
                                     "' takes no value, but '" + std::string(c.value) +
                                     "' was given" + std::string(c.usage));
        EXPECT_EQ(written.exit_status, 1);
    }
}

// The other side of the order: whatever stands further left decides, be it a wrong word, a wrong
// letter in a cluster, or a help flag that ends the run successfully.
TEST(Parser, AnEarlierWrongWordIsReportedBeforeAValueAttachedToAFlag) {
    EXPECT_EQ(run_parser(tool, {"tool", "copy", "a", "--bogus", "--force=no"}).error,
              "error: Found argument '--bogus' which wasn't expected, or isn't valid in this "
              "context" +
                  std::string(copy_usage));
    EXPECT_EQ(run_parser(tool, {"tool", "copy", "a", "-fx", "--force=no"}).error,
              "error: Found argument '-x' which wasn't expected, or isn't valid in this context" +
                  std::string(copy_usage));
    const std::string copy_help = run_parser(tool, {"tool", "copy", "--help"}).output;
    EXPECT_EQ(run_parser(tool, {"tool", "copy", "a", "-h", "--force=no"}).output, copy_help);
}

// After a flag the next character is read as another letter. So in -fvk=K the equals sign belongs
// to k, the option, and is dropped, but in -f=no it follows a flag and is itself the unexpected
// letter, shown as "-=".
TEST(Parser, FlagLettersInAClusterTakeNoAttachedValue) {
    for (const std::string_view cluster : {"-fkK", "-vfkK", "-fvk=K"}) {
        SCOPED_TRACE(cluster);
        const ParsedArgs program = parsed_copy({"a", cluster});
        ASSERT_NE(program.subcommand(), nullptr);
        EXPECT_TRUE(program.subcommand()->has("force"));
        EXPECT_EQ(program.subcommand()->value("force"), std::nullopt);
    }
    EXPECT_EQ(run_parser(tool, {"tool", "copy", "a", "-kK", "-f=no"}).error,
              "error: Found argument '-=' which wasn't expected, or isn't valid in this context" +
                  std::string(copy_usage));
}

TEST(Parser, NamesTheUnexpectedPartOfAWord) {
    struct Case {
        std::initializer_list<std::string_view> words;
        std::string_view shown;
    };
    // The message names the smallest part at fault: the third positional, one letter of a cluster,
    // or the name before the equals sign. A letter is a whole character, so the two bytes after -f
    // are shown together and not cut in half. Most rows leave out the required key as well, which
    // doesn't matter because a wrong word is reported while reading.
    const Case cases[] = {
        {{"tool", "copy", "a", "b", "c"}, "c"},
        {{"tool", "copy", "a", "--", "b", "c"}, "c"},
        {{"tool", "copy", "a", "-fvq"}, "-q"},
        {{"tool", "copy", "a", "-f\xC3\xA9"}, "-\xC3\xA9"},
        {{"tool", "copy", "a", "--bogus=force"}, "--bogus"},
        {{"tool", "copy", "a", "--=x"}, "--"},
        {{"tool", "copy", "a", "-="}, "-="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(run_parser(tool, c.words).error,
                  "error: Found argument '" + std::string(c.shown) +
                      "' which wasn't expected, or isn't valid in this context" +
                      std::string(copy_usage));
    }
}

// Before "--" an unknown word at a level with subcommands is taken for a misspelled one. After it
// a word can only be a positional, and tool has none, so even the correct name list is refused,
// with no suggestion.
TEST(Parser, SuggestsSubcommandsOnlyForWordsBeforeDoubleDash) {
    EXPECT_EQ(run_parser(tool, {"tool", "lst"}).error,
              "error: The subcommand 'lst' wasn't recognized\n"
              "\tDid you mean 'list'?\n"
              "\n"
              "If you believe you received this message in error, try re-running with 'tool -- "
              "lst'\n"
              "\n"
              "USAGE:\n"
              "    tool [SUBCOMMAND]\n"
              "\n"
              "For more information try --help\n");
    // The first list spells out its type because the loop can't deduce one from nested braces
    // alone; the second list takes the type from it.
    for (const std::initializer_list<std::string_view> words :
         {std::initializer_list<std::string_view>{"tool", "--", "lst"}, {"tool", "--", "list"}}) {
        EXPECT_EQ(run_parser(tool, words).error,
                  "error: Found argument '" + std::string(*(words.end() - 1)) +
                      "' which wasn't expected, or isn't valid in this context\n"
                      "\n"
                      "USAGE:\n"
                      "    tool [SUBCOMMAND]\n"
                      "\n"
                      "For more information try --help\n");
    }
}

// With a suggestion the usage line is built around the suggested flag, "tool --version" in place
// of "tool [SUBCOMMAND]". The last run has nothing to suggest and shows the plain line.
TEST(Parser, ALevelWithoutUsageShowsTheSuggestedFlagInItsUsageLine) {
    EXPECT_EQ(run_parser(tool, {"tool", "--verison"}).error,
              "error: Found argument '--verison' which wasn't expected, or isn't valid in this "
              "context\n"
              "\tDid you mean --version?\n"
              "\n"
              "USAGE:\n"
              "    tool --version\n"
              "\n"
              "For more information try --help\n");
    EXPECT_EQ(run_parser(tool, {"tool", "list", "--hlp"}).error,
              "error: Found argument '--hlp' which wasn't expected, or isn't valid in this "
              "context\n"
              "\tDid you mean --help?\n"
              "\n"
              "USAGE:\n"
              "    tool list --help\n"
              "\n"
              "For more information try --help\n");
    EXPECT_EQ(run_parser(tool, {"tool", "list", "x"}).error,
              "error: Found argument 'x' which wasn't expected, or isn't valid in this context\n"
              "\n"
              "USAGE:\n"
              "    tool list\n"
              "\n"
              "For more information try --help\n");
}

TEST(Parser, ListsMissingPositionalsByPositionThenTheOthersByArgumentName) {
    // Both constants are static because the command refers to the array, and a constexpr object
    // can refer only to something with static storage.
    static constexpr Argument arguments[] = {
        {.name = "b_name",
         .kind = ArgumentKind::option,
         .long_name = "alpha",
         .value_name = "a",
         .required = true},
        {.name = "FIRST", .kind = ArgumentKind::positional, .required = true},
        {.name = "a_name", .kind = ArgumentKind::flag, .short_name = 'z', .required = true},
        {.name = "SECOND", .kind = ArgumentKind::positional, .required = true},
    };
    static constexpr Command program{.name = "p", .usage = "p ...", .arguments = arguments};
    // The positionals come first although an option is declared before them. The others are sorted
    // by the declared name, not by what is printed: a_name, shown as -z, stands before b_name,
    // shown as --alpha.
    EXPECT_EQ(run_parser(program, {"p"}).error,
              "error: The following required arguments were not provided:\n"
              "    <FIRST>\n"
              "    <SECOND>\n"
              "    -z\n"
              "    --alpha <a>\n"
              "\n"
              "USAGE:\n"
              "    p ...\n"
              "\n"
              "For more information try --help\n");
}

constexpr Command inner_levels[] = {{.name = "inner", .about = "Inside"}};
constexpr Command outer_levels[] = {
    {.name = "outer", .about = "Outside", .subcommands = inner_levels},
};
// Three levels deep, so that the help subcommand has a path to follow and can also leave it too
// early.
constexpr Command nested{
    .name = "nest",
    .version = "1",
    .subcommands = outer_levels,
    .settings = {.declaration_order = true},
};

TEST(Parser, HelpSubcommandFollowsItsWordsDownTheLevels) {
    const std::string inner_help =
        "nest-outer-inner \n"
        "Inside\n"
        "\n"
        "USAGE:\n"
        "    nest outer inner\n"
        "\n"
        "FLAGS:\n"
        "    -h, --help       Prints help information\n"
        "    -V, --version    Prints version information\n";
    const std::string help_help =
        "nest-help \n"
        "Prints this message or the help of the given subcommand(s)\n"
        "\n"
        "USAGE:\n"
        "    nest help [subcommand]...\n"
        "\n"
        "ARGS:\n"
        "    <subcommand>...    The subcommand whose help message to display\n";
    const std::string unknown_inner =
        "error: The subcommand 'inner2' wasn't recognized\n"
        "\n"
        "USAGE:\n"
        "\tnest help <subcommands>...\n"
        "\n"
        "For more information try --help\n";
    struct Case {
        std::initializer_list<std::string_view> words;
        std::string output;
        std::string error;
    };
    // The words after help are looked up from the level where help stands, so "help outer inner"
    // and "outer help inner" reach the same text as -h on the innermost level. "help inner" fails
    // because inner isn't a direct child of the program. An unknown word here gets no suggestion,
    // although inner2 is close to inner, and the usage line names the program level with a tab in
    // front of it.
    const Case cases[] = {
        {{"nest", "help", "outer", "inner"}, inner_help, ""},
        {{"nest", "outer", "help", "inner"}, inner_help, ""},
        {{"nest", "outer", "inner", "-h"}, inner_help, ""},
        {{"nest", "help", "help"}, help_help, ""},
        {{"nest", "help", "outer", "inner2"}, "", unknown_inner},
        {{"nest", "help", "inner"},
         "",
         "error: The subcommand 'inner' wasn't recognized\n\nUSAGE:\n\tnest help "
         "<subcommands>...\n\nFor more information try --help\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.size());
        const testing::Written written = run_parser(nested, c.words);
        EXPECT_EQ(written.output, c.output);
        EXPECT_EQ(written.error, c.error);
        EXPECT_EQ(written.exit_status, c.error.empty() ? 0 : 1);
    }
}

TEST(Parser, TakesTheDeclaredNameWhenThereIsNoRunName) {
    const std::string expected_error =
        "error: Found argument 'x' which wasn't expected, or isn't valid in this context\n"
        "\n"
        "USAGE:\n"
        "    tool [SUBCOMMAND]\n"
        "\n"
        "For more information try --help\n";
    EXPECT_EQ(run_parser(tool, {"", "x"}).error, expected_error);
    // No words at all counts as a level given nothing, so the help is written and just its usage
    // part is compared. The list type is spelled out because run_parser also accepts a std::vector
    // of Word, which bare braces could mean as well.
    EXPECT_TRUE(run_parser(tool, std::initializer_list<std::string_view>{})
                    .error.find("USAGE:\n    tool [SUBCOMMAND]\n") != std::string::npos);
}

TEST(Parser, RefusesTheFirstValueThatIsNotValidUnicodeOnlyWhenAsked) {
    const std::string unreadable = "\xEF\xBF\xBD";
    struct Case {
        std::vector<sys::CommandLineWord> words;
        std::optional<std::string> refusal;
    };
    const Case cases[] = {
        {{{"tool"}, {"copy"}, {unreadable, false}, {"-kK"}},
         "error: Invalid value for '<SOURCE>': the value is not valid Unicode\n"},
        {{{"tool"},
          {"copy"},
          {"a"},
          {"-m"},
          {unreadable, false},
          {"-k", true},
          {unreadable, false}},
         "error: Invalid value for '--mode <mode>': the value is not valid Unicode\n"},
        {{{"tool"}, {"copy"}, {"a"}, {"--key=" + unreadable, false}},
         "error: Invalid value for '--key <key>': the value is not valid Unicode\n"},
        {{{"tool"}, {"copy"}, {"a"}, {"-kK"}, {"-f"}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal.value_or("none"));
        const auto program = testing::parse_words(tool, c.words);
        ASSERT_TRUE(program.has_value()) << program.error().text;
        EXPECT_EQ(refuse_non_unicode(*program), std::nullopt);
        const auto refusal = refuse_non_unicode(*program->subcommand());
        ASSERT_EQ(refusal.has_value(), c.refusal.has_value());
        if (refusal) {
            EXPECT_EQ(refusal->text, *c.refusal);
            EXPECT_EQ(refusal->stream, sys::Stream::error);
            EXPECT_EQ(refusal->exit_status, 1);
        }
    }
}

}  // namespace
}  // namespace quelp::cli
