#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// Runs a real executable as a process, the way a user's shell would, and records what it did.
namespace quelp::e2e {

struct RunResult {
    std::string output;  // standard output, as bytes
    std::string error;   // standard error, as bytes
    int status = -1;     // exit status; -1 when the process was killed at the time-out
};

struct RunOptions {
    std::filesystem::path working_directory;                       // empty: this process's own
    std::vector<std::pair<std::string, std::string>> environment;  // added to this process's
    int timeout_seconds = 60;
};

// Starts `argv[0]` with `argv` and no standard input. Output goes through files, never pipes:
// background processes that inherit a pipe can hold it open long after the program ended.
RunResult run_process(const std::vector<std::string>& argv, const RunOptions& options);

}  // namespace quelp::e2e
