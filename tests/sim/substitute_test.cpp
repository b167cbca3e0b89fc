// The substitute WSL, driven through its exported functions as the program loads them.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/path.h"
#include "base/text.h"
#include "substitute_settings.h"
#include "support/scratch_files.h"
#include "sys/host.h"
#include "sys/library.h"

namespace quelp {
namespace {

using IsRegisteredFunction = std::int32_t (*)(const char16_t*);
using RegisterFunction = std::int32_t (*)(const char16_t*, const char16_t*);
using UnregisterFunction = std::int32_t (*)(const char16_t*);
using GetConfigurationFunction = std::int32_t (*)(const char16_t*, std::uint32_t*, std::uint32_t*,
                                                  std::uint32_t*, char***, std::uint32_t*);
using ConfigureFunction = std::int32_t (*)(const char16_t*, std::uint32_t, std::uint32_t);
using LaunchFunction = std::int32_t (*)(const char16_t*, const char16_t*, std::int32_t,
                                        std::uint32_t*);
using TaskMemFreeFunction = void (*)(void*);

// Values such as 0x80070057 are above the largest signed 32-bit number, so they are written as
// unsigned bits and converted. The bits stay the same and the value turns negative: 0x80070057
// becomes -2147024809, which is how the exported functions return it.
constexpr std::int32_t hresult(std::uint32_t bits) {
    return static_cast<std::int32_t>(bits);
}

constexpr std::int32_t success = 0;
// The tests below keep two refusals of a registration apart: already_exists means that the name is
// registered, file_exists that the folder the distro would go into is taken.
constexpr std::int32_t already_exists = hresult(0x800700B7);
constexpr std::int32_t file_exists = hresult(0x80070050);
constexpr std::int32_t distro_not_found = hresult(0x80040302);
constexpr std::int32_t import_failed = hresult(0x8004030B);
constexpr std::int32_t invalid_argument = hresult(0x80070057);

// What a new registration is expected to write after its flags line. Tests compare the whole
// registry text, so the order of the variables and the newline after the last one count.
constexpr std::string_view registration_environment =
    "env=HOSTTYPE=x86_64\n"
    "env=LANG=en_US.UTF-8\n"
    "env=PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin\n"
    "env=TERM=xterm-256color\n";

// One registry block in the exact form the substitute writes; `name` and `environment` already
// encoded.
std::string block(std::string_view name, std::string_view base, std::uint32_t default_uid = 0,
                  std::uint32_t flags = 7, std::string_view environment = "env=LANG=C\n",
                  std::uint32_t version = 2) {
    // The pieces are joined as given, with nothing encoded here. `environment` must therefore be
    // empty or consist of whole "env=" lines, each with its newline, or the next block would start
    // in the middle of a line.
    return "[distro]\nname=" + std::string(name) + "\nbase=" + std::string(base) +
           "\nversion=" + std::to_string(version) + "\ndefault_uid=" + std::to_string(default_uid) +
           "\nflags=" + std::to_string(flags) + "\n" + std::string(environment);
}

// What one WslGetDistributionConfiguration call reported. The result starts at -1, which no test
// expects, and the other fields start at zero or empty, so that a call that returns early without
// writing them can be recognised afterwards.
struct Configuration {
    std::int32_t result = -1;
    std::uint32_t version = 0;
    std::uint32_t default_uid = 0;
    std::uint32_t flags = 0;
    std::vector<std::string> environment;
};

// What one WslLaunchInteractive call returned, the exit code it stored and the text it wrote to
// standard output.
struct Launch {
    std::int32_t result = -1;
    std::uint32_t exit_code = 0;
    std::string output;
};

// Gives each test a temporary state folder of its own and calls the substitute through functions
// looked up by name, so that the exported names and their signatures are tested too. Tests prepare
// the state by writing the registry file or setting WSLSIM_ variables, call a function through a
// helper, and then compare the registry and the call log byte for byte.
class Substitute : public ::testing::Test {
  protected:
    void SetUp() override {
        // Environment variables belong to the whole process, so a WSLSIM_ setting left by an
        // earlier test would still hold here. They are reset before anything is called.
        testing::use_fresh_substitute(state_);
        auto ole32 = sys::Library::load(sys::system_loader(), "ole32");
        auto wslapi = sys::Library::load(sys::system_loader(), "wslapi");
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so the helpers may
        // dereference both optionals without checking them.
        ASSERT_TRUE(ole32.has_value() && wslapi.has_value());
        ole32_.emplace(std::move(*ole32));
        wslapi_.emplace(std::move(*wslapi));
    }

    // GoogleTest calls this after a failed test as well, so the registry, the log and the archives
    // do not pile up.
    void TearDown() override { std::filesystem::remove_all(state_); }

    // `F` must be the exact type of the exported function: the lookup goes by name alone, and
    // nothing compares the signature. A name that is not found is reported here with the name
    // itself.
    template <typename F>
    F function(const sys::Library& library, const char* name) const {
        const auto found = library.find_as<F>(name);
        EXPECT_TRUE(found.has_value()) << name;
        return found.value_or(nullptr);
    }

    std::int32_t is_registered(const char16_t* name) const {
        // The answer is 1 or 0, not one of the result codes above, so tests compare it with those
        // numbers.
        return function<IsRegisteredFunction>(*wslapi_, "WslIsDistributionRegistered")(name);
    }

    std::int32_t register_distro(const char16_t* name, const std::string& archive) const {
        // The converted path needs a name of its own: the call gets a bare pointer into it, which
        // must stay valid until the call returns. The distro's name is passed through untouched,
        // so that null and malformed UTF-16 reach the substitute as well.
        const std::u16string wide_archive = sys::to_utf16(archive);
        return function<RegisterFunction>(*wslapi_, "WslRegisterDistribution")(
            name, wide_archive.c_str());
    }

