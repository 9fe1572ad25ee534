/*
 * Drives the global PaintCore manager through a fake host and checks both the values it returns
 * and the host calls it logs. Stacks are added into numbered slots, and most calls then name one
 * by slot or by -2 for the current stack. Because the manager is one object shared by all tests,
 * each test starts from the state the fixture's reset leaves behind. Several tests clear the host
 * log right before the step they measure, so the order of clearing, acting and comparing matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "BrushParameters.h"
#include "StackTestSupport.h"
#include "StrokeParameters.h"

namespace {

// The paint manager with the fake host and no stack yet.
class PaintManagerTest : public ::testing::Test
{
protected:
    // Runs before the fixture's members are destroyed, so the host still exists during the reset.
    // Without it, slots, canvas limits and flags would carry over into the next test.
    void TearDown() override { PaintCore.ResetForTests(); }

    // Returns the slot of the new stack, or -1 once the manager has been shut down. The new stack
    // also becomes the current one, which many tests rely on.
    static int addStack(int width = 100, int height = 80)
    {
        return PaintCore.AddLayerStack(FakeHost::viewerParms(width, height));
    }

    FakeHost host;
};

TEST_F(PaintManagerTest, SlotTableGrowsByHalfAndReusesSlots)
{
    EXPECT_EQ(PaintCore.GetLayerStackSlotCount(), 512);
    // Slots are handed out from the lowest free index. The 512 stacks fill the table exactly, so
    // growth happens only on the next add: 512 + 256 = 768.
    for (int i = 0; i < 512; ++i)
        ASSERT_EQ(addStack(1, 1), i);
    EXPECT_EQ(PaintCore.GetLayerStackSlotCount(), 512);
    EXPECT_EQ(addStack(1, 1), 512);
    EXPECT_EQ(PaintCore.GetLayerStackSlotCount(), 768);
    EXPECT_EQ(PaintCore.GetLayerStackCount(), 513);
    EXPECT_EQ(PaintCore.GetCurrentLayerStack(), 512);

    // A freed slot is filled before a fresh one at the end: slot 3 comes back here, although 513
    // is free too.
    PaintCore.DeleteLayerStack(3);
    EXPECT_EQ(PaintCore.GetLayerStack(3), nullptr);
    EXPECT_EQ(PaintCore.GetLayerStackCount(), 512);
    EXPECT_EQ(addStack(1, 1), 3);

    PaintCore.ShutdownPaintManager();
    EXPECT_EQ(addStack(1, 1), -1);
    // The current index outlives the shutdown, so an index of 3 does not prove that a stack is
    // there. Callers have to check the pointer, which is null for both 3 and -2.
    EXPECT_EQ(PaintCore.GetCurrentLayerStack(), 3);
    EXPECT_EQ(PaintCore.GetLayerStack(3), nullptr);
    EXPECT_EQ(PaintCore.GetLayerStack(-2), nullptr);
    EXPECT_EQ(PaintCore.GetLayerStackSlotCount(), 0);
    EXPECT_EQ(PaintCore.GetLayerStackCount(), 0);
    // Every viewer was given back.
    for (int slot : {0, 3, 512}) {
        SCOPED_TRACE(slot);
        int found = 0;
        for (const std::string& entry : host.log())
            found += entry == "AllocateViewer(" + std::to_string(slot) + ")";
        EXPECT_GE(found, 1);
    }
}

TEST_F(PaintManagerTest, StacksInSlots)
{
    const int first = addStack();
    const int second = addStack();
    EXPECT_EQ(PaintCore.GetCurrentLayerStack(), second);
    LayerStack* current = PaintCore.GetLayerStack(-2);
    // The index is passed in and out: -2 goes in and the real slot comes back.
    int index = -2;
    EXPECT_EQ(PaintCore.LayerStackFromHandle(index), current);
    EXPECT_EQ(index, second);
    // The table still has 512 slots here, so 512 is the first index past its end. -3 shows that -2
    // is a special value, not one of a range of accepted negatives.
    for (int nothing : {-1, -3, 512, 100000})
        EXPECT_EQ(PaintCore.GetLayerStack(nothing), nullptr) << nothing;

    // Making the current stack current again, or -2, does nothing.
    host.clearLog();
    PaintCore.SetCurrentLayerStack(-2);
    PaintCore.SetCurrentLayerStack(second);
    // Slot 7 is empty, and asking for it leaves the current stack as it was, with no notice or
    // redraw.
    PaintCore.SetCurrentLayerStack(7);
    EXPECT_TRUE(host.log().empty());
    PaintCore.SetCurrentLayerStack(first);
    EXPECT_EQ(host.log(), (std::vector<std::string>{"NotifyLayerStackChanged(1)", "RedrawAll()"}));
    EXPECT_EQ(PaintCore.GetCurrentLayerStack(), first);

    // Deleting the current stack leaves none current; another stack is deleted
    // without a notice.
    host.clearLog();
    PaintCore.DeleteLayerStack(second);
    EXPECT_TRUE(host.entries("Notify").empty());
    // The undo record's copy takes the slot first, then the stack goes.
    PaintCore.DeleteLayerStack(-2);
    EXPECT_EQ(host.entries("Notify"),
              (std::vector<std::string>{"NotifyLayerStackChanged(1)", "NotifyLayerStackChanged(1)"}));
    EXPECT_EQ(PaintCore.GetCurrentLayerStack(), -1);
    EXPECT_EQ(PaintCore.GetLayerStackCount(), 0);
    EXPECT_EQ(PaintCore.GetBackgroundColor(-2), nullptr);
}

TEST_F(PaintManagerTest, ReplacingAndSnapshots)
{
    const int slot = addStack(100, 80);
    LayerStack* original = PaintCore.GetLayerStack(slot);
    original->AddLayerGroup(text("G"), nullptr, -2, true);
    void* handle = original->GetCurrentLayerObject()->GetHandle();

    // The original object moves to the new slot 1 and a copy takes over slot 0. A LayerStack
    // pointer fetched before the call therefore points at the snapshot afterwards, and must be
    // fetched again to edit the live stack. The copy keeps the layer handles, and the snapshot is
    // left out of the stack count.
    const int snapshot = PaintCore.MakeLayerStackSnapshot(-2);
    ASSERT_EQ(snapshot, 1);
    EXPECT_EQ(PaintCore.GetLayerStack(snapshot), original);
    LayerStack* live = PaintCore.GetLayerStack(slot);
    EXPECT_NE(live, original);
    EXPECT_EQ(PaintCore.GetLayerStack(-2), live);
    EXPECT_EQ(live->GetLayerHandle(1, true), handle);
    EXPECT_EQ(PaintCore.GetLayerStackCount(), 1);

    // The handle reaches the live stack, never the snapshot, wherever it sits.
    int layer = 0, stack = 0;
    PaintCore.GetLayerFromHandle(handle, layer, stack);
    EXPECT_EQ(stack, slot);
    EXPECT_EQ(layer, 1);
    PaintCore.SetCurrentLayerStack(snapshot);
    PaintCore.GetLayerFromHandle(handle, layer, stack);
    EXPECT_EQ(stack, slot);

    // Replacing takes over the old stack's viewer parameters.
    qo::Reference<LayerStack> other(new LayerStack(live));
    host.clearLog();
    // The snapshot was current until now, so this switch sends one of the two notices counted
    // below; the replacement sends the other.
    PaintCore.SetCurrentLayerStack(slot);
    PaintCore.ReplaceLayerStack(other.get(), slot);
    EXPECT_EQ(PaintCore.GetLayerStack(-2), other.get());
    EXPECT_EQ(host.count("SetViewerParms()"), 1);
    EXPECT_EQ(host.count("NotifyLayerStackChanged(1)"), 2);
    // Neither a null stack nor a slot beyond the table disturbs what the slot holds.
    PaintCore.ReplaceLayerStack(nullptr, slot);
    PaintCore.ReplaceLayerStack(other.get(), -2);
    PaintCore.ReplaceLayerStack(other.get(), 5000);
    EXPECT_EQ(PaintCore.GetLayerStack(slot), other.get());
}

// Handle-only calls look in the current stack first, then in the other live
// stacks; a handle no stack knows gives -1 for both.
TEST_F(PaintManagerTest, LayerOfAHandle)
{
    const int first = addStack();
    LayerStack* stack = PaintCore.GetLayerStack(first);
    stack->AddLayerGroup(text("G"), nullptr, -2, true);
    stack->AddLayerGroup(text("H"), nullptr, -2, true);
    void* h = stack->GetCurrentLayerObject()->GetHandle();
    const int copySlot = addStack();
    // The copy shares its handles with the source, so h now names layer 2 in both stacks and only
    // the search order decides which is found. The temporary reference ends with this statement,
    // so the slot has to keep the stack alive itself.
    PaintCore.ReplaceLayerStack(qo::Reference<LayerStack>(new LayerStack(stack)).get(), copySlot);

    struct Case { const char* name; int current; void* handle; int layer; int stack; };
    const Case cases[] = {
        {"current stack first", copySlot, h, 2, copySlot},
        {"current stack first, other order", first, h, 2, first},
        {"-2: the current layer of the current stack", first, kCurrentLayerHandle, 2, first},
        {"unknown handle", first, LayerHandleOf(999999), -1, -1},
        {"-1", first, kNoLayerHandle, -1, -1},
        {"null", first, nullptr, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaintCore.SetCurrentLayerStack(c.current);
        // Both start at 0, so an expected -1 shows that the call writes its outputs even when it
        // finds nothing.
        int layer = 0, found = 0;
        PaintCore.GetLayerFromHandle(c.handle, layer, found);
        EXPECT_EQ(layer, c.layer);
        EXPECT_EQ(found, c.stack);
    }
    EXPECT_EQ(PaintCore.GetLayerHandle(2, first, true), h);
    EXPECT_EQ(PaintCore.GetLayerHandle(9, first, true), kNoLayerHandle);
    EXPECT_EQ(PaintCore.GetLayerHandle(1, 77, true), kNoLayerHandle);
    EXPECT_EQ(PaintCore.GetCurrentLayer(first), 2);
    EXPECT_EQ(PaintCore.GetCurrentLayer(77), -1);

    // The last case left the first stack current, so that is the one deleted. With no current
    // stack the -2 handle resolves to nothing, while h is still found in the copy.
    PaintCore.DeleteLayerStack(-2);
    int layer = 0, found = 0;
    PaintCore.GetLayerFromHandle(kCurrentLayerHandle, layer, found);
    EXPECT_EQ(layer, -1);
    EXPECT_EQ(found, -1);
    PaintCore.GetLayerFromHandle(h, layer, found);
    EXPECT_EQ(found, copySlot);
}

TEST_F(PaintManagerTest, CanvasLimits)
{
    PaintCore.SetCanvasLimits(30000, 67108864);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Size { const char* name; int width, height; bool valid; };
    // Both limits are inclusive. 30000 x 2236 = 67,080,000 fits under 67,108,864, but 30000 x 2237
    // = 67,110,000 does not; 8192 x 8192 hits the limit exactly.
    const Size sizes[] = {
        {"zero width", 0, 100, false},         {"negative height", 100, -1, false},
        {"within both", 30000, 2236, true},    {"one row too many", 30000, 2237, false},
        {"side too long", 30001, 1, false},    {"square", 8192, 8192, true},
    };
    for (const Size& c : sizes)
        EXPECT_EQ(PaintCore.isValidSize(c.width, c.height), c.valid) << c.name;

    // Without a current stack the point alone is the canvas.
    EXPECT_TRUE(PaintCore.isValidPoint(10, 10));
    EXPECT_FALSE(PaintCore.isValidPoint(0, 10));

    addStack(100, 80);
    struct Point { const char* name; float x, y; bool valid; };
    // A point is valid if the canvas grown to reach it is. -29900.5 truncates to -29900 and gives
    // a width of 100 + 29900 = 30000, while -29901 gives 30001. The last four values have no
    // usable integer form and must be refused.
    const Point points[] = {
        {"inside", 50, 40, true},
        {"to the right, truncated", 30000.7f, 10, true},
        {"to the left grows the width", -29900.5f, 10, true},
        {"to the left too far", -29901.0f, 10, false},
        {"not a number", nan, 10, false},
        {"infinite", 10, inf, false},
        {"far beyond", 1e10f, 10, false},
        {"far before", -1e10f, 10, false},
    };
    for (const Point& c : points)
        EXPECT_EQ(PaintCore.isValidPoint(c.x, c.y), c.valid) << c.name;

    // The product of the sides is taken in 64 bits.
    PaintCore.SetCanvasLimits(60000, 67108864);
    EXPECT_FALSE(PaintCore.isValidSize(50000, 50000));
    EXPECT_FALSE(PaintCore.isValidPoint(50000, 50000));
    // 50000 x 50000 is 2,500,000,000, which would wrap to a negative number in 32 bits and slip
    // under this limit. 40000 x 40000 is 1,600,000,000 and fits.
    PaintCore.SetCanvasLimits(60000, 2147483647);
    EXPECT_FALSE(PaintCore.isValidSize(50000, 50000));
    EXPECT_TRUE(PaintCore.isValidSize(40000, 40000));
}

TEST_F(PaintManagerTest, IsValidPointTruncatesTowardZero)
{
    addStack(100, 80);
    // 150.7 tests a width of 150, -20.5 a width of 120.
    PaintCore.SetCanvasLimits(150, 100000);
    // The area stays far below 100000 (150 x 80 = 12000), so only the side limit decides these
    // cases.
    EXPECT_TRUE(PaintCore.isValidPoint(150.7f, 10));
    EXPECT_FALSE(PaintCore.isValidPoint(151.0f, 10));
    PaintCore.SetCanvasLimits(120, 100000);
    EXPECT_TRUE(PaintCore.isValidPoint(-20.5f, 10));
    EXPECT_FALSE(PaintCore.isValidPoint(-21.0f, 10));
}

TEST_F(PaintManagerTest, BracketsAndUndoSuspension)
{
    EXPECT_FALSE(PaintCore.InOperation());
    // Ending an operation that was never begun is harmless.
    PaintCore.EndOperation(true);
    EXPECT_FALSE(PaintCore.InOperation());
    PaintCore.BeginOperation();
    PaintCore.BeginOperation();
    PaintCore.EndOperation(false);
    EXPECT_FALSE(PaintCore.InOperation()) << "a flag, not a counter";

    // The call returns the previous state, and the caller passes it back to restore it. That makes
    // nesting work: the inner restore keeps undo suspended, and only the outer one lifts it.
    const bool outer = PaintCore.SuspendUndo(true);
    EXPECT_FALSE(outer);
    const bool inner = PaintCore.SuspendUndo(true);
    EXPECT_TRUE(inner);
    EXPECT_FALSE(PaintCore.UndoEnable());
    PaintCore.SuspendUndo(inner);
    EXPECT_FALSE(PaintCore.UndoEnable());
    PaintCore.SuspendUndo(outer);
    // The environment can switch undo off for the whole run, so the expected value is worked out
    // from the variable.
    EXPECT_EQ(PaintCore.UndoEnable(), std::getenv("ZUZ_UNDO_DISABLE") == nullptr ||
                                          std::string(std::getenv("ZUZ_UNDO_DISABLE")) != "1");
}

TEST_F(PaintManagerTest, StartUpSettings)
{
    PaintCore.InitPaintManager();
    // The second call checks that repeated start-up still leaves the defaults in place.
    PaintCore.InitPaintManager();
    EXPECT_EQ(PaintCore.GetSelectionMaskDrawStyle(), 0);
    EXPECT_EQ(PaintCore.GetWarpDefaultDisplayColor(), PaintColor(0, 0, 1, 1));
    EXPECT_EQ(PaintCore.GetWarpDefaultDisplayOpacity(), 0.5f);
    EXPECT_EQ(PaintCore.GetPaintApplication(), PaintManager::kPaintColor);
    const StrokeParameters& stroke = PaintCore.GetStrokeParameters();
    EXPECT_EQ(stroke.maxStrokeOpacity, 1.0f);
    EXPECT_EQ(stroke.minStrokeOpacity, 1.0f);
    EXPECT_EQ(stroke.opacityJitter, 0.0f);
    EXPECT_FALSE(stroke.guideCurve);
    EXPECT_FALSE(stroke.useMarkerBlend);
    EXPECT_EQ(stroke.strokeBlendOpacity, 1.0f);
    EXPECT_EQ(stroke.strokeBlendMode, npc::eBlendNormal);
    EXPECT_EQ(PaintCore.GetBrushParameters().cloneSource, -1);
}

TEST_F(PaintManagerTest, ThumbnailTimer)
{
    const int slot = addStack();
    LayerStack* stack = PaintCore.GetLayerStack(slot);
    stack->AddLayerGroup(text("G"), nullptr, -2, true);
    // Cleared first, so that the dirty flag seen later can only come from starting the timer.
    stack->GetCurrentLayerObject()->SetDirty(false);
    host.clearLog();

    PaintCore.StartThumbnailUpdateTimer();
    EXPECT_EQ(host.log(), std::vector<std::string>{"StartTimer(2030)=1"});
    EXPECT_TRUE(stack->isLayerThumbnailDirty(1));
    // Still short of the 2030 delay, so the second start finds a running timer. It stops that one
    // and starts the full wait again, leaving a single timer.
    host.advance(1000);
    PaintCore.StartThumbnailUpdateTimer();
    EXPECT_EQ(host.entries("S"), (std::vector<std::string>{"StartTimer(2030)=1", "StopTimer(1)",
                                                            "StartTimer(2030)=1"}));
    PaintCore.StopTimers();
    PaintCore.StopTimers();
    // One stop came from the restart and one from the first StopTimers; the second call had
    // nothing left to stop.
    EXPECT_EQ(host.count("StopTimer(1)"), 2);
    EXPECT_EQ(host.runningTimerCount(), 0);

    // The handler waits while the host is busy and then runs once.
    host.clearLog();
    PaintCore.StartThumbnailUpdateTimer();
    host.setBusy(true);
    // The timer falls due while the host is busy, so the work is put off by another full interval:
    // nothing at 2029, then the notice one step later.
    host.advance(2030);
    EXPECT_EQ(host.count("DelayedNotifyImagePlaneChanged()"), 0);
    host.setBusy(false);
    host.advance(2029);
    EXPECT_EQ(host.count("DelayedNotifyImagePlaneChanged()"), 0);
    host.advance(1);
    EXPECT_EQ(host.count("DelayedNotifyImagePlaneChanged()"), 1);
    // The timer does not repeat after it has done its work.
    host.advance(10000);
    EXPECT_EQ(host.count("DelayedNotifyImagePlaneChanged()"), 1);
    EXPECT_EQ(host.runningTimerCount(), 0);
}

} // namespace
