/*
 * Compares what the parser made of a command line with texts and rules spelled out here, and
 * aborts at the first disagreement. A successful parse is checked for its subcommand, its required
 * values and its refusal of values that are not Unicode; a parse that ended must carry a text,
 * stream and exit status from the defined set. That set depends on the program path alone, so it
 * is built once per path and kept in a cache. Help bodies are the one part taken from the parser
 * itself, by a second parse of "help LEVEL". The request is then compared with the parse, so
 * check_request expects the result that the same words gave.
 */
#include "parser_checks.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "app/grammar.h"
#include "app/parse.h"
#include "base/path.h"
#include "base/text.h"
#include "cli/parser.h"
#include "printable.h"
#include "text_pattern.h"
#include "version.h"

namespace quelp::fuzz {
namespace {

using Words = std::span<const sys::CommandLineWord>;

// The order matters: check_request compares a name's position here with the index of the
// alternative that commands::Request holds, so "launch" at position 4 must be the fifth
// alternative. The same list drives the help levels, the version lines and the suggested
// subcommands.
const Texts subcommand_names = {"register", "unregister", "get-configuration", "set-configuration",
                                "launch"};

// These lines say quelp.exe whatever the program was run as; the three lines that do follow the
// run name are added in usage_blocks.
const Texts subcommand_usages = {
    "quelp.exe register <NAME> -s <source> -d <destination>",
    "quelp.exe unregister <NAME>",
    "quelp.exe get-configuration <NAME>",
    "quelp.exe set-configuration <NAME> [-d <default_uid>] [-f <flags>]",
    "quelp.exe launch <NAME> [-c <command>] [-u]",
};

// Ties the name under which a parsed argument is looked up to the way error texts show it.
// check_refusal searches by the name, while the usage error patterns need only the texts.
struct DisplayForm {
    std::string_view argument_name;  // as ParsedArgs knows it
    std::string text;
};

// The names have underscores where the texts have the dashes that a user types. An argument
// without a row here makes check_refusal fail as soon as it carries a value that is not Unicode,
// because no expected text can be built for it.
const std::vector<DisplayForm> display_forms = {
    {"NAME", "<NAME>"},
    {"src", "--src <source>"},
    {"dest", "--dest <destination>"},
    {"default_uid", "--default-uid <default_uid>"},
    {"flags", "--flags <flags>"},
    {"command", "--command <command>"},
    {"use_cwd", "--use-cwd"},
};

// The long names that each subcommand declares, for the suggestion to move an option.
struct DeclaredLongNames {
    std::string subcommand;
    Texts long_names;
};

// unregister and get-configuration take nothing but NAME, so they have no row. A new long option
// belongs both here and in long_names, or its suggestion counts as an undefined text.
const std::vector<DeclaredLongNames> declared_long_names = {
    {"register", {"src", "dest"}},
    {"set-configuration", {"default-uid", "flags"}},
    {"launch", {"command", "use-cwd"}},
};

// "help" and "version" are suggested as misspelled options but belong to no row of
// declared_long_names, so the hint to move an option after a subcommand is not accepted for them.
const Texts long_names = {"src",     "dest",    "default-uid", "flags",
                          "command", "use-cwd", "help",        "version"};

// The options that may appear in the "takes no value" error, --help and --version among them,
// which display_forms does not list.
const Texts flag_display_forms = {"--use-cwd", "--help", "--version"};

// The message for a value that is not valid Unicode is absent on purpose of the split:
// check_refusal compares that text, and it is not accepted as the end of a parse.
const Texts validator_messages = {"A 64-bit unsigned integer is expected",
                                  "3 binary digits are expected"};

Texts display_form_texts() {
    Texts texts;
    for (const DisplayForm& form : display_forms) {
        texts.push_back(form.text);
    }
    return texts;
}

Texts suggestion_lines() {
    // The empty entry makes the suggestion optional: an unexpected argument without a near match
    // goes straight on to the usage block.
    Texts lines = {""};
    for (const std::string& name : long_names) {
        lines.push_back("\n\tDid you mean --" + name + "?");
    }
    for (const DeclaredLongNames& declared : declared_long_names) {
        for (const std::string& name : declared.long_names) {
            lines.push_back("\n\tDid you mean to put '--" + name + "' after the subcommand '" +
                            declared.subcommand + "'?");
        }
    }
    return lines;
}

// Each block starts with two line feeds, which end the message line and leave a blank one, and
// ends with the single line feed that check_outcome demands.
Texts usage_blocks(std::string_view run_name) {
    Texts lines = subcommand_usages;
    lines.push_back(std::string(run_name) + " [SUBCOMMAND]");
    lines.push_back(std::string(run_name) + " --help");
    lines.push_back(std::string(run_name) + " --version");
    Texts blocks;
    for (const std::string& line : lines) {
        blocks.push_back("\n\nUSAGE:\n    " + line + "\n\nFor more information try --help\n");
    }
    return blocks;
}

// The patterns fix the wording, not the choice: any usage block is accepted with any argument,
// whether or not they belong to the same subcommand. Two patterns do without the shared block: the
// unrecognized subcommand without a suggestion has a usage of its own, and an invalid value ends
// right after the validator's message.
std::vector<Pattern> usage_error_patterns(std::string_view run_name) {
    const std::string run(run_name);
    const Piece usage = one_of(usage_blocks(run_name));
    const Piece display_form = one_of(display_form_texts());
    Texts missing_lines;
    for (const std::string& form : display_form_texts()) {
        // Each missing argument has its own indented line, and one or more may follow each other,
        // as when register lacks both --src and --dest.
        missing_lines.push_back("\n    " + form);
    }
    Texts suggested_subcommands = subcommand_names;
    // "help" can be suggested although it is not in subcommand_names, which lists just those that
    // lead to a request.
    suggested_subcommands.push_back("help");
    return {
        {fixed("error: Found argument '"), any_text(),
         fixed("' which wasn't expected, or isn't valid in this context"),
         one_of(suggestion_lines()), usage},
        {fixed("error: The subcommand '"), any_text(),
         fixed("' wasn't recognized\n\tDid you mean '"), one_of(suggested_subcommands),
         fixed("'?\n\nIf you believe you received this message in error, try re-running with '" +
               run + " -- "),
         first_hole_again(), fixed("'"), usage},
        {fixed("error: The subcommand '"), any_text(),
         fixed("' wasn't recognized\n\nUSAGE:\n\t" + run +
               " help <subcommands>...\n\nFor more information try --help\n")},
        {fixed("error: The following required arguments were not provided:"),
         one_or_more(missing_lines), usage},
        {fixed("error: The argument '"), display_form,
         fixed("' requires a value but none was supplied"), usage},
        {fixed("error: The argument '"), one_of(flag_display_forms),
         fixed("' takes no value, but '"), any_text(), fixed("' was given"), usage},
        {fixed("error: Invalid value for '"), display_form, fixed("': "),
         one_of(validator_messages), fixed("\n")},
        {fixed("error: The argument '"), display_form,
         fixed("' was provided more than once, but cannot be used multiple times"), usage},
    };
}

// What one program path allows. Standard output may get a help text or a version line; standard
// error may get a help text or a usage error.
struct DefinedOutcomes {
    Texts help_texts;
    Texts version_lines;
    std::vector<Pattern> usage_errors;
};

// Declared ahead because requested_help needs it before its definition.
[[noreturn]] void fail(std::string_view what, Words words, std::string_view text);

// An empty path, or one whose last component is empty, counts as "quelp". The result is a view, so
// the path has to outlive it.
std::string_view run_name_of(std::string_view program_path) {
    const std::string_view run_name = sys::last_component(program_path);
    return run_name.empty() ? "quelp" : run_name;
}

std::string with_dashes_for_blanks(std::string text) {
    std::ranges::replace(text, ' ', '-');
    return text;
}

// The first line of a level's help, which is also its version line.
std::string header_line(std::string_view run_name, std::string_view level) {
    // The top level is headed "quelp" and the version, unless the run name holds a blank: "my
    // quelp.exe" then gives "my-quelp.exe" and the version.
    if (level.empty()) {
        const bool has_blank = run_name.find(' ') != std::string_view::npos;
        return (has_blank ? with_dashes_for_blanks(std::string(run_name)) : "quelp") +
               " " QUELP_VERSION "\n";
    }
    // A subcommand's header has no version but keeps a blank before the line feed: quelp.exe with
    // "register" gives "quelp.exe-register \n".
    return with_dashes_for_blanks(std::string(run_name) + " " + std::string(level)) + " \n";
}

// The help of the level, as the parser gives it for "help LEVEL" after the same program path:
// help does not depend on anything else on the command line.
std::string requested_help(std::string_view program_path, std::string_view level) {
    std::vector<sys::CommandLineWord> words = {{.text = std::string(program_path)},
                                               {.text = "help"}};
    if (!level.empty()) {
        words.push_back({.text = std::string(level)});
    }
    const auto result = app::parse_command_line(app::quelp_grammar(), words);
    // Help comes back as the end of a parse, on the error side of the result, so a parse that
    // succeeds here is as wrong as another stream or status.
    if (result || result.error().stream != sys::Stream::output || result.error().exit_status != 0) {
        fail("a help request did not end with help", words, "");
    }
    const std::string& text = result.error().text;
    // Just the first line is compared with a text built here; the rest becomes the expected help
    // as the parser gave it.
    if (!text.starts_with(header_line(run_name_of(program_path), level))) {
        fail("a help text does not start with its header", words, text);
    }
    return text;
}

DefinedOutcomes defined_outcomes(std::string_view program_path) {
    const std::string_view run_name = run_name_of(program_path);
    DefinedOutcomes defined{.help_texts = {}, .version_lines = {}, .usage_errors = {}};
    Texts levels = subcommand_names;
    // The empty level stands for quelp itself, without a subcommand.
    levels.insert(levels.begin(), "");
    for (const std::string& level : levels) {
        defined.help_texts.push_back(requested_help(program_path, level));
        defined.version_lines.push_back(header_line(run_name, level));
    }
    // Added after the loop because the help subcommand has help but no version line, which leaves
    // seven help texts and six version lines.
    defined.help_texts.push_back(requested_help(program_path, "help"));
    defined.usage_errors = usage_error_patterns(run_name);
    return defined;
}

// libFuzzer keeps the program path of most inputs while it changes the words after it.
const DefinedOutcomes& defined_outcomes_for(Words words) {
    // std::less<> lets find take the string_view without building a string. The returned reference
    // holds until the cache is cleared, so a caller must not keep it across another call.
    static std::map<std::string, DefinedOutcomes, std::less<>> cache;
    constexpr std::size_t cache_limit = 256;
    const std::string_view path = words.empty() ? "" : std::string_view(words.front().text);
    if (const auto cached = cache.find(path); cached != cache.end()) {
        return cached->second;
    }
    // Dropping everything at 256 paths bounds the memory. The path is a view into the words, not
    // into the cache, so it survives the clearing and can still be used as the new key.
    if (cache.size() == cache_limit) {
        cache.clear();
    }
    return cache.emplace(path, defined_outcomes(path)).first->second;
}

// Callers rely on this not returning: check_refusal, for one, dereferences the form and the
// refusal right after the check that they exist.
void fail(std::string_view what, Words words, std::string_view text) {
    std::fprintf(stderr, "parser_fuzzer: %.*s\n", static_cast<int>(what.size()), what.data());
    for (const sys::CommandLineWord& word : words) {
        std::fprintf(stderr, "  word%s: \"%s\"\n", word.is_unicode ? "" : " (not Unicode)",
                     printable(word.text).c_str());
    }
    std::fprintf(stderr, "  text: \"%s\"\n", printable(text).c_str());
    std::abort();
}

bool contains(const Texts& texts, std::string_view text) {
    for (const std::string& candidate : texts) {
        if (candidate == text) {
            return true;
        }
    }
    return false;
}

bool is_usage_error(const DefinedOutcomes& defined, std::string_view text) {
    for (const Pattern& pattern : defined.usage_errors) {
        if (matches(pattern, text)) {
            return true;
        }
    }
    return false;
}

// Looks at the bytes, not at is_unicode: the fuzzer can mark a word whose bytes are valid UTF-8
// and leave one with broken bytes unmarked.
bool all_unicode(Words words) {
    for (const sys::CommandLineWord& word : words) {
        if (!sys::is_valid_utf8(word.text)) {
            return false;
        }
    }
    return true;
}

void check_outcome(Words words, const Outcome& outcome) {
    const std::string& text = outcome.text;
    if (!text.ends_with('\n') || text.ends_with("\n\n")) {
        fail("the text does not end with exactly one line feed", words, text);
    }
    // Error texts quote words from the command line, so broken bytes in the text are accepted if
    // some word held broken bytes.
    if (all_unicode(words) && !sys::is_valid_utf8(text)) {
        fail("UTF-8 words gave a text that is not UTF-8", words, text);
    }
    const DefinedOutcomes& defined = defined_outcomes_for(words);
    if (outcome.stream == sys::Stream::output && outcome.exit_status == 0) {
        if (!contains(defined.help_texts, text) && !contains(defined.version_lines, text)) {
            fail("standard output got neither a help text nor a version line", words, text);
        }
        return;
    }
    if (outcome.stream == sys::Stream::error && outcome.exit_status == 1) {
        // Help is accepted here too, since a command line without a subcommand gets it as its
        // error.
        if (!contains(defined.help_texts, text) && !is_usage_error(defined, text)) {
            fail("standard error got neither a help text nor a defined usage error", words, text);
        }
        return;
    }
    // Reached by every other pair, such as standard output with exit status 1.
    fail("the stream and the exit status do not belong together", words, text);
}

// "011" passes; "11", "0b111" and "012" do not.
bool is_flags_value(std::string_view value) {
    return value.size() == 3 && value.find_first_not_of("01") == std::string_view::npos;
}

// An unsigned 64-bit decimal number after at most one "+", leading zeros allowed.
bool is_default_uid_value(std::string_view value) {
    if (value.starts_with('+')) {
        value.remove_prefix(1);
    }
    // A lone "+" is empty by now, and in "++1" the second "+" is not a digit, so both are refused.
    if (value.empty() || value.find_first_not_of("0123456789") != std::string_view::npos) {
        return false;
    }
    // Strips leading zeros but leaves one digit: "007" becomes "7", and for "000", where nothing
    // but zeros is found, the minimum is 2 and "0" remains.
    value.remove_prefix(std::min(value.find_first_not_of('0'), value.size() - 1));
    constexpr std::string_view largest = "18446744073709551615";
    // Without leading zeros a shorter number is smaller, and numbers of equal length compare as
    // text in the order of their values. 18446744073709551616 has the same 20 digits' length but
    // compares greater, so it is refused.
    return value.size() < largest.size() || (value.size() == largest.size() && value <= largest);
}

const DisplayForm* display_form_of(std::string_view argument_name) {
    for (const DisplayForm& form : display_forms) {
        if (form.argument_name == argument_name) {
            return &form;
        }
    }
    return nullptr;
}

// The refusal names the first argument, in the order given, that has a value that is not
// Unicode; without one there is no refusal.
void check_refusal(Words words, const cli::ParsedArgs& arguments) {
    const std::optional<cli::ParseEnd> refusal = cli::refuse_non_unicode(arguments);
    for (const cli::ParsedArgs::Entry& entry : arguments.entries()) {
        for (const sys::CommandLineWord& value : entry.values) {
            if (value.is_unicode) {
                continue;
            }
            const DisplayForm* form = display_form_of(entry.argument->name);
            if (form == nullptr || !refusal) {
                fail("a value that is not Unicode was not refused", words, "");
            }
            const std::string expected =
                "error: Invalid value for '" + form->text + "': the value is not valid Unicode\n";
            if (refusal->text != expected || refusal->stream != sys::Stream::error ||
                refusal->exit_status != 1) {
                fail("the refusal of a value that is not Unicode is not its defined text", words,
                     refusal->text);
            }
            // The first such value settles the check; later ones must not change the refusal, so
            // they are not looked at.
            return;
        }
    }
    // Reached only when every value is Unicode.
    if (refusal) {
        fail("a refusal without a value that is not Unicode", words, refusal->text);
    }
}

void check_parsed(Words words, const cli::ParsedArgs& parsed) {
    const cli::ParsedArgs* arguments = parsed.subcommand();
    if (arguments == nullptr || !contains(subcommand_names, parsed.subcommand_name())) {
        fail("a successful parse chose none of the five subcommands", words,
             parsed.subcommand_name());
    }
    // NAME is required by all five subcommands, so this comes before the checks that depend on
    // which one was chosen.
    if (!arguments->value("NAME")) {
        fail("a successful parse without NAME", words, parsed.subcommand_name());
    }
    const std::string& name = parsed.subcommand_name();
    if (name == "register" && (!arguments->value("src") || !arguments->value("dest"))) {
        fail("register without src or dest", words, name);
    }
    if (name == "set-configuration") {
        const auto flags = arguments->value("flags");
        // The option may be left out, but once it is present it must have a value of the right
        // form.
        if (arguments->has("flags") && (!flags || !is_flags_value(*flags))) {
            fail("flags passed without three binary digits", words, flags.value_or(""));
        }
        const auto default_uid = arguments->value("default_uid");
        if (arguments->has("default_uid") &&
            (!default_uid || !is_default_uid_value(*default_uid))) {
            fail("default_uid passed without a 64-bit number", words, default_uid.value_or(""));
        }
    }
    check_refusal(words, *arguments);
}

bool same_outcome(const Outcome& a, const Outcome& b) {
    return a.text == b.text && a.stream == b.stream && a.exit_status == b.exit_status;
}

// An absent option becomes an empty string, so launch without --command is expected to have an
// empty command in its request.
std::string value_or_empty(const cli::ParsedArgs& arguments, std::string_view name) {
    return std::string(arguments.value(name).value_or(""));
}

// The fields of the request against the values that the parse gave them.
void check_fields(Words words, const cli::ParsedArgs& arguments, const commands::Request& request) {
    const std::string name = value_or_empty(arguments, "NAME");
    // Each request type is compared by name, and three have more fields to compare. Unregistering
    // and getting a configuration have no branch, as the name is all that is compared for them.
    const bool agrees = std::visit(
        [&](const auto& r) {
            using R = std::decay_t<decltype(r)>;
            bool same = r.name == name;
            if constexpr (std::is_same_v<R, commands::RegisterRequest>) {
                std::vector<std::string> own;
                // The copy's arguments are all the words after the program path, in order.
                // subspan(1) needs at least one word, which holds once a subcommand was parsed.
                for (const sys::CommandLineWord& word : words.subspan(1)) {
                    own.push_back(word.text);
                }
                same = same && r.source == value_or_empty(arguments, "src") &&
                       r.destination == value_or_empty(arguments, "dest") &&
                       r.arguments_for_copy == own;
            } else if constexpr (std::is_same_v<R, commands::SetConfigurationRequest>) {
                // Compares presence alone, not the numbers; the form of the two values is checked
                // in check_parsed.
                same = same && r.default_uid.has_value() == arguments.has("default_uid") &&
                       r.flags.has_value() == arguments.has("flags");
            } else if constexpr (std::is_same_v<R, commands::LaunchRequest>) {
                same = same && r.command == value_or_empty(arguments, "command") &&
                       r.use_cwd == arguments.has("use_cwd");
            }
            return same;
        },
        request);
    if (!agrees) {
        fail("a request that differs from the parse", words, name);
    }
}

}  // namespace

void check_request(Words words, const ParseResult& parsed,
                   const std::expected<commands::Request, Outcome>& request) {
    if (!parsed) {
        // The && and || order matters: error() may be read only once the request is known to hold
        // no value.
        if (request || !same_outcome(request.error(), parsed.error())) {
            fail("the request does not end where the parse ended", words, parsed.error().text);
        }
        return;
    }
    const cli::ParsedArgs* arguments = parsed->subcommand();
    if (!request) {
        // Only a value that is not valid Unicode stops a successful parse from becoming a request.
        const bool marked = std::ranges::any_of(
            words, [](const sys::CommandLineWord& word) { return !word.is_unicode; });
        // The mark is searched for in all words, the program path included, so this is a necessary
        // condition; which value is refused, and with what text, is checked in check_refusal.
        if (arguments == nullptr || request.error().exit_status != 1 || !marked) {
            fail("a successful parse gave no request", words, request.error().text);
        }
        return;
    }
    // An unknown name gives the end position, 5, which matches none of the five alternatives and
    // so fails below.
    const auto chosen = std::ranges::find(subcommand_names, parsed->subcommand_name());
    if (arguments == nullptr ||
        static_cast<std::size_t>(chosen - subcommand_names.begin()) != request->index()) {
        fail("the request is of another subcommand", words, parsed->subcommand_name());
    }
    check_fields(words, *arguments, *request);
}

void check_parse_result(Words words, const ParseResult& result) {
    if (result) {
        check_parsed(words, *result);
    } else {
        check_outcome(words, result.error());
    }
}

}  // namespace quelp::fuzz
