// The manipulator handles on a headless 800 × 600 view: where they keep
// themselves, what they hit, what each reports of a drag, and when the
// turning handles render their pictures again.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "RecordingCanvasView.h"
#include "RecordingResourceManager.h"
#include "StandInViewNeighbours.h"
#include "TpCocoaLayerStackView.h"
#include "TpHeadlessRazereVivaController.h"
#include "TpManipulatorHandles.h"
#include "TpPenEvent.h"
#include "ViewerParms.h"
#include "ilVQMemoryImg.h"

namespace {

constexpr float kPi = 3.14159265f;

// The pictures come in pairs, the normal one and its "_over" partner for the hover and pressed
// states.
const char* const kPictures[] = {
    "tool_Ellipse_Drag_Handle.png", "tool_Ellipse_Drag_Handle_over.png", "tool_handle.png",
    "tool_handle_over.png", "tool_Ellipse_Rotate_Handle.png", "tool_Ellipse_Rotate_Handle_over.png",
    "tool_rotate.png", "tool_rotate_over.png", "tool_Ellipse_Handle.png", "tool_Ellipse_Handle_over.png",
    "tool_CloseTool.png", "tool_CloseTool_over.png", "tool_French_Curve_Flip.png",
    "tool_French_Curve_Flip_over.png",
};

// A square picture (20 × 20) or a long one, blue with a red block in its lower-left corner, so that
// a turned copy shows which way it went.
qo::Reference<ilVQMemoryImg> handlePicture(int side = 20, int height = 0)
{
    // A height of 0 asks for a square, so handlePicture(24) is 24 × 24 and handlePicture(40, 10)
    // is a long strip.
    const int w = side, h = height ? height : side;
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(w, h, 1, 4), ilUChar, ilInterleaved));
    auto* p = static_cast<unsigned char*>(image->getData());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* px = p + (y * w + x) * 4;
            // The block covers 1 to 4 on both axes, which leaves a one-pixel blue border between
            // it and the edge.
            const bool marked = x >= 1 && x <= 4 && y >= 1 && y <= 4;
            px[0] = marked ? 255 : 0;
            px[2] = marked ? 0 : 255;
            // The whole picture is opaque, so a clear pixel in a turned copy can only lie outside
            // the rendered picture.
            px[3] = 255;
        }
    return image;
}

// Rows are tightly packed with four bytes to a pixel, the layout handlePicture writes. Nothing is
// checked here: the image must not be null, and x and y must lie inside it.
const unsigned char* pixel(ilVQMemoryImg* image, int x, int y)
{
    return static_cast<const unsigned char*>(image->getData()) + (y * image->getWidth() + x) * 4;
}

// The position is given before scaling. The handles work in device pixels, so pen(200, 150, 2)
// means the device point (400, 300).
TpPenEvent pen(float x, float y, float scale = 1)
{
    return TpPenEvent(x, y, 1, 0, 90, 0, 0, TpPenEvent::kInputStylus, scale);
}

// Everything a handle reports, in order ("begin", "move 30 40", "rotate
// 1.5708", "scale 2", "close", ...).
struct Recorder
{
    void dragBegin(const TpPenEvent&) { log.push_back("begin"); }
    void dragMove(const TpPenEvent&) { log.push_back("drag"); }
    void dragEnd(const TpPenEvent&) { log.push_back("end"); }
    void move(const TpManipulator::Point& p)
    {
        // The coordinates are whole pixels, so the text is exact and can be compared as a string,
        // such as "move 130 140".
        log.push_back("move " + std::to_string(p.x) + " " + std::to_string(p.y));
    }
    void moveBegin() { log.push_back("move begin"); }
    void moveEnd() { log.push_back("move end"); }
    // The log gets only the word, while the value goes into a list of its own. The order of
    // reports can then be compared exactly and the angle with a tolerance.
    void rotate(float angle) { angles.push_back(angle); log.push_back("rotate"); }
    void scale(float factor) { factors.push_back(factor); log.push_back("scale"); }
    void close() { log.push_back("close"); }
    void flip() { log.push_back("flip"); }
    void reset() { log.push_back("reset"); }

