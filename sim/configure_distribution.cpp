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

// The entry is changed in place in the loaded list, and the whole list is then written back.
HResult configure_distribution(const char16_t* name, std::uint32_t default_uid,
                               std::uint32_t flags) {
    auto call = begin_distro_call({"WslConfigureDistribution", argument_text(name),
                                   std::to_string(default_uid), std::to_string(flags)},
                                  name != nullptr);
    if (!call) {
        return call.error();
    }
    // Flags are checked even in lenient mode: 8 is refused there too, while user ID 4294967295
    // passes. An error from begin_distro_call comes first, so it wins over a bad number.
    if (flags > all_flags || (!lenient() && !is_accepted_default_uid(default_uid))) {
        return hresult::invalid_argument;
    }
    // A reference, so that the two edits below land in the list that write_registry saves; a copy
    // would lose them.
    Registered& registered = call->registered;
    registered.distro().default_uid = default_uid;
    registered.distro().flags = flags;
    // Nothing is stored until this write, so an early return leaves the registry as it was.
    return call->state.write_registry(registered.distros) ? hresult::success : hresult::unexpected;
}

}  // namespace
}  // namespace quelp::sim

extern "C" SUBSTITUTE_WSL_EXPORT std::int32_t WslConfigureDistribution(const char16_t* name,
                                                                       std::uint32_t default_uid,
                                                                       std::uint32_t flags) {
    return quelp::sim::configure_distribution(name, default_uid, flags);
}
