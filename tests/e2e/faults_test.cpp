// The program against faults: a destination it may not create, a WSL that is missing, and a WSL
// that fails at each call.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "e2e_fixture.h"

namespace quelp::e2e {
namespace {

namespace fs = std::filesystem;

// Makes a folder immutable for as long as it lives, so that even root cannot create anything
// in it, and always makes it mutable again. Only root may set the attribute: as another user
// nothing is tried, and the refusal says so.
class ImmutableFolder {
  public:
    // Initialisation follows the order in which the members are declared, so folder_ must stay
    // declared before refusal_: make_immutable() reads folder_ to build the chattr command.
    explicit ImmutableFolder(fs::path folder)
        : folder_(std::move(folder)), refusal_(make_immutable()) {}
    // Lifts the attribute only where this object set it. While it is set, not even root can remove
    // the folder. A test's local object dies before the fixture's destructor runs, so the
    // attribute is lifted by then.
    ~ImmutableFolder() {
        if (refusal_.empty()) {
            change("-i");
        }
    }
    // With two copies, the first to die would make the folder mutable while the other still
    // counted on it.
    ImmutableFolder(const ImmutableFolder&) = delete;
    ImmutableFolder& operator=(const ImmutableFolder&) = delete;

    // Why the folder could not be made immutable; empty where it was made so.
    const std::string& refusal() const { return refusal_; }

  private:
    // Gives every failure back as text instead of throwing, so that a test can skip with the
    // reason. The empty string stands for success, and the destructor relies on that.
    std::string make_immutable() const {
        if (geteuid() != 0) {
            return "only root may set the immutable attribute (chattr +i), and this test runs as "
                   "user ID " +
                   std::to_string(geteuid());
        }
        try {
            const RunResult made = change("+i");
            // chattr's own words, such as a file system without the attribute (tmpfs).
            return made.status == 0 ? "" : "chattr +i failed: " + made.error;
        } catch (const std::runtime_error& error) {
            return error.what();
        }
    }

    // The folder is an argv element of its own and no shell reads it, so its name needs no
    // quoting. The default options apply: this process's working folder and a time-out of 60
    // seconds.
    RunResult change(const char* attribute) const {
        return run_process({"chattr", attribute, folder_.string()}, {});
    }

