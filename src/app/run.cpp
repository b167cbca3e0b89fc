#include "app/run.h"

#include <variant>

#include "app/grammar.h"
#include "commands/handlers.h"
#include "commands/messages.h"
#include "sys/console.h"

namespace quelp::app {
namespace {

template <typename... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};

// The whole run up to what it writes: reads the command line, creates the WSL binding with
// `loader` and hands the request to its handler.
Outcome outcome_of(std::span<const sys::CommandLineWord> words, const sys::Loader& loader,
                   const sys::Host& host) {
    const auto request = read_request(words);
    if (!request) {
        return request.error();
    }
    const auto wslapi = wsl::Wslapi::create(loader);
    if (!wslapi) {
        return commands::refusal("Error: " + wslapi.error().text + "\n");
    }
    return dispatch(*request, *wslapi, host);
}

}  // namespace

// A request type without a handler here does not compile.
Outcome dispatch(const Request& request, const wsl::Wslapi& wslapi, const sys::Host& host) {
    return std::visit(
        Overloaded{
            [&](const commands::RegisterRequest& r) {
                return commands::run_register(wslapi, host, r);
            },
            [&](const commands::UnregisterRequest& r) {
                return commands::run_unregister(wslapi, r);
            },
            [&](const commands::GetConfigurationRequest& r) {
                return commands::run_get_configuration(wslapi, r);
            },
            [&](const commands::SetConfigurationRequest& r) {
                return commands::run_set_configuration(wslapi, r);
            },
            [&](const commands::LaunchRequest& r) { return commands::run_launch(wslapi, r); },
        },
        request);
}

int run(std::span<const sys::CommandLineWord> words, const sys::Loader& loader,
        const sys::Host& host) {
    const Outcome outcome = outcome_of(words, loader, host);
    if (!outcome.text.empty()) {
        sys::write_text(outcome.stream, outcome.text);
    }
    return outcome.exit_status;
}

}  // namespace quelp::app
