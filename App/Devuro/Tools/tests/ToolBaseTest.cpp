// The tool base: drag coalescing on the hand-advanced clock, double clicks,
// the 45-degree and horizontal-or-vertical constraints, the permission to
// stroke, the visible-canvas test and the first redraw.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EventCompressHelper.h"
#include "FakeHost.h"
#include "LayerStackTransform.h"
#include "LayerTextObj.h"
#include "PaintManager.h"
#include "TestFactory.h"
#include "TpDevuroToolManager.h"
#include "TpHeadlessRazereVivaController.h"
#include "TpPenEvent.h"
#include "TpTool.h"
#include "TpToolClock.h"
#include "TpToolNeighbours.h"
#include "qoIString.h"

namespace {

// Builds a stylus event. The last argument is the view scale from points to backing pixels: at the
// default of 1 the two agree, at 2 a motion of 0.5 points is one pixel.
TpPenEvent drag(float x, float y, float scale = 1)
{
    return TpPenEvent(x, y, 0.5f, 0, 90, 0, 0, TpPenEvent::kInputStylus, scale);
}

// Writes the three kinds of event into one list as they arrive, so a single comparison checks
// kind, order and position. %g keeps six significant digits, which is why the float 4.2f reads as
// 4.2.
struct Received
{
    void down(const TpPenEvent& e) { log.push_back("down " + text(e)); }
    void drag(const TpPenEvent& e) { log.push_back("drag " + text(e)); }
    void up(const TpPenEvent& e) { log.push_back("up " + text(e)); }
    static std::string text(const TpPenEvent& e)
    {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%g %g", e.m_x, e.m_y);
        return buffer;
    }
    std::vector<std::string> log;
};

class Compressor : public ::testing::Test
{
protected:
    // The interval is in seconds: a held drag goes out once the clock has advanced by 0.01. What
    // the handlers use is declared before the helper, so it is built before it and destroyed after
    // it.
    Compressor() : m_helper(0.01)
    {
        using Handler = qoRTB::FunctionArgMember<const TpPenEvent&, Received>;
        m_helper.sigDown.addCallback(new Handler(&m_received, &Received::down), m_client);
        m_helper.sigDrag.addCallback(new Handler(&m_received, &Received::drag), m_client);
        m_helper.sigUp.addCallback(new Handler(&m_received, &Received::up), m_client);
    }

    std::vector<std::string> take()
    {
        std::vector<std::string> log;
        log.swap(m_received.log);
        return log;
    }

