#pragma once

#include <expected>
#include <initializer_list>
#include <string>
#include <string_view>

#include "hresult.h"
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

}  // namespace quelp::sim
