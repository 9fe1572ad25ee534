/*
 * Checks the callback table's binary layout and how the engine's copy of it is installed, replaced
 * and restored. The tests share the one PaintCore object, so a table installed in one test stays
 * visible to the next unless it is taken out again. hostTable supplies recognisable answers, which
 * show whose functions the engine ends up calling.
 */
#include "PaintManager.h"
#include "PntCallBackTable.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace {

// Counted in kilobytes: 8 * 1024 * 1024 = 8388608 KB, which is 8 GiB.
std::int64_t eightGiB() { return 8LL * 1024 * 1024; }
std::int64_t oneGiB() { return 1024LL * 1024; }
std::string swapName() { return "/tmp/ZUZtest"; }
int debugCode() { return 8111; }

PntCallBackTable hostTable()
{
    PntCallBackTable table;
    table.m_totalPhysicalMemory = &eightGiB;
    table.m_availablePhysicalMemory = &oneGiB;
    table.m_getSwapFileName = &swapName;
    table.m_cellDebug = &debugCode;
    return table;
}

TEST(PntCallBackTable, UsedEntriesSitInTheirHostSlots)
{
    // slot counts pointer-sized entries from the start of the table, beginning at 0.
    struct Case { const char* name; std::size_t offset; int slot; };
    const Case cases[] = {
        {"total physical memory", offsetof(PntCallBackTable, m_totalPhysicalMemory), 10},
        {"available physical memory", offsetof(PntCallBackTable, m_availablePhysicalMemory), 11},
        {"cell debug", offsetof(PntCallBackTable, m_cellDebug), 28},
        {"image-generator hook", offsetof(PntCallBackTable, m_customizeImageGenerator), 41},
        {"curve delete", offsetof(PntCallBackTable, m_agDelete), 42},
        {"curve box", offsetof(PntCallBackTable, m_agBox), 51},
        {"curve copy", offsetof(PntCallBackTable, m_agCurveCopy), 52},
        {"curve to line segments", offsetof(PntCallBackTable, m_agCurveLines), 56},
        {"span stroking", offsetof(PntCallBackTable, m_agStrokeSpan), 57},
        {"warp features", offsetof(PntCallBackTable, m_getWarpFeatures), 58},
        {"swap-file name", offsetof(PntCallBackTable, m_getSwapFileName), 64},
        {"is busy (last)", offsetof(PntCallBackTable, m_isBusy), 65},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With 8-byte pointers, slot 10 must start at byte 80 and slot 65 at byte 520. An entry
        // inserted, removed or resized ahead of a listed one shifts its offset and fails here
        // under that entry's name.
        EXPECT_EQ(c.offset, c.slot * sizeof(void*));
    }
}

// Holds only while no other test leaves a table installed.
TEST(PntCallBackTable, EngineCopyIsEmptyUntilInstalled)
{
    const PntCallBackTable& engine = PaintCore.HostCallBacks();
    EXPECT_EQ(engine.m_totalPhysicalMemory, nullptr);
    EXPECT_EQ(engine.m_availablePhysicalMemory, nullptr);
    EXPECT_EQ(engine.m_getSwapFileName, nullptr);
    EXPECT_EQ(engine.m_cellDebug, nullptr);
}

TEST(PntCallBackTable, InitializeCopiesTheHostTable)
{
    PntCallBackTable host = hostTable();
    PntCallBackInitialize(host);

    // The engine calls its own copy: changing the host's table afterwards
    // reaches the engine only through another call.
    host.m_cellDebug = nullptr;
    const PntCallBackTable& engine = PaintCore.HostCallBacks();
    // A fatal check, since the next line calls through this pointer.
    ASSERT_NE(engine.m_cellDebug, nullptr);
    EXPECT_EQ(engine.m_cellDebug(), 8111);
    EXPECT_EQ(engine.m_totalPhysicalMemory(), 8LL * 1024 * 1024);
    EXPECT_EQ(engine.m_availablePhysicalMemory(), 1024LL * 1024);
    EXPECT_EQ(engine.m_getSwapFileName(), "/tmp/ZUZtest");

    // Installing a default table empties the engine's copy again, so the host functions above
    // don't leak into later tests.
    PntCallBackInitialize(PntCallBackTable());
    EXPECT_EQ(PaintCore.HostCallBacks().m_cellDebug, nullptr);
}

TEST(PntCallBackTable, ScopedTablePutsThePreviousOneBack)
{
    PntCallBackTable outer;
    // Both tables use the same debug function, so only the memory slot, unset here, can tell outer
    // from inner.
    outer.m_cellDebug = &debugCode;
    PntScopedCallBacks installOuter(outer);
    {
        PntScopedCallBacks installInner(hostTable());
        EXPECT_NE(PaintCore.HostCallBacks().m_totalPhysicalMemory, nullptr);
    }
    // Null again shows that the whole outer table came back, rather than the inner entries being
    // merged into it.
    EXPECT_EQ(PaintCore.HostCallBacks().m_totalPhysicalMemory, nullptr);
    EXPECT_EQ(PaintCore.HostCallBacks().m_cellDebug, &debugCode);
}

} // namespace
