#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/path.h"
#include "held_program.h"
#include "support/scratch_files.h"
#include "sys/host.h"
#include "sys/library.h"

namespace quelp::sys {
namespace {

const Host& host = system_host();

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
    EXPECT_EQ(testing::run_held_program(host, (folder / helper.filename()).string()), 0u);
}

// A system library that loads a helper by its bare name would look beside the executable first,
// where a downloads folder may hold a library of that name, unless the program limits the search
// as its first step.
TEST(Loader, ALibraryPlantedBesideTheExecutableIsNotLoadedByNameOnceTheSearchIsLimited) {
    namespace fs = std::filesystem;
    const fs::path helper = testing::program_beside_tests("load_planted_library");
    const fs::path folder = testing::make_temporary_folder();
    fs::copy_file(helper, folder / helper.filename());
    fs::copy_file(helper.parent_path() / "without-configure" / "wslapi.dll",
                  folder / "quelp_planted.dll");
    const std::string copy = (folder / helper.filename()).string();
    EXPECT_EQ(testing::run_held_program(host, copy), 0u);
    const std::vector<std::string> unlimited = {"unlimited"};
    EXPECT_EQ(testing::run_held_program(host, copy, unlimited), 1u)
        << "the planted library must load without the limit";
}

}  // namespace
}  // namespace quelp::sys
