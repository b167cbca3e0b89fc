// Arbitrary command lines against quelp's whole grammar and the requests it reads. The checks live
// in a unit of their own that is built without the fuzzer's coverage, so that the search explores
// the parser rather than the checks.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/grammar.h"
#include "app/parse.h"
#include "parser_checks.h"
#include "sys/command_line.h"

namespace quelp::fuzz {
namespace {

// A word that starts with this byte stands for one that the platform could not read as
// Unicode: the byte is dropped and the word is marked.
constexpr char not_unicode_mark = '\x01';

// The input's bytes split at each 0 byte into words, the program path first. Any word may hold
// bytes that are not UTF-8.
std::vector<sys::CommandLineWord> words_of(std::string_view bytes) {
    std::vector<sys::CommandLineWord> words;
    if (bytes.empty()) {
        return words;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t end = std::min(bytes.find('\0', start), bytes.size());
        std::string_view text = bytes.substr(start, end - start);
        const bool marked = text.starts_with(not_unicode_mark);
        if (marked) {
            text.remove_prefix(1);
        }
        words.push_back({.text = std::string(text), .is_unicode = !marked});
        if (end == bytes.size()) {
            return words;
        }
        start = end + 1;
    }
}

}  // namespace
}  // namespace quelp::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<quelp::sys::CommandLineWord> words =
        quelp::fuzz::words_of(std::string_view(reinterpret_cast<const char*>(data), size));
    const auto parsed = quelp::app::parse_command_line(quelp::app::quelp_grammar(), words);
    quelp::fuzz::check_parse_result(words, parsed);
    quelp::fuzz::check_request(words, parsed, quelp::app::read_request(words));
    return 0;
}
