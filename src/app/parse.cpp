#include "app/parse.h"

#include <string_view>
#include <utility>

#include "base/path.h"
#include "cli/parser.h"

namespace quelp::app {

std::expected<cli::ParsedArgs, Outcome> parse_command_line(
    const cli::Command& program, std::span<const sys::CommandLineWord> words) {
    const std::string_view run_name = words.empty() ? "" : sys::last_component(words.front().text);
    auto parsed = cli::parse(program, run_name, words.subspan(words.empty() ? 0 : 1));
    if (!parsed) {
        return std::unexpected(parse_outcome(parsed.error()));
    }
    return std::move(*parsed);
}

Outcome parse_outcome(const cli::ParseEnd& end) {
    return {
        .text = end.text,
        .stream = end.stream,
        .exit_status = end.exit_status,
    };
}

}  // namespace quelp::app