    TestFactory m_factory;
    Received m_received;
    qoRTB::SignalClient m_client;
    EventCompressHelper m_helper;
};

// A pen down goes out at once, while drags wait for the tick. Of the three drags held here the
// last replaces the others, so (1, 1) and (2, 2) are never sent.
TEST_F(Compressor, OneDragPerTickCarryingTheNewest)
{
    m_helper.handlePenDown(drag(0, 0));
    m_helper.handlePenDrag(drag(1, 1));
    m_helper.handlePenDrag(drag(2, 2));
    m_helper.handlePenDrag(drag(3, 3));
    EXPECT_EQ(take(), std::vector<std::string>{"down 0 0"}) << "nothing before the tick";
    m_factory.advance(0.01);
    EXPECT_EQ(take(), std::vector<std::string>{"drag 3 3"});
    m_factory.advance(0.05);
    EXPECT_EQ(take(), std::vector<std::string>{}) << "an empty queue sends nothing";
}

// The distance to the last drag sent is taken in backing pixels, and below one pixel the drag is
// dropped: 0.4 x 2 = 0.8 is dropped, 0.5 x 2 = 1 is sent. The last case goes from (10, 10) at
// scale 1 to (5, 10) at scale 2, that is from backing pixel (10, 10) to (10, 20).
TEST_F(Compressor, SubPixelMotionInBackingPixelsIsDropped)
{
    const struct
    {
        const char* name;
        float x, scale;
        bool sent;
    } cases[] = {
        {"0.4 pt at scale 2 is 0.8 px", 10.4f, 2, false},
        {"0.5 pt at scale 2 is a whole pixel", 10.5f, 2, true},
        {"0.9 pt at scale 1", 10.9f, 1, false},
        {"the same point after the scale changed", 5, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case whose name begins with t sends its first drag at scale 1, so the scale changes
        // between its two drags. Because the first letter decides, renaming a case can change what
        // it does.
        m_helper.handlePenDrag(drag(10, 10, c.name[0] == 't' ? 1 : c.scale));
        m_factory.advance(0.01);
        take();
        m_helper.handlePenDrag(drag(c.x, 10, c.scale));
        m_factory.advance(0.01);
        EXPECT_EQ(take().size(), c.sent ? 1u : 0u);
        // The pen up forgets the last position sent, so the first drag of the next case is not
        // measured against this one.
        m_helper.handlePenUp(drag(0, 0));
        take();
    }
}

TEST_F(Compressor, PenUpFlushesTheNewestDragFirst)
{
    m_helper.handlePenDrag(drag(1, 1));
    m_helper.handlePenDrag(drag(4, 5));
    m_helper.handlePenUp(drag(6, 7));
    EXPECT_EQ(take(), (std::vector<std::string>{"drag 4 5", "up 6 7"}));
    m_factory.advance(0.1);
    EXPECT_EQ(take(), std::vector<std::string>{}) << "the timer went with the pen up";

    // (4.2, 5) is 0.2 pixels from the last drag sent and would be dropped within the same stroke.
    // It arrives because the pen up has cleared that position, and without a tick because the
    // second pen up flushes it.
    m_helper.handlePenDrag(drag(4.2f, 5));
    m_helper.handlePenUp(drag(6, 7));
    EXPECT_EQ(take(), (std::vector<std::string>{"drag 4.2 5", "up 6 7"})) << "a new stroke starts afresh";
}

TEST_F(Compressor, WithoutCompressionEveryDragGoesAtOnce)
{
    m_helper.setCompress(false);
    m_helper.handlePenDrag(drag(1, 1));
    m_helper.handlePenDrag(drag(1.1f, 1));
    EXPECT_EQ(take(), (std::vector<std::string>{"drag 1 1", "drag 1.1 1"}));
}

class HandClock : public TpToolClock
{
public:
    double seconds() override { return m_now; }
    double m_now = 100;
};

// The using declaration opens the base's start point to the tests, which set it without a pen
// down.
class PlainTool : public TpTool
{
public:
    PlainTool() : TpTool(nullptr, false) {}
    unsigned getToolName() override { return 99; }
    const char* getToolNameString() const override { return "PlainTool"; }
    using TpTool::m_startPoint;
};

TEST(ToolBase, DoubleClicksAreTimedApartForDownsAndUps)
{
    HandClock clock;
    TpToolClock::install(&clock);
    PlainTool tool;
    EXPECT_FALSE(tool.checkDoubleClick(true)) << "the first ever";
    clock.m_now += 0.39;
    EXPECT_FALSE(tool.checkDoubleClick(false)) << "ups have their own time";
    EXPECT_TRUE(tool.checkDoubleClick(true));
    clock.m_now += 0.4;
    EXPECT_FALSE(tool.checkDoubleClick(true)) << "0.4 s is too slow";
    // The installed pointer is to a local, so it is taken out before the clock goes out of scope.
    TpToolClock::install(nullptr);
}

// The larger of the two offsets from the start is used for both axes, each keeping its own sign.
// From (10, 10) to (13, 5) the offsets are 3 and -5, so the result is (10 + 5, 10 - 5) = (15, 5).
TEST(ToolBase, ConstrainedPointsLieOnTheDiagonalOfTheirQuadrant)
{
    const struct
    {
        const char* name;
        float x, y, wantX, wantY;
    } cases[] = {
        {"the start point stays", 10, 10, 10, 10},
        {"right and down, the larger offset", 13, 5, 15, 5},
        {"left and up", 8, 11, 8, 12},
        {"left and down", 4, 9, 4, 4},
    };
    PlainTool tool;
    tool.m_startPoint = TpTool::Point(10, 10);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TpTool::Point p(c.x, c.y);
        tool.constrainPoint(p);
        EXPECT_EQ(p, TpTool::Point(c.wantX, c.wantY));
    }
}

// The event is in view points and the start in backing pixels, so the event is scaled by 2 first.
// (8, 4) becomes (16, 8), 6 across and 2 down from the start, and y snaps to 10; (6, 12) becomes
// (12, 24), 2 across and 14 up, and x snaps to 10.
TEST(ToolBase, ShiftSnapsToTheNearerAxisThroughTheStart)
{
    const TpTool::Point start(10, 10);
    const struct
    {
        const char* name;
        unsigned modifiers;
        float x, y;
        TpTool::Point want;
    } cases[] = {
        {"without shift the backing point", 0, 8, 3, TpTool::Point(16, 6)},
        {"mostly horizontal", TpPenEvent::kShift, 8, 4, TpTool::Point(16, 10)},
        {"mostly vertical", TpPenEvent::kShift, 6, 12, TpTool::Point(10, 24)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TpPenEvent e(c.x, c.y, 1, 0, 90, 0, c.modifiers, TpPenEvent::kInputStylus, 2);
        TpTool::Point out;
        TpTool::getHorizontalOrVerticalPoint(e, start, out);
        EXPECT_EQ(out, c.want);
    }
}

class Canvas : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_stack = PaintCore.AddLayerStack(FakeHost::viewerParms(256, 256));
        PaintCore.SetCurrentLayerStack(m_stack);
        PaintCore.AddLayer(nullptr, nullptr, false, false, false, m_stack, false, 0, 0, -2, true, false, false,
                           nullptr, true);
    }
    void TearDown() override
    {
        TpToolNeighbours::install(nullptr);
        PaintCore.ResetForTests();
    }

