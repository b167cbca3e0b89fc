/*
 * Runs the WSL binding on a fake loader and reads from the fixture's fake what was loaded, looked
 * up, called and released. A test sets the answers of the fake, runs an operation, then compares
 * the result or error text and the log. The fake keeps its state within a test, so loops over
 * cases reset it before they create a new binding. The operation table lets the failure tests
 * cover the binding's functions with the same steps.
 */
#include "wsl/wslapi.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fake_loader.h"
#include "sys/error_text.h"

namespace quelp {
namespace {

using testing::fake_loader;
using Lines = std::vector<std::string>;

// The error's text, or "" for success.
template <typename T>
std::string error_text(const std::expected<T, Error>& result) {
    // Lets a test compare success and failure with one string comparison; the value itself is
    // dropped.
    return result ? "" : result.error().text;
}

// An operation of the binding that needs one WSL function, with fixed arguments.
struct Operation {
    // Also the key under which the fake is told to miss the function or to return an HRESULT, so
    // it must be the exact exported name.
    std::string function;
    std::string lookup_error_prefix;  // what precedes the system error text when it is missing
    std::function<std::string(const wsl::Wslapi&)> run;  // the error text, or ""
};

const wsl::DistroConfiguration debian_configuration = {
    .name = "Debian",
    .version = 1,
    .default_uid = 1000,
    .flags = 5,
    .default_environment_values = {"HOSTTYPE=x86_64"},
};

const std::vector<Operation>& every_operation() {
    // Built on the first call and shared by reference afterwards; a caller that wants a part of it
    // has to copy it.
    static const std::vector<Operation> operations = {
        {"WslRegisterDistribution", "Wslapi::register_distro ",
         [](const wsl::Wslapi& binding) {
             return error_text(binding.register_distro("Debian", "C:\\distros\\debian.tar.gz"));
         }},
        {"WslUnregisterDistribution", "Wslapi::unregister_distro ",
         [](const wsl::Wslapi& binding) {
             return error_text(binding.unregister_distro("Debian"));
         }},
        {"WslGetDistributionConfiguration", "Wslapi::get_distro_configuration ",
         [](const wsl::Wslapi& binding) {
             return error_text(binding.get_distro_configuration("Debian"));
         }},
        {"WslConfigureDistribution", "Wslapi::configure_distro ",
         [](const wsl::Wslapi& binding) {
             return error_text(binding.configure_distro(debian_configuration));
         }},
        {"WslLaunchInteractive", "Wslapi::launch ",
         [](const wsl::Wslapi& binding) {
             return error_text(binding.launch("Debian", "uname -a", true));
         }},
        {"WslIsDistributionRegistered", "Wslapi::is_distribution_registered ",
         [](const wsl::Wslapi& binding) {
             return error_text(binding.is_distribution_registered("Debian"));
         }},
    };
    return operations;
}

// The operations whose WSL function returns an HRESULT.
std::vector<Operation> hresult_operations() {
    // Works on a copy, because the shared list is const. The function taken out answers with a
    // BOOL, where non-zero means yes and not failure.
    std::vector<Operation> operations = every_operation();
    std::erase_if(operations, [](const Operation& operation) {
        return operation.function == "WslIsDistributionRegistered";
    });
    return operations;
}

// The fixture has the same name as the class under test, so the tests have to write wsl::Wslapi
// for the binding.
class Wslapi : public testing::FakeWslTest {
  protected:
    wsl::Wslapi create() {
        auto created = wsl::Wslapi::create(fake_loader());
        // EXPECT and not ASSERT, since ASSERT returns without a value and does not compile in a
        // function that returns one.
        EXPECT_TRUE(created.has_value()) << error_text(created);
        // Drops the two load lines, so that the log of a test begins with its own operation.
        fake.log.clear();
        return std::move(*created);
    }
};

TEST_F(Wslapi, CreateLoadsOle32ThenWslapiAndLooksNoFunctionUp) {
    const auto created = wsl::Wslapi::create(fake_loader());

    ASSERT_TRUE(created.has_value()) << error_text(created);
    // There is no "find" line: functions are looked up when an operation runs, so a missing one
    // does not stop the binding from being created.
    EXPECT_EQ(fake.log, (Lines{"load ole32", "load wslapi"}));
}

TEST_F(Wslapi, TheBindingReleasesOle32ThenWslapiOnceEachEvenWhenMoved) {
    {
        // The inner block destroys both the new owner and the moved-from binding before the log is
        // read. If the moved-from one still released its libraries, the release lines would appear
        // twice.
        auto created = wsl::Wslapi::create(fake_loader());
        ASSERT_TRUE(created.has_value()) << error_text(created);
        const wsl::Wslapi moved = std::move(*created);
    }
    EXPECT_EQ(fake.log, (Lines{"load ole32", "load wslapi", "release ole32", "release wslapi"}));
}

TEST_F(Wslapi, CreateFailsWithTheSystemErrorTextOfTheLoadThatFailed) {
    struct Case {
        std::string library;
        std::uint32_t code;
        Lines log;
    };
    // Loading stops at the first failure. If ole32 fails there is nothing to give back and wslapi
    // is not tried; if wslapi fails, the ole32 already loaded must be released.
    const std::vector<Case> cases = {
        {"ole32", testing::module_not_found, {"load ole32"}},
        {"wslapi", testing::module_not_found, {"load ole32", "load wslapi", "release ole32"}},
        {"wslapi", 193, {"load ole32", "load wslapi", "release ole32"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.library + " " + std::to_string(c.code));
        fake = {};
        fake.missing_libraries[c.library] = c.code;

        const auto created = wsl::Wslapi::create(fake_loader());

        // The prefix is the same for both libraries, so the text does not tell which of them
        // failed; the log does.
        EXPECT_EQ(error_text(created), "Wslapi::new " + sys::system_error_text(c.code));
        EXPECT_EQ(fake.log, c.log);
    }
}

TEST_F(Wslapi, EachOperationLooksItsFunctionUpAnewAndPassesItsArgumentsInOrder) {
    struct Case {
        std::function<std::string(const wsl::Wslapi&)> run;
        Lines log;  // of one run
    };
    // Reading the configuration has its own test, because its log also holds the release of
    // memory. The flag of launch arrives as a BOOL, so true is logged as 1 and false as 0.
    const std::vector<Case> cases = {
        {[](const wsl::Wslapi& binding) {
             return error_text(binding.register_distro("Debian", "C:\\distros\\debian.tar.gz"));
         },
         {"find wslapi WslRegisterDistribution",
          "WslRegisterDistribution(\"Debian\", \"C:\\distros\\debian.tar.gz\")"}},
        {[](const wsl::Wslapi& binding) { return error_text(binding.unregister_distro("Debian")); },
         {"find wslapi WslUnregisterDistribution", "WslUnregisterDistribution(\"Debian\")"}},
        {[](const wsl::Wslapi& binding) {
             return error_text(binding.configure_distro(debian_configuration));
         },
         {"find wslapi WslConfigureDistribution", "WslConfigureDistribution(\"Debian\", 1000, 5)"}},
        {[](const wsl::Wslapi& binding) {
             return error_text(binding.launch("Debian", "uname -a", true));
         },
         {"find wslapi WslLaunchInteractive", "WslLaunchInteractive(\"Debian\", \"uname -a\", 1)"}},
        {[](const wsl::Wslapi& binding) { return error_text(binding.launch("Debian", "", false)); },
         {"find wslapi WslLaunchInteractive", "WslLaunchInteractive(\"Debian\", \"\", 0)"}},
        {[](const wsl::Wslapi& binding) {
             return error_text(binding.is_distribution_registered("Debian"));
         },
         {"find wslapi WslIsDistributionRegistered", "WslIsDistributionRegistered(\"Debian\")"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log.back());
        fake = {};
        const wsl::Wslapi binding = create();

        EXPECT_EQ(c.run(binding), "");
        // The second run on the same binding shows that the function is not remembered: a kept
        // pointer would leave out the second "find" line.
        EXPECT_EQ(c.run(binding), "");

        Lines twice = c.log;
        twice.insert(twice.end(), c.log.begin(), c.log.end());
        EXPECT_EQ(fake.log, twice);
    }
}

TEST_F(Wslapi, AnOperationWhoseFunctionIsMissingFailsWithItsOwnTextAndCallsNothing) {
    const std::vector<std::uint32_t> codes = {testing::procedure_not_found, 5};
    for (const Operation& operation : every_operation()) {
        for (const std::uint32_t code : codes) {
            SCOPED_TRACE(operation.function + " " + std::to_string(code));
            fake = {};
            const wsl::Wslapi binding = create();
            // Can be set after the binding exists, because the lookup takes place inside the
            // operation.
            fake.missing_functions[operation.function] = code;

            const std::string text = operation.run(binding);

            EXPECT_EQ(text, operation.lookup_error_prefix + sys::system_error_text(code));
            // The failed lookup is the last thing logged, so no WSL function was called.
            EXPECT_EQ(fake.log, (Lines{"find wslapi " + operation.function}));

            // The failure must not stick to the binding: once the function can be found again, the
            // same object works.
            fake.missing_functions.clear();
            EXPECT_EQ(operation.run(binding), "") << "the binding stays usable";
        }
    }
}

TEST_F(Wslapi, EveryNonZeroHresultIsAFailureWithTheSameText) {
    // The usual SUCCEEDED test would accept the positive codes such as 1; here anything but 0 is
    // an error. The number is padded to six hexadecimal digits and grows beyond that when needed:
    // 1 gives 0x000001, while 0x80070005 keeps its eight.
    const std::vector<std::pair<std::int32_t, std::string>> cases = {
        {1, "HRESULT == 0x000001"},
        {0x10, "HRESULT == 0x000010"},
        {0x12345, "HRESULT == 0x012345"},
        {0x123456, "HRESULT == 0x123456"},
        {static_cast<std::int32_t>(0x80070005), "HRESULT == 0x80070005"},
        {static_cast<std::int32_t>(0x8000FFFF), "HRESULT == 0x8000FFFF"},
    };
    for (const Operation& operation : hresult_operations()) {
        for (const auto& [hresult, text] : cases) {
            SCOPED_TRACE(operation.function + " " + text);
            fake = {};
            const wsl::Wslapi binding = create();
            fake.hresults[operation.function] = hresult;

            EXPECT_EQ(operation.run(binding), text);
        }
    }
}

TEST_F(Wslapi, IsDistributionRegisteredTakesAnyNonZeroBoolForYes) {
    // The values 2 and -1 would be taken for "no" by a comparison with TRUE, which is 1.
    const std::vector<std::pair<std::int32_t, bool>> cases = {
        {0, false}, {1, true}, {2, true}, {-1, true}};
    for (const auto& [answer, registered] : cases) {
        SCOPED_TRACE(answer);
        fake = {};
        const wsl::Wslapi binding = create();
        fake.registered = answer;

        const auto result = binding.is_distribution_registered("Debian");

        ASSERT_TRUE(result.has_value()) << error_text(result);
        EXPECT_EQ(*result, registered);
    }
}

TEST_F(Wslapi, LaunchPresetsTheExitCodeToZeroAndReturnsWhatWslSet) {
    // 0xFFFFFFFF is an exit code like the others: it must come back unsigned and must not be
    // mistaken for a failed launch.
    for (const std::uint32_t exit_code : {0u, 3u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(exit_code);
        fake = {};
        const wsl::Wslapi binding = create();
        fake.exit_code = exit_code;

        const auto result = binding.launch("Debian", "exit 3", false);

        ASSERT_TRUE(result.has_value()) << error_text(result);
        EXPECT_EQ(*result, exit_code);
        ASSERT_EQ(fake.wsl_calls.size(), 1u);
        // The fake notes the value of the output before it writes to it. The preset 0 means that
        // no uninitialised value can be returned if WSL leaves the output alone.
        EXPECT_EQ(fake.wsl_calls[0].outputs_on_entry, (std::vector<std::uint64_t>{0}));
    }
}

TEST_F(Wslapi, TextsReachWslAsUtf16WithSurrogatePairsOutsideTheBasicPlane) {
    const std::string name = "Ubuntu \xF0\x9F\x98\x80";                // U+1F600
    const std::string archive = "C:\\\xC3\xBC\\\xF0\x9D\x84\x9E.tgz";  // U+00FC, U+1D11E
    // A character above U+FFFF takes two units: 0x1F600 - 0x10000 = 0xF600, whose upper ten bits
    // 0x3D give 0xD83D and whose lower ten bits 0x200 give 0xDE00.
    const std::u16string name16 = {u'U', u'b', u'u', u'n', u't', u'u', u' ', 0xD83D, 0xDE00};
    const std::u16string archive16 = {u'C',   u':', u'\\', 0x00FC, u'\\', 0xD834,
                                      0xDD1E, u'.', u't',  u'g',   u'z'};
    const wsl::Wslapi binding = create();

    EXPECT_EQ(error_text(binding.register_distro(name, archive)), "");
    EXPECT_EQ(error_text(binding.unregister_distro(name)), "");
    EXPECT_EQ(error_text(binding.get_distro_configuration(name)), "");
    EXPECT_EQ(
        error_text(binding.configure_distro({.name = name, .default_environment_values = {}})), "");
    EXPECT_EQ(error_text(binding.launch(name, archive, false)), "");
    EXPECT_EQ(error_text(binding.is_distribution_registered(name)), "");

    // One row for each call above, in the same order. Register and launch pass two texts;
    // configure passes the name alone, as the environment strings do not go to WSL.
    const std::vector<std::vector<std::u16string>> expected = {
        {name16, archive16}, {name16}, {name16}, {name16}, {name16, archive16}, {name16}};
    ASSERT_EQ(fake.wsl_calls.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(fake.wsl_calls[i].function);
        EXPECT_EQ(fake.wsl_calls[i].texts, expected[i]);
    }
}

TEST_F(Wslapi, ATextHoldingNulReachesWslCutThereWhileTheRecordKeepsTheWholeName) {
    // The lengths are given because a std::string made from the bare literal would stop at the NUL
    // and the test would check nothing.
    const std::string name("Deb\0ian", 7);
    const std::string command("echo\0 hidden", 12);
    const wsl::Wslapi binding = create();

    EXPECT_EQ(error_text(binding.launch(name, command, false)), "");
    const auto configuration = binding.get_distro_configuration(name);

    ASSERT_TRUE(configuration.has_value()) << error_text(configuration);
    // The name in the record is the caller's own, not the cut text that WSL saw.
    EXPECT_EQ(configuration->name, name);
    ASSERT_EQ(fake.wsl_calls.size(), 2u);
    // WSL takes null-terminated strings, so what follows the NUL is lost: Deb of 7 bytes, echo of
    // 12.
    EXPECT_EQ(fake.wsl_calls[0].texts, (std::vector<std::u16string>{u"Deb", u"echo"}));
    EXPECT_EQ(fake.wsl_calls[1].texts, (std::vector<std::u16string>{u"Deb"}));
}

TEST_F(Wslapi, GetDistroConfigurationReadsTheRecordThenReleasesEachStringThenTheArray) {
    const wsl::Wslapi binding = create();
    // The values differ from each other, so that outputs mixed up between fields would show.
    fake.version = 1;
    fake.default_uid = 1000;
    fake.flags = 7;
    fake.environment = {"HOSTTYPE=x86_64", "LANG=en_US.UTF-8"};

    const auto configuration = binding.get_distro_configuration("dEBIAN");

    ASSERT_TRUE(configuration.has_value()) << error_text(configuration);
    // The record repeats the name in the caller's spelling, with its unusual case kept.
    EXPECT_EQ(configuration->name, "dEBIAN");
    EXPECT_EQ(configuration->version, 1u);
    EXPECT_EQ(configuration->default_uid, 1000u);
    EXPECT_EQ(configuration->flags, 7u);
    EXPECT_EQ(configuration->default_environment_values,
              (Lines{"HOSTTYPE=x86_64", "LANG=en_US.UTF-8"}));
    // WSL allocates the strings and the array, and the caller must free them. The strings go
    // first, since their pointers are stored in the array and could not be read once it is freed.
    // Two strings make three releases, each with its own lookup.
    EXPECT_EQ(fake.log, (Lines{
                            "find wslapi WslGetDistributionConfiguration",
                            "WslGetDistributionConfiguration(\"dEBIAN\")",
                            "find ole32 CoTaskMemFree",
                            "CoTaskMemFree(environment[0])",
                            "find ole32 CoTaskMemFree",
                            "CoTaskMemFree(environment[1])",
                            "find ole32 CoTaskMemFree",
                            "CoTaskMemFree(environment)",
                        }));
    EXPECT_EQ(fake.unreleased(), Lines{});
    ASSERT_EQ(fake.wsl_calls.size(), 1u);
    // All five outputs are cleared before the call: version, user ID, flags, array pointer and
    // string count.
    EXPECT_EQ(fake.wsl_calls[0].outputs_on_entry, (std::vector<std::uint64_t>{0, 0, 0, 0, 0}));
}

TEST_F(Wslapi, GetDistroConfigurationWithoutStringsStillReleasesTheArrayOnce) {
    for (const bool null_array : {false, true}) {
        SCOPED_TRACE(null_array ? "null array" : "empty array");
        fake = {};
        const wsl::Wslapi binding = create();
        fake.environment = {};
        // Covers both ways for WSL to report no strings: an allocated array with nothing in it,
        // and no array at all.
        fake.null_environment_array = null_array;

        const auto configuration = binding.get_distro_configuration("Debian");

        ASSERT_TRUE(configuration.has_value()) << error_text(configuration);
        EXPECT_EQ(configuration->default_environment_values, Lines{});
        // The release is made even for null, which CoTaskMemFree accepts and ignores, so the
        // binding treats both cases alike. calls() leaves out the lookups.
        EXPECT_EQ(fake.calls(),
                  (Lines{"WslGetDistributionConfiguration(\"Debian\")",
                         null_array ? "CoTaskMemFree(nullptr)" : "CoTaskMemFree(environment)"}));
        EXPECT_EQ(fake.unreleased(), Lines{});
    }
}

TEST_F(Wslapi, AFailedGetDistroConfigurationReleasesNothing) {
    const wsl::Wslapi binding = create();
    fake.hresults["WslGetDistributionConfiguration"] = static_cast<std::int32_t>(0x80040302);

    const auto configuration = binding.get_distro_configuration("Debian");

    EXPECT_EQ(error_text(configuration), "HRESULT == 0x80040302");
    // After a failure the outputs hold nothing that the caller owns, so CoTaskMemFree is not even
    // looked up.
    EXPECT_EQ(fake.log, (Lines{"find wslapi WslGetDistributionConfiguration",
                               "WslGetDistributionConfiguration(\"Debian\")"}));
}

TEST_F(Wslapi, GetDistroConfigurationKeepsOnlyTheThreeChangeableFlags) {
    // Only the bits of 7 survive: 8 becomes 0 and 15 becomes 7. Other bits that WSL reports are
    // dropped without an error.
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> cases = {
        {0, 0}, {5, 5}, {7, 7}, {8, 0}, {15, 7}, {0xFFFFFFFF, 7}};
    for (const auto& [reported, kept] : cases) {
        SCOPED_TRACE(reported);
        fake = {};
        const wsl::Wslapi binding = create();
        fake.flags = reported;

        const auto configuration = binding.get_distro_configuration("Debian");

        ASSERT_TRUE(configuration.has_value()) << error_text(configuration);
        EXPECT_EQ(configuration->flags, kept);
        EXPECT_EQ(fake.unreleased(), Lines{});
    }
}

TEST_F(Wslapi, EnvironmentStringsAreReadAsUtf8WithReplacementCharacters) {
    const wsl::Wslapi binding = create();
    // Each byte that is not valid UTF-8 becomes U+FFFD, the bytes EF BF BD, so FF and the
    // unfinished C3 give two of them; control characters pass unchanged. The a after \xA7 is
    // written \x61 because a hexadecimal escape takes in every hex digit that follows.
    fake.environment = {
        "WSLENV=A\\B",
        "SAY=\"hi\"",
        "CONTROL=\t\n\x01\x7F",
        "BROKEN=\xFF\xC3",
        "LANG=fran\xC3\xA7\x61is",
    };

    const auto configuration = binding.get_distro_configuration("Debian");

    ASSERT_TRUE(configuration.has_value()) << error_text(configuration);
    EXPECT_EQ(configuration->default_environment_values, (Lines{
                                                             "WSLENV=A\\B",
                                                             "SAY=\"hi\"",
                                                             "CONTROL=\t\n\x01\x7F",
                                                             "BROKEN=\xEF\xBF\xBD\xEF\xBF\xBD",
                                                             "LANG=fran\xC3\xA7\x61is",
                                                         }));
    EXPECT_EQ(fake.unreleased(), Lines{});
}

TEST_F(Wslapi, ConfigureDistroPassesTheUidAndFlagsAsTheyStandInTheRecord) {
    // The last record has flags of 15, which go out whole: the mask of 7 applies when a
    // configuration is read, not when it is written. Version and environment strings vary too, but
    // have no place in the call.
    const std::vector<wsl::DistroConfiguration> cases = {
        {.name = "Debian",
         .version = 2,
         .default_uid = 0,
         .flags = 0,
         .default_environment_values = {}},
        {.name = "Debian",
         .version = 1,
         .default_uid = 1000,
         .flags = 7,
         .default_environment_values = {"A=1", "B=2"}},
        {.name = "Debian",
         .version = 0,
         .default_uid = 0xFFFFFFFF,
         .flags = 15,
         .default_environment_values = {}},
    };
    const Lines expected = {
        "WslConfigureDistribution(\"Debian\", 0, 0)",
        "WslConfigureDistribution(\"Debian\", 1000, 7)",
        "WslConfigureDistribution(\"Debian\", 4294967295, 15)",
    };
    // One binding serves all the cases, so the calls pile up in the log and are compared together
    // at the end.
    const wsl::Wslapi binding = create();

    for (const wsl::DistroConfiguration& configuration : cases) {
        EXPECT_EQ(error_text(binding.configure_distro(configuration)), "");
    }

    EXPECT_EQ(fake.calls(), expected);
}

TEST_F(Wslapi, ALoadOrLookupThatFailsWithoutACodeIsAnInternalFault) {
    // A failure with code 0 gives no system error to describe, so the program ends with exit code
    // 1 instead of returning an Error. EXPECT_EXIT runs the block in a child process, so the
    // changes to the fake do not reach the second check.
    EXPECT_EXIT(
        {
            fake.missing_libraries["wslapi"] = 0;
            (void)wsl::Wslapi::create(fake_loader());
        },
        ::testing::ExitedWithCode(1), "internal fault");
    // Here create() succeeds, and the process ends only when launch looks its function up.
    EXPECT_EXIT(
        {
            fake.missing_functions["WslLaunchInteractive"] = 0;
            (void)create().launch("Debian", "", false);
        },
        ::testing::ExitedWithCode(1), "internal fault");
}

TEST_F(Wslapi, ACoTaskMemFreeThatCannotBeFoundIsAnInternalFault) {
    // A missing WSL function is an ordinary error for the caller, but this one is needed to free
    // memory that WSL has already handed over, so the process ends even though the configuration
    // call itself succeeded.
    EXPECT_EXIT(
        {
            fake.missing_functions["CoTaskMemFree"] = testing::procedure_not_found;
            (void)create().get_distro_configuration("Debian");
        },
        ::testing::ExitedWithCode(1), "internal fault");
}

}  // namespace
}  // namespace quelp