    fs::path folder_;
    std::string refusal_;
};

class Faults : public E2eFixture {
  protected:
    // The code that the substitute is told to fail with. The expected messages below spell it out
    // as a literal, so a change here needs the same change there.
    static constexpr const char* disk_full = "0x80070070";
};

// The destination lies two levels below the locked folder, so the program has to create "inner"
// first and fails there.
TEST_F(Faults, RegisterReportsADestinationThatItMayNotCreate) {
    make_archive("rootfs.tar.gz");
    const fs::path locked = work_ / "locked";
    fs::create_directory(locked);
    const ImmutableFolder immutable(locked);
    if (!immutable.refusal().empty()) {
        GTEST_SKIP() << immutable.refusal();
    }
    // The message quotes the destination as the program was given it, so the argument and the
    // expected text share this one string.
    const std::string destination = quelp.path_seen(locked / "inner" / "distro");
    const RunResult result = run({"register", "Locked", "-s", "rootfs.tar.gz", "-d", destination});
    // One refusal has two wordings: under Wine it arrives as Windows error 5, natively as Linux's
    // EPERM, which is 1.
    const std::string system_text =
        quelp.under_wine() ? "Access denied. (os error 5)" : "Operation not permitted (os error 1)";
    EXPECT_EQ(result.error,
              "Error: I cannot create \"" + destination + "\"\nError: " + system_text + "\n");
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.status, 1);
    EXPECT_FALSE(fs::exists(locked / "inner"));
    EXPECT_EQ(registry(), "");
    // The single entry shows the order of work: the name is queried before the folder is created,
    // and a failed creation ends the run before any registration.
    EXPECT_EQ(calls(), std::vector<std::string>{"WslIsDistributionRegistered\tLocked"});
}

// By the time WSL is asked to register, the folder and the hard link to the program exist already.
// The test fixes that they stay after the failure, while the registry stays empty.
TEST_F(Faults, AFailingRegistrationLeavesTheFolderAndTheLinkButNoDistro) {
    make_archive("rootfs.tar.gz");
    const RunResult result =
        run_with({"register", "Alpine", "-s", "rootfs.tar.gz", "-d", "alpine"},
                 {{"WSLSIM_FAIL", std::string("WslRegisterDistribution=") + disk_full}});
    EXPECT_EQ(result.error, "I cannot register \"Alpine\"\nError: HRESULT == 0x80070070\n");
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(same_file(work_ / "alpine" / quelp.program_name(), quelp.program()));
    EXPECT_FALSE(fs::exists(work_ / "alpine" / "ext4.vhdx"));
    EXPECT_EQ(registry(), "");
    const auto log = calls();
    // An ASSERT, since the lines below index the log. The name is queried twice, by the first
    // process and then by its copy in the destination, and the copy makes the third call.
    ASSERT_EQ(log.size(), 3u) << ::testing::PrintToString(log);
    EXPECT_EQ(log[0], "WslIsDistributionRegistered\tAlpine");
    EXPECT_EQ(log[1], "WslIsDistributionRegistered\tAlpine");
    EXPECT_TRUE(log[2].starts_with("WslRegisterDistribution\tAlpine\t")) << log[2];
}

// WslIsDistributionRegistered answers only yes or no: a fault makes it say no, and WSL itself
// then refuses the name it already holds.
TEST_F(Faults, AFailingRegistrationQueryLetsWslRefuseANameItHolds) {
    // The fault is in the environment, so it reaches the copy's query as well as the first one.
    // The registration itself has no fault set, hence its error is 0x800700B7 for a held name and
    // not disk_full.
    make_archive("rootfs.tar.gz");
    register_directly("Debian");
    const std::string before = registry();
    const RunResult result =
        run_with({"register", "Debian", "-s", "rootfs.tar.gz", "-d", "again"},
                 {{"WSLSIM_FAIL", std::string("WslIsDistributionRegistered=") + disk_full}});
    EXPECT_EQ(result.error, "I cannot register \"Debian\"\nError: HRESULT == 0x800700B7\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_FALSE(fs::exists(work_ / "again" / "ext4.vhdx"));
    EXPECT_EQ(registry(), before);
    EXPECT_EQ(calls().size(), 3u);
}

// The library is looked up before the destination is touched, so a run without it leaves no folder
// behind.
TEST_F(Faults, RegisterWithoutWslMakesNoFolder) {
    if (!quelp.offers(Wsl::missing)) {
        GTEST_SKIP() << "the native build has only the full substitute WSL";
    }
    make_archive("rootfs.tar.gz");
    const RunResult result =
        run({"register", "Alpine", "-s", "rootfs.tar.gz", "-d", "alpine"}, Wsl::missing);
    EXPECT_EQ(result.error, "Error: Wslapi::new Module not found. (os error 126)\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_FALSE(fs::exists(work_ / "alpine"));
}

TEST_F(Faults, EachWslCallThatFailsIsReportedAndChangesNothing) {
    // User 1000 and flags 7 differ from the 0 and 000 that the set-configuration rows ask for, so
    // a change that went through would show in the registry.
    register_directly("Debian", 1000, 7);
    const std::string before = registry();
    // A failing query reads as "no", so these rows expect the message for an unknown name, without
    // an HRESULT.
    const std::string not_registered = "\"Debian\" is not a registered WSL distro name\n";
    const std::string query = "WslIsDistributionRegistered\tDebian";
    const std::string read = "WslGetDistributionConfiguration\tDebian";
    struct Case {
        std::vector<std::string> arguments;
        std::string failing;
        std::string error;
        std::vector<std::string> calls;
    };
    // The last entry of each row's calls is the one that fails, which proves that the program
    // stops there. The set-configuration rows also show that the present configuration is read
    // before the new one is written.
    const Case cases[] = {
        {{"unregister", "Debian"}, "WslIsDistributionRegistered", not_registered, {query}},
        {{"unregister", "Debian"},
         "WslUnregisterDistribution",
         "I cannot unregister \"Debian\"\nError: HRESULT == 0x80070070\n",
         {query, "WslUnregisterDistribution\tDebian"}},
        {{"get-configuration", "Debian"}, "WslIsDistributionRegistered", not_registered, {query}},
        {{"get-configuration", "Debian"},
         "WslGetDistributionConfiguration",
         "I cannot get a configuration of \"Debian\"\nError: HRESULT == 0x80070070\n",
         {query, read}},
        {{"set-configuration", "Debian", "-d", "0", "-f", "000"},
         "WslIsDistributionRegistered",
         not_registered,
         {query}},
        {{"set-configuration", "Debian", "-d", "0", "-f", "000"},
         "WslGetDistributionConfiguration",
         "I cannot set a configuration of \"Debian\"\nError: HRESULT == 0x80070070\n",
         {query, read}},
        {{"set-configuration", "Debian", "-d", "0", "-f", "000"},
         "WslConfigureDistribution",
         "I cannot set a configuration of \"Debian\"\nError: HRESULT == 0x80070070\n",
         {query, read, "WslConfigureDistribution\tDebian\t0\t0"}},
        {{"launch", "Debian", "-c", "exit 3"},
         "WslIsDistributionRegistered",
         not_registered,
         {query}},
        {{"launch", "Debian", "-c", "exit 3"},
         "WslLaunchInteractive",
         "I cannot launch \"Debian\"\nError: HRESULT == 0x80070070\n",
         {query, "WslLaunchInteractive\tDebian\texit 3\t0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0] + " with " + c.failing + " failing");
        // The log grows from run to run: without this, the second row would find the first row's
        // query ahead of its own calls.
        forget_calls();
        const RunResult result =
            run_with(c.arguments, {{"WSLSIM_FAIL", c.failing + "=" + disk_full}});
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(result.output, "");
        // This holds for the launch rows too: "exit 3" never ran, so the status is the program's
        // own 1 and not 3.
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(calls(), c.calls);
        EXPECT_EQ(registry(), before);
    }
}

}  // namespace
}  // namespace quelp::e2e
