#include <windows.h>

#include "sys/process.h"
#include "sys/win32/handle.h"
#include "sys/win32/wide.h"

namespace quelp::sys {
namespace {

// Appends one argument so that CommandLineToArgvW reads back exactly its text: in double quotes
// when it is empty or holds a blank or a tab; a backslash before each double quote, and the
// backslashes directly before a double quote (or before the closing quote) doubled.
void append_argument(std::wstring& command_line, std::wstring_view argument) {
    const bool quoted = argument.empty() || argument.find_first_of(L" \t") != std::wstring::npos;
    if (quoted) {
        command_line += L'"';
    }
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        if (c == L'"') {
            command_line.append(backslashes + 1, L'\\');
        }
        command_line.append(backslashes, L'\\');
        backslashes = 0;
        command_line += c;
    }
    command_line.append(quoted ? backslashes * 2 : backslashes, L'\\');
    if (quoted) {
        command_line += L'"';
    }
}

// The child's standard handles: this process's own, duplicated as inheritable, because a
// redirected stream's handle need not be inheritable itself.
struct InheritedHandle {
    UniqueHandle handle;
    explicit InheritedHandle(DWORD which) {
        const HANDLE own = ::GetStdHandle(which);
        HANDLE duplicate = nullptr;
        if (own != nullptr && own != INVALID_HANDLE_VALUE &&
            ::DuplicateHandle(::GetCurrentProcess(), own, ::GetCurrentProcess(), &duplicate, 0,
                              TRUE, DUPLICATE_SAME_ACCESS)) {
            handle.reset(duplicate);
        }
    }
};

}  // namespace

std::expected<std::uint32_t, Fault> run_program(const std::string& path,
                                                std::span<const std::string> arguments) {
    const std::wstring program = to_wide(path);
    std::wstring command_line = L"\"" + program + L"\"";
    for (const std::string& argument : arguments) {
        command_line += L' ';
        append_argument(command_line, to_wide(argument));
    }
    const InheritedHandle input(STD_INPUT_HANDLE);
    const InheritedHandle output(STD_OUTPUT_HANDLE);
    const InheritedHandle error(STD_ERROR_HANDLE);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input.handle.get();
    startup.hStdOutput = output.handle.get();
    startup.hStdError = error.handle.get();
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                          nullptr, &startup, &started)) {
        return std::unexpected(Fault{"CreateProcessW", ::GetLastError()});
    }
    const UniqueHandle process(started.hProcess);
    const UniqueHandle thread(started.hThread);
    if (::WaitForSingleObject(process.get(), INFINITE) != WAIT_OBJECT_0) {
        return std::unexpected(Fault{"WaitForSingleObject", ::GetLastError()});
    }
    DWORD exit_code = 0;
    if (!::GetExitCodeProcess(process.get(), &exit_code)) {
        return std::unexpected(Fault{"GetExitCodeProcess", ::GetLastError()});
    }
    return exit_code;
}

}  // namespace quelp::sys
