// WslConfigureDistribution, in a file of its own: the without-configure build of the substitute
// leaves this file out and so lacks the export.
#include <cstdint>
#include <string>

#include "accepted_values.h"
#include "fault_injection.h"
#include "hresult.h"
#include "wsl_call.h"

namespace quelp::sim {
namespace {

// WSL_DISTRIBUTION_FLAGS_ENABLE_INTEROP | _APPEND_NT_PATH | _ENABLE_DRIVE_MOUNTING.
constexpr std::uint32_t all_flags = 7;

HResult configure_distribution(const char16_t* name, std::uint32_t default_uid,
                               std::uint32_t flags) {
    const std::string name_text = argument_text(name);
    // This comes before the arguments are checked, so a call with a null name still reaches
    // begin_call, and an error from there wins over invalid_argument.
    const auto state = begin_call({"WslConfigureDistribution", name_text,
                                   std::to_string(default_uid), std::to_string(flags)});
    if (!state) {
        return state.error();
    }
    if (name == nullptr) {
        return hresult::invalid_argument;
    }
    // An unregistered name is answered before bad flags or a bad user ID, so a call wrong in both
    // ways gets the error from find_registered.
    auto registered = find_registered(*state, name_text);
    if (!registered) {
        return registered.error();
    }
    // Leniency waives only the user ID test: flags of 8 are refused even then.
    if (flags > all_flags || (!lenient() && !is_accepted_default_uid(default_uid))) {
        return hresult::invalid_argument;
    }
    // Nothing is changed until every check has passed. The entry is altered in memory, then the
    // whole list goes to write_registry.
    registered->distro().default_uid = default_uid;
    registered->distro().flags = flags;
    return state->write_registry(registered->distros) ? hresult::success : hresult::unexpected;
}

}  // namespace
}  // namespace quelp::sim

extern "C" SUBSTITUTE_WSL_EXPORT std::int32_t WslConfigureDistribution(const char16_t* name,
                                                                       std::uint32_t default_uid,
                                                                       std::uint32_t flags) {
    return quelp::sim::configure_distribution(name, default_uid, flags);
}
