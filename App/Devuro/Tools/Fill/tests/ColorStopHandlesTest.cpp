// The gradient editor's handles on a real engine canvas and a real
// layer-stack viewer: hit boxes, the delete button's place across the
// gradient, the stop's picture, the dotted pictures drawn by the engine and
// the engine state they leave as it was.

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "BrushParameters.h"
#include "LayerStack.h"
#include "PaintColor.h"
#include "PaintManager.h"
#include "RecordingCanvasView.h"
#include "StrokeParameters.h"
#include "Symmetry.h"
#include "TpCocoaLayerStackView.h"
#include "TpColorManipulator.h"
#include "TpColorManipulatorConnectLine.h"
#include "TpColorManipulatorOverlay.h"
#include "FillContext.h"
#include "IGradientFillManipulatorHandler.h"
#include "TpGradientFillColorBar.h"
#include "TpGradientFillManipulator.h"
#include "TpHeadlessRazereVivaController.h"
#include "TpLSVBase.h"
#include "UndoCanvas.h"
#include "ViewerParms.h"
#include "ilVQMemoryImg.h"
#include "qoResourceManager.h"
#include "qoUndoManager.h"

namespace {

// Built on the first call and shared by every later one. QGuiApplication keeps using argc and argv
// for as long as it lives, so they are static too and not locals of one call.
QGuiApplication& application()
{
    static int argc = 1;
    static char name[] = "ColorStopHandlesTests";
    static char* argv[] = {name, nullptr};
    // Lets the tests run without a display, while a platform already chosen in the environment
    // wins. This has to come before the application is constructed, since its constructor picks
    // the platform plugin.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    return *app;
}

using Pixel = std::uint32_t; // red lowest, premultiplied

Pixel at(ilVQMemoryImg* image, int x, int y)
{
    Pixel p = 0;
    // Takes four bytes a pixel and rows without padding. In a picture 42 wide, pixel (21, 5)
    // starts at byte (5 * 42 + 21) * 4 = 924. Nothing checks the range, so x and y must lie inside
    // the picture.
    std::memcpy(&p, image->getData() + (size_t(y) * size_t(image->getWidth()) + size_t(x)) * 4, 4);
    return p;
}

// The stop's ring (white, yellow when over) between radius 13 and 19, its
// mask a disc of radius 13, and the delete buttons as grey squares.
class Pictures : public qoResourceManager
{
public:
    qo::Reference<ilVQMemoryImg> loadImage(const qoString::IString& name, bool) override
    {
        const bool remove = name == qoString::IString(L"fill_remove_point.png") ||
                            name == qoString::IString(L"fill_remove_point_over.png");
        // The tests' hit boxes and offsets follow from these sizes: a stop reaches 21 pixels from
        // its centre and a button 8.
        const int side = remove ? 16 : 42;
        qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(side, side, 1, 4), ilUChar, ilInterleaved));
        const bool mask = name == qoString::IString(L"fill_color_point_mask.png");
        const bool over = name == qoString::IString(L"fill_color_point_over.png");
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                // Measured from the pixel's middle to the picture's. In the 42 pixel picture (21,
                // 21) is 0.7 away and falls in the mask, (21, 5) is 15.5 away and falls in the
                // ring, and (0, 0) is 29 away and stays clear. The colour tests read just these
                // three pixels.
                const double r = std::hypot(x + 0.5 - side / 2.0, y + 0.5 - side / 2.0);
                Pixel p = 0;
                if (remove)
                    p = 0xff808080;
                else if (mask)
                    p = r < 13 ? 0xff000000 : 0;
                else
                    p = r >= 13 && r <= 19 ? (over ? 0xff00ffff : 0xffffffff) : 0;
                std::memcpy(image->getData() + (size_t(y) * size_t(side) + size_t(x)) * 4, &p, 4);
            }
        return image;
    }
    qoString::IString loadText(const qoString::IString&) override { return {}; }
    // Lookups answer with the key itself, so no string table is needed.
    qoString::IString localizedString(const qoString::IString& key) override { return key; }
    qoString::IString localizedStringWithDefaultValue(const qoString::IString& key, const qoString::IString&) override
    {
        return key;
    }
    qoString::IString localizedStringFromTable(const qoString::IString& key, const qoString::IString&) override
    {
        return key;
    }
    qoString::IString localizedStringFromTableWithDefaultValue(const qoString::IString& key, const qoString::IString&,
                                                               const qoString::IString&) override
    {
        return key;
    }
};

