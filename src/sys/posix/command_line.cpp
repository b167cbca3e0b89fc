#include <fcntl.h>

#include "base/posix/descriptor.h"
#include "base/posix/descriptor_io.h"
#include "base/text.h"
#include "sys/command_line.h"

namespace quelp::sys {
namespace {

std::string read_whole_file(const char* path) {
    std::string content;
    const UniqueDescriptor file(::open(path, O_RDONLY | O_CLOEXEC));
    if (!file.is_open()) {
        return content;
    }
    read_up_to(file.get(), std::string::npos, content);
    return content;
}

}  // namespace

// The kernel keeps the process's arguments, each ended by a 0 byte, in /proc/self/cmdline.
std::vector<CommandLineWord> command_line_words() {
    const std::string all = read_whole_file("/proc/self/cmdline");
    std::vector<CommandLineWord> words;
    // The 0 byte ends a word rather than parting two, so "a\0\0b\0" gives "a", "" and "b": an
    // empty argument is kept and none is added at the end.
    for (std::size_t start = 0; start < all.size();) {
        std::size_t end = all.find('\0', start);
        if (end == std::string::npos) {
            end = all.size();
        }
        const std::string_view word(all.data() + start, end - start);
        const bool valid = is_valid_utf8(word);
        words.push_back({valid ? std::string(word) : utf8_lossy(word), valid});
        start = end + 1;
    }
    return words;
}

}  // namespace quelp::sys