    // These three signals are common to all handles. Those of a single kind, such as sigMove or
    // sigClose, are connected one by one with onVoid and onArg. The callbacks keep a pointer to
    // this recorder, so it must be alive whenever the handle sends.
    void watch(TpManipulator& m)
    {
        m.sigDragBegin.addCallback(new qoRTB::FunctionArgMember<const TpPenEvent&, Recorder>(this, &Recorder::dragBegin));
        m.sigDragMove.addCallback(new qoRTB::FunctionArgMember<const TpPenEvent&, Recorder>(this, &Recorder::dragMove));
        m.sigDragEnd.addCallback(new qoRTB::FunctionArgMember<const TpPenEvent&, Recorder>(this, &Recorder::dragEnd));
    }
    void onVoid(qoRTB::SignalVoid& signal, void (Recorder::*slot)())
    {
        signal.addCallback(new qoRTB::FunctionVoidMember<Recorder>(this, slot));
    }
    template <class A>
    void onArg(qoRTB::SignalArg<A>& signal, void (Recorder::*slot)(A))
    {
        signal.addCallback(new qoRTB::FunctionArgMember<A, Recorder>(this, slot));
    }

    std::vector<std::string> log;
    std::vector<float> angles;
    std::vector<float> factors;
};

using Log = std::vector<std::string>;

// The wiring runs from the canvas through the viewer to the controller, so that what a handle puts
// on screen can be read back as an overlay of m_viewer. Tests set the window size, view scale or
// resources before they create the handle that depends on them.
class Manipulators : public ::testing::Test
{
protected:
    Manipulators() : m_canvas(800, 600)
    {
        ViewerParms parms;
        parms.m_nativeView = static_cast<TpNativeCanvasView*>(&m_canvas);
        m_viewer = qo::Reference<TpCocoaLayerStackView>(new TpCocoaLayerStackView(0, parms));
        m_view.m_viewer = static_cast<TpLSVBase*>(m_viewer.get());
        for (const char* name : kPictures) {
            // Each name gets a separate image, although all look alike, because the tests
            // recognise a picture by its address.
            m_pictures[name] = handlePicture();
            m_resources.add(name, m_pictures[name]);
        }
    }

    // What the handle's overlay shows, and where.
    ilVQMemoryImg* shown()
    {
        // Index 0 is the first overlay, so this is asked only while a single handle has been
        // created. The result is null when there is no overlay.
        ilVQMemoryImg* image = nullptr;
        TpLSVBase::Offset offset;
        ilTile bounds;
        float opacity = 0;
        int z = 0;
        return m_viewer->getManipOverlay(0, image, offset, bounds, opacity, z) ? image : nullptr;
    }
    TpLSVBase::Offset shownAt()
    {
        ilVQMemoryImg* image = nullptr;
        TpLSVBase::Offset offset;
        ilTile bounds;
        float opacity = 0;
        int z = 0;
        // The result is not looked at, so without an overlay the offset comes back as it was
        // constructed.
        m_viewer->getManipOverlay(0, image, offset, bounds, opacity, z);
        return offset;
    }
    // This looks only in the fixture's own map. A picture that a test later adds to m_resources
    // under the same name is not returned here.
    ilVQMemoryImg* picture(const char* name) { return m_pictures[name].get(); }

    // A press at from, the drag steps and a release at the last point, as an
    // owner feeds them.
    static void drag(TpManipulator& m, std::vector<TpPenEvent> points)
    {
        // The list must not be empty. The first point is the press, and the last one is both the
        // final drag step and the release, so two points make exactly one doDrag.
        m.beginDrag(points.front());
        m.updateState(TpManipulator::kPressed);
        for (size_t i = 1; i < points.size(); ++i)
            m.doDrag(points[i]);
        // The state after the release comes from a hit test at the last point and is set before
        // endDrag. A handle that was never created fails the hit test and goes back to normal.
        m.updateState(m.hitTest(points.back()) ? TpManipulator::kOver : TpManipulator::kNormal);
        m.endDrag(points.back());
    }