// A 200 x 160 canvas shown at zoom 1 by a view with a real viewer.
class Rig
{
public:
    Rig()
    {
        application();
        m_view.setDocument(&m_canvas.document(), false, false);
        // The pictures are served only once the view has its document: the
        // view asks the program's own resources for its cursors.
        m_previous = qoResourceManager::install(&m_pictures);
        ViewerParms parms;
        parms.m_nativeView = static_cast<TpNativeCanvasView*>(&m_native);
        m_viewer = qo::Reference<TpCocoaLayerStackView>(new TpCocoaLayerStackView(0, parms));
        // The view gets a plain pointer and no share in the viewer; m_viewer is what keeps it
        // alive, and the destructor takes the pointer back.
        m_view.m_viewer = m_viewer.get();
        PaintCore.GetLayerStack(m_canvas.stack())->SetVirtualFrameBuffer(m_frame.data(), 200, 160);
        // Drops the undo groups made while setting up, so a test starts from an empty history.
        m_canvas.manager().clearAllGroups();
    }
    ~Rig()
    {
        // m_view is declared before m_viewer and so outlives it; without this it would be left
        // with a pointer to a viewer that may be gone.
        m_view.m_viewer = nullptr;
        // m_pictures ends with the rig, so the manager installed before it has to be back in place
        // by then.
        qoResourceManager::install(m_previous);
    }

    TpLSVBase& viewer() { return *m_viewer; }
    // Tells a hidden overlay from a missing one: 0 is an overlay that is laid but not shown, -1 is
    // a handle the viewer does not know.
    float opacity(void* overlay)
    {
        TpLSVBase::Offset offset(0, 0);
        ilTile bounds;
        float opacity = -1;
        int z = 0;
        ilVQMemoryImg* image = nullptr;
        return viewer().getManipOverlayInformation(overlay, &image, offset, bounds, opacity, z) ? opacity : -1;
    }
    // The viewer's answer is not tested here, so ask only for overlays known to be laid.
    TpLSVBase::Offset offset(void* overlay)
    {
        TpLSVBase::Offset offset(-1, -1);
        ilTile bounds;
        float opacity = 0;
        int z = 0;
        ilVQMemoryImg* image = nullptr;
        viewer().getManipOverlayInformation(overlay, &image, offset, bounds, opacity, z);
        return offset;
    }

    // Members are destroyed in reverse order: the reference to the viewer goes first, then the
    // native view it was given, and the canvas last.
    UndoCanvas m_canvas{200, 160};
    std::vector<unsigned int> m_frame = std::vector<unsigned int>(200 * 160, 0);
    TpHeadlessRazereVivaController m_view{200, 160};

private:
    Pictures m_pictures;
    qoResourceManager* m_previous = nullptr;
    RecordingCanvasView m_native{200, 160};
    qo::Reference<TpCocoaLayerStackView> m_viewer;
};

// A red stop with its middle at the given view pixel. The slope is that of the gradient's line: 0
// is horizontal and the largest float stands for vertical. Colour, background and connector are
// set before create(), the turn and the place after it; the connector may be null where a test
// does not look at it.
qo::Reference<TpColorManipulator> stopAt(int x, int y, ilVQMemoryImg* connector, float slope = 0)
{
    qo::Reference<TpColorManipulator> stop(new TpColorManipulator);
    stop->setColor(PaintColor(1, 0, 0, 1));
    stop->picture().SetBackgroundColor(TpColorManipulatorOverlay::pack(stop->color()));
    stop->setConnectLine(connector);
    stop->create();
    stop->setRotate(slope);
    stop->setPosition(TpFillManipulator::Point(x, y));
    return stop;
}

} // namespace

