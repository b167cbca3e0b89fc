#include "app/run.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/grammar.h"
#include "app/parse.h"
#include "cli_run.h"
#include "fake_host.h"
#include "fake_loader.h"
#include "sys/error_text.h"

// The run reads the command line before it loads anything: help, the version and usage errors
// need no WSL, and a system where it cannot be loaded still shows them.
namespace quelp::app {
namespace {

using cli::testing::words_of;
using Lines = std::vector<std::string>;

class Run : public testing::FakeWslTest {
  protected:
    void SetUp() override {
        FakeWslTest::SetUp();
        fake.missing_libraries["ole32"] = testing::module_not_found;
    }

    const testing::FakeHost host;
};

TEST_F(Run, HelpVersionAndUsageErrorsAreTheParsersOwnAndLoadNothing) {
    struct Case {
        Lines words;  // after the program path
        int exit_status;
    };
    const std::vector<Case> cases = {
        {{"--help"}, 0},                                  // help
        {{"help", "launch"}, 0},                          // a subcommand's help
        {{"--version"}, 0},                               // the version line
        {{}, 1},                                          // help for nothing given
        {{"unregister"}, 1},                              // a missing argument
        {{"set-configuration", "Debian", "-f", "2"}, 1},  // a value refused
        {{"lanch", "Debian"}, 1},                         // a mistyped subcommand
    };
    for (const Case& c : cases) {
        std::vector<sys::CommandLineWord> words = words_of({"quelp.exe"});
        std::string trace;
        for (const std::string& word : c.words) {
            words.push_back({.text = word, .is_unicode = true});
            trace += "[" + word + "]";
        }
        SCOPED_TRACE(trace);
        fake.log.clear();
        const auto parsed = parse_command_line(quelp_grammar(), words);
        ASSERT_FALSE(parsed.has_value());

        const Outcome outcome = outcome_of(words, testing::fake_loader(), host);

        EXPECT_EQ(outcome.text, parsed.error().text);
        EXPECT_EQ(outcome.stream, parsed.error().stream);
        EXPECT_EQ(outcome.exit_status, c.exit_status);
        EXPECT_EQ(fake.log, Lines{});
    }
}

TEST_F(Run, ARequestEndsWithTheLoadThatFailedAndCallsNothing) {
    const Outcome outcome =
        outcome_of(words_of({"quelp.exe", "unregister", "Debian"}), testing::fake_loader(), host);

    EXPECT_EQ(outcome.text,
              "Error: Wslapi::new " + sys::system_error_text(testing::module_not_found) + "\n");
    EXPECT_EQ(outcome.stream, sys::Stream::error);
    EXPECT_EQ(outcome.exit_status, 1);
    EXPECT_EQ(fake.log, Lines{"load ole32"});
    EXPECT_EQ(host.log, Lines{});
}

}  // namespace
}  // namespace quelp::app
