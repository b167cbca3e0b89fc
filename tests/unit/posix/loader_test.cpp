/*
 * Loads libraries through the system's own loader and checks what comes back for a library that is
 * there, a function it lacks and a library that is not there, then runs a helper with a planted
 * library beside it.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "held_program.h"
#include "support/scratch_files.h"
#include "sys/host.h"
#include "sys/library.h"

namespace quelp::sys {
namespace {

const Host& host = system_host();

TEST(Loader, LoadsTheSubstituteFromTheBuildFolderAndFindsItsFunctions) {
    auto wslapi = Library::load(system_loader(), "wslapi");
    ASSERT_TRUE(wslapi.has_value()) << wslapi.error().code;
    EXPECT_TRUE(wslapi->find("WslIsDistributionRegistered").has_value());
    const auto missing = wslapi->find("WslNoSuchFunction");
    ASSERT_FALSE(missing.has_value());
    // A function that is not found gives ENOSYS and a library that is not found gives ENOENT, so a
    // caller can tell the two apart by the code alone.
    EXPECT_EQ(missing.error().code, static_cast<std::uint32_t>(ENOSYS));
}

TEST(Loader, AMissingLibraryFailsWithNoSuchFile) {
    const auto missing = system_loader().load("quelp_no_such_library");
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error().code, static_cast<std::uint32_t>(ENOENT));
}

TEST(Loader, RefusesAWslapiPlantedBesideTheExecutable) {
    namespace fs = std::filesystem;
    const fs::path helper = testing::program_beside_tests("load_wslapi");
    const fs::path folder = testing::make_temporary_folder();
    // Both files go into one fresh folder, so the planted library lies beside the executable that
    // runs. The helper's exit code 0 is the only result that the test reads.
    fs::copy_file(helper, folder / helper.filename());
    fs::copy_file(helper.parent_path() / "without-configure" / "libwslapi.so",
                  folder / "libwslapi.so");
    EXPECT_EQ(testing::run_held_program(host, (folder / helper.filename()).string()), 0u);
}

}  // namespace
}  // namespace quelp::sys