TEST(ColorStopHandles, AStopIsHitOnItsBoxBorderAndItsButtonWhetherShownOrNot)
{
    Rig rig;
    qo::Reference<TpColorManipulator> stop = stopAt(100, 80, nullptr);
    ASSERT_EQ(stop->width(), 42);
    ASSERT_EQ(stop->child()->width(), 16);
    // The box is 42 wide around (100, 80), so 121 and 79 are on its border, 21 away, and 122 is
    // out. The button's middle is 29 further down, half a stop plus half a button (21 + 8), well
    // below the box's last row at 101.
    struct Case
    {
        float x, y;
        bool hit;
        int type;
    } const cases[] = {
        {100, 80, true, 2}, {121, 80, true, 2}, {79, 59, true, 2}, {122, 80, false, 0},
        {100, 58, false, 0}, {100, 109, true, 4}, // the hidden button below the stop
    };
    // lastHitType() tells of the latest hitTest(), so the two have to stay in this order. A miss
    // sets it back to 0, which the fourth and fifth cases check after earlier hits.
    for (const Case& c : cases) {
        EXPECT_EQ(stop->hitTest(c.x, c.y), c.hit) << c.x << ", " << c.y;
        EXPECT_EQ(stop->lastHitType(), c.type) << c.x << ", " << c.y;
    }
    // The same point now reports 3 instead of 2: the type of a hit on the stop itself depends on
    // the kind of stop.
    stop->setManipulatorType(kEndColorManipulator);
    EXPECT_TRUE(stop->hitTest(100, 80));
    EXPECT_EQ(stop->lastHitType(), 3);
}

TEST(ColorStopHandles, TheDeleteButtonSitsAcrossTheGradient)
{
    Rig rig;
    struct Case
    {
        float slope;
        int x, y;
    } const cases[] = {
        {0, 100, 109},                                       // horizontal: below
        {std::numeric_limits<float>::max(), 71, 80},         // vertical: to the left
        {1, 100 - int(std::sin(M_PI / 4) * 29), 80 + int(std::cos(M_PI / 4) * 29)},
    };
    // The button stays 29 pixels from the stop, at a right angle to the gradient. For slope 1, sin
    // and cos of 45 degrees times 29 give 20.5, cut to 20, so the button's middle is at (80, 100).
    for (const Case& c : cases) {
        qo::Reference<TpColorManipulator> stop = stopAt(100, 80, nullptr, c.slope);
        EXPECT_EQ(stop->child()->getPosition().x, c.x) << c.slope;
        EXPECT_EQ(stop->child()->getPosition().y, c.y) << c.slope;
        // An overlay's offset is its top left corner while getPosition() is the middle, so they
        // differ by half the button's 16 pixels: 92 against 100 for the horizontal gradient.
        EXPECT_EQ(rig.offset(stop->child()->overlay()).x, c.x - 8) << c.slope;
    }
}

