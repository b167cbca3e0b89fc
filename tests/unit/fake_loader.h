#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "sys/library.h"

// An in-process stand-in for the system's loader, ole32 and wslapi: the fake WSL functions and
// CoTaskMemFree answer as a test scripts them and record every call.
namespace quelp::testing {

// The Windows codes of a library and of a function that cannot be found.
constexpr std::uint32_t module_not_found = 126;
constexpr std::uint32_t procedure_not_found = 127;

// One call of a fake WSL function, as it arrived.
struct WslCall {
    std::string function;  // such as "WslLaunchInteractive"
    // The code units of each text argument before its 0 unit, in argument order.
    std::vector<std::u16string> texts;
    // The out values as they arrived, in argument order (addresses as numbers).
    std::vector<std::uint64_t> outputs_on_entry;
};

// Memory that WslGetDistributionConfiguration handed out.
struct Allocation {
    std::string label;  // "environment[N]" for a string, "environment" for the array
    void* address = nullptr;
    bool released = false;
};

struct FakeWsl {
    // What the fake answers. Libraries are "ole32" (CoTaskMemFree) and "wslapi" (the six WSL
    // functions); any other library or function cannot be found.
    std::map<std::string, std::uint32_t, std::less<>> missing_libraries;  // name -> error code
    std::map<std::string, std::uint32_t, std::less<>> missing_functions;  // name -> error code
    std::map<std::string, std::int32_t, std::less<>> hresults;  // WSL function -> HRESULT, or 0
    std::int32_t registered = 1;  // the BOOL that WslIsDistributionRegistered returns
    std::uint32_t version = 2;
    std::uint32_t default_uid = 0;
    std::uint32_t flags = 7;
    // The bytes of each string that WslGetDistributionConfiguration hands out, without the 0 byte.
    std::vector<std::string> environment = {
        "HOSTTYPE=x86_64", "LANG=en_US.UTF-8",
        "PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin", "TERM=xterm-256color"};
    bool null_environment_array = false;  // hand out no array at all for an empty environment
    std::uint32_t exit_code = 0;          // what WslLaunchInteractive reports

    // What the fake saw, one line per event, in order:
    //   "load wslapi", "find wslapi WslLaunchInteractive", "release ole32",
    //   "WslLaunchInteractive(\"Debian\", \"exit 3\", 1)", "WslConfigureDistribution(\"Debian\", 0,
    //   7)", "CoTaskMemFree(environment[0])", "CoTaskMemFree(nullptr)".
    // Texts are shown as UTF-8 between quotes, unescaped; a null text as nullptr.
    std::vector<std::string> log;
    std::vector<WslCall> wsl_calls;
    std::vector<Allocation> allocations;

    // The lines of `log` that are calls of WSL functions and of CoTaskMemFree.
    std::vector<std::string> calls() const;
    // The labels of handed-out memory that was never released.
    std::vector<std::string> unreleased() const;

    // The storage behind `allocations`, kept until the fake is reset so that no address is
    // reused within a test.
    std::vector<std::vector<char>> strings_handed_out;
    std::vector<std::vector<char*>> arrays_handed_out;
};

// The one fake that the fake functions report to.
FakeWsl& fake_wsl();
const sys::Loader& fake_loader();

// Gives each test a fresh fake.
class FakeWslTest : public ::testing::Test {
  protected:
    void SetUp() override { fake_wsl() = FakeWsl{}; }

    FakeWsl& fake = fake_wsl();
};

}  // namespace quelp::testing
