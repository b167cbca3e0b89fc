#pragma once

#include <expected>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/path.h"
#include "cli/command.h"
#include "cli/parser.h"
#include "sys/command_line_word.h"

// Drives the command-line parser the way the process does, and collects what it would write.
namespace quelp::cli::testing {

// The texts as valid words of the command line.
inline std::vector<sys::CommandLineWord> words_of(std::initializer_list<std::string_view> texts) {
    std::vector<sys::CommandLineWord> words;
    for (const std::string_view text : texts) {
        words.push_back({.text = std::string(text), .is_unicode = true});
    }
    return words;
}

// The parse of `words`, the program path first, which names the run by its last component.
inline std::expected<ParsedArgs, ParseEnd> parse_words(
    const Command& program, std::span<const sys::CommandLineWord> words) {
    if (words.empty()) {
        return parse(program, "", words);
    }
    return parse(program, sys::last_component(words.front().text), words.subspan(1));
}

struct Written {
    std::string output;
    std::string error;
    int exit_status;
    bool parsed;
};

// What a parse that ended writes.
inline Written written_by_end(const std::string& text, bool to_output, int exit_status) {
    return {
        .output = to_output ? text : "",
        .error = to_output ? "" : text,
        .exit_status = exit_status,
        .parsed = false,
    };
}

inline Written run_parser(const Command& program, const std::vector<sys::CommandLineWord>& words) {
    const auto result = parse_words(program, words);
    if (!result) {
        const ParseEnd& end = result.error();
        return written_by_end(end.text, end.stream == sys::Stream::output, end.exit_status);
    }
    return {.output = "", .error = "", .exit_status = 0, .parsed = true};
}

inline Written run_parser(const Command& program, std::initializer_list<std::string_view> texts) {
    return run_parser(program, words_of(texts));
}

}  // namespace quelp::cli::testing