TEST(ColorStopHandles, ButtonAndConnectorShowTogetherUnlessTheStopMayNotGo)
{
    Rig rig;
    qo::Reference<TpColorManipulatorConnectLine> line(new TpColorManipulatorConnectLine);
    qo::Reference<TpColorManipulator> stop = stopAt(100, 80, line->image());
    void* button = stop->child()->overlay();
    // The button and the connector have their overlays from the start, at opacity 0; showing them
    // only changes the opacity.
    EXPECT_EQ(rig.opacity(button), 0.0f);
    EXPECT_EQ(rig.opacity(stop->connectLineOverlay()), 0.0f);
    EXPECT_EQ(rig.opacity(stop->overlay()), 1.0f);
    stop->showChild();
    EXPECT_EQ(rig.opacity(button), 1.0f);
    EXPECT_EQ(rig.opacity(stop->connectLineOverlay()), 1.0f);
    // Centred between the stop and its button.
    EXPECT_EQ(rig.offset(stop->connectLineOverlay()).x, 86) << "85.5 rounded away from zero";
    // The stop is at 80 and its button at 109, so the midpoint is 94.5; less half of 29, that is
    // 80 with nothing to round. Across, 100 less 14.5 gives the 85.5 above.
    EXPECT_EQ(rig.offset(stop->connectLineOverlay()).y, 80);
    stop->hideChild();
    EXPECT_EQ(rig.opacity(button), 0.0f);
    EXPECT_EQ(rig.opacity(stop->connectLineOverlay()), 0.0f);
    // With deletion barred, showChild() leaves the button hidden, though the same call showed it a
    // moment ago.
    stop->setNoDelete(true);
    stop->showChild();
    EXPECT_EQ(rig.opacity(button), 0.0f);

    // Drawn lowest first: connector, button, stop.
    qo::vector<TpOverlayOrder> order;
    // The counter goes in as the first free place and comes back as the next one. Three overlays
    // take 0, 1 and 2 and leave 3, so several stops can be numbered in one run.
    int next = 0;
    stop->getOverlayOrders(order, next);
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0].m_handle, stop->connectLineOverlay());
    EXPECT_EQ(order[1].m_handle, button);
    EXPECT_EQ(order[2].m_handle, stop->overlay());
    EXPECT_EQ(next, 3);

    // This was the last reference, so the stop ends here. The button's handle is now only a key to
    // look up and must not be used as an object.
    stop = nullptr;
    EXPECT_EQ(rig.opacity(button), -1.0f) << "a dropped stop takes its overlays with it";
}

TEST(ColorStopHandles, AStopShowsItsColourInItsRingAndATransparentOneOnlyItsRing)
{
    Rig rig;
    // Red is the lowest byte: red 1 gives ff, green 0.5 gives 127.5 rounded up to 80, blue 0 gives
    // 00, and the full alpha ff is on top.
    EXPECT_EQ(TpColorManipulatorOverlay::pack(PaintColor(1, 0.5f, 0, 1)), 0xff0080ffu);
    // The expected pixels are premultiplied: blue at half alpha has 80 in both its alpha and its
    // blue byte, and at alpha 0 nothing is left of the green.
    struct Case
    {
        PaintColor colour;
        Pixel centre;
    } const cases[] = {
        {PaintColor(1, 0, 0, 1), 0xff0000ff},
        {PaintColor(0, 0, 1, 0.5f), 0x80800000},
        {PaintColor(0, 1, 0, 0), 0},
    };
    for (const Case& c : cases) {
        qo::Reference<TpColorManipulator> stop(new TpColorManipulator);
        stop->picture().SetBackgroundColor(TpColorManipulatorOverlay::pack(c.colour));
        stop->create();
        ilVQMemoryImg* normal = stop->image(TpFillManipulator::kNormal);
        ASSERT_TRUE(normal);
        EXPECT_EQ(at(normal, 21, 21), c.centre);
        EXPECT_EQ(at(normal, 21, 5), 0xffffffffu) << "the ring";
        EXPECT_EQ(at(normal, 0, 0), 0u) << "outside the ring";
        // Yellow is full red and green, the colour Pictures gives the roll-over ring, so the
        // selected state uses the same ring as the hovered one.
        EXPECT_EQ(at(stop->image(TpFillManipulator::kSelected), 21, 5), 0xff00ffffu) << "the roll-over ring";
        stop->updateState(TpFillManipulator::kHovered);
        ilVQMemoryImg* shown = nullptr;
        TpLSVBase::Offset offset(0, 0);
        ilTile bounds;
        float opacity = 0;
        int z = 0;
        rig.viewer().getManipOverlayInformation(stop->overlay(), &shown, offset, bounds, opacity, z);
        // Compares the pointers and not the pixels: the overlay has to show the stop's own hovered
        // picture.
        EXPECT_EQ(shown, stop->image(TpFillManipulator::kHovered));
    }
}

