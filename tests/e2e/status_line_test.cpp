// The status line that a console shows while WSL registers a distro.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "e2e_fixture.h"

namespace quelp::e2e {
namespace {

namespace fs = std::filesystem;

// Long enough for the status line to be shown twice, at one and at two seconds.
constexpr const char* slow_registration_milliseconds = "2700";

// What a terminal shows once it has taken in `transcript`: its lines, trailing blanks removed,
// joined by line feeds, and where the cursor stands. It knows what the program and Wine's
// console send: characters, carriage return, line feed and "erase to the end of the line"
// (ESC [ K); any other control sequence, such as Wine's hiding of the cursor, shows nothing.
// With a width, a character that finds no room on its row wraps onto a new one, as a terminal
// does; each character takes one column.
struct Screen {
    std::string text;
    std::size_t cursor_column = 0;
};

std::size_t character_size(char lead) {
    const auto byte = static_cast<unsigned char>(lead);
    return byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
}

Screen shown_on_terminal(const std::string& transcript, std::size_t width = std::string::npos) {
    std::vector<std::vector<std::string>> lines(1);  // one character in each cell
    std::size_t column = 0;
    for (std::size_t i = 0; i < transcript.size();) {
        if (transcript[i] == '\x1b') {
            const std::size_t end =
                std::min(transcript.find_first_of("ABCDEFGHJKSTfhlmnsu", i + 2), transcript.size());
            if (end < transcript.size() && transcript[end] == 'K') {
                lines.back().resize(std::min(lines.back().size(), column));
            }
            i = end + 1;
        } else if (transcript[i] == '\r' || transcript[i] == '\n') {
            if (transcript[i] == '\n') {
                lines.emplace_back();
            }
            column = 0;
            ++i;
        } else {
            if (column == width) {
                lines.emplace_back();
                column = 0;
            }
            std::vector<std::string>& row = lines.back();
            const std::size_t size = character_size(transcript[i]);
            if (row.size() <= column) {
                row.resize(column + 1, " ");
            }
            row[column++] = transcript.substr(i, size);
            i += size;
        }
    }
    Screen screen{.text = "", .cursor_column = column};
    for (std::size_t n = 0; n < lines.size(); ++n) {
        std::string shown;
        for (const std::string& cell : lines[n]) {
            shown += cell;
        }
        screen.text += shown.substr(0, shown.find_last_not_of(' ') + 1);
        screen.text += n + 1 < lines.size() ? "\n" : "";
    }
    return screen;
}

class StatusLine : public E2eFixture {
  protected:
    // A registration into `destination` in the work folder.
    QuelpRun slow_registration(const std::string& name,
                               const std::string& destination = "distro") const {
        const fs::path archive = make_archive("rootfs.tar.gz");
        QuelpRun run = run_here({"register", name, "-s", quelp.path_seen(archive), "-d",
                                 quelp.path_seen(work_ / destination)});
        run.environment = {{"WSLSIM_REGISTER_MILLISECONDS", slow_registration_milliseconds}};
        return run;
    }
};

TEST_F(StatusLine, AConsoleShowsTheTimeOfASlowRegistrationAndNothingIsLeftOfIt) {
    lenient_wsl_ = true;  // WSL itself refuses the second name
    // (Wine's console shows characters outside the Basic Multilingual Plane as U+FFFD, so the
    // names keep within it.)
    for (const std::string name : {"Alpine",
                                   "D\xC3\xA9"
                                   "bian \xE4\xB8\xAD"}) {
        SCOPED_TRACE(name);
        const std::string destination = "distro-" + std::to_string(name.size());
        QuelpRun run = slow_registration(name, destination);
        run.on_terminal = true;
        const RunResult result = quelp.run(run);
        EXPECT_NE(result.output.find("Registering " + name + "... 0:01"), std::string::npos)
            << result.output;
        EXPECT_NE(result.output.find("Registering " + name + "... 0:02"), std::string::npos)
            << result.output;
        const Screen screen = shown_on_terminal(result.output);
        EXPECT_EQ(screen.text, "");
        EXPECT_EQ(screen.cursor_column, 0u);
        EXPECT_EQ(result.status, 0);
        EXPECT_TRUE(fs::exists(work_ / destination / "ext4.vhdx"));
    }
}

TEST_F(StatusLine, OnANarrowConsoleTheLineIsCutToOneRowAndNothingIsLeftOfIt) {
    // 63 columns in all, and a new row on the terminal for each 30 of them, were it not cut.
    QuelpRun run = slow_registration("Alpine-with-a-name-longer-than-the-terminal");
    run.on_terminal = true;
    run.terminal_columns = 30;
    const RunResult result = quelp.run(run);
    EXPECT_NE(result.output.find("Registering Alpine-with- 0:01"), std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find("Registering Alpine-with- 0:02"), std::string::npos)
        << result.output;
    const Screen screen = shown_on_terminal(result.output, 30);
    EXPECT_EQ(screen.text, "");
    EXPECT_EQ(screen.cursor_column, 0u);
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(fs::exists(work_ / "distro" / "ext4.vhdx"));
}

// A tab or a line feed in the name would spread the line over more columns or rows than its
// erasure covers: the line shows them escaped, and is erased whole. (WSL refuses such names at
// once, before the line appears; the substitute is told to accept them.)
TEST_F(StatusLine, ControlCharactersOfTheNameAreShownEscapedAndNothingIsLeftOfThem) {
    struct Case {
        std::string name;
        std::string shown;
        std::string destination;
    };
    const std::vector<Case> cases = {
        {"Alpine\tLinux", "Alpine\\tLinux", "distro-tab"},
        {"Alpine\nLinux", "Alpine\\nLinux", "distro-line-feed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        QuelpRun run = slow_registration(c.name, c.destination);
        run.environment.emplace_back("WSLSIM_LENIENT", "1");
        run.on_terminal = true;
        const RunResult result = quelp.run(run);
        EXPECT_NE(result.output.find("Registering " + c.shown + "... 0:01"), std::string::npos)
            << result.output;
        const Screen screen = shown_on_terminal(result.output);
        EXPECT_EQ(screen.text, "");
        EXPECT_EQ(screen.cursor_column, 0u);
        EXPECT_EQ(result.status, 0);
    }
}

TEST_F(StatusLine, TheStatusLineIsErasedWithBlanksOverItsWholeWidth) {
    // Under Wine the console turns the blanks into its own "erase to the end of the line".
    if (quelp.under_wine()) {
        GTEST_SKIP() << "Wine's console rewrites what reaches the terminal";
    }
    QuelpRun run = slow_registration("Alpine");
    run.on_terminal = true;
    const RunResult result = quelp.run(run);
    const std::size_t width = std::string("Registering Alpine... 0:02").size();
    EXPECT_TRUE(result.output.ends_with("\r" + std::string(width, ' ') + "\r")) << result.output;
}

TEST_F(StatusLine, AMessageAfterASlowRegistrationStartsOnAClearedLine) {
    QuelpRun run = slow_registration("Alpine");
    run.environment.emplace_back("WSLSIM_FAIL", "WslRegisterDistribution=0x8004030B");
    run.on_terminal = true;
    const RunResult result = quelp.run(run);
    EXPECT_NE(result.output.find("Registering Alpine... 0:01"), std::string::npos) << result.output;
    EXPECT_EQ(shown_on_terminal(result.output).text,
              "I cannot register \"Alpine\"\nError: HRESULT == 0x8004030B\n");
    EXPECT_EQ(result.status, 1);
}

// How long the substitute took over the registration, by its own files: from the line that it
// logged for the call, its last, to the registry that it wrote at the end. None when it wrote no
// registry.
std::optional<std::chrono::duration<double>> recorded_registration_time(const fs::path& state) {
    std::error_code missing;
    const fs::file_time_type end = fs::last_write_time(state / "registry.txt", missing);
    if (missing) {
        return std::nullopt;
    }
    return end - fs::last_write_time(state / "calls.log");
}

// The registration takes a second or more on a loaded machine, where the line rightly shows:
// then it is run once more, into a fresh folder and state, and judged only when it was quick.
TEST_F(StatusLine, ARegistrationWithinASecondShowsNoStatusLine) {
    for (int attempt = 1;; ++attempt) {
        const std::string destination = "distro-" + std::to_string(attempt);
        QuelpRun run = slow_registration("Alpine", destination);
        run.environment.clear();  // at the substitute's own speed
        run.on_terminal = true;
        const RunResult result = quelp.run(run);
        const auto took = recorded_registration_time(state_);
        if (took && *took >= std::chrono::seconds(1)) {
            const std::string why = "the substitute's registration took " +
                                    std::to_string(took->count()) + " s, a second or more";
            if (attempt == 2) {
                GTEST_SKIP() << why << ", twice: this machine is too busy for the test";
            }
            std::cout << why << ": registering once more\n";
            fs::remove(state_ / "registry.txt");
            forget_calls();
            continue;
        }
        EXPECT_EQ(result.output.find("Registering"), std::string::npos) << result.output;
        if (!quelp.under_wine()) {  // Wine's console sends control sequences of its own
            EXPECT_EQ(result.output, "");
        }
        EXPECT_EQ(result.status, 0);
        EXPECT_TRUE(fs::exists(work_ / destination / "ext4.vhdx"));
        return;
    }
}

// Whether a console shows the line is judged on standard error, where the line goes, whatever
// standard output is: with only standard error sent to a file, the file holds what it holds
// without the line, and the terminal shows nothing.
TEST_F(StatusLine, WithOnlyStandardErrorRedirectedTheFileHoldsNoStatusLine) {
    struct Case {
        std::string name;
        std::string failure;  // WSLSIM_FAIL; empty: none
        std::string error;
        int status;
    };
    const std::vector<Case> cases = {
        {"Alpine", "", "", 0},
        {"Debian", "WslRegisterDistribution=0x8004030B",
         "I cannot register \"Debian\"\nError: HRESULT == 0x8004030B\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuelpRun run = slow_registration(c.name, "distro-" + c.name);
        if (!c.failure.empty()) {
            run.environment.emplace_back("WSLSIM_FAIL", c.failure);
        }
        run.on_terminal = true;
        run.redirected = Stream::error;
        const RunResult result = quelp.run(run);
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(result.output.find("Registering"), std::string::npos) << result.output;
        EXPECT_EQ(shown_on_terminal(result.output).text, "");
        if (!quelp.under_wine()) {  // Wine's console sends control sequences of its own
            EXPECT_EQ(result.output, "");
        }
        EXPECT_EQ(result.status, c.status);
    }
}

TEST_F(StatusLine, WithOnlyStandardOutputRedirectedTheLineIsShownAndErased) {
    QuelpRun run = slow_registration("Alpine");
    run.on_terminal = true;
    run.redirected = Stream::output;
    const RunResult result = quelp.run(run);
    EXPECT_NE(result.error.find("Registering Alpine... 0:01"), std::string::npos) << result.error;
    const Screen screen = shown_on_terminal(result.error);
    EXPECT_EQ(screen.text, "");
    EXPECT_EQ(screen.cursor_column, 0u);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(fs::exists(work_ / "distro" / "ext4.vhdx"));
}

TEST_F(StatusLine, RedirectedASlowRegistrationWritesNothing) {
    const RunResult result = quelp.run(slow_registration("Alpine"));
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(fs::exists(work_ / "distro" / "ext4.vhdx"));
}

}  // namespace
}  // namespace quelp::e2e
