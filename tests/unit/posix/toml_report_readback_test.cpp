// The report read back by a real TOML reader gives the values it was made from, whatever the
// distro's name and environment strings hold.

#define TOML_EXCEPTIONS 0
#include <toml++/toml.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "commands/handlers.h"
#include "fake_loader.h"
#include "handler_run.h"

namespace quelp::commands {
namespace {

using testing::run_command;
using Lines = std::vector<std::string>;

// Serves twice for each report: report_of loads it into the fake, and expect_reads_back compares
// the parsed result with it.
struct Values {
    std::uint32_t version;
    std::uint32_t default_uid;
    std::uint32_t flags;
    Lines environment;
};

class TomlReportReadback : public testing::FakeWslTest {
  protected:
    // The report that get-configuration writes for `name` when WSL holds `values`.
    std::string report_of(const std::string& name, const Values& values) {
        // One test runs every pair on the same fixture, so the fake is reset to keep the last
        // pair's state out of this one.
        fake = {};
        fake.version = values.version;
        fake.default_uid = values.default_uid;
        fake.flags = values.flags;
        fake.environment = values.environment;
        const auto run = run_command({"get-configuration", name});
        EXPECT_EQ(run.error, "");
        EXPECT_EQ(run.status, 0);
        return run.output;
    }
};

// A signed 64-bit integer holds every uint32_t, so 4294967295 comes back without wrapping. A
// missing key gives an empty optional, which equals no number.
std::optional<std::int64_t> integer(const toml::table& table, std::string_view key) {
    return table[key].value<std::int64_t>();
}

Lines strings(const toml::array& array) {
    Lines values;
    for (const toml::node& element : array) {
        EXPECT_TRUE(element.is_string());
        // The marker keeps a wrong element's place in the list, so the later comparison still
        // lines up.
        values.push_back(element.value_or(std::string("(not a string)")));
    }
    return values;
}

// An ASSERT that fails leaves only this function, before a null table or array is used; the
// caller's loop goes on to the next pair.
void expect_reads_back(const std::string& report, const std::string& name, const Values& values) {
    const toml::parse_result parsed = toml::parse(report);
    ASSERT_TRUE(parsed) << parsed.error().description() << "\n" << report;
    const toml::table& document = parsed.table();
    EXPECT_EQ(document.size(), 1u) << report;
    const toml::table* table = document.get_as<toml::table>(name);
    ASSERT_NE(table, nullptr) << report;
    // The count catches an extra key, which the four lookups would miss.
    EXPECT_EQ(table->size(), 4u) << report;
    EXPECT_EQ(integer(*table, "version"), values.version);
    EXPECT_EQ(integer(*table, "default_uid"), values.default_uid);
    EXPECT_EQ(integer(*table, "flags"), values.flags);
    const toml::array* environment = table->get_as<toml::array>("default_environment_values");
    ASSERT_NE(environment, nullptr) << report;
    EXPECT_EQ(strings(*environment), values.environment);
}

const Lines names = {
    "Debian",
    "Ubuntu_22-04",
    "2204",
    "Ubuntu-22.04",
    "a.b.c",
    "my distro",
    " leading and trailing ",
    "a[b]",
    "[[x]]",
    "say \"hi\"",
    "it's",
    "back\\slash",
    "C:\\distros\\debian\\",
    "\\u0041",
    "tab\tline\nfeed\rreturn",
    "\x01\x08\x0B\x0C\x1B\x1F\x7F",
    "#not a comment",
    "key = value",
    "D\xC3\xA9\x62ian",
    "\xE6\x97\xA5\xE6\x9C\xAC",  // two CJK characters
    "emoji \xF0\x9F\x98\x80",    // U+1F600
    "",
};

// Covers the largest uint32_t, an empty environment, which must still give an array, and an empty
// string, which must stay an element of its own.
const std::vector<Values> value_sets = {
    {1, 1000, 7, {"HOSTTYPE=x86_64", "LANG=en_US.UTF-8", "TERM=xterm-256color"}},
    {2, 0, 0, {}},
    {2, 4294967295, 5, {"SAY=\"hi\"", "WSLENV=A\\B", "LITERAL=\\u0041\\n", "", "EMPTY="}},
    {4294967295,
     1,
     2,
     {"CONTROL=\t\n\r\x01\x08\x0C\x1F\x7F", "LANG=fran\xC3\xA7\x61is", "SMILE=\xF0\x9F\x98\x80",
      "COMMENT=# x", "BRACKETS=[a, b]"}},
};

TEST_F(TomlReportReadback, EveryReportReadsBackAsTheNameAndValuesItWasMadeFrom) {
    for (const std::string& name : names) {
        for (const Values& values : value_sets) {
            // The default UID differs in each value set, so it is enough to tell which one failed.
            SCOPED_TRACE("name \"" + name + "\", default UID " +
                         std::to_string(values.default_uid));

            const std::string report = report_of(name, values);

            expect_reads_back(report, name, values);
        }
    }
}

}  // namespace
}  // namespace quelp::commands