TEST(ColorStopHandles, TheBarIsHitWithinTenPixelsStrictlyBetweenItsEnds)
{
    Rig rig;
    TpGradientFillColorBar bar;
    // The bar runs from x 20 to 180 at y 80. The ends themselves miss, while a distance of exactly
    // 10 still hits: y 90 is on the bar and 90.01 is off. (190, 85) is near enough to the line but
    // beyond its end.
    bar.setPoints(20, 80, 180, 80);
    struct Case
    {
        float x, y;
        bool hit;
    } const cases[] = {
        {20, 80, false}, {180, 80, false}, {21, 80, true}, {100, 90, true},
        {100, 90.01f, false}, {100, 70, true}, {10, 80, false}, {190, 85, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bar.hitTest(c.x, c.y), c.hit) << c.x << ", " << c.y;
    // With both ends on one point nothing lies strictly between them, so even that point misses.
    bar.setPoints(50, 50, 50, 50);
    EXPECT_FALSE(bar.hitTest(50, 50)) << "a bar without length";
}

TEST(ColorStopHandles, LinesAreDrawnDottedOrPlainAndOnlyWhereTheyRun)
{
    Rig rig;
    qo::Reference<TpColorManipulatorConnectLine> line(new TpColorManipulatorConnectLine);
    ilVQMemoryImg* connector = line->image();
    ASSERT_EQ(connector->getWidth(), 29);
    // Counts the pixels of a box, its last row and column included, by kind. The counters start
    // from 0 on every call, so each result has to be checked before the next call.
    const auto colours = [](ilVQMemoryImg* image, int x0, int y0, int x1, int y1, int& light, int& dark, int& teal,
                            int& any) {
        light = dark = teal = any = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const Pixel p = at(image, x, y);
                const int a = int(p >> 24);
                any += a > 0;
                // Pixels under half alpha count as drawn but get no colour, since dividing by a
                // small alpha would make the colour too coarse to judge.
                if (a < 128)
                    continue;
                // The pencil's strokes are not quite opaque: their colour
                // is read unpremultiplied.
                const int r = int(p & 0xff) * 255 / a, g = int(p >> 8 & 0xff) * 255 / a, b = int(p >> 16 & 0xff) * 255 / a;
                light += r > 200 && g > 200 && b > 200;
                dark += r < 150 && g < 150 && b < 150; // a dot, softened by its thin pencil
                // The bands overlap: green and blue both between 131 and 149 would count as teal
                // and as dark. The hovered bar, checked for no dark at all, must therefore be
                // brighter than that in green or blue.
                teal += r > 80 && r < 125 && g > 130 && g < 175 && b > 130 && b < 175;
            }
    };
    int light = 0, dark = 0, teal = 0, any = 0;
    // The connector's line runs down the middle of the 29 columns, so columns 12 to 16 hold it;
    // columns 0 to 8, read next, must be empty.
    colours(connector, 12, 2, 16, 26, light, dark, teal, any);
    EXPECT_GT(light, 0);
    EXPECT_GT(dark, 0);
    colours(connector, 0, 0, 8, 28, light, dark, teal, any);
    EXPECT_EQ(any, 0) << "nothing beside the line";

    TpGradientFillColorBar bar;
    bar.setPoints(20, 80, 180, 80);
    bar.update(true);
    ASSERT_TRUE(bar.image());
    ASSERT_EQ(bar.image()->getWidth(), 200);
    EXPECT_EQ(rig.opacity(bar.overlay()), 1.0f);
    // Starts 10 pixels inside both ends and takes 4 rows on either side of the line, so how the
    // ends are drawn does not matter.
    colours(bar.image(), 30, 76, 170, 84, light, dark, teal, any);
    EXPECT_GT(light, 0);
    EXPECT_GT(dark, 0);
    EXPECT_EQ(teal, 0);
    colours(bar.image(), 0, 0, 199, 60, light, dark, teal, any);
    EXPECT_EQ(any, 0) << "nothing away from the line";

    // Hovered, the bar is a plain teal line: the dark dots found before must be gone, which also
    // shows that the old picture was cleared before the new drawing.
    bar.setHighlight(TpGradientFillColorBar::kHovered);
    bar.update(true);
    colours(bar.image(), 30, 76, 170, 84, light, dark, teal, any);
    EXPECT_GT(teal, 0);
    EXPECT_EQ(dark, 0);

    // Both ends are left of and above the view. The whole picture is read, so anything left over
    // from the earlier line would be found as well.
    bar.setPoints(-50, -50, -10, -20);
    bar.update(true);
    colours(bar.image(), 0, 0, 199, 159, light, dark, teal, any);
    EXPECT_EQ(any, 0) << "a bar off the view draws nothing";
}

