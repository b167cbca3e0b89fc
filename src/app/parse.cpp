/*
 * Turns the process's raw words into a parse result and maps whatever ends a parse early onto the
 * outcome type that the rest of the program writes. The program path serves only to name the
 * program in messages; the words after it are what the parser reads.
 */
#include "app/parse.h"

#include <string_view>
#include <utility>
#include <vector>

#include "cli/parser.h"
#include "sys/path.h"

namespace quelp::app {
namespace {

// The words after the program path, as the parser takes them.
std::vector<cli::Word> parser_words(std::span<const sys::CommandLineWord> words) {
    std::vector<cli::Word> after;
    // Skipping the first element needs a non-empty span, because `subspan(1)` on an empty one is
    // undefined; with no words the result is simply empty.
    for (const sys::CommandLineWord& word : words.subspan(words.empty() ? 0 : 1)) {
        after.push_back({.text = word.text, .is_unicode = word.is_unicode});
    }
    return after;
}

}  // namespace

std::expected<cli::ParsedArgs, Outcome> parse_command_line(
    const cli::Command& program, std::span<const sys::CommandLineWord> words) {
    const std::string_view run_name = words.empty() ? "" : sys::last_component(words.front().text);
    auto parsed = cli::parse(program, run_name, parser_words(words));
    if (!parsed) {
        return std::unexpected(parse_outcome(parsed.error()));
    }
    // The value is moved out because the two `expected` types differ in their error type, so
    // `parsed` itself cannot be returned.
    return std::move(*parsed);
}

Outcome parse_outcome(const cli::ParseEnd& end) {
    return {
        .text = end.text,
        .stream = end.stream == cli::Stream::output ? sys::Stream::output : sys::Stream::error,
        .exit_status = end.exit_status,
    };
}

}  // namespace quelp::app
