#pragma once

#include <cstddef>
#include <expected>
#include <initializer_list>
#include <string>
#include <string_view>

#include "hresult.h"
#include "registry.h"
#include "state_folder.h"

// What every exported WSL function does first.
namespace quelp::sim {

// The text of a UTF-16 argument; empty for a null one.
std::string argument_text(const char16_t* argument);

// Opens the state folder and logs the call, `call` being the function's name followed by its
// arguments; with WSLSIM_LOAD_LIBRARY, loads that library and logs what was loaded. A failure
// injected for the function, or a state folder that cannot be used, is the HRESULT the function
// returns without doing anything more. Faulted calls are logged too.
std::expected<StateFolder, HResult> begin_call(std::initializer_list<std::string_view> call);

// The registry as read, and in it the distro that a call names.
struct Registered {
    std::vector<Distro> distros;
    std::size_t index;

    Distro& distro() { return distros[index]; }
};

// Reads the registry and finds the distro `name` in it: the HRESULT of a registry that cannot be
// read, or of a name that is not registered, when that fails.
std::expected<Registered, HResult> find_registered(const StateFolder& state, std::string_view name);

// A call on a registered distro, begun: the state folder, and the registry with the distro in it.
struct DistroCall {
    StateFolder state;
    Registered registered;
};

// Begins the call `call` (begin_call), whose first argument is the distro's name; refuses it with
// E_INVALIDARG unless every pointer argument was given (`arguments_given`), then finds the distro
// (find_registered). The HRESULT of the first of these that fails.
std::expected<DistroCall, HResult> begin_distro_call(std::initializer_list<std::string_view> call,
                                                     bool arguments_given);

}  // namespace quelp::sim
