// The puck's zones, how it follows the cursor, its damage and its pop and
// fade, on a headless view at view scales 1 and 2.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ManualTimerClock.h"
#include "RecordingCanvasView.h"
#include "StandInViewNeighbours.h"
#include "TpCocoaLayerStackView.h"
#include "TpEngineTimers.h"
#include "TpHeadlessRazereVivaController.h"
#include "TpPuck.h"
#include "ViewerParms.h"
#include "ilVQMemoryImg.h"

namespace {

// Drives a small recording puck through shows, moves, hides and pops on an 800 × 600 headless
// view, and checks the resulting centre, zone, damage tiles and overlays. TestPuck notes the zones
// it is asked to draw, DamageController keeps the tiles that reach the view, and the fixture joins
// controller, viewer and recording canvas. Time passes when a test advances the manual clock. The
// table tests set the view scale before they construct a puck, and each puck is a local of its
// test, so it is destroyed while the view and the clock still exist.
const int kTwoRings[] = {39, 62};
// The last radius does not bound a zone: with two rings a cursor 300 pixels out is still in zone
// 2. It is the distance at which the cursor begins to drag the puck.
const int kThreeRings[] = {23, 47, 62};
// Measured from the corner of the puck's 140-pixel square, whose centre is at 70: 115 - 70 = 45
// gives the tab's centre, and 126 - 70 = 56 the edge of its box, both at scale 1.
const TpPuck::CloseTab kTab = {99, 126, 115, 8};

qo::Reference<ilVQMemoryImg> pictureOf(int width, int height)
{
    return qo::Reference<ilVQMemoryImg>(new ilVQMemoryImg(ilSize(width, height, 1, 4), ilUChar, ilInterleaved));
}

// A puck that counts its draws and resets and pops a 20 × 10 picture.
class TestPuck : public TpPuck
{
public:
    // The 70 is half the side of the puck's square at scale 1, which is why a puck centred at
    // (400, 300) has its corner at (330, 230).
    TestPuck(int ringCount, const int* rings, const CloseTab* tab) : TpPuck(ringCount, 70, rings, tab) {}

    void draw(int area) override
    {
        // No pixels are painted. The zone is recorded and the area marked for redraw, so a test
        // can count draws and tiles separately.
        m_draws.push_back(area);
        invalidateArea(true);
    }
    bool isCursorInZavedu() const override { return m_inZavedu; }
    ilVQMemoryImg* getPopImage() override { return m_pop.get(); }
    void resetImages() override { ++m_resets; }

    std::vector<int> m_draws;
    bool m_inZavedu = false;
    int m_resets = 0;
    // The reference here keeps the picture alive while getPopImage() hands out a bare pointer. The
    // unequal sides let a test tell a mixed-up width and height apart.
    qo::Reference<ilVQMemoryImg> m_pop = pictureOf(20, 10);
};

// The headless view, also keeping the tiles it is asked to redraw.
class DamageController : public TpHeadlessRazereVivaController
{
public:
    DamageController() : TpHeadlessRazereVivaController(800, 600) {}
    // Keeps a copy, so the record does not depend on how long the caller's tile lives.
    void invalidateTile(ilTile* tile) override { m_tiles.push_back(*tile); }
    std::vector<ilTile> m_tiles;
};

class PuckTest : public ::testing::Test
{
protected:
    PuckTest() : canvas(800, 600)
    {
        ViewerParms parms;
        parms.m_nativeView = static_cast<TpNativeCanvasView*>(&canvas);
        viewer = qo::Reference<TpCocoaLayerStackView>(new TpCocoaLayerStackView(0, parms));
        controller.m_viewer = static_cast<TpLSVBase*>(viewer.get());
    }

    void setScale(int s) { neighbours.m_viewScale = float(s); }

    float overlayOpacity(ilVQMemoryImg* image)
    {
        TpLSVBase::Offset offset;
        ilTile bounds;
        // No fade step is negative, so a query that leaves the opacity alone cannot match an
        // expected value.
        float opacity = -1;
        int z = 0;
        viewer->getManipOverlayInformation(image, offset, bounds, opacity, z);
        return opacity;
    }

