// Registrations running at the same time, into folders of their own and into one folder.
#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <future>
#include <latch>
#include <string>
#include <vector>

#include "e2e_fixture.h"

namespace quelp::e2e {
namespace {

namespace fs = std::filesystem;

class Concurrency : public E2eFixture {};

TEST_F(Concurrency, EightRegistrationsAtOnceIntoEightFoldersAllSucceed) {
    make_archive("rootfs.tar.gz");
    constexpr std::size_t count = 8;
    // Each task waits here until all eight have arrived, so the registrations overlap instead of
    // following the order in which their threads were created.
    std::latch start(count);
    std::vector<std::future<RunResult>> runs;
    runs.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // `std::launch::async` is needed: a deferred task would first run inside `get()` and wait
        // at the latch for others that never start. `i` is copied because the loop goes on
        // changing it.
        runs.push_back(std::async(std::launch::async, [this, i, &start] {
            start.arrive_and_wait();
            const std::string n = std::to_string(i);
            return run({"register", "Parallel" + n, "-s", "rootfs.tar.gz", "-d", "parallel" + n});
        }));
    }
    std::vector<std::string> expected_blocks;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        SCOPED_TRACE("Parallel" + n);
        const RunResult result = runs[i].get();
        EXPECT_EQ(result.error, "");
        EXPECT_EQ(result.status, 0);
        EXPECT_TRUE(fs::exists(work_ / ("parallel" + n) / "ext4.vhdx"));
        expected_blocks.push_back(
            fresh_block("Parallel" + n, quelp.path_seen(work_ / ("parallel" + n))));
    }
    // Registrations can finish in any order, so the blocks are sorted. The expected ones are in
    // order already as long as the numbers have one digit: "Parallel10" would sort before
    // "Parallel2".
    std::vector<std::string> blocks = registry_blocks(registry());
    std::ranges::sort(blocks);
    EXPECT_EQ(blocks, expected_blocks);
    // Three calls for each registration, two queries and the registration itself: 24.
    EXPECT_EQ(calls().size(), 3u * count);
}

TEST_F(Concurrency, TwoRegistrationsAtOnceIntoOneFolderLetExactlyOneSucceed) {
    make_archive("rootfs.tar.gz");
    const std::string names[] = {"First", "Second"};
    std::latch start(2);
    std::vector<std::future<RunResult>> runs;
    for (const std::string& name : names) {
        runs.push_back(std::async(std::launch::async, [this, &name, &start] {
            start.arrive_and_wait();
            return run({"register", name, "-s", "rootfs.tar.gz", "-d", "shared"});
        }));
    }
    const RunResult results[] = {runs[0].get(), runs[1].get()};
    // The two booleans differ only if exactly one run succeeded; two successes or two failures
    // stop the test before a winner is chosen.
    ASSERT_NE(results[0].status == 0, results[1].status == 0) << results[0].error << "\n---\n"
                                                              << results[1].error;
    const std::size_t winner = results[0].status == 0 ? 0 : 1;
    const std::string& loser_name = names[1 - winner];
    const RunResult& loser = results[1 - winner];
    EXPECT_EQ(results[winner].error, "");
    EXPECT_EQ(loser.status, 1);

    const fs::path shared = work_ / "shared";
    // The loser can meet the winner's work at three points: the link is already there when
    // checked, it appears before the loser's own link is made, or the registration itself is
    // refused. Which one depends on timing, so each is accepted, and no other error.
    const std::string link_taken =
        "\"" + link_seen(shared) + "\" already exists. Please remove it first\n";
    const std::string link_failed =
        "I cannot create a hard link to \"" + quelp.canonical_seen(shared) + "\"\nError: ";
    const std::string refused = "I cannot register \"" + loser_name + "\"\nError: HRESULT == ";
    const bool clear =
        loser.error == link_taken ||
        (loser.error.starts_with(link_failed) &&
         loser.error.ends_with(quelp.under_wine() ? " (os error 183)\n" : " (os error 17)\n")) ||
        loser.error == refused + "0x80070050\n" || loser.error == refused + "0x800700B7\n";
    EXPECT_TRUE(clear) << loser.error;
    // The loser must leave no entry behind, and the winner's must be intact.
    EXPECT_EQ(registry_blocks(registry()),
              std::vector<std::string>{fresh_block(names[winner], quelp.path_seen(shared))});
}

}  // namespace
}  // namespace quelp::e2e
