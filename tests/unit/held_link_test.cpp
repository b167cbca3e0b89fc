#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/scratch_files.h"
#include "swapping_host.h"
#include "sys/path.h"

// Another user swaps the destination for a symbolic link to a folder of their own at each of
// register's steps (on Windows a junction serves as well). Wherever the swap falls, nothing runs
// and no link is made where the other user's link leads.
namespace quelp::commands {
namespace {

class HeldLink : public testing::SwapDuringRegister {
  protected:
    // Moves the destination away and puts a symbolic link to `target` in its place; false where
    // this system moves no held folder (Windows) or makes no symbolic link to a folder.
    bool swap_for_link_to(const std::string& target) {
        std::error_code refused;
        std::filesystem::rename(destination_, destination_ + "-moved", refused);
        linked_ = !refused && testing::make_folder_link(target, destination_);
        return linked_;
    }
    // Registers with `hook` swapping the destination for a link to the other folder the first
    // time that it meets the destination's path.
    testing::HandlerRun register_swapping_at(testing::Swap& hook) {
        hook = [&](const std::string& path) {
            if (path == destination_ && !linked_) {
                swap_for_link_to(other_);
            }
        };
        return register_now();
    }

    ~HeldLink() override {
        if (linked_) {
            testing::remove_folder_link(destination_);
        }
    }

    const std::string other_ = testing::make_unique_folder(folder_);
    bool linked_ = false;
};

// The destination, with the new link in it, is moved away, and a symbolic link to the folder of
// the running program takes its place: the hold then opens the running program itself, so its
// identity is right, but the copy would be started by a path that the link's owner can point
// elsewhere at any moment.
TEST_F(HeldLink, ADestinationSwappedForALinkToTheProgramsFolderIsRefusedAndNothingRuns) {
    host_.after_link_made = [&](const std::string&) {
        swap_for_link_to(std::string(*sys::parent_folder(executable_)));
    };
    const auto run = register_now();
    if (!linked_) {
        GTEST_SKIP() << "this system moves no held folder, or makes no symbolic link to a folder";
    }

    EXPECT_EQ(run.error, not_this_program());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(host_.runs, std::vector<std::string>{});
}

TEST_F(HeldLink, ADestinationSwappedForALinkRightAfterItIsMadeIsRefusedBeforeAnyLink) {
    const auto run = register_swapping_at(host_.after_folder_made);
    if (!linked_) {
        GTEST_SKIP() << "this system makes no symbolic link to a folder here";
    }

    expect_refused_before_any_link(run, changed(sys::system_host().canonical_path(other_).value()),
                                   other_);
}

// A destination that exists already is swapped right after register first read where it leads.
TEST_F(HeldLink, AFoundDestinationSwappedForALinkAfterItWasFirstReadIsRefusedBeforeAnyLink) {
    std::filesystem::create_directory(destination_);
    const auto run = register_swapping_at(host_.after_canonical_path);
    if (!linked_) {
        GTEST_SKIP() << "this system makes no symbolic link to a folder here";
    }

    expect_refused_before_any_link(run, changed(sys::system_host().canonical_path(other_).value()),
                                   other_);
}

// Once register holds the destination, what it makes is made in that folder, wherever its name
// now leads: Windows refuses the move (win32/held_link_test.cpp); POSIX allows it, and the link is
// made in the folder that was held, under its new name, where it is not the link register meant.
TEST_F(HeldLink, ADestinationMovedAwayOnceLocatedGetsTheLinkInTheHeldFolderAndNothingRuns) {
    host_.after_folder_located = [&](const std::string&) { swap_for_link_to(other_); };
    const auto run = register_now();
    if (!linked_) {
        GTEST_SKIP() << "this system moves no held folder, or makes no symbolic link to a folder";
    }

    EXPECT_EQ(run.error, not_this_program());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(host_.runs, std::vector<std::string>{});
    EXPECT_FALSE(has_link(other_));
    EXPECT_TRUE(has_link(destination_ + "-moved"));
}

}  // namespace
}  // namespace quelp::commands
