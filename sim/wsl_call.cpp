#include "wsl_call.h"

#include <iterator>
#include <utility>

#include "base/text.h"
#include "fault_injection.h"
#include "platform.h"

namespace quelp::sim {

std::string argument_text(const char16_t* argument) {
    return argument == nullptr ? std::string() : sys::from_utf16_lossy(argument);
}

std::expected<StateFolder, HResult> begin_call(std::initializer_list<std::string_view> call) {
    std::optional<StateFolder> state = StateFolder::open();
    if (!state || !state->log_call(call)) {
        return std::unexpected(hresult::unexpected);
    }
    if (const std::optional<std::string> library = library_to_load()) {
        if (!state->log_call({"LoadLibrary", *library, load_library_by_name(*library)})) {
            return std::unexpected(hresult::unexpected);
        }
    }
    if (const std::optional<HResult> failure = injected_failure(*call.begin())) {
        return std::unexpected(*failure);
    }
    return std::move(*state);
}

std::expected<Registered, HResult> find_registered(const StateFolder& state,
                                                   std::string_view name) {
    std::optional<std::vector<Distro>> distros = state.read_registry();
    if (!distros) {
        return std::unexpected(hresult::unexpected);
    }
    const auto distro = find_distro(*distros, name);
    if (distro == distros->end()) {
        return std::unexpected(hresult::distro_not_found);
    }
    // Taken before the vector is moved from in the next statement.
    const auto index = static_cast<std::size_t>(distro - distros->begin());
    return Registered{.distros = std::move(*distros), .index = index};
}

std::expected<DistroCall, HResult> begin_distro_call(std::initializer_list<std::string_view> call,
                                                     bool arguments_given) {
    auto state = begin_call(call);
    if (!state) {
        return std::unexpected(state.error());
    }
    if (!arguments_given) {
        return std::unexpected(hresult::invalid_argument);
    }
    auto registered = find_registered(*state, *std::next(call.begin()));
    if (!registered) {
        return std::unexpected(registered.error());
    }
    return DistroCall{.state = std::move(*state), .registered = std::move(*registered)};
}

}  // namespace quelp::sim
