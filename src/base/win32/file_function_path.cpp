/*
 * Resolves a UTF-8 path through GetFullPathNameW and passes the full path to a form function that
 * the caller picks.
 */
#include "base/win32/file_function_path.h"

#include <windows.h>

#include "base/rules/path_forms.h"
#include "base/win32/read_growing.h"
#include "base/win32/wide.h"

namespace quelp::sys {
namespace {

std::optional<std::wstring> full_path_of(const std::wstring& path) {
    return read_growing([&](wchar_t* buffer, DWORD size) {
        // A full path of 260 units does not fit the first buffer: the call returns 261, counting
        // the null, and read_growing retries.
        return ::GetFullPathNameW(path.c_str(), size, buffer, nullptr);
    });
}

}  // namespace

std::optional<std::wstring> full_path_as(std::string_view path,
                                         std::u16string (*form)(std::u16string_view)) {
    std::wstring wide = to_wide(path);
    if (is_verbatim_path(as_utf16(wide))) {
        return wide;
    }
    const auto full = full_path_of(wide);
    if (!full) {
        return std::nullopt;
    }
    return as_wide(form(as_utf16(*full)));
}

std::wstring to_file_function_path(std::string_view path) {
    // With no full path, the path is passed on merely converted to UTF-16.
    return full_path_as(path, file_function_path).value_or(to_wide(path));
}

}  // namespace quelp::sys
