/*
 * Runs the program against the substitute WSL and checks what a refusal by WSL leaves behind, in
 * three places: the program's messages and exit status, the work folder, and the substitute's
 * registry and call log. The tests for refused names and the refused user ID use the substitute's
 * strict behaviour; the last one repeats a refused name and that user ID with the lenient setting,
 * which shows that the refusals come from WSL and not from the program's own checks.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "e2e_fixture.h"
#include "expected/report.h"

// What a user meets when WSL itself refuses a distro name or a default user ID: the exact
// message, what stays behind, and the retry that works.
namespace quelp::e2e {
namespace {

namespace fs = std::filesystem;

class WslRefusals : public E2eFixture {
  protected:
    // The registry's entry for `name`, from its name to its base folder.
    std::string entry_start(const std::string& name, const fs::path& base) const {
        // Both values stand percent-encoded in the registry, so a blank in a name or a backslash
        // in a path has to be encoded here too. Callers match this with starts_with, which holds
        // only while the distro is the registry's first entry.
        return "[distro]\nname=" + percent_encoded(name) +
               "\nbase=" + percent_encoded(quelp.path_seen(base)) + "\n";
    }
};

TEST_F(WslRefusals, ARefusedNameLeavesTheFolderAndTheLinkAndTheRetryNeedsAFreshFolder) {
    make_archive("rootfs.tar.gz");
    const fs::path folder = work_ / "alpine";
    const RunResult refused =
        run({"register", "Quelp Alpine", "-s", "rootfs.tar.gz", "-d", "alpine"});
    EXPECT_EQ(refused.error, "I cannot register \"Quelp Alpine\"\nError: HRESULT == 0x80070057\n");
    EXPECT_EQ(refused.output, "");
    EXPECT_EQ(refused.status, 1);
    // The link is made before WSL is asked to register, so it outlives the refusal; the disk file
    // comes only with a registration that succeeds.
    EXPECT_TRUE(same_file(folder / quelp.program_name(), quelp.program()));
    EXPECT_FALSE(fs::exists(folder / "ext4.vhdx"));
    EXPECT_EQ(registry(), "");
    const auto log = calls();
    ASSERT_EQ(log.size(), 3u) << ::testing::PrintToString(log);
    EXPECT_EQ(log[0], "WslIsDistributionRegistered\tQuelp Alpine");  // the first process
    EXPECT_EQ(log[1], "WslIsDistributionRegistered\tQuelp Alpine");  // the copy
    EXPECT_TRUE(log[2].starts_with("WslRegisterDistribution\tQuelp Alpine\t")) << log[2];

    // The name is now one that WSL accepts, so only the link left by the first attempt can stop
    // this run.
    const RunResult same_folder =
        run({"register", "Quelp-Alpine", "-s", "rootfs.tar.gz", "-d", "alpine"});
    EXPECT_EQ(same_folder.error,
              "\"" + link_seen(folder) + "\" already exists. Please remove it first\n");
    EXPECT_EQ(same_folder.output, "");
    EXPECT_EQ(same_folder.status, 1);
    EXPECT_EQ(registry(), "");

    const fs::path fresh = work_ / "alpine-fresh";
    const RunResult fresh_folder =
        run({"register", "Quelp-Alpine", "-s", "rootfs.tar.gz", "-d", "alpine-fresh"});
    EXPECT_EQ(fresh_folder.error, "");
    EXPECT_EQ(fresh_folder.output, "");
    EXPECT_EQ(fresh_folder.status, 0);
    EXPECT_TRUE(same_file(fresh / quelp.program_name(), quelp.program()));
    EXPECT_TRUE(fs::exists(fresh / "ext4.vhdx"));
    EXPECT_TRUE(registry().starts_with(entry_start("Quelp-Alpine", fresh))) << registry();
    EXPECT_EQ(run({"get-configuration", "Quelp-Alpine"}).status, 0);
}

TEST_F(WslRefusals, TheReservedNameInAnyCaseAndOtherNamesOfAFormWslRefusesRegisterNothing) {
    make_archive("rootfs.tar.gz");
    // The b is written as \x62 because a hexadecimal escape takes in every hex digit after it: a
    // plain b would be read as part of \xA9.
    const std::string names[] = {"Legacy", "legacy", "LEGACY", "D\xC3\xA9\x62ian",
                                 std::string(257, 'a')};
    int n = 0;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // Each name gets its own folder, refused0, refused1 and so on, since the link left by one
        // refusal would make the next run fail with another message.
        const std::string folder = "refused" + std::to_string(n++);
        const RunResult result = run({"register", name, "-s", "rootfs.tar.gz", "-d", folder});
        EXPECT_EQ(result.error,
                  "I cannot register \"" + name + "\"\nError: HRESULT == 0x80070057\n");
        EXPECT_EQ(result.output, "");
        EXPECT_EQ(result.status, 1);
        EXPECT_TRUE(same_file(work_ / folder / quelp.program_name(), quelp.program()));
        EXPECT_FALSE(fs::exists(work_ / folder / "ext4.vhdx"));
        EXPECT_EQ(registry(), "");
    }
}

TEST_F(WslRefusals, ARefusedDefaultUidIsReportedAndTheUidStays) {
    register_directly("Debian", 1000, 7);
    const std::string before = registry();
    // 4294967295 is the largest unsigned 32-bit number, so it still parses as a user ID and
    // reaches WSL.
    const RunResult refused = run({"set-configuration", "Debian", "--default-uid", "4294967295"});
    EXPECT_EQ(refused.error,
              "I cannot set a configuration of \"Debian\"\nError: HRESULT == 0x80070057\n");
    EXPECT_EQ(refused.output, "");
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(registry(), before);
    // The command reads the configuration before it writes: the 7 registered above returns in the
    // last call, though the arguments name only a user ID.
    EXPECT_EQ(calls(),
              (std::vector<std::string>{"WslIsDistributionRegistered\tDebian",
                                        "WslGetDistributionConfiguration\tDebian",
                                        "WslConfigureDistribution\tDebian\t4294967295\t7"}));

    const RunResult report = run({"get-configuration", "Debian"});
    EXPECT_EQ(report.output,
              expected::report({.table = "Debian",
                                .default_uid = "1000",
                                .environment = "[\"HOSTTYPE=x86_64\", \"LANG=en_US.UTF-8\"]"}));
    EXPECT_EQ(report.error, "");
    EXPECT_EQ(report.status, 0);
}

TEST_F(WslRefusals, ALenientSubstituteTakesTheNameAndTheUidThatWslRefuses) {
    lenient_wsl_ = true;
    make_archive("rootfs.tar.gz");
    const RunResult registered =
        run({"register", "Quelp Alpine", "-s", "rootfs.tar.gz", "-d", "alpine"});
    EXPECT_EQ(registered.error, "");
    EXPECT_EQ(registered.status, 0);
    EXPECT_TRUE(registry().starts_with(entry_start("Quelp Alpine", work_ / "alpine")))
        << registry();

    const RunResult configured =
        run({"set-configuration", "Quelp Alpine", "--default-uid", "4294967295"});
    EXPECT_EQ(configured.error, "");
    EXPECT_EQ(configured.status, 0);
    // The line feeds on both sides make this match a whole line, not part of a longer key or
    // number.
    EXPECT_NE(registry().find("\ndefault_uid=4294967295\n"), std::string::npos) << registry();
}

}  // namespace
}  // namespace quelp::e2e
