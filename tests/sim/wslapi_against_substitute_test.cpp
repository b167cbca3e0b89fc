// The binding against the substitute WSL, loaded by the system's loader as the program loads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "substitute_settings.h"
#include "support/scratch_files.h"
#include "sys/library.h"
#include "wsl/wslapi.h"

namespace quelp::wsl {
namespace {

using Lines = std::vector<std::string>;

// As stored, "Débian" and U+1F600; asked for with other ASCII letter cases.
const std::string stored_name = "D\xC3\xA9\x62ian\xF0\x9F\x98\x80";
// The B is written as \x42 because a hex escape takes in every hex digit after it, so a plain B
// would become part of \xA9. The bytes outside ASCII match stored_name exactly; only ASCII letters
// differ.
const std::string asked_name = "D\xC3\xA9\x42IAN\xF0\x9F\x98\x80";
// The log keeps the letter case of the call, not of the registry, and writes each byte outside
// ASCII as % and two hex digits.
const std::string asked_name_in_log = "D%C3%A9BIAN%F0%9F%98%80";

// Success gives an empty text, so comparing with "" checks for success and prints the error when
// there is one.
template <typename T>
std::string error_text(const std::expected<T, Error>& result) {
    return result ? "" : result.error().text;
}

// A file that can't be opened reads as empty, so a missing calls.log counts as no calls.
std::string read_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// "yes", "no" or the error's text.
std::string answer(const std::expected<bool, Error>& registered) {
    return registered ? (*registered ? "yes" : "no") : registered.error().text;
}

// Replaces any earlier content. The temporary stream closes at the end of the statement, so the
// file is complete on return.
void write_file(const std::string& path, std::string_view contents) {
    std::ofstream(path, std::ios::binary) << contents;
}

// A last line without a newline still counts, and a final newline adds no empty line. For "a\nb",
// the first pass takes "a" and drops two characters; the second finds no newline, so both min
// calls clamp to the size, giving "b" and an empty rest.
Lines lines_of(const std::string& text) {
    Lines lines;
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        lines.emplace_back(rest.substr(0, end));
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return lines;
}

// Each test has a state folder of its own, and one distro whose folder is a temporary one (a real
// registration would take the test program's own folder).
class WslapiAgainstSubstitute : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::use_fresh_substitute(state_);
        write_file(in_folder(base_, "ext4.vhdx"), "");
        // The tests read these values back through the binding: version 2, uid 0, flags 7 and the
        // two env lines in this order. The name is percent-encoded, as in the call log.
        write_file(in_folder(state_, "registry.txt"),
                   "[distro]\nname=D%C3%A9bian%F0%9F%98%80\nbase=" + base_ +
                       "\nversion=2\ndefault_uid=0\nflags=7\nenv=HOSTTYPE=x86_64\n"
                       "env=WSLENV=A\\B\n");
    }

    void TearDown() override {
        std::filesystem::remove_all(state_);
        std::filesystem::remove_all(base_);
    }

    static std::string in_folder(const std::string& folder, std::string_view name) {
        return (std::filesystem::path(folder) / name).string();
    }

    Wslapi create() const {
        auto created = Wslapi::create(sys::system_loader());
        EXPECT_TRUE(created.has_value()) << error_text(created);
        return std::move(*created);
    }

    Lines call_log() const { return lines_of(read_file(in_folder(state_, "calls.log"))); }

    // GoogleTest builds a new fixture object for each test, so both folders are new and exist
    // before SetUp writes into them.
    const std::string state_ = testing::make_temporary_folder();
    const std::string base_ = testing::make_temporary_folder();
};

