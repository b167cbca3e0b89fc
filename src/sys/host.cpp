#include "sys/host.h"

#include <string_view>
#include <utility>

#include "base/text.h"
#include "sys/win32/rules/child_start.h"
#include "sys/win32/rules/command_line.h"

namespace quelp::sys {

ProgramStart::ProgramStart(std::string path, std::span<const std::string> arguments)
    : path_(std::move(path)),
      arguments_(arguments.begin(), arguments.end()),
      command_line_(child_command_line(path_, arguments_)) {}

ProgramStart ProgramStart::in_folder(std::string folder) && {
    working_folder_ = std::move(folder);
    return std::move(*this);
}

// A POSIX system takes longer command lines and program paths than Windows, but the copy is judged
// by the Windows rules on both, so that the native build refuses what quelp.exe refuses.
std::expected<ProgramStart, StartRefusal> Host::start_of(
    const std::string& path, std::span<const std::string> arguments) const {
    if (const std::size_t length = to_utf16(path).size(); length > longest_program_path) {
        return std::unexpected(ProgramPathTooLong{length, longest_program_path});
    }
    ProgramStart start(path, arguments);
    if (const std::size_t length = start.command_line().size(); length > longest_command_line) {
        return std::unexpected(CommandLineTooLong{length, longest_command_line});
    }
    auto working_folder = child_working_folder();
    if (!working_folder) {
        return std::unexpected(working_folder.error());
    }
    return std::move(start).in_folder(std::move(*working_folder));
}

const Host& system_host() {
    static const SystemHost host;
    return host;
}

}  // namespace quelp::sys
