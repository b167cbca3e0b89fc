#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/scratch_files.h"
#include "swapping_host.h"
#include "sys/path.h"

namespace quelp::commands {
namespace {

using HeldLink = testing::SwapDuringRegister;

// The destination, with the new link in it, is moved away, and a symbolic link to the folder of
// the running program takes its place (on Windows a junction serves as well): the hold then
// opens the running program itself, so its identity is right, but the copy would be started by
// a path that the link's owner can point elsewhere at any moment.
TEST_F(HeldLink, ADestinationSwappedForALinkToTheProgramsFolderIsRefusedAndNothingRuns) {
    bool linked = false;
    host_.swap = [&](const std::string&) {
        std::filesystem::rename(destination_, destination_ + "-moved");
        linked =
            testing::make_folder_link(std::string(*sys::parent_folder(executable_)), destination_);
    };
    const auto run = register_now();
    if (!linked) {
        GTEST_SKIP() << "this system makes no symbolic link to a folder here";
    }
    testing::remove_folder_link(destination_);

    EXPECT_EQ(run.error, not_this_program());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(host_.runs, std::vector<std::string>{});
}

}  // namespace
}  // namespace quelp::commands