    std::int32_t unregister(const char16_t* name) const {
        return function<UnregisterFunction>(*wslapi_, "WslUnregisterDistribution")(name);
    }

    std::int32_t configure(const char16_t* name, std::uint32_t default_uid,
                           std::uint32_t flags) const {
        return function<ConfigureFunction>(*wslapi_, "WslConfigureDistribution")(name, default_uid,
                                                                                 flags);
    }

    // Copies what the call handed out and gives the memory back, strings first, then the array.
    Configuration get_configuration(const char16_t* name) const {
        Configuration configuration;
        // Null before the call, so that a success that hands out no array is noticed below.
        char** array = nullptr;
        std::uint32_t count = 0;
        configuration.result =
            function<GetConfigurationFunction>(*wslapi_, "WslGetDistributionConfiguration")(
                name, &configuration.version, &configuration.default_uid, &configuration.flags,
                &array, &count);
        // After a failure there is no array to read or free. The numbers are returned as the call
        // left them, which lets a test see whether a refused call wrote any.
        if (configuration.result != success) {
            return configuration;
        }
        // This holds for an empty environment too: a distro without variables reports a count of 0
        // and still an array, which has to be freed.
        EXPECT_NE(array, nullptr);
        // The WSL API allocates this memory with the COM task allocator, so it must go back
        // through CoTaskMemFree and not through free or delete.
        const auto free_memory = function<TaskMemFreeFunction>(*ole32_, "CoTaskMemFree");
        for (std::uint32_t i = 0; i < count; ++i) {
            // The text is copied before its memory is given back. The array itself is still needed
            // for the next pointer, which is why it is freed after the loop.
            configuration.environment.emplace_back(array[i]);
            free_memory(array[i]);
        }
        free_memory(static_cast<void*>(array));
        return configuration;
    }

    // The exit code starts at a value the call must overwrite.
    Launch launch(const char16_t* name, const char16_t* command, std::int32_t use_cwd) const {
        Launch launch;
        // No case expects 12345 from a launch that succeeds. After a refused launch the tests
        // expect to find it still here, as proof that the call did not touch the exit code.
        launch.exit_code = 12345;
        ::testing::internal::CaptureStdout();
        // The substitute runs inside the test process, so its output goes to the test's own
        // standard output and has to be captured there. GoogleTest allows one such capture at a
        // time; reading the text below ends it.
        launch.result = function<LaunchFunction>(*wslapi_, "WslLaunchInteractive")(
            name, command, use_cwd, &launch.exit_code);
        launch.output = ::testing::internal::GetCapturedStdout();
        return launch;
    }

    // Only builds the path; nothing is created. Many tests use the result just as text, for the
    // base folder of a registry block, and that folder need not exist.
    std::string in_state(std::string_view name) const {
        return (std::filesystem::path(state_) / name).string();
    }

    // The file's contents; none when there is no such file.
    static std::optional<std::string> read_file(const std::string& path) {
        // Binary, so that line ends arrive unchanged on every system. An empty file gives an empty
        // string, which is not the same as none.
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            return std::nullopt;
        }
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    static void write_file(const std::string& path, std::string_view contents) {
        // Replaces what the file held. The stream is a temporary, so the file is closed and its
        // contents written out by the end of this statement, before the substitute is called.
        std::ofstream(path, std::ios::binary) << contents;
    }

    // None means that no registry was ever written, and "" that one was written without any
    // distro, as after the last one is unregistered. Tests tell the two apart.
    std::optional<std::string> registry() const { return read_file(in_state("registry.txt")); }
    void write_registry(std::string_view text) const { write_file(in_state("registry.txt"), text); }
    // A missing log reads as empty, so an expected line that was never logged shows up as an
    // ordinary mismatch.
    std::string call_log() const { return read_file(in_state("calls.log")).value_or(""); }
    // Removing a log that does not exist is no error, so a loop may call this before its first
    // case.
    void clear_call_log() const { std::filesystem::remove(in_state("calls.log")); }

    // An archive that starts as gzip does; the substitute reads no further.
    std::string gzip_archive() const {
        const std::string path = in_state("rootfs.tar.gz");
        write_file(path, "\x1f\x8b\x08\x00rest of the archive");
        return path;
    }

    const std::string state_ = testing::make_temporary_folder();
    std::optional<sys::Library> ole32_;
    std::optional<sys::Library> wslapi_;
};

// The substitute places a registered distro in the folder of the calling executable: the test
// program's own folder. Only one test registers there, so that tests running at the same time
// never find that folder taken.
class SubstituteInTheCallersFolder : public Substitute {
  protected:
    void SetUp() override {
        // The base class must come first: it sets the environment and loads the libraries that the
        // test body calls.
        Substitute::SetUp();
        const auto executable = sys::system_host().executable_path();
        ASSERT_TRUE(executable.has_value());
        executable_ = *executable;
        folder_ = std::filesystem::path(executable_).parent_path().string();
        // The file that a registration leaves in the distro's folder. The substitute takes the
        // folder for occupied while it exists.
        marker_ = (std::filesystem::path(folder_) / "ext4.vhdx").string();
        // A marker left by an earlier run that stopped half-way would make the folder taken.
        std::filesystem::remove(marker_);
    }

    void TearDown() override {
        // The marker lies beside the test program and not in the state folder, so the base class
        // would not remove it, and the next registration there would be refused.
        std::filesystem::remove(marker_);
        Substitute::TearDown();
    }

