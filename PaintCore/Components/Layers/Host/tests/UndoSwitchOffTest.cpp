// The undo switch is read from the environment once per run, so this program
// has the one test that reads it.

#include <gtest/gtest.h>

#include <cstdlib>

#include "PaintManager.h"

namespace {

TEST(UndoSwitch, OneTurnsEngineUndoOffForTheRun)
{
    setenv("ZUZ_UNDO_DISABLE", "1", 1);
    EXPECT_FALSE(PaintCore.UndoEnable());
    unsetenv("ZUZ_UNDO_DISABLE");
    EXPECT_FALSE(PaintCore.UndoEnable());
    EXPECT_FALSE(PaintCore.SuspendUndo(false));
    EXPECT_FALSE(PaintCore.UndoEnable());
}

} // namespace
