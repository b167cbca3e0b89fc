#include <filesystem>
#include <string>
#include <vector>

#include "e2e_fixture.h"

namespace quelp::e2e {
namespace {

namespace fs = std::filesystem;

class EmptyDestination : public E2eFixture {};

// An empty --dest names no folder: creating it fails, as nothing is above it, and nothing is
// made anywhere.
TEST_F(EmptyDestination, IsAFolderThatCannotBeCreatedAndNothingIsMade) {
    make_archive("rootfs.tar.gz");
    const RunResult result = run({"register", "Alpine", "-s", "rootfs.tar.gz", "-d", ""});
    EXPECT_EQ(result.error, "Error: I cannot create \"\"\nError: failed to create whole tree\n");
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.status, 1);

    std::vector<std::string> left;
    for (const fs::directory_entry& entry : fs::directory_iterator(work_)) {
        left.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(left, std::vector<std::string>{"rootfs.tar.gz"});
    EXPECT_EQ(calls(), std::vector<std::string>{"WslIsDistributionRegistered\tAlpine"});
    EXPECT_EQ(registry().find("Alpine"), std::string::npos);
}

}  // namespace
}  // namespace quelp::e2e