    std::string executable_;
    std::string folder_;
    std::string marker_;
};

// One long sequence, because each step needs the state that the step before left: register, read,
// configure, unregister, and then registrations that are refused or let through.
TEST_F(SubstituteInTheCallersFolder, RegisterTakesTheFolderUntilUnregistered) {
    const std::string archive = gzip_archive();
    // Fatal when it fails, since nothing after it would mean anything without the registered
    // distro.
    ASSERT_EQ(register_distro(u"Debian", archive), success);
    // A new distro starts as version 2 with default uid 0 and flags 7, and its base is the folder
    // of the calling program.
    EXPECT_EQ(registry(), block("Debian", folder_, 0, 7, registration_environment));
    EXPECT_TRUE(std::filesystem::exists(marker_));
    EXPECT_EQ(is_registered(u"Debian"), 1);

    const Configuration registered = get_configuration(u"Debian");
    EXPECT_EQ(registered.result, success);
    EXPECT_EQ(registered.version, 2u);
    EXPECT_EQ(registered.default_uid, 0u);
    EXPECT_EQ(registered.flags, 7u);
    EXPECT_EQ(registered.environment,
              (std::vector<std::string>{
                  "HOSTTYPE=x86_64", "LANG=en_US.UTF-8",
                  "PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin",
                  "TERM=xterm-256color"}));

    EXPECT_EQ(configure(u"Debian", 1000, 5), success);
    // Only the default uid and the flags have changed; the name, the base, the version and the
    // environment are written back as they were.
    EXPECT_EQ(registry(), block("Debian", folder_, 1000, 5, registration_environment));

    EXPECT_EQ(unregister(u"Debian"), success);
    // The registry file stays behind, empty, and the marker goes, which frees the folder again.
    EXPECT_EQ(registry(), "");
    EXPECT_FALSE(std::filesystem::exists(marker_));
    EXPECT_EQ(is_registered(u"Debian"), 0);

    // One line for each call so far, in the order of the calls, with tabs between the fields. A
    // registration also logs the archive and the program that called. A call added above needs its
    // line here.
    EXPECT_EQ(call_log(), "WslRegisterDistribution\tDebian\t" + archive + "\t" + executable_ +
                              "\n"
                              "WslIsDistributionRegistered\tDebian\n"
                              "WslGetDistributionConfiguration\tDebian\n"
                              "WslConfigureDistribution\tDebian\t1000\t5\n"
                              "WslUnregisterDistribution\tDebian\n"
                              "WslIsDistributionRegistered\tDebian\n");

    // A marker that no entry names still makes the folder taken.
    write_file(marker_, "");
    EXPECT_EQ(register_distro(u"Ubuntu", archive), file_exists);
    EXPECT_EQ(registry(), "");

    // A name WSL refuses takes nothing, not even a free folder, unless the substitute is lenient.
    std::filesystem::remove(marker_);
    // The log is cleared so that the comparison below covers the refused registration alone.
    clear_call_log();
    EXPECT_EQ(register_distro(u"Quelp Alpine", archive), invalid_argument);
    EXPECT_EQ(registry(), "");
    EXPECT_FALSE(std::filesystem::exists(marker_));
    // A refused call is logged too, with the name as it was given.
    EXPECT_EQ(call_log(),
              "WslRegisterDistribution\tQuelp Alpine\t" + archive + "\t" + executable_ + "\n");
    testing::set_environment("WSLSIM_LENIENT", "1");
    // The same name and archive as in the refused call, so the setting alone makes the difference.
    EXPECT_EQ(register_distro(u"Quelp Alpine", archive), success);
    EXPECT_EQ(registry(), block("Quelp Alpine", folder_, 0, 7, registration_environment));
    EXPECT_TRUE(std::filesystem::exists(marker_));
}

TEST_F(Substitute, RegisterRefusesBadArchivesTakenNamesAndTakenFolders) {
    const std::string good = gzip_archive();
    const std::string folder = in_state("folder.tar.gz");
    // A folder in place of the archive: the path exists, but there is no file to read from it.
    std::filesystem::create_directory(folder);
    const std::string zip = in_state("zip.tar.gz");
    write_file(zip, "PK\x03\x04");
    const std::string one_byte = in_state("one-byte.tar.gz");
    // Only the first of the two bytes that a gzip file starts with. A check that looked at one
    // byte, or did not notice the short read, would accept it.
    write_file(one_byte, "\x1f");
    const std::string empty = in_state("empty.tar.gz");
    write_file(empty, "");
    const auto executable = sys::system_host().executable_path();
    ASSERT_TRUE(executable.has_value());
    const std::string callers_folder = std::filesystem::path(*executable).parent_path().string();
    // The second entry claims the caller's folder as its base. No marker file is needed there: an
    // entry that names the folder makes it taken as well.
    const std::string setup = block("Debian", in_state("debian")) + block("Taken", callers_folder);

    struct Case {
        const char16_t* name;
        std::string archive;
        std::int32_t expected;
    };
    // The cases also fix the order of the checks. "DEBIAN" with a good archive gets already_exists
    // although the folder is taken too, so the name is checked before the folder. With "Ubuntu"
    // and the same archive, the folder is the one reason left to refuse.
    const Case cases[] = {
        {u"Ubuntu", in_state("missing.tar.gz"), import_failed},
        {u"Ubuntu", folder, import_failed},
        {u"Ubuntu", zip, import_failed},
        {u"Ubuntu", one_byte, import_failed},
        {u"Ubuntu", empty, import_failed},
        {u"DEBIAN", good, already_exists},
        // The archive is checked before the name.
        {u"DEBIAN", zip, import_failed},
        {u"Ubuntu", good, file_exists},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(sys::from_utf16_lossy(c.name) + " " + c.archive);
        // Written anew for each case, so that a registration that wrongly goes through does not
        // change what the next case meets.
        write_registry(setup);
        EXPECT_EQ(register_distro(c.name, c.archive), c.expected);
        EXPECT_EQ(registry(), setup);
    }
}

// The name's form is checked before the archive is looked at: from an archive that is not gzip,
// a name WSL refuses is E_INVALIDARG and a name it accepts is WSL_E_IMPORT_FAILED.
TEST_F(Substitute, RegisterRefusesANameWslRefusesBeforeLookingAtTheArchive) {
    // Not gzip, so that an accepted name still stops at the archive check. No case registers
    // anything, and the caller's folder stays free for the one test that uses it.
    const std::string zip = in_state("zip.tar.gz");
    write_file(zip, "PK\x03\x04");
    struct Case {
        std::u16string name;
        std::int32_t expected;
    };
    // Accepted are ASCII letters, digits, '.', '_' and '-', from 1 to 256 characters: 256 times
    // 'x' passes and 257 times is refused. "Legacy" is refused in any mix of case, but only as the
    // whole name, so "Legac" and "Legacy2" pass.
    const Case cases[] = {
        {u"Ubuntu", import_failed},
        {u"Ubuntu-22.04", import_failed},
        {u"my_distro.v2", import_failed},
        {u"a", import_failed},
        {u"-._", import_failed},
        {u"AZaz09", import_failed},
        {std::u16string(256, u'x'), import_failed},
        {u"Legacy2", import_failed},
        {u"Legac", import_failed},
        {u"", invalid_argument},
        {std::u16string(257, u'x'), invalid_argument},
        {u"Quelp Alpine", invalid_argument},
        {u" Ubuntu", invalid_argument},
        {u"Ubuntu\t", invalid_argument},
        {u"D\u00E9bian", invalid_argument},
        {u"penguin\U0001F427", invalid_argument},
        {u"a/b", invalid_argument},
        {u"a\\b", invalid_argument},
        {u"a:b", invalid_argument},
        {u"a+b", invalid_argument},
        {u"a@b", invalid_argument},
        {u"Legacy", invalid_argument},
        {u"legacy", invalid_argument},
        {u"LEGACY", invalid_argument},
        {u"lEgAcY", invalid_argument},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(sys::from_utf16_lossy(c.name));
        clear_call_log();
        EXPECT_EQ(register_distro(c.name.c_str(), zip), c.expected);
        // No test step has written a registry here, so none may exist afterwards: a refusal does
        // not even create an empty one.
        EXPECT_EQ(registry(), std::nullopt);
        EXPECT_TRUE(call_log().starts_with("WslRegisterDistribution\t")) << call_log();
    }
}

// WSL refuses a name before it looks whether one of that name is registered.
TEST_F(Substitute, ARegisteredNameOfAFormWslRefusesIsRefusedAsInvalid) {
    const std::string setup = block("Quelp Alpine", in_state("alpine"));
    write_registry(setup);
    // The archive is good and the name is registered, so a lookup made first would answer
    // already_exists.
    EXPECT_EQ(register_distro(u"Quelp Alpine", gzip_archive()), invalid_argument);
    EXPECT_EQ(registry(), setup);
}

TEST_F(Substitute, ConfigureRefusesTheDefaultUidWslRefusesWithoutWriting) {
    struct Case {
        std::uint32_t default_uid;
        std::uint32_t flags;
        std::int32_t expected;
    };
    // 4294967295, the largest 32-bit number, is the one uid refused; the number just below it is
    // stored. The refusal does not depend on the flags beside it.
    const Case cases[] = {
        {0, 7, success},
        {1000, 3, success},
        {4294967294, 7, success},
        {4294967295, 7, invalid_argument},
        {4294967295, 5, invalid_argument},
        {4294967295, 8, invalid_argument},
    };
    // The stored pair, 1000 and 5, occurs in no accepted case, so a write that did not happen
    // cannot pass for one that did.
    const std::string setup = block("Debian", in_state("debian"), 1000, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.default_uid);
        write_registry(setup);
        clear_call_log();
        EXPECT_EQ(configure(u"Debian", c.default_uid, c.flags), c.expected);
        EXPECT_EQ(registry(), c.expected == success
                                  ? block("Debian", in_state("debian"), c.default_uid, c.flags)
                                  : setup);
        // The log holds the arguments as they were passed, refused ones included.
        EXPECT_EQ(call_log(), "WslConfigureDistribution\tDebian\t" + std::to_string(c.default_uid) +
                                  "\t" + std::to_string(c.flags) + "\n");
    }
    // The name is looked up first.
    EXPECT_EQ(configure(u"Ubuntu", 4294967295, 7), distro_not_found);
}

// Only the value 1 makes the substitute take what WSL refuses; every other check stays.
TEST_F(Substitute, LenientOneAcceptsEveryNameAndDefaultUid) {
    // With this archive a name that passes ends at import_failed instead of being registered, so
    // the loop can try several names in a row.
    const std::string zip = in_state("zip.tar.gz");
    write_file(zip, "PK\x03\x04");
    struct Case {
        const char* setting;
        std::int32_t name_expected;
        std::int32_t uid_expected;
        std::uint32_t stored_uid;
    };
    // The setting is compared as a whole text: "1 " with a space after it counts as little as "0"
    // or "yes".
    const Case cases[] = {
        {"1", import_failed, success, 4294967295},
        {"", invalid_argument, invalid_argument, 1000},
        {"0", invalid_argument, invalid_argument, 1000},
        {"yes", invalid_argument, invalid_argument, 1000},
        {"1 ", invalid_argument, invalid_argument, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        testing::set_environment("WSLSIM_LENIENT", c.setting);
        write_registry(block("Debian", in_state("debian"), 1000, 5));
        for (const char16_t* name : {u"Quelp Alpine", u"", u"Legacy", u"D\u00E9bian"}) {
            SCOPED_TRACE(sys::from_utf16_lossy(name));
            EXPECT_EQ(register_distro(name, zip), c.name_expected);
        }
        EXPECT_EQ(configure(u"Debian", 4294967295, 5), c.uid_expected);
        // Flags above 7 stay refused even when lenient. This call comes after the one that may
        // store the uid, so the comparison below also shows that it changed nothing.
        EXPECT_EQ(configure(u"Debian", 4294967295, 8), invalid_argument);
        EXPECT_EQ(registry(), block("Debian", in_state("debian"), c.stored_uid, 5));
    }
}

TEST_F(Substitute, NamesCompareWithoutRegardToCase) {
    // The registry keeps names as percent-encoded UTF-8, so each is decoded before it is compared.
    write_registry(block("Debian", in_state("debian")) +
                   block("%C3%86r%C3%B8 %C5%81%C3%B3d%C5%BA", in_state("latin")) +
                   block("%CE%A3%CE%9F%CE%A6%CE%9F%CE%A3", in_state("greek")) +
                   block("%D0%96%D1%83%D0%BA", in_state("cyrillic")));
    struct Case {
        const char16_t* name;
        std::int32_t registered;
    };
    // Case is ignored beyond ASCII too. The Greek name is stored in capitals, and both lower-case
    // forms of its last letter, ς and σ, must match the one capital Σ; turning both sides into
    // lower case letter by letter would miss one of them. Whole names are compared: "Debia" and
    // "Debian2" are not found.
    const Case cases[] = {
        {u"Debian", 1}, {u"debian", 1},  {u"DEBIAN", 1},  {u"dEbIaN", 1},
        {u"Debia", 0},  {u"Debian2", 0}, {u" Debian", 0}, {u"ærØ łÓDŹ", 1},
        {u"σοφος", 1},  {u"σοφοσ", 1},   {u"жУК", 1},     {u"Жука", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(sys::from_utf16_lossy(c.name));
        EXPECT_EQ(is_registered(c.name), c.registered);
    }
    // The other functions must find a distro the same way, whatever the case of the name they are
    // given.
    EXPECT_EQ(get_configuration(u"dEBIAN").result, success);
    EXPECT_EQ(configure(u"ЖУК", 1, 1), success);
    EXPECT_EQ(unregister(u"DeBiAn"), success);
    EXPECT_EQ(is_registered(u"Debian"), 0);
}

TEST_F(Substitute, UnknownNamesAreRefusedByEveryFunctionAndStillLogged) {
    const std::string setup = block("Debian", in_state("debian"));
    write_registry(setup);
    EXPECT_EQ(unregister(u"Ubuntu"), distro_not_found);
    EXPECT_EQ(get_configuration(u"Ubuntu").result, distro_not_found);
    EXPECT_EQ(configure(u"Ubuntu", 1000, 7), distro_not_found);
    const Launch launched = launch(u"Ubuntu", u"exit 3", 1);
    EXPECT_EQ(launched.result, distro_not_found);
    EXPECT_EQ(launched.output, "");
    // Still the value that the launch helper put there: a refused launch neither writes output nor
    // sets an exit code.
    EXPECT_EQ(launched.exit_code, 12345u);
    EXPECT_EQ(is_registered(u"Ubuntu"), 0);
    EXPECT_EQ(registry(), setup);
    // The launch line ends with the command and the use_cwd number. The lines follow the order of
    // the calls above.
    EXPECT_EQ(call_log(),
              "WslUnregisterDistribution\tUbuntu\n"
              "WslGetDistributionConfiguration\tUbuntu\n"
              "WslConfigureDistribution\tUbuntu\t1000\t7\n"
              "WslLaunchInteractive\tUbuntu\texit 3\t1\n"
              "WslIsDistributionRegistered\tUbuntu\n");
}

TEST_F(Substitute, AStateFolderWithoutRegistryKnowsNoDistro) {
    EXPECT_EQ(is_registered(u"Debian"), 0);
    EXPECT_EQ(get_configuration(u"Debian").result, distro_not_found);
    // Looking something up creates no registry.
    EXPECT_EQ(registry(), std::nullopt);
}

TEST_F(Substitute, NullArgumentsAreRefusedAsInvalid) {
    // Debian is registered, so the cases that name it cannot be refused for an unknown name; the
    // null is the one thing wrong with them.
    write_registry(block("Debian", in_state("debian")));
    // Fetched directly, because the fixture's helpers fill in a place for each result and so
    // cannot pass a null one.
    const auto get =
        function<GetConfigurationFunction>(*wslapi_, "WslGetDistributionConfiguration");
    const auto launch_function = function<LaunchFunction>(*wslapi_, "WslLaunchInteractive");
    // Serves as the place for several results at once, since no case looks at the numbers.
    std::uint32_t number = 0;
    char** array = nullptr;
    struct Case {
        const char* what;
        std::function<std::int32_t()> call;
    };
    const Case cases[] = {
        {"register without name", [&] { return register_distro(nullptr, gzip_archive()); }},
        {"register without archive",
         [&] {
             return function<RegisterFunction>(*wslapi_, "WslRegisterDistribution")(u"Ubuntu",
                                                                                    nullptr);
         }},
        {"unregister without name", [&] { return unregister(nullptr); }},
        {"configure without name", [&] { return configure(nullptr, 0, 7); }},
        {"get without name",
         [&] { return get(nullptr, &number, &number, &number, &array, &number); }},
        {"get without place for the array",
         [&] { return get(u"Debian", &number, &number, &number, nullptr, &number); }},
        {"get without place for the count",
         [&] { return get(u"Debian", &number, &number, &number, &array, nullptr); }},
        {"launch without command", [&] { return launch_function(u"Debian", nullptr, 0, &number); }},
        {"launch without place for the exit code",
         [&] { return launch_function(u"Debian", u"", 0, nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.call(), invalid_argument);
    }
    // No refused call handed out an array, so there is nothing to free.
    EXPECT_EQ(array, nullptr);
    // This function answers yes or no and has no way to report an error, so a null name is simply
    // not registered.
    EXPECT_EQ(is_registered(nullptr), 0);
}

TEST_F(Substitute, ConfigureAcceptsFlagsUpToSevenAndRefusesHigherOnes) {
    struct Case {
        std::uint32_t flags;
        std::int32_t expected;
        std::uint32_t stored_flags;
    };
    // 7 is the three lowest bits together, and 8 the first value with a bit above them.
    const Case cases[] = {
        {0, success, 0},
        {7, success, 7},
        {8, invalid_argument, 5},
        {0xFFFFFFFF, invalid_argument, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        write_registry(block("Debian", in_state("debian"), 1000, 5));
        EXPECT_EQ(configure(u"Debian", 0, c.flags), c.expected);
        // A refused call stores neither of its two values: with flags 8 the uid stays 1000,
        // although the uid 0 passed beside it would be accepted.
        const std::uint32_t stored_uid = c.expected == success ? 0 : 1000;
        EXPECT_EQ(registry(), block("Debian", in_state("debian"), stored_uid, c.stored_flags));
    }
}

TEST_F(Substitute, OddNamesArePercentEncodedInTheRegistryAndTheCallLog) {
    struct Case {
        std::u16string name;
        std::string encoded;
    };
    // Encoded are control characters, '%', the delete character and each byte beyond ASCII;
    // spaces, '=' and brackets stay. A tab or line break left as it is would split a field or a
    // line of the registry and the log. Half of a surrogate pair becomes U+FFFD, written
    // %EF%BF%BD, while a whole pair becomes the four bytes of its character.
    const Case cases[] = {
        {u"tab\there", "tab%09here"},
        {u"100% sure", "100%25 sure"},
        {u"line\nbreak\r", "line%0Abreak%0D"},
        {u"delete\x7F", "delete%7F"},
        {u"key=value [distro]", "key=value [distro]"},
        {u"Débian", "D%C3%A9bian"},
        {u"penguin \U0001F427", "penguin %F0%9F%90%A7"},
        {std::u16string{u'a', char16_t{0xD800}, u'b'}, "a%EF%BF%BDb"},
        {std::u16string{u'a', char16_t{0xD83D}}, "a%EF%BF%BD"},
        {std::u16string{char16_t{0xDC00}, u'x'}, "%EF%BF%BDx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoded);
        write_registry(block(c.encoded, in_state("odd")));
        clear_call_log();
        // Finding the distro needs the name decoded from the registry, and storing the new numbers
        // needs it encoded again, so one call tests both directions.
        EXPECT_EQ(configure(c.name.c_str(), 1, 2), success);
        EXPECT_EQ(registry(), block(c.encoded, in_state("odd"), 1, 2));
        EXPECT_EQ(call_log(), "WslConfigureDistribution\t" + c.encoded + "\t1\t2\n");
    }
}

TEST_F(Substitute, EnvironmentBytesSurviveTheRegistryWhateverTheyAre) {
    // %FF%FE is not valid UTF-8. The values are handled as bytes and must come through without
    // being replaced, unlike the malformed names above.
    const std::string environment =
        "env=INVALID=%FF%FE\n"
        "env=TAB=a%09b\n"
        "env=PERCENT=100%25\n"
        "env=QUOTED=\"a\\b\"\n"
        "env=UTF8=%C3%A9\n";
    write_registry(block("Debian", in_state("debian"), 0, 7, environment));
    EXPECT_EQ(get_configuration(u"Debian").environment,
              (std::vector<std::string>{"INVALID=\xFF\xFE", "TAB=a\tb", "PERCENT=100%",
                                        "QUOTED=\"a\\b\"", "UTF8=\xC3\xA9"}));
    // Sets the values that are already stored. What matters is that the registry is read and
    // written again, which must give back the same text.
    EXPECT_EQ(configure(u"Debian", 0, 7), success);
    EXPECT_EQ(registry(), block("Debian", in_state("debian"), 0, 7, environment));
}

TEST_F(Substitute, HandWrittenRegistriesAreReadLeniently) {
    // Lines end in CRLF or LF, hexadecimal digits may be lower case, and lines outside a block or
    // with unknown keys are skipped. A '%' without two hexadecimal digits after it stands for
    // itself.
    write_registry(
        "stray line before any block\r\n"
        "\r\n"
        "[distro]\r\n"
        "name=D%c3%a9bian\r\n"
        "comment=unknown keys are skipped\r\n"
        "base=/distros/d%c3%a9bian\r\n"
        "version=1\r\n"
        "default_uid=1000\r\n"
        "flags=3\r\n"
        "env=A=50%\r\n"
        "env=B=%G1\r\n"
        "\r\n"
        "[distro]\n"
        "name=Bare\n");
    const Configuration debian = get_configuration(u"Débian");
    EXPECT_EQ(debian.result, success);
    EXPECT_EQ(debian.version, 1u);
    EXPECT_EQ(debian.default_uid, 1000u);
    EXPECT_EQ(debian.flags, 3u);
    EXPECT_EQ(debian.environment, (std::vector<std::string>{"A=50%", "B=%G1"}));
    const Configuration bare = get_configuration(u"Bare");
    EXPECT_EQ(bare.result, success);
    // A field that the block leaves out reads as 0 or empty; the version is not filled in with the
    // 2 of a new distro.
    EXPECT_EQ(bare.version, 0u);
    EXPECT_EQ(bare.environment, std::vector<std::string>{});

    // Stores the values that are already there, to make the substitute write the registry out
    // again in its own form.
    EXPECT_EQ(configure(u"Débian", 1000, 3), success);
    // What was read leniently is written strictly: upper-case digits, LF, a line for each field,
    // no comment or stray line. The lone '%' of "50%" is now encoded, as "50%25". Both blocks are
    // rewritten in their old order, though only one was configured.
    EXPECT_EQ(registry(), block("D%C3%A9bian", "/distros/d%C3%A9bian", 1000, 3,
                                "env=A=50%25\nenv=B=%25G1\n", 1) +
                              block("Bare", "", 0, 0, "", 0));
}

TEST_F(Substitute, InjectedFailuresAreReturnedWithoutDoingAnything) {
    const std::string setup = block("Debian", in_state("debian"));
    const std::string archive = gzip_archive();
    // Declared outside the cases, so that what the failed calls left in them can be checked after
    // the loop.
    Configuration configuration;
    Launch launched;
    struct Case {
        std::string setting;
        std::function<std::int32_t()> call;
        std::int32_t expected;
        std::string log_line;
    };
    // The number is returned as it stands, even when it is no failure: 0x1 comes back as 1, and
    // 0x0 makes a registered distro look unregistered. Entries are separated by commas; one for
    // another function has no effect here, and one that cannot be read, such as "Nonsense", does
    // not spoil those after it.
    const Case cases[] = {
        {"WslUnregisterDistribution=0x80070005", [&] { return unregister(u"Debian"); },
         hresult(0x80070005), "WslUnregisterDistribution\tDebian\n"},
        {"WslRegisterDistribution=0x80070070", [&] { return register_distro(u"Ubuntu", archive); },
         hresult(0x80070070), "WslRegisterDistribution\tUbuntu\t"},
        {"WslConfigureDistribution=0x1", [&] { return configure(u"Debian", 1000, 0); }, 1,
         "WslConfigureDistribution\tDebian\t1000\t0\n"},
        {"WslGetDistributionConfiguration=0x8000ffff",
         [&] {
             configuration = get_configuration(u"Debian");
             return configuration.result;
         },
         hresult(0x8000FFFF), "WslGetDistributionConfiguration\tDebian\n"},
        {"WslLaunchInteractive=0x80004005",
         [&] {
             launched = launch(u"Debian", u"exit 3", 0);
             return launched.result;
         },
         hresult(0x80004005), "WslLaunchInteractive\tDebian\texit 3\t0\n"},
        {"WslIsDistributionRegistered=0x0", [&] { return is_registered(u"Debian"); }, 0,
         "WslIsDistributionRegistered\tDebian\n"},
        {"WslLaunchInteractive=0x1,WslUnregisterDistribution=0x80070005",
         [&] { return unregister(u"Debian"); }, hresult(0x80070005),
         "WslUnregisterDistribution\tDebian\n"},
        {"Nonsense,WslUnregisterDistribution=0x5", [&] { return unregister(u"Debian"); }, 5,
         "WslUnregisterDistribution\tDebian\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        write_registry(setup);
        clear_call_log();
        testing::set_environment("WSLSIM_FAIL", c.setting);
        EXPECT_EQ(c.call(), c.expected);
        EXPECT_EQ(registry(), setup);
        // Only the start is compared, because the line of a registration goes on with the archive
        // and the calling program. The call is logged although nothing else is done.
        EXPECT_TRUE(call_log().starts_with(c.log_line)) << call_log();
    }
    // The injected failures must also leave the caller's places alone: the numbers keep their
    // starting values, and the exit code is still 12345.
    EXPECT_EQ(configuration.version, 0u);
    EXPECT_EQ(configuration.environment, std::vector<std::string>{});
    EXPECT_EQ(launched.output, "");
    EXPECT_EQ(launched.exit_code, 12345u);
}

TEST_F(Substitute, UnreadableFailureEntriesAreIgnored) {
    // An entry needs the exact name of the function, '=' right after it, and 0x with hexadecimal
    // digits that fit in 32 bits. 0x100000000 is one more than fits.
    const char* const settings[] = {
        "WslUnregisterDistribution=80070005",   "WslUnregisterDistribution=0x",
        "WslUnregisterDistribution=0xZZ",       "WslUnregisterDistribution=0x100000000",
        "WslUnregisterDistribution=-0x1",       "WslUnregisterDistribution",
        "wslunregisterdistribution=0x80070005", "WslUnregisterDistribution =0x80070005",
    };
    for (const char* setting : settings) {
        SCOPED_TRACE(setting);
        // Each ignored entry lets the distro really be unregistered, so it has to be put back for
        // the next one.
        write_registry(block("Debian", in_state("debian")));
        testing::set_environment("WSLSIM_FAIL", setting);
        EXPECT_EQ(unregister(u"Debian"), success);
        EXPECT_EQ(registry(), "");
    }
}

TEST_F(Substitute, ReportFlagsReplacesTheStoredFlagsInTheReportOnly) {
    const std::string setup = block("Debian", in_state("debian"), 0, 5);
    write_registry(setup);
    struct Case {
        const char* setting;
        std::uint32_t reported;
    };
    // Decimal numbers over the whole 32-bit range are reported, even ones that configuring would
    // refuse, such as 255. Text that is not a number to its very end, such as "8x", leaves the
    // stored 5 in the report.
    const Case cases[] = {
        {"255", 255}, {"0", 0}, {"4294967295", 4294967295}, {"", 5}, {"x", 5}, {"-1", 5}, {"8x", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        testing::set_environment("WSLSIM_REPORT_FLAGS", c.setting);
        const Configuration configuration = get_configuration(u"Debian");
        EXPECT_EQ(configuration.result, success);
        EXPECT_EQ(configuration.flags, c.reported);
    }
    EXPECT_EQ(registry(), setup);
}

TEST_F(Substitute, LoadLibraryLoadsTheLibraryByItsBareNameAndLogsWhichFileItWas) {
    // The substitute itself, where the system looks for a library that it loads.
    const bool on_windows = sys::system_host().executable_path().value().ends_with(".exe");
    // The full file name, because the loaded path is compared with it below and differs between
    // the systems.
    const std::string substitute = on_windows ? "wslapi.dll" : "libwslapi.so";
    struct Case {
        std::string name;
        std::string loaded;  // the last component of what was loaded; empty: nothing
    };
    const std::vector<Case> cases = {
        {substitute, substitute},
        {"quelp_no_such_library", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_call_log();
        testing::set_environment("WSLSIM_LOAD_LIBRARY", c.name);
        // Any call would do; this one needs no registry. Its own log line comes before the one
        // about the library.
        EXPECT_EQ(is_registered(u"Debian"), 0);
        const std::string log = call_log();
        const std::string start =
            "WslIsDistributionRegistered\tDebian\nLoadLibrary\t" + c.name + "\t";
        // Fatal, because the cut below relies on it: the start ends in a tab and the log in a
        // newline, so the log is at least one character longer and the length cannot wrap below
        // zero.
        ASSERT_TRUE(log.starts_with(start) && log.ends_with("\n")) << log;
        // What is left between the last tab and the final newline: the path that was loaded, or
        // nothing when the load failed.
        const std::string path = log.substr(start.size(), log.size() - start.size() - 1);
        EXPECT_EQ(sys::last_component(path), c.loaded) << path;
        EXPECT_EQ(path.empty(), c.loaded.empty()) << path;
    }
}

TEST_F(Substitute, LaunchWritesOneLineAndEndsWithTheCodeOfExitN) {
    write_registry(block("Debian", in_state("debian")) + block("D%C3%A9bian", in_state("d")));
    struct Case {
        const char16_t* name;
        const char16_t* command;
        std::int32_t use_cwd;
        std::string output;
        std::uint32_t exit_code;
    };
    // The name is printed as the caller wrote it, not as it is registered, and unlike in the log
    // nothing is encoded. An exit code comes only from "exit", one space and decimal digits that
    // fit in 32 bits: "exit 007" gives 7, while 4294967296 is one too many and gives 0. The last
    // text is split after \x89 because the B that follows would be read as part of the escape.
    const Case cases[] = {
        {u"Debian", u"", 0, "wslsim: launch Debian: (default shell)\n", 0},
        {u"Debian", u"", 1, "wslsim: launch Debian: (default shell) [cwd]\n", 0},
        {u"debian", u"ls -l /", 0, "wslsim: launch debian: ls -l /\n", 0},
        {u"Debian", u"exit 42", 1, "wslsim: launch Debian: exit 42 [cwd]\n", 42},
        {u"Debian", u"exit 0", 0, "wslsim: launch Debian: exit 0\n", 0},
        {u"Debian", u"exit 007", 0, "wslsim: launch Debian: exit 007\n", 7},
        {u"Debian", u"exit 4294967295", 0, "wslsim: launch Debian: exit 4294967295\n", 4294967295},
        {u"Debian", u"exit 4294967296", 0, "wslsim: launch Debian: exit 4294967296\n", 0},
        {u"Debian", u"exit -1", 0, "wslsim: launch Debian: exit -1\n", 0},
        {u"Debian", u"exit 4x", 0, "wslsim: launch Debian: exit 4x\n", 0},
        {u"Debian", u"exit  4", 0, "wslsim: launch Debian: exit  4\n", 0},
        {u"Debian", u"exit 4 ", 0, "wslsim: launch Debian: exit 4 \n", 0},
        {u"Debian", u" exit 4", 0, "wslsim: launch Debian:  exit 4\n", 0},
        {u"Debian", u"exit", 0, "wslsim: launch Debian: exit\n", 0},
        {u"Debian", u"EXIT 4", 0, "wslsim: launch Debian: EXIT 4\n", 0},
        {u"DÉBIAN", u"echo \U0001F427\t%", 0,
         "wslsim: launch D\xC3\x89"
         "BIAN: echo \xF0\x9F\x90\xA7\t%\n",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(sys::from_utf16_lossy(c.command));
        const Launch launched = launch(c.name, c.command, c.use_cwd);
        EXPECT_EQ(launched.result, success);
        EXPECT_EQ(launched.output, c.output);
        // The helper started from 12345, so a 0 here was written by the call.
        EXPECT_EQ(launched.exit_code, c.exit_code);
    }
}

TEST_F(Substitute, StateFolderDefaultsToTheUsersStateFolderAndIsCreatedWhenNeeded) {
    // WSLSIM_HOME empty counts as unset; XDG_STATE_HOME is the Linux default's base and
    // LOCALAPPDATA the Windows one, so setting both serves either system.
    const std::string base = in_state("user/state");
    testing::set_environment("WSLSIM_HOME", "");
    testing::set_environment("XDG_STATE_HOME", base);
    testing::set_environment("LOCALAPPDATA", base);
    // One call is enough: writing its log line makes the substitute create the missing folders,
    // first "user", then "state" and "wslsim" in it.
    EXPECT_EQ(is_registered(u"Debian"), 0);
    EXPECT_EQ(read_file((std::filesystem::path(base) / "wslsim" / "calls.log").string()),
              "WslIsDistributionRegistered\tDebian\n");
}

TEST_F(Substitute, StateFolderWithoutAStateHomeDefaultsToOneInTheUsersHome) {
    // Without XDG_STATE_HOME the Linux default is under HOME; LOCALAPPDATA names the same folder,
    // so that the test serves either system.
    const std::string home = in_state("user");
    const std::filesystem::path state = std::filesystem::path(home) / ".local" / "state";
    testing::set_environment("WSLSIM_HOME", "");
    // Empty counts as unset here as well, so the lookup goes on to HOME.
    testing::set_environment("XDG_STATE_HOME", "");
    testing::set_environment("HOME", home);
    testing::set_environment("LOCALAPPDATA", state.string());
    EXPECT_EQ(is_registered(u"Debian"), 0);
    EXPECT_EQ(read_file((state / "wslsim" / "calls.log").string()),
              "WslIsDistributionRegistered\tDebian\n");
}

}  // namespace
}  // namespace quelp