    // RegenMatrix comes after the fields are set and before the transform is handed over, since
    // the matrix is computed from them.
    void view(float scale, float angle, float centreX, float centreY, float offsetX = 0, float offsetY = 0)
    {
        LayerStackTransform t;
        t.m_scaleX = t.m_scaleY = scale;
        t.m_angle = angle;
        t.m_centreX = centreX;
        t.m_centreY = centreY;
        t.m_offsetX = offsetX;
        t.m_offsetY = offsetY;
        t.RegenMatrix();
        PaintCore.SetLayerStackTransform(t, m_stack);
    }

    FakeHost m_host;
    int m_stack = -1;
};

class TwoSelected : public TpToolNeighbours
{
public:
    int multiSelectedLayerCount() override { return 2; }
};

// Two layers under a group of three members: the member at position 1 to 3
// made current (counted with the layers inside groups, as the stack counts
// its current layer), or with above, a layer over the group.
void groupOfThree(int stack, int member, bool above)
{
    PaintCore.AddLayer(nullptr, nullptr, false, false, false, stack, false, 0, 0, -2, true, false, false, nullptr,
                       true);
    void* group = PaintCore.AddLayerGroup(qoString::IString(L"G"), false, stack, nullptr, -2, true);
    for (int k = 0; k < 3; ++k)
        PaintCore.AddChildLayer(group, nullptr, false, stack, -1, nullptr, 0, 0, true);
    // With above, the member number is not used and the layer just added is taken to be the
    // current one. Otherwise members 1 to 3 are indices 3 to 5.
    if (above)
        PaintCore.AddChildLayer(nullptr, nullptr, false, stack, -1, nullptr, 0, 0, true);
    else
        PaintCore.SetCurrentLayer(2 + member, stack, false, true, true);
}

