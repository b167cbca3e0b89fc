#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "program_run.h"

// The program under test, native or under Wine, as the settings file named by the environment
// variable QUELP_E2E_SETTINGS says, one "name=value" per line:
//   mode      "native" or "wine"
//   program   the quelp executable
//   prefix-with-wslapi, prefix-without-wslapi, prefix-without-configure
//             Wine prefixes whose system32 holds the substitute WSL, nothing, or the substitute
//             without WslConfigureDistribution
//   launcher  words put before the program, such as a valgrind command line (native only)
//   wine      the command that runs a Windows program under Wine (under Wine only)
namespace quelp::e2e {

// Which WSL the system offers the program.
enum class Wsl { substitute, missing, without_configure };

enum class Stream { output, error };

struct QuelpRun {
    std::vector<std::string> arguments;  // after the program path
    std::filesystem::path working_directory;
    std::filesystem::path state_folder;  // the substitute's WSLSIM_HOME
    // WSLSIM_LENIENT=1: the substitute accepts the names and user IDs that WSL refuses.
    bool lenient_wsl = false;
    Wsl wsl = Wsl::substitute;
    std::filesystem::path program;  // empty: the program under test
    std::vector<std::pair<std::string, std::string>> environment;
    // Standard output and error on a terminal (a pseudo-terminal of `script`) instead of files;
    // what the terminal showed comes back as the output.
    bool on_terminal = false;
    // On the terminal, this one stream goes to a file instead, as a shell's > or 2> sends it: its
    // bytes come back as its own field of the result, what the terminal showed as the other's.
    std::optional<Stream> redirected;
    // The terminal's width in columns; none: as `script` sets it.
    std::optional<int> terminal_columns;
};

class QuelpUnderTest {
  public:
    static const QuelpUnderTest& get();

    bool under_wine() const { return under_wine_; }
    const std::filesystem::path& program() const { return program_; }
    // The program's file name as a user types it: "quelp.exe" or "quelp".
    std::string program_name() const { return program_.filename().string(); }

    // A host path as the program sees it: unchanged natively, Z:\... under Wine.
    std::string path_seen(const std::filesystem::path& path) const;
    // The canonical form the program reports for an existing host path: \\?\Z:\... under Wine.
    std::string canonical_seen(const std::filesystem::path& path) const;

    RunResult run(const QuelpRun& run) const;
    // Whether the Wsl variant exists for this build (the native build has only the substitute).
    bool offers(Wsl wsl) const;

  private:
    QuelpUnderTest();
    bool under_wine_ = false;
    std::filesystem::path program_;
    std::filesystem::path prefix_with_, prefix_without_, prefix_without_configure_;
    std::vector<std::string> launcher_;
    std::string wine_;
};

}  // namespace quelp::e2e
