// The undo switch is read from the environment once per run, so this program
// has the one test that reads it.

#include <gtest/gtest.h>

#include <cstdlib>

#include "PaintManager.h"

namespace {

TEST(UndoSwitch, AnyOtherValueLeavesEngineUndoOn)
{
    setenv("ZUZ_UNDO_DISABLE", "yes", 1);
    EXPECT_TRUE(PaintCore.UndoEnable());
    setenv("ZUZ_UNDO_DISABLE", "1", 1);
    EXPECT_TRUE(PaintCore.UndoEnable());
    unsetenv("ZUZ_UNDO_DISABLE");
    PaintCore.SuspendUndo(true);
    EXPECT_FALSE(PaintCore.UndoEnable());
    PaintCore.SuspendUndo(false);
}

} // namespace
