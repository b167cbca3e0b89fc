/*
 * Carries a run from words to exit status in stages: read the request, bind the WSL API, call the
 * handler, write the outcome. Each stage returns its failure as an `Outcome`, so text is written
 * in a single place, at the end.
 */
#include "app/run.h"

#include <variant>

#include "app/grammar.h"
#include "sys/console.h"
#include "wsl/wslapi.h"

namespace quelp::app {

// A request type without a handler does not compile: no `commands::run` takes it.
Outcome dispatch(const commands::Request& request, const commands::Services& services) {
    return std::visit([&](const auto& typed) { return commands::run(typed, services); }, request);
}

Outcome outcome_of(std::span<const sys::CommandLineWord> words, const sys::Loader& loader,
                   const sys::Host& host) {
    // Reading comes first so that help, version and usage errors work even where the WSL binding
    // cannot be created.
    const auto request = read_request(words);
    if (!request) {
        return request.error();
    }
    const auto wslapi = wsl::Wslapi::create(loader);
    if (!wslapi) {
        return Outcome::failure(error_line(wslapi.error().text));
    }
    return dispatch(*request, {.wslapi = *wslapi, .host = host});
}

int run(std::span<const sys::CommandLineWord> words, const sys::Loader& loader,
        const sys::Host& host) {
    const Outcome outcome = outcome_of(words, loader, host);
    // An empty text is a normal result, as when no subcommand was chosen, and then just the status
    // is passed on.
    if (!outcome.text.empty()) {
        sys::write_text(outcome.stream, outcome.text);
    }
    return outcome.exit_status;
}

}  // namespace quelp::app
