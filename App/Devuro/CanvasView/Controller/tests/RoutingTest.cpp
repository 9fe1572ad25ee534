#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ControllerFixture.h"
#include "TpScrollBarMessage.h"

namespace {

using Log = std::vector<std::string>;

TEST(ControllerRouting, WhoTakesThePen)
{
    const struct
    {
        const char* name;
        // Runs on a fresh fixture before the input and may only prepare answers and state, since
        // whatever it logged would count as part of the result.
        std::function<void(ControllerFixture&)> script;
        std::function<void(TpHeadlessRazereVivaController&)> input;
        Log expected;
    } cases[] = {
        {"a plain press reaches the tool manager", [](ControllerFixture&) {},
         [](TpHeadlessRazereVivaController& c) { c.onPenDown(ControllerFixture::pen()); },
         {"suspendGestures", "zaveduPenDown 10 20", "resizePadPenDown 10 20", "colorPadPenDown 10 20",
          "penDown 10 20"}},
        {"the tool ring takes the press even with the marking-menu flag",
         [](ControllerFixture& f) {
             // Both conditions hold at once to show which one wins: the ring is asked first, and
             // its yes leaves no runMarkingMenu entry.
             f.neighbours.m_zaveduTakes = true;
             f.controller->setShowMMOnDown(true);
         },
         [](TpHeadlessRazereVivaController& c) { c.onPenDown(ControllerFixture::pen()); },
         {"suspendGestures", "zaveduPenDown 10 20"}},
        {"with the marking-menu flag a press opens menu m_mmIndex",
         [](ControllerFixture& f) {
             f.controller->setMMIndex(3);
             f.controller->setShowMMOnDown(true);
         },
         [](TpHeadlessRazereVivaController& c) { c.onPenDown(ControllerFixture::pen()); },
         {"suspendGestures", "zaveduPenDown 10 20", "zaveduPenDown 10 20", "runMarkingMenu 3"}},
        {"an executing eye dropper takes the press",
         [](ControllerFixture& f) { f.neighbours.m_eyeDropperExecuting = f.neighbours.m_eyeDropperTakes = true; },
         [](TpHeadlessRazereVivaController& c) { c.onPenDown(ControllerFixture::pen()); },
         {"suspendGestures", "zaveduPenDown 10 20", "eyeDropperPenDown 10 20"}},
        {"the symmetry manipulator takes the press",
         [](ControllerFixture& f) {
             // Tool 13 has to be flagged for the manipulator to be asked at all: the plain press
             // has no symmetryPenDown entry. Its yes then keeps the press from the pads and the
             // active tool.
             f.neighbours.m_flaggedTools = {13};
             f.neighbours.m_symmetryTakes = true;
         },
         [](TpHeadlessRazereVivaController& c) { c.onPenDown(ControllerFixture::pen()); },
         {"suspendGestures", "zaveduPenDown 10 20", "symmetryPenDown 10 20"}},
        {"an active shape tool takes the press", [](ControllerFixture& f) { f.neighbours.m_flaggedTools = {17}; },
         [](TpHeadlessRazereVivaController& c) { c.onPenDown(ControllerFixture::pen()); },
         {"suspendGestures", "zaveduPenDown 10 20", "resizePadPenDown 10 20", "colorPadPenDown 10 20",
          "shapeToolPenDown 17 10 20"}},
        {"a pad's press still reaches the active tool",
         [](ControllerFixture& f) {
             // Unlike the ring, a pad does not end the routing. The resize pad's yes only spares
             // the colour pad the question, and penDown still follows.
             f.neighbours.m_flaggedTools = {15};
             f.neighbours.m_resizePadTakes = true;
         },
         [](TpHeadlessRazereVivaController& c) { c.onPenDown(ControllerFixture::pen()); },
         {"suspendGestures", "zaveduPenDown 10 20", "resizePadPenDown 10 20", "penDown 10 20"}},
        {"the fill tool keeps the resize pad out",
         [](ControllerFixture& f) {
             // The resize pad is not even asked here, while the colour pad is, and its yes again
             // does not hold back penDown.
             f.neighbours.m_floodFillActive = true;
             f.neighbours.m_colorPadTakes = true;
         },
         [](TpHeadlessRazereVivaController& c) { c.onPenDown(ControllerFixture::pen()); },
         {"suspendGestures", "zaveduPenDown 10 20", "colorPadPenDown 10 20", "penDown 10 20"}},
        {"a line shape tool on a text layer blocks the press",
         [](ControllerFixture& f) {
             // It takes both conditions to block the press. The ring is still asked, and gestures
             // are already suspended by then, so the matching release has to resume them.
             f.neighbours.m_lineShapeToolActive = true;
             f.document.m_textLayer = true;
         },
         [](TpHeadlessRazereVivaController& c) { c.onPenDown(ControllerFixture::pen()); },
         {"suspendGestures", "zaveduPenDown 10 20"}},
        {"... and the drag",
         [](ControllerFixture& f) {
             f.neighbours.m_lineShapeToolActive = true;
             f.document.m_textLayer = true;
         },
         [](TpHeadlessRazereVivaController& c) { c.onPenDrag(ControllerFixture::pen()); }, {"zaveduPenDrag 10 20"}},
        {"... and the release",
         [](ControllerFixture& f) {
             // The release is let through further than the press and the drag: gestures resume,
             // and the ring and both pads hear it, so they can finish what they began. Only penUp
             // to the active tool is held back.
             f.neighbours.m_lineShapeToolActive = true;
             f.document.m_textLayer = true;
         },
         [](TpHeadlessRazereVivaController& c) { c.onPenUp(ControllerFixture::pen()); },
         {"resumeGestures", "zaveduPenUp 10 20", "resizePadPenUp 10 20", "colorPadPenUp 10 20"}},
        {"a plain drag", [](ControllerFixture&) {},
         [](TpHeadlessRazereVivaController& c) { c.onPenDrag(ControllerFixture::pen()); },
         {"zaveduPenDrag 10 20", "resizePadPenDrag 10 20", "colorPadPenDrag 10 20", "penDrag 10 20"}},
        {"a plain move in the air", [](ControllerFixture&) {},
         [](TpHeadlessRazereVivaController& c) { c.onPenMoveInAir(ControllerFixture::pen()); },
         {"zaveduPenMoveInAir 10 20", "penMoveInAir 10 20"}},
        {"the polyline follows the pen in the air", [](ControllerFixture& f) { f.neighbours.m_flaggedTools = {18}; },
         [](TpHeadlessRazereVivaController& c) { c.onPenMoveInAir(ControllerFixture::pen()); },
         {"zaveduPenMoveInAir 10 20", "shapeToolPenDrag 18 10 20", "penMoveInAir 10 20"}},
        {"flip and unflip", [](ControllerFixture&) {},
         [](TpHeadlessRazereVivaController& c) {
             c.onPenFlip();
             c.onPenUnflip();
         },
         {"penFlip", "penUnflip"}},
        {"a right press while transforming a layer does nothing",
         [](ControllerFixture& f) { f.neighbours.m_activeTools = {4}; },
         [](TpHeadlessRazereVivaController& c) { c.onRightMouseDown(ControllerFixture::pen()); }, {}},
        {"... nor with the pan-zoom tool", [](ControllerFixture& f) { f.neighbours.m_activeTools = {5}; },
         [](TpHeadlessRazereVivaController& c) { c.onRightMouseDown(ControllerFixture::pen()); }, {}},
        {"... nor with a selection ready to transform",
         [](ControllerFixture& f) { f.neighbours.m_selectionReadyToXform = true; },
         [](TpHeadlessRazereVivaController& c) { c.onRightMouseDown(ControllerFixture::pen()); }, {}},
        {"... nor during a stroke", [](ControllerFixture& f) { f.document.m_inBrushStroke = true; },
         [](TpHeadlessRazereVivaController& c) { c.onRightMouseDown(ControllerFixture::pen()); }, {}},
        {"marking menu 503 runs 689", [](ControllerFixture& f) { f.neighbours.m_menuCommand = 503; },
         [](TpHeadlessRazereVivaController& c) { c.onRightMouseDown(ControllerFixture::pen()); },
         {"zaveduPenDown 10 20", "runMarkingMenu 0", "runMarkingMenuCommand 689"}},
        {"marking menu 506 runs 688", [](ControllerFixture& f) { f.neighbours.m_menuCommand = 506; },
         [](TpHeadlessRazereVivaController& c) { c.onRightMouseDown(ControllerFixture::pen()); },
         {"zaveduPenDown 10 20", "runMarkingMenu 0", "runMarkingMenuCommand 688"}},
        {"another command runs as chosen", [](ControllerFixture& f) { f.neighbours.m_menuCommand = 42; },
         [](TpHeadlessRazereVivaController& c) { c.onRightMouseDown(ControllerFixture::pen()); },
         {"zaveduPenDown 10 20", "runMarkingMenu 0", "runMarkingMenuCommand 42"}},
    };
    // The marking-menu rows choose a command through m_menuCommand. The controller translates 503
    // into 689 and 506 into 688 before running it, while 42 passes unchanged. The four rows before
    // them expect an empty log, so not even the ring is asked.
    for (const auto& c : cases) {
        ControllerFixture f;
        c.script(f);
        c.input(*f.controller);
        EXPECT_EQ(f.neighbours.m_log, c.expected) << c.name;
    }
}

TEST(ControllerRouting, PenStateAndCursors)
{
    {
        ControllerFixture f;
        f.controller->setMMIndex(2);
        f.controller->setShowMMOnDown(true);
        // With the ring taking the press, the menu does not open, so the flag is still there for
        // the release to clear.
        f.neighbours.m_zaveduTakes = true;
        f.controller->onPenDown(ControllerFixture::pen());
        EXPECT_TRUE(f.controller->isPenDown());
        f.controller->onPenUp(ControllerFixture::pen());
        EXPECT_FALSE(f.controller->isPenDown());
        EXPECT_FALSE(f.controller->getShowMMOnDown()) << "releasing the pen clears the marking-menu flag";
        EXPECT_EQ(f.controller->takeLog(), Log{"setCursor 1"}) << "the release applies the cursor again";

        // With the pen down an unchanged cursor is not applied again; with it up it is.
        f.controller->onPenDown(ControllerFixture::pen());
        // Cursor 1 is already current, as the release above logged it, so with the pen down this
        // call must add nothing; the change to 2 is logged.
        f.controller->setCurrentCursor(1);
        f.controller->setCurrentCursor(2);
        EXPECT_EQ(f.controller->takeLog(), Log{"setCursor 2"});
    }

    // A line shape tool on a text layer: a move in the air shows the not-allowed cursor.
    ControllerFixture text;
    text.neighbours.m_lineShapeToolActive = true;
    text.document.m_textLayer = true;
    text.controller->onPenMoveInAir(ControllerFixture::pen());
    EXPECT_EQ(text.controller->currentCursorId(), 33);
    EXPECT_EQ(text.controller->takeLog(), Log{"setCursor 33"});
    EXPECT_EQ(text.neighbours.count("penMoveInAir 10 20"), 0);
}

TEST(ControllerRouting, BusyLayerStackDropsInputAndSomeViewChanges)
{
    const struct
    {
        const char* name;
        std::function<void(TpRazereVivaController&)> operation;
        // True means that the operation neither stores a transform nor reaches a tool while the
        // stack is busy. Direct view commands such as fit and wheel zoom still work, whereas pan,
        // trackpad zoom and resize are dropped.
        bool dropped;
    } cases[] = {
        {"down", [](TpRazereVivaController& c) { c.onPenDown(ControllerFixture::pen()); }, true},
        {"drag", [](TpRazereVivaController& c) { c.onPenDrag(ControllerFixture::pen()); }, true},
        {"up", [](TpRazereVivaController& c) { c.onPenUp(ControllerFixture::pen()); }, true},
        {"move", [](TpRazereVivaController& c) { c.onPenMoveInAir(ControllerFixture::pen()); }, true},
        {"flip", [](TpRazereVivaController& c) { c.onPenFlip(); }, true},
        {"scroll bar",
         [](TpRazereVivaController& c) {
             // The two calls cover separate paths: onScrollBar offers the message to the scroll
             // tool, and doScrollBar moves the view itself.
             c.onScrollBar(TpScrollBarMessage(TpScrollBar::kVertical, TpScrollBar::kLineBack, 0));
             c.doScrollBar(TpScrollBarMessage(TpScrollBar::kVertical, TpScrollBar::kLineBack, 0));
         },
         true},
        {"resize", [](TpRazereVivaController& c) { c.onResized(500, 400); }, true},
        {"pan", [](TpRazereVivaController& c) { c.doPan(5, 5); }, true},
        {"trackpad zoom", [](TpRazereVivaController& c) { c.doZoom(10, 0, 0); }, true},
        {"free transform",
         [](TpRazereVivaController& c) {
             c.onFreeTransformStart();
             c.onFreeTransform(2, 1, 1, 0, 0, 0);
         },
         true},
        {"fit", [](TpRazereVivaController& c) { c.onFitToView(); }, false},
        {"actual size", [](TpRazereVivaController& c) { c.onActualSize(true); }, false},
        {"wheel zoom", [](TpRazereVivaController& c) { c.zoomByMouseWheel(0, 0, 3); }, false},
        {"rotate", [](TpRazereVivaController& c) { c.canvasRotate(true, 10); }, false},
    };
    for (const auto& c : cases) {
        ControllerFixture f;
        f.controller->setCanvasSize(2000, 1000);
        f.document.m_transform.m_offsetX = 20; // inside the scroll range, so scrolling would move it
        f.controller->setLayerStackBusy(true, true);
        c.operation(*f.controller);
        const bool viewMoved = f.document.m_transformsStored > 0;
        // Only calls to the active tool and the scroll tool count as heard; entries from the ring,
        // the pads or the gestures do not affect the result. The entries must match in full, which
        // is why they carry the pen position 10 20.
        const bool toolsHeard = f.neighbours.count("penDown 10 20") + f.neighbours.count("penDrag 10 20") +
                                    f.neighbours.count("penUp 10 20") + f.neighbours.count("penMoveInAir 10 20") +
                                    f.neighbours.count("penFlip") + f.neighbours.count("scrollBar 1 1 0") >
                                0;
        EXPECT_EQ(viewMoved || toolsHeard, !c.dropped) << c.name;
    }
}

TEST(ControllerRouting, NestedBusyStatesRestoreThePreviousOne)
{
    ControllerFixture f;
    // The setter returns the previous state, which a guard keeps and passes back when it ends.
    // There is no nesting count: after three calls with true, one call with false clears the
    // state. An inner guard must therefore restore the true it received, as the third call does,
    // or it would end the outer guard's busy period.
    EXPECT_FALSE(f.controller->setLayerStackBusy(true, true));
    EXPECT_TRUE(f.controller->setLayerStackBusy(true, true)) << "the inner guard sees busy";
    EXPECT_TRUE(f.controller->setLayerStackBusy(true, true));
    EXPECT_TRUE(f.controller->isLayerStackBusy()) << "still busy after the inner guard";
    EXPECT_TRUE(f.controller->setLayerStackBusy(false, true));
    EXPECT_FALSE(f.controller->isLayerStackBusy());
}

TEST(ControllerState, ColoursIndexesAndJitter)
{
    ControllerFixture f;
    TpRazereVivaController& c = *f.controller;
    c.setLastColor(PaintColor(0.2f, 0.4f, 0.6f, 1));
    // A fully transparent colour switches the eraser on without replacing the remembered colour,
    // so getLastColor still has green 0.4 while getCurrentColor reports alpha 0. The opaque black
    // below switches the eraser off again.
    c.setLastColor(PaintColor(0, 0, 0, 0));
    EXPECT_TRUE(c.isEraserMode());
    EXPECT_EQ(c.getLastColor().g, 0.4f) << "the transparent colour keeps the last colour";
    EXPECT_EQ(c.getCurrentColor().a, 0.0f);
    c.setLastColor(PaintColor(0, 0, 0, 1));
    EXPECT_FALSE(c.isEraserMode());

    c.setMMIndex(4);
    // Index 7 is too high and -1 too low; both are ignored rather than clamped, so 4 remains.
    c.setMMIndex(7);
    c.setMMIndex(-1);
    EXPECT_EQ(c.getMMIndex(), 4);

    const struct
    {
        const char* name;
        // A colour with alpha below 1 has its channels snapped to 0 or 1 when they are very close,
        // and becomes opaque: 0.00005 turns into 0 and 0.99995 into 1. An opaque colour keeps
        // 0.00005 as it is. White becomes black in either case.
        PaintColor stored, expected;
    } colours[] = {
        {"white at half alpha becomes black", {1, 1, 1, 0.5f}, {0, 0, 0, 1}},
        {"near 0 and near 1 snap", {0.00005f, 0.5f, 0.99995f, 0.5f}, {0, 0.5f, 1, 1}},
        {"opaque white becomes black", {1, 1, 1, 1}, {0, 0, 0, 1}},
        {"an opaque colour is kept, unsnapped", {0.00005f, 0.5f, 0.3f, 1}, {0.00005f, 0.5f, 0.3f, 1}},
    };
    for (const auto& k : colours) {
        c.setInitialColor(k.stored);
        const PaintColor got = c.initialColor();
        EXPECT_FLOAT_EQ(got.r, k.expected.r) << k.name;
        EXPECT_FLOAT_EQ(got.g, k.expected.g) << k.name;
        EXPECT_FLOAT_EQ(got.b, k.expected.b) << k.name;
        EXPECT_FLOAT_EQ(got.a, k.expected.a) << k.name;
    }

    // Jitter is clamped instead of refused: hue to 180, saturation and lightness to the range from
    // 0 to 100.
    c.setInitialColorJitterH(200);
    c.setInitialColorJitterS(-5);
    c.setInitialColorJitterL(150);
    EXPECT_EQ(c.initialColorJitterH(), 180);
    EXPECT_EQ(c.initialColorJitterS(), 0);
    EXPECT_EQ(c.initialColorJitterL(), 100);
    // Saturation was already clamped to 0 above, so only the other two are set back.
    c.setInitialColorJitterH(0);
    c.setInitialColorJitterL(0);
}

} // namespace
