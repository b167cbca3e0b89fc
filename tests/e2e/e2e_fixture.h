#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "quelp_under_test.h"

namespace quelp::e2e {

// The fixture that every end-to-end test derives from. Each test gets a state folder of its own
// for the substitute WSL and a work folder for the files it makes; its runs of the program under
// test (QuelpUnderTest, the same for every test) happen there.
class E2eFixture : public ::testing::Test {
  protected:
    E2eFixture();
    ~E2eFixture() override;

    const QuelpUnderTest& quelp = QuelpUnderTest::get();

    // A run of the program with this test's state folder, in its work folder.
    QuelpRun run_here(std::vector<std::string> arguments) const;
    RunResult run(std::vector<std::string> arguments, Wsl wsl = Wsl::substitute) const;
    RunResult run_with(std::vector<std::string> arguments,
                       std::vector<std::pair<std::string, std::string>> environment,
                       Wsl wsl = Wsl::substitute) const;

    // The substitute's call log, one entry per line, and its registry file.
    std::vector<std::string> calls() const;
    void forget_calls() const;
    std::string registry() const;
    void write_registry(const std::string& text) const;
    // A registry holding the one distro `name` with the given configuration.
    void register_directly(const std::string& name, unsigned default_uid = 0, unsigned flags = 7,
                           const std::vector<std::string>& environment = {
                               "HOSTTYPE=x86_64", "LANG=en_US.UTF-8"}) const;

    // A small file that starts like a gzip archive.
    std::filesystem::path make_archive(const std::string& name) const;

    // The link path that register reports, for the existing folder `folder`.
    std::string link_seen(const std::filesystem::path& folder) const;

    // A copy of the program under test in `folder` (made when missing), to run from there:
    // QuelpRun::program.
    std::filesystem::path copy_program_to(const std::filesystem::path& folder) const;

    std::filesystem::path state_;
    std::filesystem::path work_;
    // Whether this test's runs ask the substitute to accept what WSL refuses, for a test that
    // needs a distro of such a name.
    bool lenient_wsl_ = false;
};

std::string read_file(const std::filesystem::path& path);

// How the substitute writes a text in its files: bytes outside printable ASCII, and %, as %XX.
std::string percent_encoded(const std::string& text);

// The registry's blocks, each the text after its "[distro]" line. A registry that holds
// anything before its first block gives that text as a block of its own.
std::vector<std::string> registry_blocks(const std::string& registry);

// The block that the substitute writes for a distro it has just registered.
std::string fresh_block(const std::string& name, const std::string& base);

// Whether both paths name the same file: the same device and the same inode, as hard links do.
bool same_file(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace quelp::e2e
