/*
 * Sets environment variables and makes uniquely named folders through Windows calls, converting
 * names to wide strings first.
 */
#include <windows.h>

#include <filesystem>
#include <string>

#include "support/environment.h"
#include "sys/win32/wide.h"

namespace quelp::testing {

void set_environment(const std::string& name, const std::string& value) {
    const std::wstring wide_name = sys::to_wide(name);
    const std::wstring wide_value = sys::to_wide(value);
    ::SetEnvironmentVariableW(wide_name.c_str(), wide_value.c_str());
    // The C runtime keeps its own copy of the environment for getenv.
    ::_wputenv_s(wide_name.c_str(), wide_value.c_str());
}

std::string make_unique_folder(const std::string& parent) {
    static unsigned counter = 0;
    for (;;) {
        const auto folder = std::filesystem::path(parent) /
                            ("quelp-test-" + std::to_string(::GetCurrentProcessId()) + "-" +
                             std::to_string(counter++));
        // False means the name is taken, so the loop tries the next number: after quelp-test-12-0
        // comes quelp-test-12-1. Other errors throw, which ends the loop.
        if (std::filesystem::create_directory(folder)) {
            return folder.string();
        }
    }
}

}  // namespace quelp::testing
