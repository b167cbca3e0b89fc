// Registrations running at the same time, into folders of their own and into one folder.
#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <future>
#include <iostream>
#include <latch>
#include <string>
#include <string_view>
#include <vector>

#include "e2e_fixture.h"

namespace quelp::e2e {
namespace {

namespace fs = std::filesystem;

// Where the system refuses Wine a fixed layout (see scripts/wine-fixed-layout), Wine now and then
// fails to start the copy that register runs, before anything runs in it; quelp then ends with
// this, having asked WSL only whether the name is taken.
constexpr std::string_view wine_start_failure =
    "Error: internal fault: CreateProcessW: Internal error. (os error 1359)\n";

// `destination` is the folder of the last attempt, so that checks look where the distro really
// ended up, such as "parallel3-again" instead of "parallel3".
struct Registration {
    std::string destination;
    RunResult result;
    bool run_again = false;  // after Wine's failure to start the copy
};

class Concurrency : public E2eFixture {
  protected:
    // Registers `name` into `destination`; after Wine's failure to start the copy, once more
    // into a fresh folder: the first keeps the link that was made there.
    Registration register_into(const std::string& name, const std::string& destination) const {
        Registration registration;
        registration.destination = destination;
        registration.result = run({"register", name, "-s", "rootfs.tar.gz", "-d", destination});
        // Both the status and the full error text must match. Other failures, and a second failure
        // of this kind, are handed back as they are and fail the test that called.
        if (registration.result.status == 1 && registration.result.error == wine_start_failure) {
            registration.destination += "-again";
            registration.run_again = true;
            registration.result =
                run({"register", name, "-s", "rootfs.tar.gz", "-d", registration.destination});
        }
        return registration;
    }
};

TEST_F(Concurrency, EightRegistrationsAtOnceIntoEightFoldersAllSucceed) {
    make_archive("rootfs.tar.gz");
    constexpr std::size_t count = 8;
    // Holds every task until all have arrived, so that the registrations overlap. The count must
    // equal the number of tasks: with fewer arrivals they would wait forever. It is declared
    // before the futures and so outlives them, as their destructors wait for the tasks that use
    // it.
    std::latch start(count);
    std::vector<std::future<Registration>> runs;
    runs.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // `std::launch::async` is required: a deferred task would run only inside `get()`, and the
        // first would block at the latch with no other to release it. `i` is captured by value
        // because the loop goes on changing it.
        runs.push_back(std::async(std::launch::async, [this, i, &start] {
            start.arrive_and_wait();
            const std::string n = std::to_string(i);
            return register_into("Parallel" + n, "parallel" + n);
        }));
    }
    std::vector<std::string> expected_blocks;
    std::size_t runs_again = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string name = "Parallel" + std::to_string(i);
        SCOPED_TRACE(name);
        const Registration registration = runs[i].get();
        if (registration.run_again) {
            std::cout << name << ": Wine did not start the copy (os error 1359), so it was "
                      << "registered once more, into " << registration.destination << "\n";
            ++runs_again;
        }
        EXPECT_EQ(registration.result.error, "");
        EXPECT_EQ(registration.result.status, 0);
        const fs::path destination = work_ / registration.destination;
        EXPECT_TRUE(fs::exists(destination / "ext4.vhdx"));
        expected_blocks.push_back(fresh_block(name, quelp.path_seen(destination)));
    }
    // Blocks may appear in whatever order the registrations finished, so they are sorted. The
    // expected ones are already in order because the names end in a single digit; from ten tasks
    // on, "Parallel10" would sort before "Parallel2".
    std::vector<std::string> blocks = registry_blocks(registry());
    std::ranges::sort(blocks);
    EXPECT_EQ(blocks, expected_blocks);
    // A full registration makes three calls, two queries and the registration, and a failed start
    // adds the one query made before it. Eight tasks with one repeat give 3 * 8 + 1 = 25.
    EXPECT_EQ(calls().size(), 3u * count + runs_again);
}

TEST_F(Concurrency, TwoRegistrationsAtOnceIntoOneFolderLetExactlyOneSucceed) {
    make_archive("rootfs.tar.gz");
    // The tasks hold references to these strings, so the array must live until both have finished.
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
    // Comparing the two success flags for inequality rules out both double success and double
    // failure; without that, `winner` below would be meaningless.
    ASSERT_NE(results[0].status == 0, results[1].status == 0) << results[0].error << "\n---\n"
                                                              << results[1].error;
    const std::size_t winner = results[0].status == 0 ? 0 : 1;
    const std::string& loser_name = names[1 - winner];
    const RunResult& loser = results[1 - winner];
    EXPECT_EQ(results[winner].error, "");
    EXPECT_EQ(loser.status, 1);

    const fs::path shared = work_ / "shared";
    // How the loser fails depends on how far it got before the winner: it finds the link there
    // already, fails to create it, or is refused by WSL when registering. For the second way only
    // the start and the end of the message are compared, since the system's wording between them
    // differs by platform. The HRESULTs wrap Win32 codes in their low 16 bits: 0x800700B7 holds
    // 0xB7, which is 183, the same "already exists" code that the link failure shows under Wine.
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
    EXPECT_EQ(registry_blocks(registry()),
              std::vector<std::string>{fresh_block(names[winner], quelp.path_seen(shared))});
}

}  // namespace
}  // namespace quelp::e2e
