// A library planted where quelp runs from is never loaded by its bare name: not beside the
// program (a downloads folder), not in the destination where register runs its copy, not in the
// working folder. Here the substitute WSL, a library that quelp loads, asks for one by its bare
// name, as a system library does for the libraries that it needs.
#include <filesystem>
#include <string>
#include <vector>

#include "e2e_fixture.h"

namespace quelp::e2e {
namespace {

namespace fs = std::filesystem;

class LibrarySearch : public E2eFixture {
  protected:
    void SetUp() override {
        if (!quelp.under_wine()) {
            GTEST_SKIP() << "the POSIX loader never looks beside the program for a library "
                            "loaded by name";
        }
    }

    // The library's name, and a library of the build planted under it (one that the system
    // loads wherever it lies: it imports only the system's own libraries).
    static std::string planted_name() { return "quelp_planted.dll"; }
    void plant_in(const fs::path& folder) const {
        fs::copy_file(quelp.program().parent_path() / "without-configure" / "wslapi.dll",
                      folder / planted_name());
    }

    // A run of the copy of the program in `folder`, which holds the planted library, as is the
    // working folder.
    RunResult run_beside_planted(const fs::path& folder, std::vector<std::string> arguments) const {
        QuelpRun run = run_here(std::move(arguments));
        run.program = copy_program_to(folder);
        plant_in(folder);
        plant_in(work_);
        run.environment.emplace_back("WSLSIM_LOAD_LIBRARY", planted_name());
        return quelp.run(run);
    }

    // What the substitute logs for its load of the planted name when nothing was loaded.
    std::string nothing_loaded() const { return "LoadLibrary\t" + planted_name() + "\t"; }
};

TEST_F(LibrarySearch, ALibraryPlantedBesideTheProgramIsNotLoaded) {
    const RunResult result =
        run_beside_planted(work_ / "downloads", {"get-configuration", "Debian"});
    EXPECT_EQ(result.error, "\"Debian\" is not a registered WSL distro name\n");
    EXPECT_EQ(calls(),
              (std::vector<std::string>{"WslIsDistributionRegistered\tDebian", nothing_loaded()}));
}

TEST_F(LibrarySearch, ALibraryPlantedInTheDestinationIsNotLoadedByTheCopy) {
    make_archive("rootfs.tar.gz");
    fs::create_directory(work_ / "distro");
    plant_in(work_ / "distro");
    const RunResult result = run_beside_planted(
        work_ / "downloads", {"register", "Alpine", "-s", "rootfs.tar.gz", "-d", "distro"});
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.status, 0);
    const auto log = calls();
    ASSERT_EQ(log.size(), 6u) << ::testing::PrintToString(log);
    // A load after each call: the first process's query, the copy's query and registration.
    for (const std::size_t load : {std::size_t{1}, std::size_t{3}, std::size_t{5}}) {
        EXPECT_EQ(log[load], nothing_loaded());
    }
    EXPECT_TRUE(log[4].starts_with("WslRegisterDistribution\tAlpine\t")) << log[4];
}

}  // namespace
}  // namespace quelp::e2e
