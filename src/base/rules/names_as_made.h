#pragma once

#include <string_view>

#include "base/path.h"

// What Win32 makes of the names of a path when it forms its full path, before it looks anything
// up.
namespace quelp::sys::win32 {

// `path` resolved as Win32 forms its full path: `.` and `..` taken out by their text (a `..`
// never climbs above a root or a share, and above a working folder only by being kept in the
// start), then one period dropped from the end of each name that a separator follows, and every
// trailing period and blank from the last name when none follows it; a name left empty is no
// name. A verbatim path (\\?\) keeps its names as they are.
ResolvedPath resolve_as_full_path(std::string_view path);

// How Windows would change the resolved `name` where it is typed in a path.
NameChange name_change(std::string_view name);

}  // namespace quelp::sys::win32