    StandInViewNeighbours m_neighbours;
    RecordingResourceManager m_resources;
    std::map<std::string, qo::Reference<ilVQMemoryImg>> m_pictures;
    RecordingCanvasView m_canvas;
    TpHeadlessRazereVivaController m_view{800, 600};
    qo::Reference<TpCocoaLayerStackView> m_viewer;
};

// The position is the middle of a 20 × 20 picture and is kept 21 pixels from each side, the whole
// size plus a margin of 1. In an 800 × 600 window that leaves 21 to 779 across and 21 to 579 up.
// In the 30 × 30 window the upper bound is 9, below the lower one: x = 15 is under 21 and becomes
// 21, while y = 28 passes that test and is then cut to 9.
TEST_F(Manipulators, AHandleStaysAWholeSizeAndTheMarginInsideTheWindow)
{
    const struct
    {
        const char* name;
        bool adjust;
        int windowWidth, windowHeight;
        int x, y;
        int keptX, keptY;
    } cases[] = {
        {"inside", true, 800, 600, 400, 300, 400, 300},
        {"near the left edge", true, 800, 600, 5, 300, 21, 300},
        {"near the right edge", true, 800, 600, 790, 300, 779, 300},
        {"near the bottom", true, 800, 600, 400, 2, 400, 21},
        {"near the top", true, 800, 600, 400, 590, 400, 579},
        {"on the bounds", true, 800, 600, 21, 579, 21, 579},
        {"a window too small: the lower bound is tested first", true, 30, 30, 15, 28, 21, 9},
        {"adjusting off", false, 800, 600, 5, 790, 5, 790},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_view.setWindowRectangle(0, 0, c.windowWidth, c.windowHeight);
        TpScaleManipulator handle;
        handle.setAdjustOffset(c.adjust);
        handle.create();
        handle.setPosition(TpManipulator::Point(c.x, c.y));
        EXPECT_EQ(handle.position(), TpManipulator::Point(c.keptX, c.keptY));
        // The overlay is placed by its corner, half a picture away from the handle's position: a
        // handle at (400, 300) shows at (390, 290).
        EXPECT_EQ(shownAt(), TpLSVBase::Offset(c.keptX - 10, c.keptY - 10));
    }
}

TEST_F(Manipulators, ThePenPositionIsRoundedAndKeptInsideWithoutMovingTheHandle)
{
    TpMoveManipulator handle;
    handle.create();
    handle.setPosition(TpManipulator::Point(400, 300));
    // Rounding comes first, with a half going up, so 300.5 gives 301. Then the margin applies, and
    // 2.4 becomes 2 and then 21.
    EXPECT_EQ(handle.getEventPosition(pen(2.4f, 300.5f)), TpManipulator::Point(21, 301));
    // The scale is applied before rounding: 100.2 × 2 is 200.4 and gives 200, and 50.3 × 2 is
    // 100.6 and gives 101.
    EXPECT_EQ(handle.getEventPosition(pen(100.2f, 50.3f, 2)), TpManipulator::Point(200, 101));
    EXPECT_EQ(handle.position(), TpManipulator::Point(400, 300));
}

// The picture reaches 10 device pixels from its middle and both edges count, so 390 and 410 hit.
// At scale 2 the pen position is doubled first: 205 lands on 410 and hits, while 205.1 lands on
// 410.2 and misses.
TEST_F(Manipulators, TheHitTestCoversThePictureWithItsEdgesWhileShown)
{
    TpCloseManipulator handle;
    EXPECT_FALSE(handle.hitTest(pen(400, 300))) << "not yet shown";
    handle.create();
    handle.setPosition(TpManipulator::Point(400, 300));
    const struct
    {
        float x, y, scale;
        bool hit;
    } cases[] = {
        {400, 300, 1, true},   {390, 290, 1, true},  {410, 310, 1, true},  {389.9f, 300, 1, false},
        {400, 310.1f, 1, false}, {200, 150, 2, true}, {205, 155, 2, true},  {205.1f, 150, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y) + " at scale " + std::to_string(c.scale));
        EXPECT_EQ(handle.hitTest(pen(c.x, c.y, c.scale)), c.hit);
    }
    // The hover picture differs from the one create() shows, so the check after hide() also proves
    // that hiding does not go back to the normal picture.
    handle.updateState(TpManipulator::kOver);
    handle.hide();
    EXPECT_FALSE(handle.hitTest(pen(400, 300)));
    EXPECT_EQ(shown(), picture("tool_CloseTool_over.png")) << "a hidden handle keeps its picture";
    handle.show();
    EXPECT_TRUE(handle.hitTest(pen(400, 300)));
}

