#pragma once

#include <cstdint>

namespace quelp::sys {

// The languages in which the system's message for an error code is looked up, in order: the
// system default language, then any language by the system's own search order.
inline constexpr std::uint32_t system_default_language = 0x0800;
inline constexpr std::uint32_t any_language = 0;

// The codes that say the asked language has no messages installed (ERROR_MUI_FILE_NOT_FOUND,
// ERROR_RESOURCE_LANG_NOT_FOUND).
inline constexpr std::uint32_t mui_file_not_found_error = 15100;
inline constexpr std::uint32_t resource_language_not_found_error = 1815;

// True when a lookup in the system default language that failed with `error` is worth another
// try in any language. Only a missing language is: when the message itself is missing, or it
// cannot be read, another language cannot help, and the text of the failed lookup then keeps
// the first lookup's reason.
constexpr bool worth_looking_up_in_any_language(std::uint32_t error) {
    return error == mui_file_not_found_error || error == resource_language_not_found_error;
}

}  // namespace quelp::sys
