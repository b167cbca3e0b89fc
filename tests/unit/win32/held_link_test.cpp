#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "swapping_host.h"
#include "sys/path.h"

namespace quelp::commands {
namespace {

using HeldLink = testing::SwapDuringRegister;

std::string in_capitals(std::string_view name) {
    std::string capitals(name);
    std::ranges::transform(capitals, capitals.begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return capitals;
}

// Windows looks names up without regard to case (NTFS by default, and Wine): a new folder in
// place of the destination, holding a hard link of the running program named as the link in
// capitals, is what the link's path now opens. Its identity is right; its name is not the one
// that register made, and the folder is another user's.
TEST_F(HeldLink, AFolderPutInPlaceOfTheDestinationWithTheProgramInOtherLettersIsRefused) {
    host_.swap = [&](const std::string& link) {
        namespace fs = std::filesystem;
        fs::rename(destination_, destination_ + "-moved");
        fs::create_directory(destination_);
        fs::create_hard_link(executable_,
                             join(destination_, in_capitals(sys::last_component(link))));
    };
    const auto run = register_now();

    EXPECT_EQ(run.error, not_this_program());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(host_.runs, std::vector<std::string>{});
}

}  // namespace
}  // namespace quelp::commands
