/*
 * Declares small command trees as constants, runs the parser on them with a help or version flag,
 * and compares the whole text written, down to blanks and empty lines. The trees are chosen to sit
 * on the limits of the layout: a line of 120 columns, a help column at 40% of it, and a text
 * indented by 12 columns when it moves below its entry. The expected strings are therefore
 * sensitive to the length of names and help texts, so changing one word of a declaration can move
 * a case to the other side of its limit.
 */
#include <gtest/gtest.h>

#include <string>

#include "cli/command.h"
#include "cli_run.h"

namespace quelp::cli {
namespace {

using testing::run_parser;

// This block fits only commands without flags of their own. Its help column is 21: 4 blanks, the
// 13 columns of "-V, --version", and 4 more blanks. A wider flag in the same section would push
// the texts to the right.
constexpr std::string_view standard_flags =
    "FLAGS:\n"
    "    -h, --help       Prints help information\n"
    "    -V, --version    Prints version information\n";

// The run name is edge whatever the command's declared name is, so usage lines in the expected
// texts begin with edge. Help that was asked for goes to standard output with status 0, which is
// checked here for each caller.
std::string help_of(const Command& program) {
    const testing::Written written = run_parser(program, {"edge", "--help"});
    EXPECT_EQ(written.exit_status, 0);
    EXPECT_EQ(written.error, "");
    return written.output;
}

// One entry for each form the list can take: a flag with only a short name, one with only a long
// name, an option with both, an option with only a short name, and a required and an optional
// positional.
constexpr Argument every_kind_arguments[] = {
    {.name = "quiet", .kind = ArgumentKind::flag, .short_name = 'q', .help = "Says nothing"},
    {.name = "verbose", .kind = ArgumentKind::flag, .long_name = "verbose", .help = "Says more"},
    {
        .name = "output",
        .kind = ArgumentKind::option,
        .short_name = 'o',
        .long_name = "output",
        .value_name = "file",
        .help = "Writes there",
    },
    {
        .name = "count",
        .kind = ArgumentKind::option,
        .short_name = 'n',
        .value_name = "count",
        .help = "How many",
    },
    {.name = "INPUT", .kind = ArgumentKind::positional, .required = true, .help = "Reads this"},
    {.name = "EXTRA", .kind = ArgumentKind::positional, .help = "Reads this too"},
};
constexpr Command every_kind_subcommands[] = {{.name = "sub", .about = "Does a part"}};
// The declared name differs from the run name edge on purpose of the comparison below: the header
// shows tool, the usage line shows edge.
constexpr Command every_kind{
    .name = "tool",
    .version = "2.0",
    .author = "Someone",
    .about = "Does things",
    .arguments = every_kind_arguments,
    .subcommands = every_kind_subcommands,
    .settings = {.declaration_order = true},
};

TEST(Help, ListsEachKindOfEntryWithItsHelpInOneColumnPerSection) {
    EXPECT_EQ(help_of(every_kind),
              "tool 2.0\n"
              "Someone\n"
              "Does things\n"
              "\n"
              "USAGE:\n"
              "    edge [FLAGS] [OPTIONS] <INPUT> [EXTRA] [SUBCOMMAND]\n"
              "\n"
              "FLAGS:\n"
              "    -q               Says nothing\n"
              "        --verbose    Says more\n"
              "    -h, --help       Prints help information\n"
              "    -V, --version    Prints version information\n"
              "\n"
              "OPTIONS:\n"
              "    -o, --output <file>    Writes there\n"
              "    -n <count>             How many\n"
              "\n"
              "ARGS:\n"
              "    <INPUT>    Reads this\n"
              "    <EXTRA>    Reads this too\n"
              "\n"
              "SUBCOMMANDS:\n"
              "    sub     Does a part\n"
              "    help    Prints this message or the help of the given subcommand(s)\n");
}

// 73 columns: one more than is left beside an option 36 columns wide, two more than beside one
// of 37.
constexpr std::string_view seventy_three_columns =
    "The help text of this option is seventy-three columns wide, one too many.";

// The entry "-x, --thirty-characters-of-long-name <v>" is 40 columns wide, so with 4 blanks on
// either side the help text starts at column 48. The name's length of 30 is what places it there.
constexpr Argument forty_eight_percent_arguments[] = {{
    .name = "x",
    .kind = ArgumentKind::option,
    .short_name = 'x',
    .long_name = "thirty-characters-of-long-name",
    .value_name = "v",
    .help = seventy_three_columns,
}};
constexpr Command help_at_column_48{
    .name = "edge", .version = "1", .arguments = forty_eight_percent_arguments};

// One letter more in the first name moves the help column to 4 + 41 + 4 = 49. The second option
// shows that the decision to move a text is taken per entry, not for the whole section.
constexpr Argument past_forty_percent_arguments[] = {
    {
        .name = "x",
        .kind = ArgumentKind::option,
        .short_name = 'x',
        .long_name = "thirty-one-characters-of-a-name",
        .value_name = "v",
        .help = seventy_three_columns,
    },
    {
        .name = "y",
        .kind = ArgumentKind::option,
        .short_name = 'y',
        .long_name = "why",
        .value_name = "v",
        .help = "Short",
    },
};
constexpr Command help_at_column_49{
    .name = "edge", .version = "1", .arguments = past_forty_percent_arguments};

// The two commands share the same 73-column text and differ by one column in where it starts, so
// the pair pins the comparison as "past 40%" and not "at least 40%". 40% of 120 is 48.
TEST(Help, MovesAWideTextToTheNextLineOnlyWhenItsColumnIsPastFortyPercentOfTheLine) {
    // Column 48 is exactly 40%: the text stays and is wrapped to the 72 columns left.
    EXPECT_EQ(help_of(help_at_column_48),
              "edge 1\n"
              "\n"
              "USAGE:\n"
              "    edge [OPTIONS]\n"
              "\n" +
                  std::string(standard_flags) +
                  "\n"
                  "OPTIONS:\n"
                  "    -x, --thirty-characters-of-long-name <v>    The help text of this option is "
                  "seventy-three columns wide, one too\n"
                  "                                                many.\n");
    // Column 49: the text goes below its entry, unwrapped and followed by an empty line; a text
    // that fits beside its entry stays there.
    EXPECT_EQ(help_of(help_at_column_49),
              "edge 1\n"
              "\n"
              "USAGE:\n"
              "    edge [OPTIONS]\n"
              "\n" +
                  std::string(standard_flags) +
                  "\n"
                  "OPTIONS:\n"
                  "    -x, --thirty-one-characters-of-a-name <v>\n"
                  "            The help text of this option is seventy-three columns wide, one too "
                  "many.\n"
                  "\n"
                  "    -y, --why <v>                                Short\n");
}

// The first name again puts the help column at 49, which leaves 71 columns, and the three texts
// are all wider than that, so they go below their entries. There they have 120 - 12 = 108 columns:
// the first text is wider, the second is exactly 108 and the third 107.
constexpr Argument next_line_arguments[] = {
    {
        .name = "x",
        .kind = ArgumentKind::option,
        .short_name = 'x',
        .long_name = "thirty-one-characters-of-a-name",
        .value_name = "v",
        .help = "This help text is far too wide for the columns that are left after a long "
                "option, so it goes on the next line and is wrapped there.",
    },
    {
        .name = "y",
        .kind = ArgumentKind::option,
        .short_name = 'y',
        .long_name = "why",
        .value_name = "v",
        .help = "A text one hundred and eight columns wide stays on one line of the next-line "
                "form; no blank line follows it.",
    },
    {
        .name = "z",
        .kind = ArgumentKind::option,
        .short_name = 'z',
        .long_name = "zed",
        .value_name = "v",
        .help = "A text one hundred and seven columns wide stays on one line of the next-line "
                "form; a blank line follows it.",
    },
};
constexpr Command next_line_help{.name = "edge", .version = "1", .arguments = next_line_arguments};

// The first text breaks after "next", at 104 columns, since " line" would make 109. The 108-column
// text fills the line to column 120 and isn't broken, but like the wrapped one it gets no empty
// line after it; the 107-column text does. That is why the output ends with an empty line.
TEST(Help, WrapsATextOnTheNextLineWhenItReachesTheEndOfTheLine) {
    EXPECT_EQ(help_of(next_line_help),
              "edge 1\n"
              "\n"
              "USAGE:\n"
              "    edge [OPTIONS]\n"
              "\n" +
                  std::string(standard_flags) +
                  "\n"
                  "OPTIONS:\n"
                  "    -x, --thirty-one-characters-of-a-name <v>\n"
                  "            This help text is far too wide for the columns that are left after "
                  "a long option, so it goes on the next\n"
                  "            line and is wrapped there.\n"
                  "    -y, --why <v>\n"
                  "            A text one hundred and eight columns wide stays on one line of the "
                  "next-line form; no blank line follows it.\n"
                  "    -z, --zed <v>\n"
                  "            A text one hundred and seven columns wide stays on one line of the "
                  "next-line form; a blank line follows it.\n"
                  "\n");
}

constexpr Argument wrapped_positional_arguments[] = {{
    .name = "NAME",
    .kind = ArgumentKind::positional,
    .required = true,
    .help = "A positional whose help text is one hundred and three columns wide, so that it is "
            "wrapped at word ends.",
}};
constexpr Command wrapped_positional{
    .name = "edge", .version = "1", .arguments = wrapped_positional_arguments};

// The text starts at column 14 and its 103 columns would end at 117, yet the expected output
// breaks it: a positional's text has less room than the 106 columns left in the line. The
// continuation is indented to column 14, under the start of the text.
TEST(Help, WrapsAPositionalTextBesideItsEntryAtWordEnds) {
    EXPECT_EQ(help_of(wrapped_positional),
              "edge 1\n"
              "\n"
              "USAGE:\n"
              "    edge <NAME>\n"
              "\n" +
                  std::string(standard_flags) +
                  "\n"
                  "ARGS:\n"
                  "    <NAME>    A positional whose help text is one hundred and three columns "
                  "wide, so that it is wrapped at word\n"
                  "              ends.\n");
}

constexpr Argument line_break_arguments[] = {
    {.name = "flag",
     .kind = ArgumentKind::flag,
     .short_name = 'f',
     .long_name = "flag",
     .help = "One{n}Two"},
    {.name = "P", .kind = ArgumentKind::positional, .required = true, .help = "Three{n}Four"},
};
// The marker {n} stands in the author, the about text, a flag's help and a positional's help, so
// the one output covers both the header and the entry lists.
constexpr Command line_breaks{
    .name = "edge",
    .version = "1",
    .author = "First author line{n}Second author line",
    .about = "About{n}more about",
    .arguments = line_break_arguments,
};

// In the header a new line starts at column 0. In an entry it is indented to the section's help
// column: 21 for the flag, 11 for <P>.
TEST(Help, BreaksTheLineWhereTheTextSaysBraceNBrace) {
    EXPECT_EQ(help_of(line_breaks),
              "edge 1\n"
              "First author line\n"
              "Second author line\n"
              "About\n"
              "more about\n"
              "\n"
              "USAGE:\n"
              "    edge [FLAGS] <P>\n"
              "\n"
              "FLAGS:\n"
              "    -f, --flag       One\n"
              "                     Two\n"
              "    -h, --help       Prints help information\n"
              "    -V, --version    Prints version information\n"
              "\n"
              "ARGS:\n"
              "    <P>    Three\n"
              "           Four\n");
}

constexpr Command wide_about{
    .name = "edge",
    .version = "1",
    .about =
        "An about text that is wider than the line of one hundred and twenty columns, so it "
        "is broken at the last blank that fits in the line.",
};

// The first line, up to "fits", is exactly 120 columns wide, so a line may be filled completely;
// adding " in" would make 123. A command without arguments of its own has neither [FLAGS] nor
// [OPTIONS] in its usage line, although -h and -V are listed.
TEST(Help, WrapsTheAboutTextAtTheWidthOfTheLine) {
    EXPECT_EQ(help_of(wide_about),
              "edge 1\n"
              "An about text that is wider than the line of one hundred and twenty columns, so it "
              "is broken at the last blank that fits\n"
              "in the line.\n"
              "\n"
              "USAGE:\n"
              "    edge\n"
              "\n" +
                  std::string(standard_flags));
}

// The texts are spelled as UTF-8 bytes, so the test doesn't depend on the encoding the compiler
// assumes for the source. Each of these characters takes three bytes and two columns: the four of
// the value name are 12 bytes but 8 columns.
constexpr Argument wide_character_arguments[] = {
    {
        .name = "out",
        .kind = ArgumentKind::option,
        .short_name = 'o',
        .long_name = "out",
        .value_name = "\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB",  // ファイル
        .help = "\xE6\x9B\xB8\xE3\x81\x8D\xE8\xBE\xBC\xE3\x82\x80",        // 書き込む
    },
    {
        .name = "\xE5\x90\x8D\xE5\x89\x8D",  // 名前
        .kind = ArgumentKind::positional,
        .required = true,
        .help = "name",
    },
};
constexpr Command wide_characters{
    .name = "edge", .version = "1", .arguments = wide_character_arguments};

// The sections hold one entry each, so the text has to follow exactly four blanks after the
// closing angle bracket.
TEST(Help, CountsWideCharactersAsTwoColumns) {
    EXPECT_EQ(help_of(wide_characters),
              "edge 1\n"
              "\n"
              "USAGE:\n"
              "    edge [OPTIONS] <\xE5\x90\x8D\xE5\x89\x8D>\n"
              "\n" +
                  std::string(standard_flags) +
                  "\n"
                  "OPTIONS:\n"
                  "    -o, --out <\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB>    "
                  "\xE6\x9B\xB8\xE3\x81\x8D\xE8\xBE\xBC\xE3\x82\x80\n"
                  "\n"
                  "ARGS:\n"
                  "    <\xE5\x90\x8D\xE5\x89\x8D>    name\n");
}

constexpr Argument unordered_arguments[] = {
    {.name = "zeta",
     .kind = ArgumentKind::flag,
     .short_name = 'z',
     .long_name = "zeta",
     .help = "Last"},
    {.name = "alpha",
     .kind = ArgumentKind::flag,
     .short_name = 'a',
     .long_name = "alpha",
     .help = "First"},
};
// Both programs below use these same subcommands, which carry no settings themselves. Any
// difference in the order of the output therefore comes from the setting on the program.
constexpr Command unordered_subcommands[] = {
    {.name = "zz", .about = "Later", .arguments = unordered_arguments},
    {.name = "aa", .about = "Sooner"},
};
constexpr Command unordered{.name = "edge", .version = "1", .subcommands = unordered_subcommands};
constexpr Command ordered{
    .name = "edge",
    .version = "1",
    .subcommands = unordered_subcommands,
    .settings = {.declaration_order = true},
};

// In alphabetical order the generated entries are sorted in among the declared ones: help stands
// between aa and zz, and -h and -V between -a and -z. In declaration order they come last. The
// third run asks for the help of zz, so it shows that the program's setting reaches the level
// below.
TEST(Help, ListsAlphabeticallyUnlessDeclarationOrderIsPassedDown) {
    EXPECT_EQ(help_of(unordered),
              "edge 1\n"
              "\n"
              "USAGE:\n"
              "    edge [SUBCOMMAND]\n"
              "\n" +
                  std::string(standard_flags) +
                  "\n"
                  "SUBCOMMANDS:\n"
                  "    aa      Sooner\n"
                  "    help    Prints this message or the help of the given subcommand(s)\n"
                  "    zz      Later\n");
    // The blank after edge-zz is the separator before a version; zz declares none, and the blank
    // stays.
    EXPECT_EQ(run_parser(unordered, {"edge", "zz", "--help"}).output,
              "edge-zz \n"
              "Later\n"
              "\n"
              "USAGE:\n"
              "    edge zz [FLAGS]\n"
              "\n"
              "FLAGS:\n"
              "    -a, --alpha      First\n"
              "    -h, --help       Prints help information\n"
              "    -V, --version    Prints version information\n"
              "    -z, --zeta       Last\n");
    EXPECT_EQ(run_parser(ordered, {"edge", "zz", "--help"}).output,
              "edge-zz \n"
              "Later\n"
              "\n"
              "USAGE:\n"
              "    edge zz [FLAGS]\n"
              "\n"
              "FLAGS:\n"
              "    -z, --zeta       Last\n"
              "    -a, --alpha      First\n"
              "    -h, --help       Prints help information\n"
              "    -V, --version    Prints version information\n");
}

TEST(Help, HeaderTakesTheRunNameWithDashesWhenItHasABlank) {
    struct Case {
        std::initializer_list<std::string_view> words;
        std::string expected;
    };
    // The program's own header shows the declared name edge even when it is run as other; a blank
    // in the run name makes it show my-edge instead. A subcommand's header builds on the run name
    // in both cases. The table has to stay an array: its initialization keeps the words behind the
    // initializer_list members alive, while a std::vector would copy the lists and leave them
    // pointing at words that are gone.
    const Case cases[] = {
        {{"/opt/my edge", "-V"}, "my-edge 1\n"},
        {{"/opt/my edge", "aa", "-V"}, "my-edge-aa \n"},
        {{"/opt/edge", "-V"}, "edge 1\n"},
        {{"/opt/other", "-V"}, "edge 1\n"},
        {{"/opt/other", "aa", "-V"}, "other-aa \n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(run_parser(ordered, c.words).output, c.expected);
    }
    // The dash replaces the blank in the header only; the usage line keeps the name as it was run.
    EXPECT_EQ(run_parser(ordered, {"/opt/my edge", "aa", "--help"}).output,
              "my-edge-aa \n"
              "Sooner\n"
              "\n"
              "USAGE:\n"
              "    my edge aa\n"
              "\n" +
                  std::string(standard_flags));
}

}  // namespace
}  // namespace quelp::cli
