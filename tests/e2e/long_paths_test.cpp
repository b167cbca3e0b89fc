// Paths longer than the 260 characters of Windows' MAX_PATH, for the archive and the destination.
#include <filesystem>
#include <string>
#include <vector>

#include "e2e_fixture.h"

namespace quelp::e2e {
namespace {

namespace fs = std::filesystem;

class LongPaths : public E2eFixture {
  protected:
    // A folder below the work folder whose path, with a file name added, is longer than 260
    // characters.
    fs::path long_folder(const std::string& kind) const {
        const fs::path folder = work_ / (kind + "-" + std::string(90, 'l')) / std::string(90, 'o') /
                                std::string(90, 'n');
        fs::create_directories(folder);
        return folder;
    }

    // Registers the distro "Long" from `archive` into `destination`, both given as absolute
    // paths, and checks everything that a successful registration leaves.
    void expect_registered_from(const fs::path& archive, const fs::path& destination) const {
        const RunResult result = run({"register", "Long", "-s", quelp.path_seen(archive), "-d",
                                      quelp.path_seen(destination)});
        EXPECT_EQ(result.error, "");
        EXPECT_EQ(result.output, "");
        EXPECT_EQ(result.status, 0);
        EXPECT_TRUE(same_file(destination / quelp.program_name(), quelp.program()));
        EXPECT_TRUE(fs::exists(destination / "ext4.vhdx"));
        EXPECT_EQ(registry_blocks(registry()),
                  std::vector<std::string>{fresh_block("Long", quelp.path_seen(destination))});
        const auto log = calls();
        ASSERT_EQ(log.size(), 3u) << ::testing::PrintToString(log);
        EXPECT_TRUE(log[2].starts_with("WslRegisterDistribution\tLong\t" +
                                       percent_encoded(quelp.canonical_seen(archive)) + "\t"))
            << log[2];
    }
};

TEST_F(LongPaths, RegisterTakesASourcePathLongerThan260Characters) {
    const fs::path archive =
        make_archive((long_folder("source").lexically_relative(work_) / "rootfs.tar.gz").string());
    ASSERT_GT(quelp.path_seen(archive).size(), 260u);
    expect_registered_from(archive, work_ / "short");
}

TEST_F(LongPaths, RegisterTakesADestinationPathLongerThan260Characters) {
    const fs::path destination = long_folder("destination") / "distro";
    ASSERT_GT(quelp.path_seen(destination).size(), 260u);
    if (!quelp.under_wine()) {
        expect_registered_from(make_archive("rootfs.tar.gz"), destination);
        return;
    }
    // Wine's CreateProcessW cannot start a program whose path is longer than MAX_PATH, so the
    // copy in such a folder cannot be started: the hand-off fails as an internal fault, after
    // the folder and the link were made, and nothing is registered.
    make_archive("rootfs.tar.gz");
    const RunResult result =
        run({"register", "Long", "-s", "rootfs.tar.gz", "-d", quelp.path_seen(destination)});
    EXPECT_TRUE(result.error.starts_with("Error: internal fault: CreateProcessW: "))
        << result.error;
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(same_file(destination / quelp.program_name(), quelp.program()));
    EXPECT_EQ(registry(), "");
}

}  // namespace
}  // namespace quelp::e2e
