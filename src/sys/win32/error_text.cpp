#include <windows.h>

#include <string>

#include "base/win32/wide.h"
#include "sys/error_text.h"
#include "sys/win32/rules/message_language.h"

namespace quelp::sys {
namespace {

// Codes with this bit set are NTSTATUS values carried as Win32 codes; their messages live in
// ntdll's message table.
constexpr std::uint32_t ntstatus_bit = 0x10000000;
constexpr DWORD message_buffer_units = 2048;

static_assert(system_default_language == MAKELANGID(LANG_NEUTRAL, SUBLANG_SYS_DEFAULT));
static_assert(any_language == MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));

bool is_white_space(wchar_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

std::string message_of(std::uint32_t code) {
    // Messages may hold inserts such as %1; no arguments are passed for them, so they must be left
    // as they stand.
    DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    HMODULE source = nullptr;
    DWORD message_id = code;
    // For example, 0xD0000022 is looked up in ntdll as 0xC0000022. Without a handle to ntdll the
    // code stays whole and only the system's table is searched.
    if ((code & ntstatus_bit) != 0) {
        if (HMODULE ntdll = ::GetModuleHandleW(L"NTDLL.DLL")) {
            flags |= FORMAT_MESSAGE_FROM_HMODULE;
            source = ntdll;
            message_id = code & ~ntstatus_bit;
        }
    }
    wchar_t buffer[message_buffer_units];
    const auto look_up = [&](DWORD language) {
        return ::FormatMessageW(flags, source, message_id, language, buffer, message_buffer_units,
                                nullptr);
    };
    DWORD length = look_up_in_message_languages(look_up);
    if (length == 0) {
        return "OS Error " + std::to_string(code) + " (FormatMessageW() returned error " +
               std::to_string(::GetLastError()) + ")";
    }
    // System messages usually end in a line break, which would split the text from the code added
    // after it.
    while (length > 0 && is_white_space(buffer[length - 1])) {
        --length;
    }
    auto message = from_wide(std::wstring_view(buffer, length));
    if (!message) {
        return "OS Error " + std::to_string(code) + " (FormatMessageW() returned invalid UTF-16)";
    }
    return *message;
}

}  // namespace

std::string system_error_text(std::uint32_t code) {
    return message_of(code) + " (os error " + std::to_string(code) + ")";
}

}  // namespace quelp::sys
