/*
 * Tables of cases pin down four rules for starting a child process on Windows: the creation flags,
 * the startup information, the handles to inherit and the starting folder. The tests open no
 * handle and start no process; they feed plain values to the rules and compare the answers, each
 * row under a trace that tells which one failed. The flags and the startup size come from separate
 * functions yet have to agree, so the second test asks both.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sys/win32/rules/child_start.h"

namespace quelp::sys {
namespace {

// Turns a number into a handle value, so that rows can name handles that were never opened; such a
// value is good for comparing only.
void* handle(std::intptr_t value) {
    return reinterpret_cast<void*>(value);
}

TEST(ChildStart, CreationFlagsAskForTheHandleListAndForNoWindowWithoutAConsole) {
    struct Case {
        bool has_console;
        bool lists_handles;
        std::uint32_t flags;
    };
    // The two bits are independent: a handle list sets 0x00080000, a missing console sets
    // 0x08000000, and with both the flags are 0x08080000.
    const std::vector<Case> cases = {
        {true, true, 0x00080000},
        {true, false, 0},
        {false, true, 0x00080000 | 0x08000000},
        {false, false, 0x08000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "console " << c.has_console << ", list " << c.lists_handles);
        EXPECT_EQ(child_creation_flags(c.has_console, c.lists_handles), c.flags);
    }
}

// The standard handles that the startup information names reach the child only where handles
// are inherited; the structure's size says it is the extended one, which carries the attribute
// list, exactly when the creation flags say so.
TEST(ChildStart, NamedStandardHandlesAreInheritedFromAStructureOfTheSizeTheFlagsSay) {
    struct Case {
        bool lists_handles;
        bool inherit_handles;
        std::uint32_t startup_size;
    };
    // 112 is the 104 bytes of the plain structure and one 64-bit pointer to the attribute list, so
    // these sizes hold for 64-bit Windows.
    const std::vector<Case> cases = {
        {true, true, 112},
        {false, false, 104},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "list " << c.lists_handles);
        const ChildHandles handles = child_handles(c.lists_handles);
        EXPECT_EQ(handles.inherit_handles, c.inherit_handles);
        EXPECT_EQ(handles.startup_flags, 0x00000100u);
        EXPECT_EQ(handles.startup_size, c.startup_size);
        // The console must not sway the agreement, so both of its values are tried against the one
        // startup size.
        for (const bool has_console : {true, false}) {
            const bool extended = (child_creation_flags(has_console, c.lists_handles) &
                                   extended_startup_info_flag) != 0;
            EXPECT_EQ(extended, handles.startup_size == extended_startup_info_size);
        }
    }
}

TEST(ChildStart, TheChildInheritsEachValidStandardHandleOnce) {
    // INVALID_HANDLE_VALUE is -1; it and null both stand for a stream that is not there.
    void* const invalid = handle(-1);
    struct Case {
        const char* what;
        std::array<void*, 3> standard;
        std::vector<void*> inherited;
    };
    // Order counts, as vectors compare element by element: the first of equal handles keeps its
    // place and later ones are dropped, so 4, 8, 8 gives 4, 8.
    const std::vector<Case> cases = {
        {"three streams", {handle(4), handle(8), handle(12)}, {handle(4), handle(8), handle(12)}},
        {"output and error the same", {handle(4), handle(8), handle(8)}, {handle(4), handle(8)}},
        {"all the same", {handle(8), handle(8), handle(8)}, {handle(8)}},
        {"no input", {nullptr, handle(8), handle(12)}, {handle(8), handle(12)}},
        {"an invalid error stream", {handle(4), handle(8), invalid}, {handle(4), handle(8)}},
        {"no streams at all", {nullptr, invalid, nullptr}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(handles_to_inherit(c.standard), c.inherited);
    }
}

TEST(ChildStart, TheCopyStartsInTheWorkingFolderOrItsShortFormWhicheverFits) {
    struct Case {
        std::size_t length;
        std::optional<std::size_t> short_length;  // none: the system gave no short form
        ChildFolder folder;
    };
    // The full length is tried first, and 258 is the most that fits: 258 is inherited even where a
    // short form of 20 exists. From 259 on the short form meets the same limit, so 259 with 258
    // takes it, while 259 with 259 fits neither way.
    const std::vector<Case> cases = {
        {3, 3, ChildFolder::inherited},
        {258, 258, ChildFolder::inherited},
        {258, 20, ChildFolder::inherited},
        {259, 258, ChildFolder::short_form},
        {32767, 40, ChildFolder::short_form},
        {259, 259, ChildFolder::too_long},  // a volume without short names
        {400, 300, ChildFolder::too_long},
        {258, std::nullopt, ChildFolder::inherited},
        {259, std::nullopt, ChildFolder::too_long},
    };
    for (const Case& c : cases) {
        // PrintToString is needed because a std::optional has no stream operator of its own.
        SCOPED_TRACE(::testing::Message()
                     << c.length << ", short " << ::testing::PrintToString(c.short_length));
        EXPECT_EQ(child_folder(c.length, c.short_length), c.folder);
    }
}

}  // namespace
}  // namespace quelp::sys