TEST(ColorStopHandles, PicturesLeaveTheUsersEngineStateAsItWas)
{
    Rig rig;
    const int stack = PaintCore.GetCurrentLayerStack();
    // The values set from here on are unlike what the pictures are drawn with, so a setting that
    // is not put back shows up below.
    BrushParameters brush = PaintCore.GetBrushParameters();
    brush.color = PaintColor(0.2f, 0.3f, 0.4f, 1);
    PaintCore.SetBrushParameters(brush, false);
    StrokeParameters stroke = PaintCore.GetStrokeParameters();
    stroke.spacingBias = 2.25f;
    PaintCore.SetStrokeParameters(stroke);
    PaintCore.SetBlurBrush(true, false);
    PaintCore.GetSymmetry()->setXSymmetry(true);
    PaintCore.GetSymmetry()->setRadialSymmetry(true);
    // SuspendUndo() answers with the state it replaces, so the state can only be learnt by setting
    // one; the next call puts it back at once.
    const bool undoSuspended = PaintCore.SuspendUndo(false);
    PaintCore.SuspendUndo(undoSuspended);
    // Taken after the setup, so only steps added by the drawing below can change the count.
    const int steps = rig.m_canvas.manager().getNumGroups(false);
    const std::vector<unsigned int> frame = rig.m_frame;

    // Constructing the connector already draws its picture with the engine, as the bar's update()
    // does, so both ways of drawing are covered.
    qo::Reference<TpColorManipulatorConnectLine> line(new TpColorManipulatorConnectLine);
    TpGradientFillColorBar bar;
    bar.setPoints(20, 80, 180, 80);
    bar.update(true);

    EXPECT_EQ(PaintCore.GetCurrentLayerStack(), stack);
    EXPECT_EQ(PaintCore.GetBrushParameters().color.b, 0.4f);
    EXPECT_EQ(PaintCore.GetStrokeParameters().spacingBias, 2.25f);
    EXPECT_TRUE(PaintCore.IsBlurBrush()) << "the blur brush stays on";
    EXPECT_FALSE(PaintCore.IsSharpenBrush());
    EXPECT_TRUE(PaintCore.GetSymmetry()->getXSymmetry());
    // Never switched on here: it catches a restore that turns on all the symmetries instead of the
    // two that were set.
    EXPECT_FALSE(PaintCore.GetSymmetry()->getYSymmetry());
    EXPECT_TRUE(PaintCore.GetSymmetry()->getRadialSymmetry());
    EXPECT_EQ(PaintCore.SuspendUndo(undoSuspended), undoSuspended);
    EXPECT_EQ(rig.m_canvas.manager().getNumGroups(false), steps);
    EXPECT_EQ(rig.m_frame, frame) << "the user's canvas is untouched";
    // PaintCore is shared by all the tests of the program, so the blur brush and the symmetries
    // are switched off again for those that follow.
    PaintCore.SetBlurBrush(false, false);
    PaintCore.GetSymmetry()->setXSymmetry(false);
    PaintCore.GetSymmetry()->setRadialSymmetry(false);
}

// What the editor asks of its gradient, counted.
class CountingHandler : public IGradientFillManipulatorHandler
{
public:
    void onPushUndoCommand(TpGradientFillCommand::commandID, qo::Reference<TpGradientFillCommandState>,
                           qo::Reference<TpGradientFillCommandState>) override
    {
        ++m_steps;
    }
    // Always agrees, so the editor goes on as if its gradient had been redrawn.
    bool onChangeFillContext(bool) override { return true; }
    void onSelectedColorMainpChanged(const PaintColor&, void*) override { ++m_selections; }
    int m_steps = 0, m_selections = 0;
};

