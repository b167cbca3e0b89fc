#pragma once

#include <cstdint>

namespace quelp::sys {

// The attribute bit of a folder (FILE_ATTRIBUTE_DIRECTORY).
inline constexpr std::uint32_t folder_attribute = 0x10;

enum class FileKind { regular_file, folder };

// What the object is, from the attributes read through a handle opened with links followed.
// A reparse point that is still seen there is not a link but a placeholder of cloud storage or
// a deduplicated or compressed file: its data is there when read, so the other bits do not
// count. (A dangling link fails to open and has no attributes to judge.)
constexpr FileKind file_kind(std::uint32_t attributes) {
    return (attributes & folder_attribute) != 0 ? FileKind::folder : FileKind::regular_file;
}

}  // namespace quelp::sys
