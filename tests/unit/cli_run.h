#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command.h"
#include "cli/parser.h"
#include "sys/command_line.h"

// Drives the command-line parser the way the process does, and collects what it would write.
namespace quelp::cli::testing {

inline std::vector<sys::CommandLineWord> words_of(std::initializer_list<std::string_view> texts) {
    std::vector<sys::CommandLineWord> words;
    for (const std::string_view text : texts) {
        words.push_back({.text = std::string(text), .is_unicode = true});
    }
    return words;
}

struct Written {
    std::string output;
    std::string error;
    int exit_status;
    bool parsed;
};

inline Written run_parser(const Command& program, const std::vector<sys::CommandLineWord>& words) {
    const auto result = parse(program, words);
    if (result) {
        return {.output = "", .error = "", .exit_status = 0, .parsed = true};
    }
    const Outcome& outcome = result.error();
    const bool to_output = outcome.stream == sys::Stream::output;
    return {
        .output = to_output ? outcome.text : "",
        .error = to_output ? "" : outcome.text,
        .exit_status = outcome.exit_status,
        .parsed = false,
    };
}

inline Written run_parser(const Command& program, std::initializer_list<std::string_view> texts) {
    return run_parser(program, words_of(texts));
}

}  // namespace quelp::cli::testing
