#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "base/path.h"
#include "swapping_host.h"

// Windows looks names up without regard to case (NTFS by default, and Wine): a new folder in
// place of the destination, named as it in capitals, is what the destination's path now opens.
// It is another user's folder, and register refuses it wherever the swap falls.
namespace quelp::commands {
namespace {

namespace fs = std::filesystem;

std::string in_capitals(std::string_view name) {
    std::string capitals(name);
    std::ranges::transform(capitals, capitals.begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return capitals;
}

class HeldLinkInOtherLetters : public testing::SwapDuringRegister {
  protected:
    // What the destination's canonical form becomes then.
    std::string canonical_in_capitals() const {
        return join(sys::system_host().canonical_path(folder_).value(), "DISTRO");
    }

    // Registers with a folder in capitals made where the missing destination was looked for and
    // not found: refused before any link.
    void expect_a_folder_made_first_refused() {
        bool made = false;
        host_.after_missing = [&](const std::string& path) {
            if (names_destination(path) && !made) {
                made = true;
                fs::create_directory(capitals_);
            }
        };
        const auto run = register_now();

        expect_refused_before_any_link(run, changed(canonical_in_capitals()), capitals_);
    }

    // Registers with `hook` trying to move the destination away.
    void expect_the_move_refused(testing::Swap& hook) {
        std::error_code refused;
        hook = [&](const std::string&) {
            fs::rename(destination_, destination_ + "-moved", refused);
        };
        const auto run = register_now();

        EXPECT_TRUE(refused) << "the held destination was moved";
        EXPECT_EQ(run.error, "");
        const std::string link =
            join(canonical_destination(), std::string(sys::last_component(executable_)));
        EXPECT_EQ(host_.runs, std::vector<std::string>{link});
    }

    const std::string capitals_ = join(folder_, in_capitals("distro"));
};

TEST_F(HeldLinkInOtherLetters, AFolderMadeWhereTheMissingDestinationWasLookedForIsRefused) {
    expect_a_folder_made_first_refused();
}

// A destination that exists is held at the first look: it cannot be moved from then on.
TEST_F(HeldLinkInOtherLetters, AFoundDestinationCannotBeMovedOnceHeldAtTheFirstLook) {
    fs::create_directory(destination_);
    expect_the_move_refused(host_.after_folder_located);
}

// Once register holds the destination, from where it reads where the destination is until the
// copy has ended, the folder cannot be moved: the copy is made and started where register meant.
TEST_F(HeldLinkInOtherLetters, TheDestinationCannotBeMovedOnceLocatedAndTheCopyIsStartedFromIt) {
    expect_the_move_refused(host_.after_folder_located);
}

TEST_F(HeldLinkInOtherLetters, TheDestinationCannotBeMovedOnceTheLinkIsMade) {
    expect_the_move_refused(host_.after_link_made);
}

}  // namespace
}  // namespace quelp::commands
