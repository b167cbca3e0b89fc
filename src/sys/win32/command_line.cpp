#include <windows.h>
// shellapi.h needs the types of windows.h.
#include <shellapi.h>

#include <memory>

#include "sys/command_line.h"
#include "sys/text.h"

namespace quelp::sys {
namespace {

struct LocalMemoryFreer {
    void operator()(wchar_t** words) const { ::LocalFree(words); }
};

}  // namespace

std::vector<CommandLineWord> command_line_words() {
    int count = 0;
    const std::unique_ptr<wchar_t*, LocalMemoryFreer> words(
        ::CommandLineToArgvW(::GetCommandLineW(), &count));
    std::vector<CommandLineWord> result;
    if (words == nullptr) {
        return result;
    }
    for (int i = 0; i < count; ++i) {
        const std::u16string_view word(reinterpret_cast<const char16_t*>(words.get()[i]));
        if (auto text = from_utf16(word)) {
            result.push_back({std::move(*text), true});
        } else {
            result.push_back({from_utf16_lossy(word), false});
        }
    }
    return result;
}

}  // namespace quelp::sys
