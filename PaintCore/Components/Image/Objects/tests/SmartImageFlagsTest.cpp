/*
 * Checks the start values of the process-wide smart-image flags and the switch for
 * multi-threading, which stores exactly 0 or 1.
 */
#include "ilSmartImageFlags.h"

#include <gtest/gtest.h>

namespace {

TEST(SmartImageFlags, StartValues)
{
    // Valid only while nothing in the process has changed the flags yet, so this test comes first.
    EXPECT_EQ(ilSmartImageFlags::GoingDown, 0);
    EXPECT_EQ(ilSmartImageFlags::VQ_Multi_Threaded, 0);
    EXPECT_EQ(ilSmartImageFlags::UseNewImageID, 1);
}

TEST(SmartImageFlags, MultiThreadingSwitch)
{
    struct Case { const char* name; int before; bool on; int after; };
    const Case cases[] = {
        {"switched on", 0, true, 1},
        {"switched off", 1, false, 0},
        {"on again while on", 1, true, 1},
        {"a stray value is switched off", 2, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ilSmartImageFlags::VQ_Multi_Threaded = c.before;
        startMultiThreading(c.on);
        EXPECT_EQ(ilSmartImageFlags::VQ_Multi_Threaded, c.after);
        EXPECT_EQ(startedMultiThreading(), c.after == 1);
    }
    // A nonzero value other than 1 does not count as on. The flag then returns to its start value
    // for whatever runs next.
    ilSmartImageFlags::VQ_Multi_Threaded = 2;
    EXPECT_FALSE(startedMultiThreading());   // only exactly 1 counts as started
    ilSmartImageFlags::VQ_Multi_Threaded = 0;
}

} // namespace
