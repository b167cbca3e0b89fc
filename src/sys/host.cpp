#include "sys/host.h"

#include <ranges>
#include <string_view>
#include <utility>
#include <vector>

#include "sys/error_text.h"
#include "sys/path.h"
#include "sys/text.h"
#include "sys/win32/rules/child_start.h"
#include "sys/win32/rules/command_line.h"

namespace quelp::sys {
namespace {

const Error whole_tree_failure{"failed to create whole tree"};

// Creates `path`, whose parent exists now. Another process may have made it in the meantime,
// which counts as made.
std::expected<void, Error> create_below(const Host& host, const std::string& path) {
    auto created = host.create_folder(path);
    if (created || host.is_folder(path)) {
        return {};
    }
    return std::unexpected(Error{system_error_text(created.error().code)});
}

}  // namespace

std::expected<void, Error> Host::create_folder_tree(const std::string& path) const {
    // An empty path names no folder to create, and nothing is above it.
    if (path.empty()) {
        return std::unexpected(whole_tree_failure);
    }
    // Up: the folders whose parent is missing, deepest first, each a start of `path`. The empty
    // path is the working directory, which exists: it is what a relative name has above it.
    std::vector<std::string_view> missing;
    std::string_view current = path;
    while (!current.empty()) {
        const std::string folder(current);
        auto created = create_folder(folder);
        if (created) {
            break;
        }
        if (!created.error().parent_missing) {
            if (is_folder(folder)) {
                break;
            }
            return std::unexpected(Error{system_error_text(created.error().code)});
        }
        const auto parent = parent_folder(current);
        if (!parent) {
            return std::unexpected(whole_tree_failure);
        }
        missing.push_back(current);
        current = *parent;
    }
    // Down: each missing folder once its parent is there.
    for (const std::string_view folder : std::ranges::reverse_view(missing)) {
        if (auto made = create_below(*this, std::string(folder)); !made) {
            return made;
        }
    }
    return {};
}

// A POSIX system takes longer command lines and program paths than Windows, but the copy is judged
// by the Windows rules on both, so that the native build refuses what quelp.exe refuses.
std::expected<ProgramStart, StartRefusal> Host::program_start(
    const std::string& path, std::span<const std::string> arguments) const {
    if (const std::size_t length = to_utf16(path).size(); length > longest_program_path) {
        return std::unexpected(ProgramPathTooLong{length, longest_program_path});
    }
    std::u16string command_line = child_command_line(path, arguments);
    if (command_line.size() > longest_command_line) {
        return std::unexpected(CommandLineTooLong{command_line.size(), longest_command_line});
    }
    auto working_folder = child_working_folder();
    if (!working_folder) {
        return std::unexpected(working_folder.error());
    }
    return ProgramStart{.path = path,
                        .arguments = {arguments.begin(), arguments.end()},
                        .command_line = std::move(command_line),
                        .working_folder = std::move(*working_folder)};
}

const Host& system_host() {
    static const SystemHost host;
    return host;
}

}  // namespace quelp::sys
