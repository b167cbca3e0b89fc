#include <fcntl.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <string>
#include <vector>

#include "base/path.h"
#include "base/posix/descriptor.h"
#include "base/posix/descriptor_io.h"
#include "support/scratch_files.h"

namespace quelp::sys {
namespace {

// A read that fails is an error, not the end of the file: a folder's descriptor opens but gives
// EISDIR when read, and what was in `out` before stays as it was.
TEST(PosixDescriptorIo, ReadUpToStopsAtTheLimitOrTheEndAndFailsOnAReadError) {
    const std::string folder = testing::make_temporary_folder();
    const std::string file = join_path(folder, "bytes");
    std::ofstream(file, std::ios::binary) << "0123456789";
    struct Case {
        std::string path;
        std::size_t limit;
        bool read;
        std::string out;
    };
    const std::vector<Case> cases = {
        {file, std::string::npos, true, "kept0123456789"},
        {file, 8, true, "kept0123"},
        {file, 4, true, "kept"},
        {folder, std::string::npos, false, "kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " up to " + std::to_string(c.limit));
        const UniqueDescriptor opened(::open(c.path.c_str(), O_RDONLY | O_CLOEXEC));
        ASSERT_TRUE(opened.is_open());
        std::string out = "kept";
        EXPECT_EQ(read_up_to(opened.get(), c.limit, out), c.read);
        EXPECT_EQ(out, c.out);
    }
}

// Every byte is written, or the write reports its failure: a descriptor opened for reading only
// takes none (EBADF).
TEST(PosixDescriptorIo, WriteWholeWritesEveryByteOrFails) {
    const std::string file = join_path(testing::make_temporary_folder(), "bytes");
    const std::string bytes(200000, 'w');
    {
        const UniqueDescriptor writable(::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
        ASSERT_TRUE(writable.is_open());
        EXPECT_TRUE(write_whole(writable.get(), bytes));
    }
    EXPECT_EQ(testing::read_file(file), bytes);
    const UniqueDescriptor read_only(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(read_only.is_open());
    EXPECT_FALSE(write_whole(read_only.get(), "more"));
    EXPECT_EQ(testing::read_file(file), bytes);
}

}  // namespace
}  // namespace quelp::sys
