#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "base/path.h"
#include "base/rules/path_forms.h"
#include "base/win32/read_growing.h"
#include "base/win32/wide.h"
#include "handler_run.h"
#include "support/scratch_files.h"
#include "swapping_host.h"
#include "sys/error_text.h"

// Destinations as users type them, drawn from ordinary names and the ones that Windows trims or
// reads otherwise (trailing periods and blanks, names of only periods, `.`, `..`, doubled and
// mixed separators), relative, absolute, drive- and root-relative. With nobody else at work,
// each is registered exactly where the system's own full path and the made folder's final path
// put it, or refused before anything is made, and never refused as changed.
namespace quelp::commands {
namespace {

namespace fs = std::filesystem;

std::string full_path_of(const std::string& path) {
    const auto full = sys::read_growing([&](wchar_t* buffer, DWORD size) {
        return ::GetFullPathNameW(sys::to_wide(path).c_str(), size, buffer, nullptr);
    });
    return full
               ? sys::from_wide_lossy(sys::as_wide(sys::extended_length_path(sys::as_utf16(*full))))
               : "";
}

// Every path below `folder`, so that what a run made shows.
std::set<std::string> everything_below(const std::string& folder) {
    std::set<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        found.insert(entry.path().string());
    }
    return found;
}

class Destinations : public testing::FakeWslTest {
  protected:
    ~Destinations() override {
        ::SetCurrentDirectoryW(sys::to_wide(own_folder_).c_str());
        std::error_code ignored;
        fs::remove_all(top_, ignored);
    }

    // A destination text: a start, then two to five names and separators.
    std::string draw(std::mt19937& random) const {
        static const std::vector<std::string> names = {
            "a", "b c", "Dst", "d.", "e..", "f ", "g. ", "h .", ".", "..", "...", "....", "i.j"};
        static const std::vector<std::string> separators = {"\\", "/", "\\\\"};
        const std::vector<std::string> starts = {"", "", top_.substr(2) + "\\u\\v\\w\\",
                                                 work_ + "\\", top_.substr(0, 2)};
        const auto pick = [&random](const std::vector<std::string>& from) {
            return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
        };
        std::string text = pick(starts);
        const std::size_t count = std::uniform_int_distribution<std::size_t>(2, 5)(random);
        for (std::size_t i = 0; i < count; ++i) {
            text += pick(names) + (i + 1 < count ? pick(separators) : "");
        }
        if (std::uniform_int_distribution<int>(0, 3)(random) == 0) {
            text += pick(separators);
        }
        return text;
    }

    const std::string executable_ = sys::system_host().executable_path().value();
    const std::string top_ =
        testing::make_unique_folder(std::string(*sys::parent_folder(executable_)));
    const std::string work_ = sys::join_path(sys::join_path(sys::join_path(top_, "u"), "v"), "w");
    const std::string own_folder_ = fs::current_path().string();
};

TEST_F(Destinations, EachIsRegisteredWhereTheSystemPutsItOrRefusedBeforeAnythingIsMade) {
    ASSERT_TRUE(testing::make_folders(work_));
    const std::string archive = sys::join_path(top_, "rootfs.tar.gz");
    std::ofstream(archive, std::ios::binary) << "\x1f\x8b";
    ASSERT_TRUE(::SetCurrentDirectoryW(sys::to_wide(work_).c_str()));
    std::mt19937 random(20270105);
    const std::string program(sys::last_component(executable_));
    std::size_t registered = 0;
    for (int i = 0; i < 200; ++i) {
        const std::string destination = draw(random);
        SCOPED_TRACE(destination);
        const std::set<std::string> before = everything_below(top_);
        const std::string expected = full_path_of(destination);
        testing::SwappingHost host;
        fake.registered = 0;

        const auto run =
            testing::run_command({"register", "Alpine", "-s", archive, "-d", destination}, host);

        EXPECT_EQ(run.error.find("changed while I was using it"), std::string::npos);
        if (host.runs.empty()) {
            EXPECT_NE(run.status, 0);
            if (run.error.find("already exists. Please remove it first") == std::string::npos) {
                EXPECT_EQ(everything_below(top_), before) << run.error;
            }
            continue;
        }
        ++registered;
        ASSERT_EQ(host.runs.size(), 1u);
        const std::string made(*sys::parent_folder(host.runs.front()));
        EXPECT_TRUE(sys::same_path(made, expected)) << made << " vs " << expected;
        EXPECT_TRUE(sys::same_path(sys::system_host().canonical_path(made).value_or(""), made));
        EXPECT_EQ(sys::last_component(host.runs.front()), program);
    }
    EXPECT_GT(registered, 20u);
}

// A name that no folder can have (a wildcard in it) is looked for and not found, like any missing
// name, and is refused when it is to be made, for the reason that the system gives.
TEST_F(Destinations, OneWithANameThatNoFolderCanHaveIsRefusedAsNotMade) {
    const std::string archive = sys::join_path(top_, "rootfs.tar.gz");
    std::ofstream(archive, std::ios::binary) << "\x1f\x8b";
    const std::string destination = top_ + "\\a*\\x";
    testing::SwappingHost host;
    fake.registered = 0;

    const auto run =
        testing::run_command({"register", "Alpine", "-s", archive, "-d", destination}, host);

    EXPECT_EQ(run.error, "Error: I cannot create \"" + destination +
                             "\"\nError: " + sys::system_error_text(ERROR_INVALID_NAME) + "\n");
    EXPECT_EQ(host.runs, std::vector<std::string>{});
}

}  // namespace
}  // namespace quelp::commands
