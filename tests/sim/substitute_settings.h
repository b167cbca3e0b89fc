#pragma once

#include <string>

#include "support/scratch_files.h"

namespace quelp::testing {

// The substitute WSL as a test starts with it: its state in `state_folder`, and none of its
// settings for tests (no injected failure, no reported flags, no leniency, no library to load).
inline void use_fresh_substitute(const std::string& state_folder) {
    set_environment("WSLSIM_HOME", state_folder);
    set_environment("WSLSIM_FAIL", "");
    set_environment("WSLSIM_REPORT_FLAGS", "");
    set_environment("WSLSIM_LENIENT", "");
    set_environment("WSLSIM_LOAD_LIBRARY", "");
}

}  // namespace quelp::testing
