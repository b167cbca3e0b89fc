#pragma once

#include <string>
#include <string_view>

// The forms of a full path that the Windows file functions take, decided on UTF-16 text.
namespace quelp::sys {

// Full paths up to this length, in UTF-16 units, work with every file function without the
// extended-length form.
inline constexpr std::size_t longest_plain_path = 247;

// True when the path begins with \\?\ or \\.\: the system takes it as it is.
bool is_verbatim_path(std::u16string_view path);

// The full path in the extended-length form: \\?\C:\... or \\?\UNC\server\share\...; a path
// already verbatim stays as it is.
std::u16string extended_length_path(std::u16string_view full_path);

// The full path in the form to hand to the file functions: in the extended-length form when it
// is longer than the longest plain path, else as it is.
std::u16string file_function_path(std::u16string_view full_path);

}  // namespace quelp::sys
