#pragma once

#include <string>
#include <string_view>

// What Win32 makes of the names of a path when it forms the full path of a folder to create.
namespace quelp::sys::win32 {

// `folder` with the relative `names` appended as Win32 resolves them before it makes anything:
// `.` and `..` taken out by their text (`..` never climbs above the folder's root), then a
// period dropped from the end of each name that a separator follows, and every trailing period
// and blank from the last name when none follows it. Verbatim names (of a path that begins with
// \\?\) are taken as they are.
std::string append_names_as_made(std::string_view folder, std::string_view names, bool verbatim);

}  // namespace quelp::sys::win32
