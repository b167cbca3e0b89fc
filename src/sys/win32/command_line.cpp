#include <windows.h>

#include "sys/command_line.h"
#include "sys/text.h"
#include "sys/win32/command_line_split.h"
#include "sys/win32/wide.h"

namespace quelp::sys {

std::vector<CommandLineWord> command_line_words() {
    std::vector<CommandLineWord> result;
    for (const std::wstring& word : split_command_line(::GetCommandLineW())) {
        const std::u16string_view utf16 = as_utf16(word);
        if (auto text = from_utf16(utf16)) {
            result.push_back({std::move(*text), true});
        } else {
            result.push_back({from_utf16_lossy(utf16), false});
        }
    }
    return result;
}

}  // namespace quelp::sys
