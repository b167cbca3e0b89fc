#pragma once

#include <optional>
#include <string>
#include <string_view>

// The long-path rule of the Windows file functions, applied to a path as the system resolves it.
namespace quelp::sys {

// The full path of `path` in the form that `form` gives a full path; a verbatim path, which the
// system takes as it is, unchanged. None when the path has no full path.
std::optional<std::wstring> full_path_as(std::string_view path,
                                         std::u16string (*form)(std::u16string_view));

// The path in the form that the file functions take at any length: the full path, in the
// extended-length form when it is long. The length that counts is the full path's, because a
// short relative path resolves past the plain limit under a deep working folder.
std::wstring to_file_function_path(std::string_view path);

}  // namespace quelp::sys