    StandInViewNeighbours neighbours;
    ManualTimerClock clock;
    RecordingCanvasView canvas;
    DamageController controller;
    qo::Reference<TpCocoaLayerStackView> viewer;
};

TEST_F(PuckTest, ZonesFollowTheScaledRingsAndTheInclusiveTabCircle)
{
    struct Case
    {
        const char* name;
        int s;
        bool threeRings;
        int dx, dy; // the cursor from the centre, in view pixels
        bool tabEnabled;
        // -1 is the close tab, 0 no zone, and from 1 the zones count outwards from the inner disc.
        int area;
    };
    // Boundaries lie in the next zone out; the tab's centre is 45·s right of
    // and above the centre, its hit circle 8·s.
    const Case cases[] = {
        {"inside the inner disc", 1, false, -38, 0, true, 1},
        {"on the inner ring is the next zone", 1, false, -39, 0, true, 2},
        {"far outside is the outer zone", 1, false, -300, 0, true, 2},
        {"on the tab's centre", 1, false, 45, 45, true, -1},
        {"on the tab's hit circle", 1, false, 53, 45, true, -1},
        {"just beyond the tab's hit circle", 1, false, 54, 45, true, 2},
        {"a disabled tab is not reported", 1, false, 45, 45, false, 2},
        {"three rings, innermost", 1, true, 0, 22, true, 1},
        {"three rings, on the first ring", 1, true, 0, 23, true, 2},
        {"three rings, on the second ring", 1, true, 0, -47, true, 3},
        {"three rings, the tab", 1, true, 45, 45, true, -1},
        {"scale 2, inside the inner disc", 2, false, 0, -77, true, 1},
        {"scale 2, on the inner ring", 2, false, 0, -78, true, 2},
        {"scale 2, the tab's centre", 2, false, 90, 90, true, -1},
        {"scale 2, on the tab's hit circle", 2, false, 106, 90, true, -1},
        {"scale 2, beyond the tab's hit circle", 2, false, 107, 90, true, 2},
        {"scale 2, on the second of three rings", 2, true, 94, 0, true, 3},
        {"scale 2, inside it", 2, true, 93, 0, true, 2},
        {"scale 1 distances at scale 2 stay inside", 2, true, 45, 0, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setScale(c.s);
        // The count must match the array chosen with it, since a bare pointer carries no length.
        TestPuck puck(c.threeRings ? 3 : 2, c.threeRings ? kThreeRings : kTwoRings, &kTab);
        puck.setCloseTabEnabled(c.tabEnabled);
        // Far from the edges, and with the tab's box as room: the cursor
        // offset is set before the show so that the puck does not move.
        puck.setOffset(-c.dx, -c.dy);
        // The centre is the cursor plus the offset: with dx = -38 the cursor is at 362, the offset
        // is 38 and the centre lands on 400.
        puck.activate(400 + c.dx, 300 + c.dy);
        EXPECT_EQ(puck.centerX(), 400);
        EXPECT_EQ(puck.highlightArea(), c.area);
        // Stops this test if nothing was drawn, as the next line reads the first element.
        ASSERT_EQ(puck.m_draws.size(), 1u);
        EXPECT_EQ(puck.m_draws[0], c.area);
    }
}

TEST_F(PuckTest, OverTheToolRingNoZoneAndOutOfRangeAreasAreIgnored)
{
    TestPuck puck(2, kTwoRings, &kTab);
    // The cursor will be exactly at the centre, which would otherwise be zone 1, so the 0 below
    // comes from this flag.
    puck.m_inZavedu = true;
    puck.activate(400, 300);
    EXPECT_EQ(puck.highlightArea(), 0);
    // 7 is taken although this puck has two rings: the accepted range is -1 to 7, whatever the
    // ring count. 8 and -2 leave the value as it was.
    puck.setHighlightArea(7);
    puck.setHighlightArea(8);
    puck.setHighlightArea(-2);
    EXPECT_EQ(puck.highlightArea(), 7);
    puck.setHighlightArea(-1);
    EXPECT_EQ(puck.highlightArea(), -1);
}

TEST_F(PuckTest, TheCursorDragsThePuckOnlyBeyondTheRingAndTheTabBox)
{
    struct Case
    {
        const char* name;
        int s;
        bool tab;
        int dx, dy;             // where the cursor moves, from the centre at (400, 300)
        int centreX, centreY;   // where the centre ends
    };
    // The centre moves by the overshoot, with part pixels dropped. At (-44, -44) the cursor is
    // 62.2 from the centre, about 0.2 too far, which is less than a pixel on either axis, so
    // nothing moves. At (35, 70) it is 14 above the box edge at 56, so the centre rises to 314. At
    // (60, 60) both axes move by 7.
    const Case cases[] = {
        {"on the outer ring", 1, true, -62, 0, 400, 300},
        {"a pixel beyond the ring", 1, true, -63, 0, 399, 300},
        {"less than a pixel beyond on each axis", 1, true, -44, -44, 400, 300},
        {"far beyond: the cursor ends on the ring", 1, true, -100, 0, 362, 300},
        {"without a tab the puck never follows", 1, false, -100, 0, 400, 300},
        {"inside the tab box", 1, true, 32, 54, 400, 300},
        {"inside the tab's rounded corner", 1, true, 50, 50, 400, 300},
        {"above the tab box: on its top edge", 1, true, 35, 70, 400, 314},
        {"right of the tab box: on its right edge", 1, true, 70, 35, 414, 300},
        {"beyond the corner: on the corner circle", 1, true, 60, 60, 407, 307},
        {"scale 2, on the outer ring", 2, true, 0, -124, 400, 300},
        {"scale 2, far beyond", 2, true, 0, -200, 400, 224},
        {"scale 2, above the tab box", 2, true, 70, 140, 400, 328},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setScale(c.s);
        // A null tab also switches off following, so the same move of 100 pixels leaves this puck
        // where it is.
        TestPuck puck(2, kTwoRings, c.tab ? &kTab : nullptr);
        puck.activate(400, 300);
        puck.move(400 + c.dx, 300 + c.dy);
        EXPECT_EQ(puck.centerX(), c.centreX);
        EXPECT_EQ(puck.centerY(), c.centreY);
    }
}

TEST_F(PuckTest, MovesDamageTheOldAndNewSquaresAndRedrawOnlyOnChange)
{
    TestPuck puck(2, kTwoRings, &kTab);
    puck.activate(400, 300);
    ASSERT_EQ(controller.m_tiles.size(), 1u);
    EXPECT_EQ(controller.m_tiles[0], ilTile(330, 230, 0, 140, 140, 1));
    EXPECT_EQ(viewer->puckPosition(), TpLSVBase::Offset(330, 230));

    // Inside the same zone nothing is drawn.
    puck.move(405, 302);
    puck.move(410, 300);
    EXPECT_EQ(puck.m_draws.size(), 1u);
    EXPECT_EQ(controller.m_tiles.size(), 1u);

    // Into the ring: drawn in place.
    puck.move(450, 300);
    // The cursor is 50 from the centre: past the inner ring at 39, hence zone 2, but short of 62,
    // so the puck stays put.
    EXPECT_EQ(puck.m_draws, (std::vector<int>{1, 2}));

    // Dragged 38 pixels left: one redraw covers the old and the new square.
    controller.m_tiles.clear();
    puck.move(300, 300);
    ASSERT_EQ(controller.m_tiles.size(), 1u);
    // The centre goes from 400 to 362, so the old square spans 330 to 470 and the new one 292 to
    // 432. Together they span 292 to 470, which is 178 wide.
    EXPECT_EQ(controller.m_tiles[0], ilTile(292, 230, 0, 178, 140, 1));
    EXPECT_EQ(viewer->puckPosition(), TpLSVBase::Offset(292, 230));
    // Damage that has been passed to the view must not stay pending, or a later redraw would cover
    // it again.
    EXPECT_TRUE(puck.pendingDamage().isEmpty());
}

TEST_F(PuckTest, HidingAndShowingKeepsTheOffsetFromTheCursor)
{
    TestPuck puck(2, kTwoRings, &kTab);
    puck.activate(400, 300);
    puck.move(300, 300); // centre 362, 62 right of the cursor
    const qo::Reference<ilVQMemoryImg> picture = pictureOf(4, 4);
    viewer->SetPuckImg(picture.get());
    puck.deactivate();
    EXPECT_FALSE(puck.isActive());
    EXPECT_EQ(viewer->puckImage(), nullptr);
    // Hiding takes the picture off the view but keeps the offset, 362 - 300 = 62, for the next
    // show.
    EXPECT_EQ(puck.offsetX(), 62);
    EXPECT_EQ(puck.offsetY(), 0);

    puck.activate(100, 200);
    EXPECT_EQ(puck.centerX(), 162);
    EXPECT_EQ(puck.centerY(), 200);
    // The kept offset puts the cursor 62 from the centre, so the zone is worked out afresh for the
    // new position.
    EXPECT_EQ(puck.highlightArea(), 2);

    // Showing an active puck neither moves nor redraws it.
    const size_t draws = puck.m_draws.size();
    puck.activate(500, 500);
    EXPECT_EQ(puck.centerX(), 162);
    EXPECT_EQ(puck.m_draws.size(), draws);
}

TEST_F(PuckTest, APopFadesInEightTicksOfSeventeenMilliseconds)
{
    TestPuck puck(2, kTwoRings, &kTab);
    ilVQMemoryImg* pop = puck.m_pop.get();
    puck.PopAndFade(100, 50);
    ASSERT_TRUE(viewer->isAManipOverlay(pop));
    TpLSVBase::Offset offset;
    ilTile bounds;
    float opacity = 0;
    int z = 0;
    viewer->getManipOverlayInformation(pop, offset, bounds, opacity, z);
    // The picture is centred on the given point: 100 - 20 / 2 = 90 and 50 - 10 / 2 = 45.
    EXPECT_EQ(offset, TpLSVBase::Offset(90, 45));
    EXPECT_EQ(opacity, 1.0f);

    clock.advance(0.010);
    EXPECT_EQ(overlayOpacity(pop), 1.0f);
    // Multiples of one eighth are exact in binary, so these can be compared for equality.
    const float expected[] = {0.875f, 0.75f, 0.625f, 0.5f, 0.375f, 0.25f, 0.125f};
    // Brings the total to 17.5 milliseconds, just past the first tick. Each later step of 17.5
    // also passes exactly one tick, and the seventh pass of the loop ends after the eighth tick,
    // which removes the overlay.
    clock.advance(0.0075);
    for (float step : expected) {
        EXPECT_EQ(overlayOpacity(pop), step);
        EXPECT_EQ(puck.popOpacity(), step);
        clock.advance(0.0175);
    }
    EXPECT_FALSE(viewer->isAManipOverlay(pop));
    EXPECT_EQ(puck.popImage(), nullptr);
    // The opacity is back at full for the next pop, and -1 below means that no timer is in use.
    EXPECT_EQ(puck.popOpacity(), 1.0f);
    EXPECT_EQ(TpEngineTimers::theOne().highestIndex(), -1);
}

TEST_F(PuckTest, OnlyOneFadeRunsAndShowingOrDestroyingAPuckEndsIt)
{
    TestPuck first(2, kTwoRings, &kTab), second(3, kThreeRings, &kTab);
    first.PopAndFade(100, 100);
    clock.advance(0.0175);
    EXPECT_EQ(first.popOpacity(), 0.875f);

    second.PopAndFade(300, 300);
    EXPECT_FALSE(viewer->isAManipOverlay(first.m_pop.get()));
    // The fade that was cut short also gets its opacity reset, not just its overlay removed.
    EXPECT_EQ(first.popOpacity(), 1.0f);
    EXPECT_EQ(viewer->overlayCount(), 1);
    clock.advance(0.0175);
    EXPECT_EQ(second.popOpacity(), 0.875f);
    EXPECT_EQ(first.popOpacity(), 1.0f);

    // Showing any puck ends the fade.
    first.activate(400, 300);
    // The fade belonged to the second puck, yet showing the first one ended it: the running fade
    // is shared between pucks.
    EXPECT_EQ(viewer->overlayCount(), 0);

    // On an active puck a pop only ends the running fade.
    second.PopAndFade(300, 300);
    first.PopAndFade(400, 300);
    EXPECT_EQ(viewer->overlayCount(), 0);

    // A puck destroyed while its picture fades leaves no timer behind.
    {
        TestPuck third(2, kTwoRings, &kTab);
        third.PopAndFade(50, 50);
        EXPECT_EQ(viewer->overlayCount(), 1);
    }
    EXPECT_EQ(viewer->overlayCount(), 0);
    clock.advance(0.0175);
    EXPECT_EQ(TpEngineTimers::theOne().highestIndex(), -1);
}

TEST_F(PuckTest, WithoutAFreeTimerThePopStaysUntilTheNextShow)
{
    // Takes up the timers, so that the pop below cannot get one for its fade.
    std::vector<int> held;
    for (int i = 0; i < TpEngineTimers::kTimerCount; ++i)
        held.push_back(ZUZ_TP_StartTimer(1000000, [](void*) {}, nullptr));
    TestPuck puck(2, kTwoRings, &kTab);
    puck.PopAndFade(100, 100);
    clock.advance(0.0175);
    EXPECT_EQ(overlayOpacity(puck.m_pop.get()), 1.0f);
    for (int id : held)
        ZUZ_TP_StopTimer(id);
    // The stopped timers leave the fade's slot alone: the next show removes it.
    puck.activate(400, 300);
    EXPECT_FALSE(viewer->isAManipOverlay(puck.m_pop.get()));

    // A puck without a pop picture never pops.
    puck.deactivate();
    // The puck is hidden before this because an active one would not pop either, and the check
    // would then say nothing about the missing picture.
    puck.m_pop = nullptr;
    puck.PopAndFade(100, 100);
    EXPECT_EQ(viewer->overlayCount(), 0);
}

TEST_F(PuckTest, AChangeOfResolutionForgetsThePictures)
{
    TestPuck puck(2, kTwoRings, &kTab);
    // The puck has not been shown yet, so it must be listening from its construction on.
    controller.resolutionChanged.send();
    EXPECT_EQ(puck.m_resets, 1);
}

} // namespace
