/*
 * Checks how file_kind sorts a word of Windows attribute bits into folder or regular file. The
 * cases combine reparse points with cloud, deduplication and compression bits, and the answer
 * still follows the directory bit alone. A reparse point must not be read as a link or as a third
 * kind.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "sys/win32/rules/file_kind.h"

namespace quelp::sys {
namespace {

// Attribute bits as the system spells them (FILE_ATTRIBUTE_...).
constexpr std::uint32_t read_only = 0x1;
// Of the bits listed here, this is the one that changes the expected kind.
constexpr std::uint32_t directory = 0x10;
constexpr std::uint32_t archive = 0x20;
constexpr std::uint32_t normal = 0x80;
constexpr std::uint32_t sparse_file = 0x200;
constexpr std::uint32_t reparse_point = 0x400;
constexpr std::uint32_t compressed = 0x800;
constexpr std::uint32_t offline = 0x1000;
constexpr std::uint32_t pinned = 0x80000;
constexpr std::uint32_t unpinned = 0x100000;
constexpr std::uint32_t recall_on_open = 0x40000;
constexpr std::uint32_t recall_on_data_access = 0x400000;

TEST(FileKind, IsAFolderByTheFolderBitAloneWhateverReparsePointRemainsAfterLinks) {
    struct Case {
        const char* what;
        std::uint32_t attributes;
        FileKind kind;
    };
    // The placeholder adds up to 0x20 + 0x400 + 0x1000 + 0x100000 + 0x400000 = 0x501420, where bit
    // 0x10 is clear, so it is a file. The synced folder is 0x10 + 0x400 + 0x40000 = 0x40410, where
    // it is set.
    const std::vector<Case> cases = {
        {"a plain file", normal, FileKind::regular_file},
        {"a file to archive, read-only", archive | read_only, FileKind::regular_file},
        {"a cloud placeholder not yet downloaded",
         archive | reparse_point | offline | unpinned | recall_on_data_access,
         FileKind::regular_file},
        {"a cloud file kept on the device", archive | reparse_point | pinned,
         FileKind::regular_file},
        {"a deduplicated file", archive | reparse_point | sparse_file, FileKind::regular_file},
        {"a file compressed by the overlay filter", archive | reparse_point | compressed,
         FileKind::regular_file},
        {"a plain folder", directory, FileKind::folder},
        {"a synced folder of cloud storage", directory | reparse_point | recall_on_open,
         FileKind::folder},
        {"a read-only folder with a reparse point", directory | reparse_point | read_only,
         FileKind::folder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(file_kind(c.attributes), c.kind);
    }
}

}  // namespace
}  // namespace quelp::sys
