#include "base/rules/path_forms.h"

namespace quelp::sys {

bool is_verbatim_path(std::u16string_view path) {
    return path.starts_with(u"\\\\?\\") || path.starts_with(u"\\\\.\\");
}

std::u16string extended_length_path(std::u16string_view full_path) {
    if (is_verbatim_path(full_path)) {
        return std::u16string(full_path);
    }
    if (full_path.starts_with(u"\\\\")) {
        return u"\\\\?\\UNC\\" + std::u16string(full_path.substr(2));
    }
    return u"\\\\?\\" + std::u16string(full_path);
}

std::u16string file_function_path(std::u16string_view full_path) {
    if (full_path.size() <= longest_plain_path) {
        return std::u16string(full_path);
    }
    return extended_length_path(full_path);
}

}  // namespace quelp::sys
