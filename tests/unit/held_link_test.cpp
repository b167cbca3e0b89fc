#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "base/path.h"
#include "support/scratch_files.h"
#include "swapping_host.h"

// Another user swaps the destination, or the folder above it, for a symbolic link to a folder of
// their own at each of register's looks and steps (on Windows a junction serves as well).
// Wherever the swap falls, register refuses, or registers in the folder that the path names by
// then, as it would had the link been there from the start: nothing runs elsewhere, and no link
// is made where register did not mean it.
namespace quelp::commands {
namespace {

class HeldLink : public testing::SwapDuringRegister {
  protected:
    // Moves `folder` away and puts a symbolic link to `target` in its place; false where this
    // system moves no held folder (Windows) or makes no symbolic link to a folder.
    bool swap_for_link_to(const std::string& folder, const std::string& target) {
        std::error_code refused;
        std::filesystem::rename(folder, folder + "-moved", refused);
        linked_ = !refused && testing::make_folder_link(target, folder);
        if (linked_) {
            swapped_ = folder;
        }
        return linked_;
    }
    // Registers with `hook` swapping `folder` for a link to the other folder the first time that
    // it meets a path that `names` names.
    testing::HandlerRun register_swapping_at(testing::Swap& hook, const std::string& folder,
                                             bool (*names)(const std::string&)) {
        hook = [this, &folder, names](const std::string& path) {
            if (names(path) && !linked_) {
                swap_for_link_to(folder, other_);
            }
        };
        return register_now();
    }

    std::string canonical(const std::string& folder) const {
        return sys::system_host().canonical_path(folder).value();
    }

    ~HeldLink() override {
        if (linked_) {
            testing::remove_folder_link(swapped_);
        }
    }

    const std::string other_ = testing::make_unique_folder(folder_);
    bool linked_ = false;
    std::string swapped_;
};

// The destination, with the new link in it, is moved away, and a symbolic link to the folder of
// the running program takes its place: the hold then opens the running program itself, so its
// identity is right, but the copy would be started by a path that the link's owner can point
// elsewhere at any moment.
TEST_F(HeldLink, ADestinationSwappedForALinkToTheProgramsFolderIsRefusedAndNothingRuns) {
    host_.after_link_made = [&](const std::string&) {
        swap_for_link_to(destination_, std::string(*sys::parent_folder(executable_)));
    };
    const auto run = register_now();
    if (!linked_) {
        GTEST_SKIP() << "this system moves no held folder, or makes no symbolic link to a folder";
    }

    EXPECT_EQ(run.error, not_this_program());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(host_.runs, std::vector<std::string>{});
}

// Looked for and not found, the destination is then made in the folder above, held: a link put
// at its name meanwhile is followed there, and found to lead elsewhere.
TEST_F(HeldLink, ALinkPutWhereTheMissingDestinationWasLookedForIsRefusedBeforeAnyLink) {
    host_.after_missing = [&](const std::string& path) {
        if (names_destination(path) && !linked_) {
            linked_ = testing::make_folder_link(other_, destination_);
            swapped_ = destination_;
        }
    };
    const auto run = register_now();
    if (!linked_) {
        GTEST_SKIP() << "this system makes no symbolic link to a folder here";
    }

    expect_refused_before_any_link(run, changed(canonical(other_)), other_);
}

// The folder above a missing destination is swapped once the destination was looked for and not
// found, before register first opens that folder: to any program, the same as a link that was
// there from the start. The distro goes where the path leads by then, and nowhere else.
TEST_F(HeldLink, AFolderAboveSwappedBeforeItIsFirstOpenedLeadsTheRegistrationWhereThePathNames) {
    const std::string above = join(folder_, "above");
    std::filesystem::create_directory(above);
    destination_ = join(above, "distro");
    const auto run = register_swapping_at(host_.after_missing, above, names_destination);
    if (!linked_) {
        GTEST_SKIP() << "this system makes no symbolic link to a folder here";
    }

    EXPECT_EQ(run.error, "");
    const std::string link =
        join(join(canonical(other_), "distro"), std::string(sys::last_component(executable_)));
    EXPECT_EQ(host_.runs, std::vector<std::string>{link});
    EXPECT_FALSE(has_link(join(above + "-moved", "distro")));
}

// The destination swapped for a link, its folder moved away, right after one of register's steps
// in it: register finds the folder that it holds elsewhere when it reads where it is, right before
// the link.
struct StepInTheDestination {
    const char* name;
    testing::Swap testing::SwappingHost::*after;
    bool exists_before;  // the destination is there before register, and held at the first look

