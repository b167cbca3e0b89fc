#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "base/path.h"
#include "base/win32/handle.h"
#include "base/win32/wide.h"
#include "support/scratch_files.h"

// A Windows program started by another with CreateProcessW receives its command line as it was
// given, an unpaired surrogate included (a shell started from Linux, and Wine, make every word
// valid UTF-16 first): quelp.exe refuses such a word before WSL is touched.
namespace quelp::sys {
namespace {

TEST(UnpairedSurrogate, AWordHoldingOneIsRefusedAsNotValidUnicodeAndWslIsNotTouched) {
    const std::string folder = testing::make_temporary_folder();
    const std::string state = join_path(folder, "state");
    testing::set_environment("WSLSIM_HOME", state);
    const std::wstring errors = to_wide(join_path(folder, "errors"));
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const UniqueFile error_file(::CreateFileW(errors.c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                              &inheritable, CREATE_ALWAYS, 0, nullptr));
    ASSERT_TRUE(error_file.is_open());
    const std::wstring program = to_wide(testing::program_beside_tests("quelp"));
    std::wstring command_line = L"\"" + program + L"\" unregister Deb";
    command_line += static_cast<wchar_t>(0xD800);
    command_line += L"ian";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdError = error_file.get();
    PROCESS_INFORMATION started{};
    ASSERT_TRUE(::CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0,
                                 nullptr, nullptr, &startup, &started))
        << ::GetLastError();
    const UniqueHandle process(started.hProcess);
    const UniqueHandle thread(started.hThread);
    ASSERT_EQ(::WaitForSingleObject(process.get(), INFINITE), WAIT_OBJECT_0);
    DWORD status = 0;
    ASSERT_TRUE(::GetExitCodeProcess(process.get(), &status));

    EXPECT_EQ(status, 1u);
    EXPECT_EQ(testing::read_file(join_path(folder, "errors")),
              "error: Invalid value for '<NAME>': the value is not valid Unicode\n");
    EXPECT_EQ(::GetFileAttributesW(to_wide(state).c_str()), INVALID_FILE_ATTRIBUTES);
    testing::set_environment("WSLSIM_HOME", "");
}

}  // namespace
}  // namespace quelp::sys