TEST_F(Manipulators, EachStateShowsItsPictureAtTheViewsDensity)
{
    {
        // The inner block destroys this handle before the overlays are counted, and leaves index 0
        // free for the next one.
        TpRotateManipulator handle;
        handle.create();
        EXPECT_EQ(shown(), picture("tool_Ellipse_Rotate_Handle.png"));
        handle.updateState(TpManipulator::kOver);
        EXPECT_EQ(shown(), picture("tool_Ellipse_Rotate_Handle_over.png"));
        // Pressed has no picture of its own and keeps the hover one.
        handle.updateState(TpManipulator::kPressed);
        EXPECT_EQ(shown(), picture("tool_Ellipse_Rotate_Handle_over.png"));
        handle.updateState(TpManipulator::kNormal);
        EXPECT_EQ(shown(), picture("tool_Ellipse_Rotate_Handle.png"));
    }
    EXPECT_EQ(m_viewer->overlayCount(), 0) << "a destroyed handle takes its overlay away";

    TpRotateManipulator small;
    small.setUseSmallIcons(true);
    small.create();
    EXPECT_EQ(shown(), picture("tool_rotate.png"));

    m_neighbours.m_viewScale = 2;
    // The dense picture is 24 pixels wide, neither 20 nor 40, so the size of the handle tells
    // which file was really used.
    m_resources.add("tool_handle@2x.png", handlePicture(24));
    TpCenterManipulator centre;
    centre.create();
    EXPECT_EQ(centre.getSize(), TpManipulator::Size(24, 24));
    // The load is counted under the plain name, even though the @2x picture was delivered.
    EXPECT_EQ(m_resources.loads("tool_handle.png"), 1);
    // The mode belongs to the shared resource manager, so a handle that left it changed would
    // affect later loads by others.
    EXPECT_EQ(m_resources.mode(), kNormalResolution) << "the density is put back";
}

TEST_F(Manipulators, StepsWithinOneDevicePixelAreDropped)
{
    TpMoveManipulator handle;
    Recorder r;
    r.watch(handle);
    r.onArg(handle.sigMove, &Recorder::move);
    r.onVoid(handle.sigMoveBegin, &Recorder::moveBegin);
    r.onVoid(handle.sigMoveEnd, &Recorder::moveEnd);
    handle.create();

    // Both points give the same whole pixel, so the only step of this drag is dropped.
    drag(handle, {pen(10.2f, 10.2f), pen(10.4f, 10.4f)});
    EXPECT_EQ(r.log, (Log{"begin", "end"})) << "no step, so no move end either";

    r.log.clear();
    // The step to 100.4 still rounds to 100 and is dropped, so "move begin" waits for the first
    // real step, to (130, 140). The step to (130.2, 140.3) rounds to that same point and is
    // dropped too. The last one is held at the margin, which turns x = 5 into 21.
    drag(handle, {pen(100, 100), pen(100.4f, 100), pen(130, 140), pen(130.2f, 140.3f), pen(5, 140)});
    // The handle's own report comes before the general one, both for each step and at the end.
    EXPECT_EQ(r.log, (Log{"begin", "move begin", "move 130 140", "drag", "move 21 140", "drag", "move end", "end"}));
}

TEST_F(Manipulators, DoubleClicksAskForAReset)
{
    TpMoveManipulator move;
    TpCenterManipulator centre;
    TpRotateManipulator rotate;
    TpScaleManipulator scale;
    Recorder r;
    r.onVoid(move.sigResetPosition, &Recorder::reset);
    r.onVoid(centre.sigResetPosition, &Recorder::reset);
    r.onVoid(rotate.sigResetRotation, &Recorder::reset);
    r.onVoid(scale.sigResetScale, &Recorder::reset);
    // None of these handles has been created, so asking for a reset needs no overlay.
    for (TpManipulator* m : std::vector<TpManipulator*>{&move, &centre, &rotate, &scale})
        m->doubleClick();
    EXPECT_EQ(r.log, (Log{"reset", "reset", "reset", "reset"}));
}

