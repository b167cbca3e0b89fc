#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/grammar.h"
#include "app/run.h"
#include "fake_host.h"
#include "fake_loader.h"
#include "sys/command_line.h"
#include "wsl/wslapi.h"

// Runs one subcommand as the program does, from a real command line read with the real grammar,
// against the fake WSL and a fake host, and keeps what the run would write and its status.
namespace quelp::testing {

struct HandlerRun {
    std::string output;  // standard output
    std::string error;   // standard error
    int status = -1;
};

inline HandlerRun written(const Outcome& outcome) {
    const bool to_output = outcome.stream == sys::Stream::output;
    return {.output = to_output ? outcome.text : "",
            .error = to_output ? "" : outcome.text,
            .status = outcome.exit_status};
}

// The outcome of `quelp.exe {words}` once the binding on the fake WSL exists; fails the test when
// the command line asks for no subcommand's work.
inline HandlerRun run_command(const std::vector<std::string>& words,
                              const sys::Host& host = FakeHost{}) {
    std::vector<sys::CommandLineWord> command_line = {{"quelp.exe"}};
    for (const std::string& word : words) {
        command_line.push_back({word});
    }
    const auto request = app::read_request(command_line);
    if (!request) {
        ADD_FAILURE() << "the command line was refused:\n" << request.error().text;
        return {};
    }
    auto wslapi = wsl::Wslapi::create(fake_loader());
    if (!wslapi) {
        ADD_FAILURE() << "the binding could not be created: " << wslapi.error().text;
        return {};
    }
    return written(app::dispatch(*request, {.wslapi = *wslapi, .host = host}));
}

// The calls of WSL functions that the fake saw, in order, such as
// "WslConfigureDistribution(\"Debian\", 1000, 3)"; memory releases left out.
inline std::vector<std::string> wsl_function_calls() {
    std::vector<std::string> calls = fake_wsl().calls();
    std::erase_if(calls, [](const std::string& call) { return !call.starts_with("Wsl"); });
    return calls;
}

}  // namespace quelp::testing
