/*
 * Reads the resources built into the quelp program that lies beside the tests, without running it.
 * One test loads the version block into memory and looks up its strings through version_string;
 * the other maps the program as data and searches the text of its manifest.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.h"
#include "base/win32/wide.h"
#include "support/scratch_files.h"
#include "version.h"

namespace quelp::sys {
namespace {

// Looks only in the string table 040904B0. A missing string and an empty one both come back as "",
// which fails the comparisons below.
std::string version_string(const std::vector<char>& block, const wchar_t* name) {
    void* value = nullptr;
    UINT length = 0;
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    // On success the pointer leads into the block itself, so the block must outlive its use.
    // Refusing a length of 0 keeps the unsigned length - 1 below from wrapping round.
    if (!::VerQueryValueW(block.data(), path.c_str(), &value, &length) || length == 0) {
        return "";
    }
    // The length counts the terminating null: "quelp.exe" is reported as 10, and 9 characters are
    // taken.
    return from_utf16_lossy(std::u16string_view(static_cast<const char16_t*>(value), length - 1));
}

TEST(ExecutableResources, QuelpCarriesItsVersionInformation) {
    const std::wstring quelp = to_wide(testing::program_beside_tests("quelp"));
    const DWORD size = ::GetFileVersionInfoSizeW(quelp.c_str(), nullptr);
    ASSERT_GT(size, 0u);
    std::vector<char> block(size);
    ASSERT_TRUE(::GetFileVersionInfoW(quelp.c_str(), 0, size, block.data()));
    EXPECT_EQ(version_string(block, L"FileVersion"), QUELP_VERSION);
    EXPECT_EQ(version_string(block, L"ProductVersion"), QUELP_VERSION);
    EXPECT_EQ(version_string(block, L"FileDescription"),
              "A tweaker for Windows Subsystem for Linux distros");
    EXPECT_EQ(version_string(block, L"OriginalFilename"), "quelp.exe");
    // The publisher's name, as the help, the licence and the package manifests give it.
    EXPECT_EQ(version_string(block, L"CompanyName"), "quelp developers");
    EXPECT_EQ(version_string(block, L"LegalCopyright"),
              "Copyright (c) 2026 quelp developers. MIT License.");
}

TEST(ExecutableResources, QuelpEmbedsAManifestThatRunsAsInvokerWithLongPaths) {
    const std::wstring quelp = to_wide(testing::program_beside_tests("quelp"));
    // Mapped as a data file, the program has none of its code run and its imports are not loaded.
    HMODULE image = ::LoadLibraryExW(quelp.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(image, nullptr);
    HRSRC resource = ::FindResourceW(image, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    ASSERT_NE(resource, nullptr);
    const char* text = static_cast<const char*>(::LockResource(::LoadResource(image, resource)));
    // The size is passed because resource data need not end in a null. The copy has to be made
    // before FreeLibrary, which ends the life of the mapped text.
    const std::string manifest(text, ::SizeofResource(image, resource));
    ::FreeLibrary(image);
    EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos);
    EXPECT_NE(manifest.find("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"), std::string::npos);
    EXPECT_NE(manifest.find(">true</longPathAware>"), std::string::npos);
}

}  // namespace
}  // namespace quelp::sys
