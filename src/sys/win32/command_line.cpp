#include <windows.h>

#include "base/text.h"
#include "base/win32/wide.h"
#include "sys/command_line.h"
#include "sys/win32/rules/command_line.h"

namespace quelp::sys {

std::vector<CommandLineWord> command_line_words() {
    std::vector<CommandLineWord> result;
    for (const std::u16string& word : split_command_line(as_utf16(::GetCommandLineW()))) {
        if (auto text = from_utf16(word)) {
            result.push_back({std::move(*text), true});
        } else {
            result.push_back({from_utf16_lossy(word), false});
        }
    }
    return result;
}

}  // namespace quelp::sys