// Walks the indices from 0 until the viewer has no more. Hidden overlays count too, so the number
// tells what is laid and not what is seen.
int overlayCount(TpLSVBase& viewer)
{
    int n = 0;
    ilVQMemoryImg* image = nullptr;
    TpLSVBase::Offset offset(0, 0);
    ilTile bounds;
    float opacity = 0;
    int z = 0;
    while (viewer.getManipOverlay(n, image, offset, bounds, opacity, z))
        ++n;
    return n;
}

// The editor lays one overlay for its bar and three for each stop (the
// stop, its button, its connector), the selected stop's button shown; it
// hides them all when put away, and takes them all down on exit, also
// after a stop was added.
TEST(GradientEditorHandles, OneOverlayPerHandleShownWhileActiveAndNoneAfterExit)
{
    Rig rig;
    // Counts are compared with this one, so overlays the viewer may already have do not matter.
    const int before = overlayCount(rig.viewer());
    FillContext context;
    // Put halfway along, this is the third stop beside the two the context starts with; on the
    // view it lands at 20 + 0.5 * 160 = 100.
    context.addColor(0.5f, PaintColor(0.75f, 0.75f, 0.75f, 1));
    float sx = 20, sy = 80, ex = 180, ey = 80;
    // The context keeps its ends in layer coordinates while the handles and the pen use the
    // view's, so the ends are converted before they are stored.
    PaintCore.ScreenToCurrentLayerCoords(sx, sy, -2, -2);
    PaintCore.ScreenToCurrentLayerCoords(ex, ey, -2, -2);
    context.m_startX = sx, context.m_startY = sy, context.m_endX = ex, context.m_endY = ey;
    CountingHandler handler;
    // The editor is handed pointers to the handler and the context, so both are declared before it
    // and outlive it.
    TpGradientFillManipulator editor(&handler);
    editor.init(&context);
    editor.active();
    EXPECT_EQ(handler.m_selections, 1) << "the default stop is selected and reported";
    ASSERT_EQ(editor.colorManips().size(), 3u);
    EXPECT_EQ(overlayCount(rig.viewer()), before + 1 + 3 * 3);
    TpColorManipulator& middle = *editor.colorManips()[1];
    EXPECT_EQ(middle.getPosition().x, 100);
    EXPECT_EQ(rig.opacity(middle.child()->overlay()), 1.0f) << "the selected stop's button";
    EXPECT_EQ(rig.opacity(editor.colorManips()[0]->child()->overlay()), 0.0f);
    EXPECT_EQ(rig.opacity(editor.colorBar()->overlay()), 1.0f);

    // A click on the bar adds a stop; the hover marker is one more overlay.
    editor.onPenMoveInAir(60, 80);
    // The marker comes from the pen's hover and stays after the click, which is why the count
    // below has one more than the bar and four stops.
    EXPECT_TRUE(editor.addMarkerShown());
    // (60, 80) is a quarter of the way along and 40 pixels from the nearest stops, outside their
    // 21 pixel reach, so the press meets the bar itself.
    EXPECT_TRUE(editor.onPenDown(60, 80));
    editor.onPenUp(60, 80);
    EXPECT_EQ(handler.m_steps, 1);
    ASSERT_EQ(editor.colorManips().size(), 4u);
    EXPECT_EQ(overlayCount(rig.viewer()), before + 1 + 4 * 3 + 1);

    // Hides the handles without taking them down: their opacity is 0 and not -1, and active() can
    // show the same stops again.
    editor.deactive();
    EXPECT_FALSE(editor.isActive());
    EXPECT_EQ(rig.opacity(editor.colorBar()->overlay()), 0.0f);
    for (const auto& stop : editor.colorManips())
        EXPECT_EQ(rig.opacity(stop->overlay()), 0.0f);
    EXPECT_EQ(rig.opacity(editor.colorManips()[1]->child()->overlay()), 0.0f);
    editor.active();
    EXPECT_EQ(rig.opacity(editor.colorManips()[1]->overlay()), 1.0f);

    editor.exit();
    // Back to the starting count, so the added stop's three overlays and the hover marker are gone
    // along with the rest.
    EXPECT_EQ(overlayCount(rig.viewer()), before);
}
