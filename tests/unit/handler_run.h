#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/grammar.h"
#include "cli/parser.h"
#include "commands/handlers.h"
#include "fake_loader.h"
#include "sys/command_line.h"
#include "wsl/wslapi.h"

// Runs one subcommand handler as the program does, on a real command line read with the real
// grammar and against the fake WSL, and keeps what it wrote and the status it gave.
namespace quelp::testing {

struct HandlerRun {
    std::string output;  // standard output
    std::string error;   // standard error
    int status = -1;
};

// The program level's parsed arguments of `quelp.exe {words}`; fails the test when the grammar
// refuses the words.
inline cli::ParsedArgs parse_command_line(const std::vector<std::string>& words) {
    std::vector<sys::CommandLineWord> command_line = {{"quelp.exe"}};
    for (const std::string& word : words) {
        command_line.push_back({word});
    }
    auto parsed = cli::parse(cli::quelp_grammar(), command_line);
    if (!parsed) {
        ADD_FAILURE() << "the command line was refused:\n" << parsed.error().text;
        return {};
    }
    return std::move(*parsed);
}

// Calls `handler` with a binding on the fake WSL and the chosen subcommand's arguments of
// `quelp.exe {words}`, capturing both streams.
inline HandlerRun run_handler(commands::Handler handler, const std::vector<std::string>& words) {
    const cli::ParsedArgs program = parse_command_line(words);
    if (program.subcommand() == nullptr) {
        ADD_FAILURE() << "the command line chose no subcommand";
        return {};
    }
    auto wslapi = wsl::Wslapi::create(fake_loader());
    if (!wslapi) {
        ADD_FAILURE() << "the binding could not be created: " << wslapi.error().text;
        return {};
    }
    HandlerRun run;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    run.status = handler(*wslapi, *program.subcommand());
    run.error = ::testing::internal::GetCapturedStderr();
    run.output = ::testing::internal::GetCapturedStdout();
    return run;
}

// The calls of WSL functions that the fake saw, in order, such as
// "WslConfigureDistribution(\"Debian\", 1000, 3)"; memory releases left out.
inline std::vector<std::string> wsl_function_calls() {
    std::vector<std::string> calls = fake_wsl().calls();
    std::erase_if(calls, [](const std::string& call) { return !call.starts_with("Wsl"); });
    return calls;
}

}  // namespace quelp::testing
