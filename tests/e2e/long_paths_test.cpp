// Paths longer than the 260 characters of Windows' MAX_PATH, for the archive and the destination.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e_fixture.h"

namespace quelp::e2e {
namespace {

namespace fs = std::filesystem;

// The length of a UTF-8 text in UTF-16 units, as Windows counts a path: one for each character,
// and one more for each outside the Basic Multilingual Plane (a lead byte of four).
std::size_t utf16_length(const std::string& text) {
    std::size_t length = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        length += (byte & 0xC0) != 0x80 ? 1 : 0;
        length += byte >= 0xF0 ? 1 : 0;
    }
    return length;
}

// A relative folder path of exactly `length` UTF-16 units, nearly all of it letters of two, three
// and four bytes in UTF-8 (U+00E9, U+4E2D and U+1D11E, which takes two units), so that its bytes
// are more than twice its units. Split into folders whose names stay within the 255 bytes that
// Linux allows a name.
std::string mixed_letter_folders(std::size_t length) {
    const std::string letters = "\xC3\xA9\xE4\xB8\xAD\xF0\x9D\x84\x9E";  // 4 units, 9 bytes
    std::string folders;
    for (; length > 41; length -= 41) {
        for (int i = 0; i < 10; ++i) {
            folders += letters;
        }
        folders += '/';
    }
    for (; length >= 2; length -= 2) {
        folders += "\xF0\x9D\x84\x9E";
    }
    return length == 1 ? folders + "\xC3\xA9" : folders;
}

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

// Windows starts no program from a path longer than 259 characters, so a copy whose link path
// would be longer is refused before anything is made for it, in both builds alike. The work folder
// lies in the system's temporary folder, whose path is short wherever the checkout lies.
TEST_F(LongPaths, RegisterRefusesADestinationWhoseCopyWouldStartFromAPathPast259Characters) {
    make_archive("rootfs.tar.gz");
    const std::string separator = quelp.under_wine() ? "\\" : "/";
    const auto link_of = [&](const std::string& name) {
        return quelp.canonical_seen(work_) + separator + name + separator + quelp.program_name();
    };
    const auto register_into = [&](const fs::path& destination) {
        return run({"register", "Long", "-s", "rootfs.tar.gz", "-d", quelp.path_seen(destination)});
    };
    const auto refusal = [&](const fs::path& destination, std::size_t length) {
        return "Error: the copy in \"" + quelp.path_seen(destination) +
               "\" would start from a path of " + std::to_string(length) +
               " characters; Windows starts no program from a path longer than 259\n";
    };
    const std::size_t around_the_name = link_of("").size();
    ASSERT_LT(around_the_name, 200u);
    const std::string longest_name(259 - around_the_name, 'd');
    const std::string one_more_name(260 - around_the_name, 'e');
    ASSERT_EQ(link_of(longest_name).size(), 259u);

    const RunResult one_more = register_into(work_ / one_more_name);
    EXPECT_EQ(one_more.error, refusal(work_ / one_more_name, 260));
    EXPECT_EQ(one_more.status, 1);
    EXPECT_FALSE(fs::exists(work_ / one_more_name));

    const fs::path deep = long_folder("destination") / "distro";
    const RunResult far_past = register_into(deep);
    ASSERT_GT(quelp.path_seen(deep).size(), 260u);
    EXPECT_EQ(far_past.error, refusal(deep, link_of(fs::relative(deep, work_).string()).size()));
    EXPECT_EQ(far_past.status, 1);
    EXPECT_FALSE(fs::exists(deep));
    EXPECT_EQ(registry(), "");

    forget_calls();
    expect_registered_from(work_ / "rootfs.tar.gz", work_ / longest_name);
}

// The limit is counted in UTF-16 units, as Windows counts it, not in bytes or characters: a link
// path of 259 units registers though its UTF-8 takes more than twice as many bytes, and one of 260
// is refused, letters outside the Basic Multilingual Plane counted twice.
TEST_F(LongPaths, TheCopysPathIsMeasuredInUtf16UnitsWhateverItsLetters) {
    make_archive("rootfs.tar.gz");
    const auto link_of = [&](const std::string& folders) {
        const std::string separator = quelp.under_wine() ? "\\" : "/";
        return quelp.canonical_seen(work_) + separator + folders + separator + quelp.program_name();
    };
    const auto folders_for = [&](std::size_t link_length) {
        return mixed_letter_folders(link_length - utf16_length(link_of("")));
    };
    const std::string longest = folders_for(259);
    const std::string one_more = folders_for(260);
    ASSERT_EQ(utf16_length(link_of(longest)), 259u);
    ASSERT_GT(link_of(longest).size(), 2 * 259u);
    ASSERT_EQ(utf16_length(link_of(one_more)), 260u);

    const RunResult refused =
        run({"register", "Long", "-s", "rootfs.tar.gz", "-d", quelp.path_seen(work_ / one_more)});
    EXPECT_EQ(refused.error, "Error: the copy in \"" + quelp.path_seen(work_ / one_more) +
                                 "\" would start from a path of 260 characters; Windows starts "
                                 "no program from a path longer than 259\n");
    EXPECT_EQ(refused.status, 1);
    EXPECT_FALSE(fs::exists(work_ / *fs::path(one_more).begin()));

    forget_calls();
    expect_registered_from(work_ / "rootfs.tar.gz", work_ / longest);
}

}  // namespace
}  // namespace quelp::e2e
