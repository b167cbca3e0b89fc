#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/rules/path_forms.h"
#include "base/text.h"

namespace quelp::sys {
namespace {

// A full path of exactly `length` UTF-16 units: `start`, then names of x under it.
std::u16string path_of_length(std::u16string start, std::size_t length) {
    while (start.size() < length) {
        start += start.back() == u'\\' ? u'x' : u'\\';
    }
    // Changes nothing after the loop unless `start` was already longer than `length`, when it is
    // cut.
    start.resize(length, u'x');
    return start;
}

TEST(PathForms, FileFunctionPathIsTheExtendedLengthFormFromTwoHundredFortyEightUnits) {
    const std::u16string disk_247 = path_of_length(u"C:\\", 247);
    const std::u16string disk_248 = path_of_length(u"C:\\", 248);
    const std::u16string share_248 = path_of_length(u"\\\\server\\share\\", 248);
    const std::u16string device_300 = path_of_length(u"\\\\.\\C:\\", 300);
    const std::u16string verbatim_300 = path_of_length(u"\\\\?\\C:\\", 300);
    // Characters above the basic plane count twice: the limit is in UTF-16 units.
    const std::u16string wide_248 = path_of_length(u"C:\\" + to_utf16("\xF0\x9F\x98\x80"), 248);
    struct Case {
        const char* what;
        std::u16string full_path;
        std::u16string for_file_functions;
    };
    const std::vector<Case> cases = {
        {"a short path", u"C:\\Users\\me\\a.tar.gz", u"C:\\Users\\me\\a.tar.gz"},
        {"a short share", u"\\\\server\\share\\a", u"\\\\server\\share\\a"},
        {"247 units", disk_247, disk_247},
        {"248 units", disk_248, u"\\\\?\\" + disk_248},
        {"248 units with a surrogate pair", wide_248, u"\\\\?\\" + wide_248},
        {"a long share", share_248, u"\\\\?\\UNC\\" + share_248.substr(2)},
        {"a long device path", device_300, device_300},
        {"a long extended-length path", verbatim_300, verbatim_300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(file_function_path(c.full_path), c.for_file_functions);
    }
}

TEST(PathForms, ExtendedLengthFormPrefixesEveryFullPathThatIsNotVerbatim) {
    struct Case {
        std::u16string full_path;
        std::u16string extended;
    };
    const std::vector<Case> cases = {
        {u"R:\\", u"\\\\?\\R:\\"},
        {u"R:\\distros\\Debian", u"\\\\?\\R:\\distros\\Debian"},
        {u"\\\\server\\share\\distros", u"\\\\?\\UNC\\server\\share\\distros"},
        {u"\\\\?\\R:\\distros", u"\\\\?\\R:\\distros"},
        {u"\\\\?\\UNC\\server\\share", u"\\\\?\\UNC\\server\\share"},
        {u"\\\\.\\R:\\distros", u"\\\\.\\R:\\distros"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(from_utf16_lossy(c.full_path));
        EXPECT_EQ(extended_length_path(c.full_path), c.extended);
    }
}

}  // namespace
}  // namespace quelp::sys
