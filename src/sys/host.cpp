#include "sys/host.h"

#include <string_view>
#include <utility>

#include "sys/error_text.h"
#include "sys/text.h"
#include "sys/win32/rules/child_start.h"
#include "sys/win32/rules/command_line.h"

namespace quelp::sys {

std::expected<void, Error> Host::create_folder_tree(const std::string& path) const {
    const auto made = sys::create_folder_tree(*this, path);
    if (made) {
        return {};
    }
    const std::optional<std::uint32_t> code = made.error().code;
    return std::unexpected(code ? Error{system_error_text(*code)}
                                : Error{"failed to create whole tree"});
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