TEST_F(Canvas, StrokesNeedOneVisibleUnlockedPaintLayer)
{
    const struct
    {
        const char* name;
        void (*make)(int stack);
        bool two;
        bool may;
    } cases[] = {
        {"a plain layer", [](int) {}, false, true},
        {"a hidden layer",
         [](int s) { PaintCore.SetLayerActive(false, PaintCore.GetCurrentLayer(s), s, LayerActiveMethod(0)); }, false,
         false},
        {"a locked layer", [](int s) { PaintCore.SetLayerLocked(true, PaintCore.GetCurrentLayer(s), s); }, false,
         false},
        {"a group",
         [](int s) {
             // The group comes back as a handle, while SetCurrentLayer takes an index, so the
             // index is searched for.
             void* group = PaintCore.AddLayerGroup(qoString::IString(L"G"), false, s, nullptr, -2, true);
             for (int i = 0; i < PaintCore.GetLayerCount(s, true); ++i)
                 if (PaintCore.GetLayerHandle(i, s, true) == group)
                     PaintCore.SetCurrentLayer(i, s, false, true, true);
         },
         false, false},
        {"a text layer",
         [](int s) {
             const char* words[] = {"hi"};
             void* text =
                 PaintCore.AddTextLayer(new LayerTextObj(words, nullptr, 1, 1, 1, 0, LayerTextObj::Point()), 3, 4, 0);
             // GetLayerCount does not count every index that holds a layer.
             for (int i = 0; i < PaintCore.GetLayerCount(s, true) + 4; ++i)
                 if (PaintCore.GetLayerHandle(i, s, true) == text)
                     PaintCore.SetCurrentLayer(i, s, false, true, true);
             // A fatal failure here leaves the lambda, not the test. It reports a search that
             // found nothing, where the answer below would be about some other layer.
             ASSERT_TRUE(PaintCore.isTextLayer(PaintCore.GetCurrentLayer(s), s));
         },
         false, false},
        {"two selected layers", [](int) {}, true, false},
        {"the bottom member of a group", [](int s) { groupOfThree(s, 1, false); }, false, true},
        {"the middle member of a group", [](int s) { groupOfThree(s, 2, false); }, false, true},
        {"the top member of a group", [](int s) { groupOfThree(s, 3, false); }, false, true},
        {"a layer above a group", [](int s) { groupOfThree(s, 0, true); }, false, true},
        {"a hidden member of a group",
         [](int s) {
             groupOfThree(s, 2, false);
             PaintCore.SetLayerActive(false, PaintCore.GetCurrentLayer(s), s, LayerActiveMethod(0));
         },
         false, false},
    };
    TwoSelected two;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp has already run once for the fixture, so each case first takes that stack down.
        // TearDown also removes the neighbours, which is why they are installed after it.
        TearDown();
        SetUp();
        c.make(m_stack);
        TpToolNeighbours::install(c.two ? &two : nullptr);
        EXPECT_EQ(PlainTool().canStroke(), c.may);
    }
}

TEST_F(Canvas, PointsInsideTheVisiblePartOfTheCanvas)
{
    TpHeadlessRazereVivaController controller(200, 100);
    const float xy[] = {5, 5, 150, 90};
    view(1, 0, 0, 0);
    EXPECT_TRUE(TpTool::arePointsInsideVisibleCanvas(xy, 2));
    EXPECT_FALSE(TpTool::arePointsInsideVisibleCanvas(xy, 0));
    const float offCanvas[] = {5, 5, 150, 90, 199, 99};
    // At scale 0.5 the 256 pixel canvas covers 128 points of the view. (5, 5) is still on it, but
    // it does not make up for the points at x = 150 and 199.
    view(0.5f, 0, 0, 0);
    EXPECT_FALSE(TpTool::arePointsInsideVisibleCanvas(offCanvas, 3)) << "the canvas ends at 128";
    view(1, 0, 0, 0, 400, 0);
    EXPECT_FALSE(TpTool::arePointsInsideVisibleCanvas(xy, 1)) << "scrolled entirely out of the view";

    // Turned 30 degrees about the view's middle, a view corner falls off the
    // canvas while the middle stays on it.
    view(0.5f, 30, 100, 50, -36, -14);
    const float middle[] = {100, 50};
    const float corner[] = {1, 1};
    EXPECT_TRUE(TpTool::arePointsInsideVisibleCanvas(middle, 1));
    EXPECT_FALSE(TpTool::arePointsInsideVisibleCanvas(corner, 1));
}

TEST(ToolBase, TheFirstRedrawRedrawsEverything)
{
    // The tile is shared between tools and outlives them, so an earlier test that redrew would
    // turn the first call here into a later one. The reset at the end leaves the same start for
    // the next test.
    TpTool::resetSharedRedrawTile();
    TpHeadlessRazereVivaController controller(200, 100);
    PlainTool tool;
    tool.generateRedraw(ilTile(1, 2, 0, 3, 4, 1));
    EXPECT_EQ(controller.count("redrawAllNoDamage"), 1);
    tool.generateRedraw(ilTile(1, 2, 0, 3, 4, 1));
    EXPECT_EQ(controller.count("redrawAllNoDamage"), 1) << "later calls only damage";
    TpTool::resetSharedRedrawTile();
}

} // namespace