    // Shown by its name in the test's name.
    friend void PrintTo(const StepInTheDestination& step, std::ostream* out) { *out << step.name; }
};

class HeldLinkAfterAStep : public HeldLink,
                           public ::testing::WithParamInterface<StepInTheDestination> {};

// Made by register, or found there; Windows refuses the move once it is held
// (win32/held_link_test.cpp), POSIX allows it.
INSTANTIATE_TEST_SUITE_P(
    Steps, HeldLinkAfterAStep,
    ::testing::Values(StepInTheDestination{"RightAfterItIsMade",
                                           &testing::SwappingHost::after_folder_made, false},
                      StepInTheDestination{"FoundThenLocated",
                                           &testing::SwappingHost::after_folder_located, true},
                      StepInTheDestination{"MadeThenLocated",
                                           &testing::SwappingHost::after_folder_located, false}),
    [](const ::testing::TestParamInfo<StepInTheDestination>& step) {
        return std::string(step.param.name);
    });

TEST_P(HeldLinkAfterAStep, ADestinationSwappedForALinkIsRefusedBeforeAnyLink) {
    const StepInTheDestination& step = GetParam();
    if (step.exists_before) {
        std::filesystem::create_directory(destination_);
    }
    const auto run = register_swapping_at(host_.*step.after, destination_, names_destination);
    if (!linked_) {
        GTEST_SKIP() << "this system moves no held folder, or makes no symbolic link to a folder";
    }

    expect_refused_before_any_link(run, changed(canonical(destination_ + "-moved")), other_);
}

// Register looks for the link's name in the folder that it holds, not by the path: moved away,
// the found destination is refused as changed, whatever the folder in its place holds.
TEST_F(HeldLink, AFoundDestinationMovedAwayIsRefusedAsChangedWhateverIsNowAtItsPath) {
    std::filesystem::create_directory(destination_);
    std::ofstream(join(other_, std::string(sys::last_component(executable_)))) << "another";
    const auto run =
        register_swapping_at(host_.after_folder_located, destination_, names_destination);
    if (!linked_) {
        GTEST_SKIP() << "this system moves no held folder, or makes no symbolic link to a folder";
    }

    EXPECT_EQ(run.error, changed(canonical(destination_ + "-moved")));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(host_.runs, std::vector<std::string>{});
    EXPECT_FALSE(has_link(destination_ + "-moved"));
}

// Moved away right after register last read where it is, just before the link: the link is made
// in the folder that register holds and opened there, found elsewhere than its path and not run;
// nothing is made in the folder that the path leads to by then.
TEST_F(HeldLink, AFoundDestinationMovedAwayRightBeforeTheLinkGetsItInTheHeldFolderAndNothingRuns) {
    std::filesystem::create_directory(destination_);
    int looks = 0;
    host_.after_folder_located = [&](const std::string& path) {
        if (names_destination(path) && ++looks == 2) {
            swap_for_link_to(destination_, other_);
        }
    };
    const auto run = register_now();
    if (!linked_) {
        GTEST_SKIP() << "this system moves no held folder, or makes no symbolic link to a folder";
    }

    EXPECT_EQ(run.error, not_this_program());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(host_.runs, std::vector<std::string>{});
    EXPECT_FALSE(has_link(other_));
}

}  // namespace
}  // namespace quelp::commands
