/*
 * Drives the controller through zooming, panning, scrolling, rotating, resizing and free
 * transforms, then checks the figures it leaves in the layer stack transform. Table rows that need
 * a controller build a fresh ControllerFixture, so no view state passes from one row to the next.
 * A test usually writes transform fields directly as its starting point, calls the controller, and
 * reads back the same fields, the count of stored transforms and the call logs. The expected
 * figures assume a view of 1000 by 1000, and delays run on the fixture's factory clock, which the
 * test moves with advance.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControllerFixture.h"
#include "TpScrollBarMessage.h"

namespace {

using Log = std::vector<std::string>;

// Counts a signal without arguments.
struct SignalCount
{
    // The callback holds this raw pointer, so a counter has to stay where it was built: a copy
    // would have its own count while the signal went on raising the original's.
    explicit SignalCount(qoRTB::SignalVoid& signal)
    {
        signal.addCallback(new qoRTB::FunctionVoidMember<SignalCount>(this, &SignalCount::on), client);
    }
    void on() { ++count; }
    int count = 0;
    qoRTB::SignalClient client;
};

TEST(ControllerNavigation, FitToView)
{
    const struct
    {
        const char* name;
        // In the 1000 by 1000 view a canvas 2000 wide fits at (1000 - 10) / 2000 = 0.495, which
        // leaves 5 pixels on each side. A canvas of exactly the view's size keeps scale 1 and
        // offsets of 0, without that margin.
        int canvasWidth, canvasHeight;
        // The ring counts only when it lies between the centred margin and twice that margin. The
        // wide canvas is 495 high after fitting, which leaves 252 below it, so a ring of 300 moves
        // the offset to -300, while 600 is above 504 and changes nothing.
        int ringWidth, ringHeight;
        // The left-handed ring takes its space from the other side: 1000 - 247.5 - 500 leaves
        // 252.5, hence -252, where the right-handed row has -500.
        bool leftHanded;
        float scale, offsetX, offsetY;
    } cases[] = {
        {"a wide canvas", 2000, 1000, 0, 0, false, 0.495f, -5, -252},
        {"a ring of height 300 lifts the bottom margin", 2000, 1000, 0, 300, false, 0.495f, -5, -300},
        {"a ring higher than twice the margin leaves it", 2000, 1000, 0, 600, false, 0.495f, -5, -252},
        {"a canvas of the view's size", 1000, 1000, 0, 0, false, 1, 0, 0},
        {"a tall canvas", 500, 2000, 0, 0, false, 0.495f, -376, -5},
        {"a ring clears the left margin", 500, 2000, 500, 0, false, 0.495f, -500, -5},
        {"left-handed, the ring clears the right margin", 500, 2000, 500, 0, true, 0.495f, -252, -5},
        {"a ring narrower than the margin leaves it", 500, 2000, 300, 0, false, 0.495f, -376, -5},
    };
    for (const auto& c : cases) {
        ControllerFixture f;
        f.controller->setCanvasSize(c.canvasWidth, c.canvasHeight);
        f.neighbours.m_zaveduWidth = c.ringWidth;
        f.neighbours.m_zaveduHeight = c.ringHeight;
        f.neighbours.m_zaveduLeftHanded = c.leftHanded;
        // A leftover rotation and centre give the fit something to clear; starting from 0, the
        // checks on m_angle and m_centreX would pass without a reset.
        f.document.m_transform.m_angle = 30;
        f.document.m_transform.m_centreX = 500;
        f.controller->onFitToView();
        const LayerStackTransform& t = f.document.m_transform;
        EXPECT_FLOAT_EQ(t.m_scaleX, c.scale) << c.name;
        EXPECT_FLOAT_EQ(t.m_offsetX, c.offsetX) << c.name;
        EXPECT_FLOAT_EQ(t.m_offsetY, c.offsetY) << c.name;
        EXPECT_EQ(t.m_angle, 0) << c.name;
        EXPECT_EQ(t.m_centreX, 0) << c.name;
        EXPECT_EQ(f.neighbours.count("viewChange"), 0) << c.name << ": fitting tells only viewChanged";
        EXPECT_EQ(f.controller->count("redrawAllNoDamage"), 1) << c.name;
    }
}

TEST(ControllerNavigation, ZoomAtItsLimitsDoesNothing)
{
    const struct
    {
        const char* name;
        float scale;
        int steps;
        bool changes;
    } cases[] = {
        {"at 30 upwards", 30, 3, false},
        {"at 0.05 downwards", 0.05f, -3, false},
        {"at 1 upwards", 1, 3, true},
        {"at 30 downwards", 30, -1, true},
    };
    for (const auto& c : cases) {
        ControllerFixture f;
        SignalCount viewChanged(f.controller->viewChanged);
        // Writing the fields directly bypasses SetLayerStackTransform, so m_transformsStored is
        // still 0 and a later count can only come from the zoom.
        f.document.m_transform.m_scaleX = f.document.m_transform.m_scaleY = c.scale;
        f.controller->zoomByMouseWheel(100, 100, c.steps);
        EXPECT_EQ(f.document.m_transformsStored > 0, c.changes) << c.name;
        EXPECT_EQ(viewChanged.count > 0 || !f.neighbours.m_log.empty(), c.changes) << c.name;
    }
    ControllerFixture f;
    f.controller->zoomByFactor(1.00005f, 0, 0);
    EXPECT_EQ(f.document.m_transformsStored, 0) << "a factor within 0.0001 of 1";

    // Three wheel steps up about (100, 200): the canvas point there stays put.
    f.controller->zoomByMouseWheel(100, 200, 3);
    const LayerStackTransform& t = f.document.m_transform;
    // 1.02 cubed is 1.061208, and the expected value is that figure rounded to four decimals.
    // EXPECT_FLOAT_EQ allows only four units in the last place, so the unrounded product would
    // fail here.
    EXPECT_FLOAT_EQ(t.m_scaleX, 1.0612f);
    float x = 100, y = 200;
    t.InvXformCoords(x, y, LayerStackTransform::kDefaultScale, false);
    EXPECT_NEAR(x, 100, 1e-3);
    EXPECT_NEAR(y, 200, 1e-3);
}

TEST(ControllerNavigation, ScrollBarMessages)
{
    using S = TpScrollBar;
    const struct
    {
        const char* name;
        S::Orientation orientation;
        // Held as an int so that a row can pass 7, which the switch from hit part to movement has
        // to ignore.
        int hitPart;
        float value;
        // A canvas of 2000 in a view of 1000 scrolls from 0 to 1000. Vertical offsets run against
        // the bar, so line back adds 10 there and subtracts 10 horizontally, and a vertical knob
        // at 0 gives 1000. A start outside the range goes to its nearest end instead of taking the
        // step: -5 with line forward gives 0, not 5. A canvas of 500 has the single position 500 -
        // 1000 = -500.
        float canvas, offset, expected;
    } cases[] = {
        {"vertical line back moves up by a line", S::kVertical, S::kLineBack, 0, 2000, 500, 510},
        {"horizontal line back moves left by a line", S::kHorizontal, S::kLineBack, 0, 2000, 500, 490},
        {"vertical line forward", S::kVertical, S::kLineForward, 0, 2000, 500, 490},
        {"horizontal line forward", S::kHorizontal, S::kLineForward, 0, 2000, 500, 510},
        {"vertical page back stops at the range", S::kVertical, S::kPageBack, 0, 2000, 500, 1000},
        {"horizontal page back stops at 0", S::kHorizontal, S::kPageBack, 0, 2000, 500, 0},
        {"horizontal page forward", S::kHorizontal, S::kPageForward, 0, 2000, 200, 1000},
        {"vertical knob at 0 shows the top", S::kVertical, S::kKnob, 0, 2000, 500, 1000},
        {"horizontal knob at a quarter", S::kHorizontal, S::kKnob, 0.25f, 2000, 500, 250},
        {"the knob slot is the knob", S::kHorizontal, S::kKnobSlot, 0.5f, 2000, 0, 500},
        {"an unknown part changes nothing", S::kHorizontal, 7, 0, 2000, 500, 500},
        {"an offset below 0 returns to 0", S::kHorizontal, S::kLineForward, 0, 2000, -5, 0},
        {"an offset beyond the range returns to it", S::kVertical, S::kLineBack, 0, 2000, 1200, 1000},
        {"a small canvas goes to its negative range", S::kHorizontal, S::kLineBack, 0, 500, -10, -500},
    };
    for (const auto& c : cases) {
        ControllerFixture f;
        f.controller->setCanvasSize(static_cast<int>(c.canvas), static_cast<int>(c.canvas));
        // The reference stays good across the call because the document assigns into the same
        // m_transform object, so reading axis afterwards gives the new offset.
        float& axis = c.orientation == S::kHorizontal ? f.document.m_transform.m_offsetX
                                                      : f.document.m_transform.m_offsetY;
        axis = c.offset;
        f.controller->doScrollBar(TpScrollBarMessage(c.orientation, static_cast<S::HitPart>(c.hitPart), c.value));
        EXPECT_FLOAT_EQ(axis, c.expected) << c.name;
    }

    ControllerFixture f;
    f.controller->setCanvasSize(500, 400);
    f.controller->updateScrollBars();
    EXPECT_EQ(f.controller->takeLog(), Log{"setScrollBars 0 0 0 0"}) << "a canvas inside the view hides both";
    f.controller->onScrollBar(TpScrollBarMessage(S::kVertical, S::kKnob, 0.5f));
    // Comparing the whole log also fixes the order and values of the fields: orientation 1, hit
    // part 5, then the knob value.
    EXPECT_EQ(f.neighbours.m_log, Log{"scrollBar 1 5 0.5"}) << "messages go to the scroll tool first";
}

TEST(ControllerNavigation, RotateResizeAndHeadsUpText)
{
    {
        ControllerFixture f;
        EXPECT_TRUE(f.controller->canvasRotate(true, 15));
        EXPECT_EQ(f.document.m_transform.m_angle, 15);
        EXPECT_EQ(f.document.m_transform.m_centreX, 500) << "a turned view turns about its centre";
        EXPECT_TRUE(f.controller->canvasRotate(false, 15));
        EXPECT_EQ(f.document.m_transform.m_angle, 0);
        EXPECT_EQ(f.document.m_transform.m_centreX, 0);
        EXPECT_EQ(f.document.m_transform.m_centreY, 0);
        f.neighbours.m_canRotateCanvas = false;
        EXPECT_FALSE(f.controller->canvasRotate(true, 10));

        const struct
        {
            // Both numbers are rounded to whole ones, with halves going away from zero: 0.254
            // gives 25%, -10.2 gives -10, and -10.5 gives -11 rather than -10.
            float scale, rotation;
            const char* text;
        } texts[] = {
            {1.5f, 30, "Zoom: 150%  Angle: 30\u00B0"},
            {0.254f, -10.2f, "Zoom: 25%  Angle: -10\u00B0"},
            {1, -10.5f, "Zoom: 100%  Angle: -11\u00B0"},
            {1, 10.5f, "Zoom: 100%  Angle: 11\u00B0"},
        };
        for (const auto& t : texts)
            EXPECT_STREQ(TpRazereVivaController::zoomAndRotateText(t.scale, t.rotation).asUTF8(), t.text);

        f.document.m_transform.m_scaleX = 0.254f;
        f.document.m_transform.m_angle = -10.2f;
        f.controller->_updateZoomAndRotateHUD(-1, -1);
        EXPECT_EQ(f.neighbours.m_log.back(), "showHUDText Zoom: 25%  Angle: -10\u00B0");
    }

    ControllerFixture r;
    // The counter is attached before the first resize, so a final count of 1 also shows that
    // resizing at the initial view scale emits nothing.
    SignalCount resolution(r.controller->resolutionChanged);
    r.controller->onResized(1000, 1000);
    const int stored = r.document.m_transformsStored;
    r.controller->onResized(1000, 1000);
    EXPECT_EQ(r.document.m_transformsStored, stored) << "a second resize to the same size does nothing";
    r.controller->setViewScale(2);
    r.controller->onResized(2000, 2000);
    r.controller->onResized(2000, 1990);
    EXPECT_EQ(resolution.count, 1) << "a change of view scale is told once";
}

TEST(ControllerNavigation, DisplayFilterReturnsAfterTheLastStep)
{
    {
        ControllerFixture f;
        f.controller->doPan(5, 0);
        EXPECT_TRUE(f.neighbours.m_displayFilterOverridden);
        // The steps fall at 0, 0.05 and 0.10 seconds. The check at 0.19 is well past the first
        // step but only 0.09 after the last, so the filter must still be overridden; at 0.21,
        // which is 0.11 after the last, it must be back. A delay counted from the first step would
        // fail the earlier check.
        f.factory.advance(0.05);
        f.controller->canvasRotate(true, 5);
        f.factory.advance(0.05);
        f.controller->zoomByMouseWheel(10, 10, 1);
        // Drops what the steps themselves logged, so that a redraw found later can only come from
        // the timer.
        f.controller->m_log.clear();
        f.factory.advance(0.09);
        EXPECT_TRUE(f.neighbours.m_displayFilterOverridden) << "each step starts the delay again";
        EXPECT_EQ(f.controller->count("redrawAllNoDamage"), 0);
        f.factory.advance(0.02);
        EXPECT_FALSE(f.neighbours.m_displayFilterOverridden);
        EXPECT_EQ(f.controller->takeLog(), Log{"redrawAllNoDamage"});
        f.factory.advance(1);
        EXPECT_TRUE(f.controller->m_log.empty()) << "the timer fires once";
    }

    // The pan keeps the canvas under the pointer whatever the rotation.
    ControllerFixture p;
    p.document.m_transform.m_angle = 90;
    p.document.m_transform.RegenMatrix();
    p.controller->doPan(10, 0);
    EXPECT_NEAR(p.document.m_transform.m_offsetX, 0, 1e-4);
    EXPECT_NEAR(p.document.m_transform.m_offsetY, -10, 1e-4);
}

TEST(ControllerNavigation, FreeTransform)
{
    ControllerFixture f;
    f.controller->onFreeTransform(2, 5, 5, 0, 0, 0);
    EXPECT_EQ(f.document.m_transformsStored, 0) << "no update without a start";
    f.controller->onFreeTransformStart();
    f.controller->onFreeTransform(2, 5, 6, 20, 300, 400);
    const LayerStackTransform& t = f.document.m_transform;
    EXPECT_EQ(t.m_scaleX, 2);
    EXPECT_EQ(t.m_offsetY, 6);
    EXPECT_EQ(t.m_centreX, 300);
    EXPECT_EQ(t.m_angle, 20);
    f.controller->onFreeTransformEnd(true);
    EXPECT_FALSE(f.controller->isFreeTransformActive());
    // The calls must be nested: interactive mode goes on first and off last, around the two
    // display updates. The refused update before the start may leave no entry either. The extra
    // parentheses keep the commas of the braced list from splitting the macro's arguments.
    EXPECT_EQ(f.document.m_log, (Log{"InteractivePanZoom 1", "SetDisplayUpdate 0", "SetDisplayUpdate 1",
                                     "InteractivePanZoom 0"}));
    EXPECT_EQ(f.neighbours.m_log.back(), "hideHUDText");
}

} // namespace

namespace {

TEST(ControllerNavigation, CanvasTexturesAreRenewedOnRequestOnly)
{
    ControllerFixture f;
    f.controller->setCanvasSize(640, 480);
    EXPECT_TRUE(f.controller->isRenewCanvasTexturesRequested()) << "the first draw builds them";
    f.controller->canvasTexturesRenewed();
    EXPECT_FALSE(f.controller->isRenewCanvasTexturesRequested());
    // The request stays set until canvasTexturesRenewed is called; reading it does not clear it.
    f.controller->requestRenewCanvasTextures();
    EXPECT_TRUE(f.controller->isRenewCanvasTexturesRequested());
}

} // namespace
