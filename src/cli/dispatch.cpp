/*
 * Runs the program from parsed words to exit status, looking up the chosen subcommand's handler by
 * name in a table. Parse errors, refused values and a failed WSL binding each end the run before a
 * handler is called.
 */
#include "cli/dispatch.h"

#include <string_view>

#include "cli/grammar.h"
#include "cli/parser.h"
#include "commands/handlers.h"
#include "sys/console.h"
#include "wsl/wslapi.h"

namespace quelp::cli {
namespace {

// Joins a grammar name to a handler; all handlers share one signature, so the call below needs no
// knowledge of which one it makes.
struct Subcommand {
    std::string_view name;
    commands::Handler handler;
};

// The meeting point of the grammar and the handlers: each subcommand's name and its handler.
constexpr Subcommand subcommands[] = {
    {"register", commands::run_register},
    {"unregister", commands::run_unregister},
    {"get-configuration", commands::run_get_configuration},
    {"set-configuration", commands::run_set_configuration},
    {"launch", commands::run_launch},
};

int write(const Outcome& outcome) {
    sys::write_text(outcome.stream, outcome.text);
    return outcome.exit_status;
}

}  // namespace

int run(std::span<const sys::CommandLineWord> words, const sys::Loader& loader) {
    const auto parsed = parse(quelp_grammar(), words);
    if (!parsed) {
        return write(parsed.error());
    }
    const ParsedArgs* arguments = parsed->subcommand();
    // No chosen subcommand means there is nothing to do, which counts as success.
    if (arguments == nullptr) {
        return 0;
    }
    // Refusing non-Unicode values before the binding is created means that such a command line
    // gets the same answer whether or not WSL is available.
    if (const auto refusal = refuse_non_unicode(*arguments)) {
        return write(*refusal);
    }
    const auto wslapi = wsl::Wslapi::create(loader);
    if (!wslapi) {
        sys::write_text(sys::Stream::error, "Error: " + wslapi.error().text + "\n");
        return 1;
    }
    for (const Subcommand& subcommand : subcommands) {
        // The match is by exact text, so a name in the table must be spelled as in the grammar,
        // hyphens included.
        if (subcommand.name == parsed->subcommand_name()) {
            return subcommand.handler(*wslapi, *arguments);
        }
    }
    return 0;
}

}  // namespace quelp::cli