// Angles are in radians, counterclockwise from the right, and lie from 0 up to but not including
// 2π. Straight down is therefore 3π/2 and not -π/2.
TEST_F(Manipulators, TheRotateHandleGivesTheDirectionFromTheCentre)
{
    const struct
    {
        const char* name;
        float dx, dy; // device pixels from the centre at (400, 300)
        float scale;
        float angle;
    } cases[] = {
        {"straight up", 0, 30, 1, kPi / 2},
        {"straight down", 0, -30, 1, 3 * kPi / 2},
        {"left", -30, 0, 1, kPi},
        {"right", 30, 0, 1, 0},
        {"up and right", 30, 30, 1, kPi / 4},
        {"down and right", 30, -30, 1, 7 * kPi / 4},
        {"down and left", -30, -30, 1, 5 * kPi / 4},
        {"up in device pixels at scale 2", 0, 40, 2, kPi / 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TpRotateManipulator handle;
        handle.setTransformCenter(TpTransformManipulator::FloatPoint(400, 300));
        Recorder r;
        r.watch(handle);
        r.onArg(handle.sigRotate, &Recorder::rotate);
        // Dividing by the scale keeps the device points the same at any density. At scale 2 the
        // press at (225, 150) is device point (450, 300), and the release at (200, 170) is (400,
        // 340), straight above the centre.
        drag(handle, {pen(450 / c.scale, 300 / c.scale, c.scale),
                      pen((400 + c.dx) / c.scale, (300 + c.dy) / c.scale, c.scale)});
        // This has to stop the test on failure, because the next lines read the first angle and
        // the list may be empty.
        ASSERT_EQ(r.log, (Log{"begin", "rotate", "drag", "end"}));
        EXPECT_NEAR(r.angles[0], c.angle, 1e-5f);
        EXPECT_GE(r.angles[0], 0.0f);
        EXPECT_LT(r.angles[0], 2 * kPi);
    }
}

// The factor is the pen's present distance from the centre divided by its distance at the press:
// 100 / 50 gives 2. Moving to (400, 350) keeps the distance at 50, and the factor 1 is still
// reported. A press on the centre has distance 0 and so no ratio; the drag goes on without a scale
// report.
TEST_F(Manipulators, TheScaleHandleReportsTheRatioOfDistancesFromTheCentre)
{
    const struct
    {
        const char* name;
        float startX, startY, toX, toY;
        bool listening;
        Log log;
        float factor;
    } cases[] = {
        {"from 50 to 100 pixels", 450, 300, 500, 300, true, {"begin", "scale", "drag", "end"}, 2.0f},
        {"turning at the same distance", 450, 300, 400, 350, true, {"begin", "scale", "drag", "end"}, 1.0f},
        {"nobody listening", 450, 300, 500, 300, false, {"begin", "drag", "end"}, 0},
        {"a drag begun on the centre", 400, 300, 500, 300, true, {"begin", "drag", "end"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TpScaleManipulator handle;
        handle.setTransformCenter(TpTransformManipulator::FloatPoint(400, 300));
        Recorder r;
        r.watch(handle);
        if (c.listening)
            r.onArg(handle.sigScale, &Recorder::scale);
        drag(handle, {pen(c.startX, c.startY), pen(c.toX, c.toY)});
        EXPECT_EQ(r.log, c.log);
        // Rows that expect no "scale" leave this list empty, and their factor of 0 is not
        // compared. The log has already shown that nothing was reported.
        if (!r.factors.empty()) {
            EXPECT_FLOAT_EQ(r.factors[0], c.factor);
        }
    }
}

// The handle reaches from 390 to 410, so a release at 405 is on it and one at 450 is off. A close
// handle reports no "end" in either case, while a flip handle sends its request first and then
// "end".
TEST_F(Manipulators, CloseAndFlipAskOnlyWhenReleasedOnTheHandle)
{
    const struct
    {
        const char* name;
        bool flip;
        float releaseX;
        Log log;
    } cases[] = {
        {"close, released on it", false, 405, {"begin", "drag", "close"}},
        {"close, slid off", false, 450, {"begin", "drag"}},
        {"flip, released on it", true, 405, {"begin", "drag", "flip", "end"}},
        {"flip, slid off", true, 450, {"begin", "drag", "end"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TpCloseManipulator close;
        TpFlipManipulator flip;
        // The cast gives both branches the base type, so the reference binds to the chosen handle
        // itself. Both handles exist in each row, but only the chosen one is created and dragged.
        TpManipulator& handle = c.flip ? static_cast<TpManipulator&>(flip) : close;
        Recorder r;
        r.watch(handle);
        r.onVoid(close.sigClose, &Recorder::close);
        r.onVoid(flip.sigFlip, &Recorder::flip);
        handle.create();
        handle.setPosition(TpManipulator::Point(400, 300));
        drag(handle, {pen(400, 300), pen(c.releaseX, 300)});
        EXPECT_EQ(r.log, c.log);
        EXPECT_EQ(handle.state(), c.releaseX == 405 ? TpManipulator::kOver : TpManipulator::kNormal);
    }
}

TEST_F(Manipulators, AFlipHandleTurnsItsPicturesOnlyAfterTwoDegrees)
{
    {
        TpFlipManipulator flip;
        flip.create();
        ilVQMemoryImg* const normal = picture("tool_French_Curve_Flip.png");

        flip.setRotation(1.5f);
        EXPECT_EQ(shown(), normal) << "1.5 degrees keep the picture";
        flip.setRotation(3.0f);
        ilVQMemoryImg* const turned = shown();
        EXPECT_NE(turned, normal) << "3 degrees render it turned";
        EXPECT_EQ(turned->getWidth(), 20);
        EXPECT_EQ(turned->getHeight(), 20);
        flip.setRotation(4.9f);
        EXPECT_EQ(shown(), turned) << "1.9 degrees past the render keep it";
        // The angle that was set is kept exactly, even while the picture still shows 3 degrees.
        EXPECT_EQ(flip.rotation(), 4.9f);
        flip.setRotation(5.0f);
        EXPECT_NE(shown(), turned) << "2 degrees past the render render it again";

        // Half a turn sends pixel (x, y) to (19 - x, 19 - y), so the block at 1 to 4 arrives at 15
        // to 18. That puts (16, 16) inside it and leaves (3, 3) blue. The loose limits allow for
        // blending when the picture is resampled.
        flip.setRotation(180.0f);
        const unsigned char* corner = pixel(shown(), 16, 16);
        EXPECT_GT(corner[0], 200) << "the marked corner went to the opposite one";
        EXPECT_LT(pixel(shown(), 3, 3)[0], 50);
        flip.updateState(TpManipulator::kOver);
        EXPECT_NE(shown(), picture("tool_French_Curve_Flip_over.png")) << "the hover picture is shown turned";
    }
    {
        // Turned across, a long picture renders narrower than itself.
        m_resources.add("tool_French_Curve_Flip.png", handlePicture(40, 10));
        // The handle is built after the long picture has been registered, so create() finds that
        // one.
        TpFlipManipulator flip;
        flip.create();
        flip.setRotation(90.0f);
        ASSERT_NE(shown(), nullptr);
        // The image keeps its 40 × 10 frame although the picture in it now stands upright. It is
        // at most 10 pixels wide around column 20, so column 2 lies well outside it.
        EXPECT_EQ(shown()->getWidth(), 40);
        EXPECT_EQ(shown()->getHeight(), 10);
        EXPECT_EQ(pixel(shown(), 20, 5)[2], 255) << "its middle is the picture's";
        EXPECT_EQ(pixel(shown(), 2, 5)[3], 0) << "beyond the rendering it is clear";
    }
    // The same call that makes a flip handle render a new image leaves this one showing the very
    // picture that was loaded.
    TpMoveManipulator move;
    move.create();
    move.setRotation(90.0f);
    EXPECT_EQ(shown(), picture("tool_Ellipse_Drag_Handle.png")) << "a move handle never turns";
}

} // namespace
