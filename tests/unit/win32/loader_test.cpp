#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "support/environment.h"
#include "sys/library.h"
#include "sys/path.h"
#include "sys/process.h"

namespace quelp::sys {
namespace {

TEST(Loader, LoadsTheSubstituteFromSystem32AndFindsItsFunctions) {
    auto wslapi = Library::load(system_loader(), "wslapi");
    ASSERT_TRUE(wslapi.has_value()) << wslapi.error().code;
    EXPECT_TRUE(wslapi->find("WslIsDistributionRegistered").has_value());
    const auto missing = wslapi->find("WslNoSuchFunction");
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error().code, ERROR_PROC_NOT_FOUND);
}

TEST(Loader, AMissingLibraryFailsWithTheSystemCodeAndRestoresTheErrorMode) {
    ::SetThreadErrorMode(SEM_NOOPENFILEERRORBOX, nullptr);
    const auto missing = system_loader().load("quelp_no_such_library");
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error().code, ERROR_MOD_NOT_FOUND);
    EXPECT_EQ(::GetThreadErrorMode(), static_cast<DWORD>(SEM_NOOPENFILEERRORBOX));
    ::SetThreadErrorMode(0, nullptr);
}

TEST(Loader, RefusesAWslapiPlantedBesideTheExecutable) {
    // The planted library is the substitute without WslConfigureDistribution: the helper's exit
    // status tells which of the two it loaded.
    namespace fs = std::filesystem;
    const fs::path helper = testing::program_beside_tests("load_wslapi");
    const fs::path folder = testing::make_temporary_folder();
    fs::copy_file(helper, folder / helper.filename());
    fs::copy_file(helper.parent_path() / "without-configure" / "wslapi.dll", folder / "wslapi.dll");
    EXPECT_EQ(run_program((folder / helper.filename()).string(), {}), 0u);
}

}  // namespace
}  // namespace quelp::sys
