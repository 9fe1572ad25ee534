// A recorded solid fill replays without the fill tool: the fill is made
// through the engine as the solid sub-tool makes it, as one undo step, and a
// fill that cannot be made answers false and leaves no step.

#include <gtest/gtest.h>


#include "PaintManager.h"
#include "TpFillActions.h"
#include "UndoCanvas.h"
#include "qoUndoManager.h"

namespace {

TEST(SolidFill, WithoutTheFillToolIsMadeByTheEngineAsOneStep)
{
    struct Case
    {
        const char* name;
        int x, y;
        bool made;
    } cases[] = {
        {"a seed on the canvas", 60, 60, true},
        {"a seed on the canvas's last pixel", 99, 79, true},
        {"a seed on the canvas's far edge, past its last pixel", 100, 80, false},
        {"a seed left of the canvas", -5, 10, false},
        {"a seed far below it", 10, 100000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UndoCanvas canvas;
        canvas.stroke(20);
        canvas.manager().clearAllGroups();
        const StackFingerprint before = canvas.fingerprint();
        TpSolidFillAction fill(c.x, c.y, 10, PaintColor(0, 0, 1, 1), false);
        ASSERT_EQ(fill.performAction(), c.made);
        if (!c.made) {
            EXPECT_EQ(canvas.fingerprint(), before);
            EXPECT_EQ(canvas.manager().getNumGroups(false), 0) << "a refused fill leaves no step";
            continue;
        }
        const StackFingerprint after = canvas.fingerprint();
        EXPECT_NE(after, before);
        ASSERT_EQ(canvas.manager().getNumGroups(false), 1);
        bool refresh = false;
        ASSERT_TRUE(canvas.manager().undoIt(&refresh));
        EXPECT_EQ(canvas.fingerprint(), before);
        ASSERT_TRUE(canvas.manager().doIt(&refresh));
        EXPECT_EQ(canvas.fingerprint(), after);
    }
}

} // namespace
