#pragma once

#include <array>
#include <cstdint>

namespace quelp::sys {

// The languages in which the system's message for an error code is looked up, in order: the
// system default language, then any language by the system's own search order. The second
// finds a text where the system language has no messages installed (ERROR_MUI_FILE_NOT_FOUND,
// ERROR_RESOURCE_LANG_NOT_FOUND) or lacks this one message.
inline constexpr std::uint32_t system_default_language = 0x0800;
inline constexpr std::uint32_t any_language = 0;
inline constexpr std::array message_languages{system_default_language, any_language};

// The length of the first text that `look_up(language)` gives for a language of
// `message_languages`, tried in order; 0 when none gives one, and the system's last error is
// then that of the last try.
template <typename LookUp>
std::uint32_t look_up_in_message_languages(LookUp look_up) {
    for (const std::uint32_t language : message_languages) {
        if (const std::uint32_t length = look_up(language); length != 0) {
            return length;
        }
    }
    return 0;
}

}  // namespace quelp::sys