// The steps build on each other: the configuration read first is changed and written back, and the
// final queries rely on the distro being unregistered.
TEST_F(WslapiAgainstSubstitute, ADistroIsReadConfiguredLaunchedAndUnregistered) {
    const Wslapi wsl = create();

    EXPECT_EQ(answer(wsl.is_distribution_registered(asked_name)), "yes");
    const auto before = wsl.get_distro_configuration(asked_name);
    ASSERT_TRUE(before.has_value()) << error_text(before);
    // The binding returns the name as it was asked for, not in the stored letter case.
    EXPECT_EQ(before->name, asked_name);
    EXPECT_EQ(before->version, 2u);
    EXPECT_EQ(before->default_uid, 0u);
    EXPECT_EQ(before->flags, 7u);
    EXPECT_EQ(before->default_environment_values, (Lines{"HOSTTYPE=x86_64", "WSLENV=A\\B"}));

    // Starting from a copy keeps the name, which selects the distro to configure. Of the rest, the
    // log shows just the uid and flags being passed on.
    DistroConfiguration changed = *before;
    changed.default_uid = 1000;
    changed.flags = 5;
    EXPECT_EQ(error_text(wsl.configure_distro(changed)), "");
    const auto after = wsl.get_distro_configuration(asked_name);
    ASSERT_TRUE(after.has_value()) << error_text(after);
    EXPECT_EQ(after->default_uid, 1000u);
    EXPECT_EQ(after->flags, 5u);

    ::testing::internal::CaptureStdout();
    // The launched command's output arrives on this process's own stdout, hence the capture around
    // the call. The true argument shows up as [cwd] here and as the final 1 in the log.
    const auto exit_code = wsl.launch(asked_name, "exit 3", true);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "wslsim: launch " + asked_name + ": exit 3 [cwd]\n");
    ASSERT_TRUE(exit_code.has_value()) << error_text(exit_code);
    EXPECT_EQ(*exit_code, 3u);

    EXPECT_EQ(error_text(wsl.unregister_distro(asked_name)), "");
    EXPECT_EQ(answer(wsl.is_distribution_registered(asked_name)), "no");
    EXPECT_EQ(error_text(wsl.get_distro_configuration(asked_name)), "HRESULT == 0x80040302");

    // Comparing the whole log also proves that each binding call above made exactly one WSL call,
    // in this order, with nothing extra.
    EXPECT_EQ(call_log(), (Lines{
                              "WslIsDistributionRegistered\t" + asked_name_in_log,
                              "WslGetDistributionConfiguration\t" + asked_name_in_log,
                              "WslConfigureDistribution\t" + asked_name_in_log + "\t1000\t5",
                              "WslGetDistributionConfiguration\t" + asked_name_in_log,
                              "WslLaunchInteractive\t" + asked_name_in_log + "\texit 3\t1",
                              "WslUnregisterDistribution\t" + asked_name_in_log,
                              "WslIsDistributionRegistered\t" + asked_name_in_log,
                              "WslGetDistributionConfiguration\t" + asked_name_in_log,
                          }));
}

TEST_F(WslapiAgainstSubstitute, RegisterPassesNameAndArchiveAndReportsTheRefusal) {
    // The expected error, text, also labels the case in failure messages.
    struct Case {
        std::string name;
        std::string name_in_log;
        std::string archive_contents;
        std::string text;
    };
    // The first archive lacks the gzip signature and is refused for that. The second starts with
    // the signature bytes 1F 8B, so it gets past that check and fails because SetUp already
    // registered the name.
    const std::vector<Case> cases = {
        {"Ubuntu", "Ubuntu", "not gzip", "HRESULT == 0x8004030B"},
        {stored_name, "D%C3%A9bian%F0%9F%98%80", "\x1f\x8b rest of the archive",
         "HRESULT == 0x800700B7"},
    };
    const std::string archive = in_folder(state_, "rootfs.tar.gz");
    // WSL refuses the stored name, which has characters outside ASCII, before it looks at the
    // registry: leniency lets the registration get as far as finding the name taken.
    testing::set_environment("WSLSIM_LENIENT", "1");
    const Wslapi wsl = create();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The log would otherwise still hold the previous case's line and break the size check
        // below. In the first case there is no file yet, which remove accepts.
        std::filesystem::remove(in_folder(state_, "calls.log"));
        write_file(archive, c.archive_contents);

        EXPECT_EQ(error_text(wsl.register_distro(c.name, archive)), c.text);

        const Lines log = call_log();
        // This has to be an ASSERT, since log[0] below needs a line to exist.
        ASSERT_EQ(log.size(), 1u);
        // Just the start is compared; the log line goes on after the archive path.
        EXPECT_TRUE(
            log[0].starts_with("WslRegisterDistribution\t" + c.name_in_log + "\t" + archive + "\t"))
            << log[0];
    }
}

TEST_F(WslapiAgainstSubstitute, TheVmModeFlagIsDroppedAndInjectedFailuresBecomeHresultTexts) {
    // 15 is 7 plus the bit of value 8. The binding must clear that bit, so 7 is expected below.
    testing::set_environment("WSLSIM_REPORT_FLAGS", "15");
    // The failure is tied to one function name, so reading the configuration still succeeds in the
    // same run.
    testing::set_environment("WSLSIM_FAIL", "WslLaunchInteractive=0x80070005");
    const Wslapi wsl = create();

    const auto configuration = wsl.get_distro_configuration(stored_name);
    const auto launched = wsl.launch(stored_name, "", false);

    ASSERT_TRUE(configuration.has_value()) << error_text(configuration);
    EXPECT_EQ(configuration->flags, 7u);
    EXPECT_EQ(error_text(launched), "HRESULT == 0x80070005");
}

}  // namespace
}  // namespace quelp::wsl
