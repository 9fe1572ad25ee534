// The frame of the canvas widget over a document on a real GL context
// (Mesa's software renderer under Xvfb): the tools' outlines, the selection's
// marching ants and the overlay images, read back from the frame drawn.
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabletEvent>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <QTest>

#include "ManualTimerClock.h"
#include "MaskImageManager.h"
#include "PaintManager.h"
#include "TpCanvasNeighbours.h"
#include "TpCoords.h"
#include "TpPenEvent.h"
#include "TpCanvasOverlayTools.h"
#include "TpCanvasPrint.h"
#include "TpCocoaLayerStackView.h"
#include "TpCocoaRazereViva.h"
#include "TpDevuroDocument.h"
#include "TpDrawImage.h"
#include "TpEngineTimers.h"
#include "TpLayerStackFrame.h"
#include "TpMacRazereVivaController.h"
#include "TpQtTouchDevice.h"
#include "ilSmartImage.h"
#include "qoPathText.h"

namespace {

using Tools = TpCanvasOverlayTools;

// The tools' answers as a test sets them.
class ScriptedTools : public TpCanvasOverlayTools
{
public:
    bool newSelectToolUsed() override { return m_newTools; }
    bool isToolActive(int id) override { return id == m_active; }
    bool isCropRegionSelected(int tool) override { return tool == m_cropTool; }
    ilTile cropScreenRegion(int, const ilTile&) override { return m_crop; }
    std::vector<float> cropOutline() override { return m_cropOutline; }
    bool isSelecting(int tool) override { return tool == m_selecting; }
    std::vector<float> selectingOutline(int tool) override
    {
        // An outline is handed out for one tool id, and separately from m_selecting, so a case can
        // offer an outline for a tool that says it is not selecting.
        return tool == m_outlineTool ? m_outline : std::vector<float>();
    }
    bool isTransformingTempLayer() override { return m_transforming; }
    std::vector<std::vector<float>> transformBoundary() override { return m_boundary; }
    std::vector<Curve> perspectiveCurves() override { return m_curves; }
    // Derived from the points: filling m_shape alone turns the shape on, and a fresh ScriptedTools
    // has none. The symmetry lines work the same way.
    bool isShapeExecuting() override { return !m_shape.empty(); }
    std::vector<float> shapePoints(bool& closed) override
    {
        closed = false;
        return m_shape;
    }
    bool isSymmetryShown() override { return !m_symmetry.empty(); }
    float symmetryLineOpacity() override { return m_symmetryOpacity; }
    std::vector<std::vector<float>> symmetryLines() override { return m_symmetry; }

    bool m_newTools = true;
    // The tool ids start at -1, so with the defaults a query for a real tool's id gets no for an
    // answer.
    int m_active = -1;
    int m_cropTool = -1;
    ilTile m_crop;
    std::vector<float> m_cropOutline;
    int m_selecting = -1;
    int m_outlineTool = -1;
    std::vector<float> m_outline;
    bool m_transforming = false;
    std::vector<std::vector<float>> m_boundary;
    std::vector<Curve> m_curves;
    std::vector<float> m_shape;
    std::vector<std::vector<float>> m_symmetry;
    float m_symmetryOpacity = 1;
};

const int kWidth = 300, kHeight = 200;

// Puts the widget, its controller and a document together on the real engine. A test changes the
// scripted tools, the mask or the clock, then draws a frame and compares its pixels. The canvas is
// the size of the view and unscaled, so layer-stack, view and frame coordinates agree as long as y
// is counted from the bottom.
class FrameGLTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Installed before the view is shown, so that the first frame already asks the script and
        // not whatever answered before.
        Tools::install(&m_tools);
        m_view.resize(kWidth, kHeight);
        m_controller.setView(&m_view);
        m_view.setController(&m_controller);
        m_view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view));
        ASSERT_TRUE(m_controller.init(nullptr));
        ASSERT_GE(m_view.createCanvas(0, 0), 0);
        ASSERT_TRUE(m_controller.setDocument(&m_document, false, true));
        // The tests reach the engine both through the document's handle and through its current
        // layer stack, so the two have to be the same. A fatal failure in SetUp keeps the test
        // body from running.
        ASSERT_EQ(m_document.GetLayerStackHandle(), PaintCore.GetCurrentLayerStack());
    }

    void TearDown() override
    {
        // The mask belongs to a singleton and outlives the fixture, so a selection left here would
        // show in the next test. The frame after clearing it lets the viewer stop its ants timer,
        // which happens while drawing. That frame still asks the tools, so they are taken out
        // last, before m_tools is destroyed.
        mask().clear();
        nextFrame();
        Tools::install(nullptr);
    }

    static MaskImage& mask() { return *MaskImageManager::instance()->paintCoreSelectionMaskImage(); }

    TpCocoaLayerStackView& viewer()
    {
        return *static_cast<TpCocoaLayerStackView*>(PaintCore.GetViewer(m_document.GetLayerStackHandle()));
    }

    // A frame drawn and read back; rows counted from the bottom, as GL does.
    struct Frame
    {
        QImage image;
        // QImage counts rows from the top: y 0 reads image row 199. The alpha is forced to opaque
        // so that a pixel can be compared directly with qRgb, which gives alpha 255.
        QRgb at(int x, int y) const { return image.pixel(x, kHeight - 1 - y) | 0xff000000u; }
        int grey(int x, int y) const { return qGray(at(x, y)); }
    };

    void nextFrame()
    {
        // Read before the redraw is asked for, so that a frame drawn at any point after it counts.
        // The redraw only marks the frame as wanted; the tick lets it go, and the event loop run
        // by qWaitFor draws it, within 5 seconds. A timeout fails the test but leaves just this
        // helper, and the caller goes on.
        const int before = m_view.framesDrawn();
        m_view.redrawAllNoDamage();
        m_view.timerUpdate();
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_view.framesDrawn() > before; }, 5000));
    }

    Frame frame()
    {
        nextFrame();
        // The grab draws once more by itself, so one call of this helper draws at least two
        // frames. What a test expects here must not depend on the number of frames.
        return Frame{m_view.grabFramebuffer()};
    }

    // Grey levels of row y (from the bottom) from x0 up to x1.
    static std::vector<int> row(const Frame& f, int y, int x0, int x1)
    {
        std::vector<int> out;
        for (int x = x0; x < x1; ++x)
            out.push_back(f.grey(x, y));
        return out;
    }

    // Whether the frame shows the counter's text top right: its value box blended
    // (premultiplied) over what the frame shows without it.
    static bool showsCounter(const char* text, const Frame& shown, const Frame& plain)
    {
        const qo::Reference<TpDrawImage> box = TpDrawImage::updateTextOverlayImage(nullptr, qoOS::fromUTF8(text), 1.0f);
        // Without a box there is nothing to compare, and the loops below must not pass for want of
        // pixels.
        if (!box)
            return false;
        const int w = box->getWidth(), h = box->getHeight();
        const uint8_t* p = box->getData();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x, p += 4) {
                // The box sits flush in the top right corner: with a width of 60, its column 0
                // lies at view x 240. Its first row is the lowest one, which matches the way
                // Frame::at counts.
                const int vx = kWidth - w + x, vy = kHeight - h + y;
                const QRgb under = plain.at(vx, vy), over = shown.at(vx, vy);
                // The box's colour is already multiplied by its alpha, so only the frame under it
                // is weighted. A black pixel of alpha 128 over white gives 0 + 127 * 255 / 255 =
                // 127. The division cuts off where GL may round, hence the tolerance of 1 below.
                const int expected[3] = {p[0] + (255 - p[3]) * qRed(under) / 255, p[1] + (255 - p[3]) * qGreen(under) / 255,
                                         p[2] + (255 - p[3]) * qBlue(under) / 255};
                if (std::abs(qRed(over) - expected[0]) > 1 || std::abs(qGreen(over) - expected[1]) > 1 ||
                    std::abs(qBlue(over) - expected[2]) > 1)
                    return false;
            }
        return true;
    }

    // A rectangle selected in the engine's mask, in layer-stack pixels.
    static void select(const ilTile& box)
    {
        const uint8_t zero = 0, full = 255;
        // One channel, 0 as the image's own pixel and 255 filled over the box, so the selection
        // has hard edges that fall exactly on pixel borders.
        qo::Reference<ilSmartImage> image(new ilSmartImage(ilPixel(ilUChar, 1, &zero)));
        image->fillTile3D(box.x, box.y, 0, box.nx, box.ny, 1, &full, nullptr, nullptr);
        mask().setZUZImage(image.get());
    }

    // Members are destroyed in reverse order: the view goes first, then the controller and the
    // document it was given, and the tools and the clock last. Keep the order when adding members,
    // as the view holds pointers to those above it.
    ManualTimerClock m_clock;
    ScriptedTools m_tools;
    TpDevuroDocument m_document;
    TpMacRazereVivaController m_controller;
    TpCocoaRazereViva m_view;
};

TEST_F(FrameGLTest, TheSelectionShowsMarchingAntsThatStepEvery60MsUntilDeselected)
{
    // Covers x 40 to 139 and y 50 to 119, so row 49 is the first one below the selection.
    select(ilTile(40, 50, 0, 100, 70, 1));
    const Frame first = frame();
    const int timer = viewer().selectionAntsTimerId();
    ASSERT_GT(timer, 0);
    EXPECT_TRUE(TpEngineTimers::theOne().running(timer));

    // The bottom edge of the outline runs through the centres of row 49,
    // dashes of 4 black and 4 white pixels.
    const std::vector<int> before = row(first, 49, 44, 136);
    // With dashes of 4 pixels, each pixel must be the opposite of the one 4 before it, wherever
    // the pattern starts. The row runs from x 44 to 135, 4 pixels clear of the corners, where the
    // dashes turn into the sides.
    for (size_t i = 4; i < before.size(); ++i)
        ASSERT_EQ(before[i - 4] < 128, before[i] >= 128) << i;
    EXPECT_EQ(255, first.grey(90, 80)) << "inside the selection the canvas shows";

    // 59 ms change nothing; at 60 ms the dashes move one step.
    m_clock.advance(0.059);
    // Several frames have been drawn since the first one, so this also shows that the dashes move
    // by the clock and not by the frame.
    EXPECT_EQ(before, row(frame(), 49, 44, 136));
    m_clock.advance(0.001);
    const std::vector<int> after = row(frame(), 49, 44, 136);
    EXPECT_NE(before, after);
    int shifted = 0;
    // Either direction counts as a step, since the way round the outline is not fixed here. The 92
    // pixels give 91 neighbouring pairs, and each of them has to match.
    for (size_t i = 0; i + 1 < before.size(); ++i)
        shifted += before[i] == after[i + 1] || before[i + 1] == after[i];
    EXPECT_EQ(int(before.size()) - 1, shifted) << "one pixel along the line";

    // Deselecting stops the timer at the next frame.
    mask().clear();
    // Clearing the mask does not reach the timer. The viewer finds the selection gone when it
    // draws, which is why the id is checked again after a frame.
    EXPECT_TRUE(TpEngineTimers::theOne().running(timer));
    const Frame gone = frame();
    EXPECT_EQ(0, viewer().selectionAntsTimerId());
    EXPECT_FALSE(TpEngineTimers::theOne().running(timer));
    EXPECT_EQ(std::vector<int>(92, 255), row(gone, 49, 44, 136));
}


// The distinct grey levels along row y (from the bottom) between x0 and x1.
std::set<int> levels(const std::vector<int>& greys)
{
    // A set drops position and number, so a case names the greys that must appear and rules out
    // others, whatever the phase of the dashes.
    return std::set<int>(greys.begin(), greys.end());
}

// Each case scripts the tools' answers, draws a frame and collects the greys along one row. The
// lines run at y 100.5, the centre of row 100, so that a line of one pixel falls fully on that row
// instead of being shared between two.
TEST_F(FrameGLTest, ToolOutlinesAreDrawnInTheirStyles)
{
    struct Case
    {
        const char* name;
        std::function<void(ScriptedTools&)> set;
        int y;                    // row, from the bottom
        std::set<int> greys;      // along x 40 .. 120
    };
    const std::vector<float> across = {0, 100.5f, 300, 100.5f};
    const std::vector<Case> cases = {
        {"nothing to draw", [](ScriptedTools&) {}, 100, {255}},
        {"the new selection tool's outline in progress, given y down, in static dashes",
         [](ScriptedTools& t) {
             // The tool is both active and selecting, and the outline is given from the top: 99.5
             // down in a view of 200 is 100.5 from the bottom, the centre of row 100.
             t.m_active = t.m_selecting = t.m_outlineTool = Tools::kNewSelect;
             t.m_outline = {20, 99.5f, 200, 99.5f, 200, 150, 20, 150};
         },
         100, {0, 255}},
        {"quick transform shows the selection being made", [](ScriptedTools& t) {
             // The active tool differs from the one that is selecting: the frame has to ask for
             // the selection tool's outline even though another tool is in use.
             t.m_active = Tools::kQuickTransform;
             t.m_selecting = t.m_outlineTool = Tools::kNewSelect;
             t.m_outline = {20, 99.5f, 200, 99.5f, 200, 150, 20, 150};
         },
         100, {0, 255}},
        {"an outline of a tool that is not selecting is not drawn", [](ScriptedTools& t) {
             t.m_active = t.m_outlineTool = Tools::kNewSelect;
             t.m_outline = {20, 99.5f, 200, 99.5f, 200, 150, 20, 150};
         },
         100, {255}},
        {"the old tools' outline is drawn in every frame", [](ScriptedTools& t) {
             // Neither an active nor a selecting tool is set. With the old tools, having an
             // outline is enough for it to be drawn.
             t.m_newTools = false;
             t.m_outlineTool = Tools::kLasso;
             t.m_outline = {20, 99.5f, 200, 99.5f, 200, 150, 20, 150};
         },
         100, {0, 255}},
        {"the layer-transform boundary", [&](ScriptedTools& t) {
             // Being the active tool is not enough: the transform must also be running, as the
             // next case shows. The boundary is given with y up, so 100.5 is used as it stands.
             t.m_active = Tools::kLayerTransform;
             t.m_transforming = true;
             t.m_boundary = {{10, 100.5f, 250, 100.5f, 250, 150, 10, 150}};
         },
         100, {0, 255}},
        {"no boundary while no temporary layer is transformed", [&](ScriptedTools& t) {
             t.m_active = Tools::kLayerTransform;
             t.m_boundary = {{10, 100.5f, 250, 100.5f, 250, 150, 10, 150}};
         },
         100, {255}},
        {"a solid perspective curve in its colour", [&](ScriptedTools& t) {
             // 0x40 in each channel is grey 64, distinct from the black and white of the other
             // outlines, so the test sees that the curve's own colour is used.
             t.m_curves = {{across, 0xff404040u, false, false}};
         },
         100, {64}},
        {"a dashed perspective curve: its colour and white", [&](ScriptedTools& t) {
             t.m_curves = {{across, 0xff404040u, true, false}};
         },
         100, {64, 255}},
        {"a curve without points draws nothing", [&](ScriptedTools& t) {
             // The curve is listed but has no points, so the drawing has to cope with an empty
             // list.
             t.m_curves = {{{}, 0xff404040u, false, false}};
         },
         100, {255}},
        {"the shape being drawn", [&](ScriptedTools& t) { t.m_shape = across; }, 100, {0, 255}},
        {"symmetry lines at rest: black faded to grey 128", [&](ScriptedTools& t) { t.m_symmetry = {across}; }, 100,
         {128, 255}},
        {"symmetry lines while the pen is down: grey 192", [&](ScriptedTools& t) {
             // Half the opacity halves the distance from white: at rest the line is 128, which is
             // 127 below 255, and half of that leaves about 192.
             t.m_symmetry = {across};
             t.m_symmetryOpacity = 0.5f;
         },
         100, {192, 255}},
        {"a symmetry line of one point is not drawn", [&](ScriptedTools& t) { t.m_symmetry = {{0, 100.5f}}; }, 100,
         {255}},
    };
    for (const Case& c : cases) {
        // Assigned in place, so the pointer installed in SetUp stays valid and nothing of the
        // previous case is left over.
        m_tools = ScriptedTools();
        c.set(m_tools);
        // x 40 to 119 are 80 pixels, enough for several dashes, so both colours of a dashed line
        // must turn up.
        EXPECT_EQ(c.greys, levels(row(frame(), c.y, 40, 120))) << c.name;
    }
}

TEST_F(FrameGLTest, ACropDimsOutsideItAndOutlinesItInWhite)
{
    m_tools.m_cropTool = Tools::kNewCrop;
    m_tools.m_crop = ilTile(50, 20, 0, 100, 50, 1);
    // The crop covers x 50 to 149 and y 20 to 69. The outline runs half a pixel outside it,
    // through the centres of columns 49 and 150 and rows 19 and 70, so it covers nothing of the
    // cropped picture.
    m_tools.m_cropOutline = {49.5f, 19.5f, 150.5f, 19.5f, 150.5f, 70.5f, 49.5f, 70.5f};
    // Black at alpha 0.65 over the white canvas.
    const Frame dimmed = frame();
    // 255 * (1 - 0.65) is 89.25. The two points lie left of the crop and above it.
    EXPECT_NEAR(89, dimmed.grey(10, 10), 1);
    EXPECT_NEAR(89, dimmed.grey(100, 150), 1);
    EXPECT_EQ(255, dimmed.grey(100, 40));
    // Row 19 is outside the crop and would be 89 too if the outline were drawn before the dimming.
    EXPECT_EQ(255, dimmed.grey(100, 19)) << "the outline over the dimmed area";

    // The rectangle crop tool is asked only with the old selection tools.
    m_tools.m_cropTool = Tools::kRectangleCrop;
    // The crop region and its outline are still set. Only the tool that owns them has changed, so
    // white here means that this tool was not asked.
    EXPECT_EQ(255, frame().grey(10, 10));
    m_tools.m_newTools = false;
    EXPECT_NEAR(89, frame().grey(10, 10), 1);
}

TEST_F(FrameGLTest, OverlaysBelowZeroAndPucksAreDrawnOthersNot)
{
    qo::Reference<ilVQMemoryImg> red(new ilVQMemoryImg(ilSize(10, 10, 1, 4), ilUChar, ilInterleaved));
    for (int i = 0; i < 100; ++i) {
        uint8_t* p = red->getData() + 4 * i;
        p[0] = p[3] = 255;
        p[1] = p[2] = 0;
    }
    // The image covers x 200 to 209 and y 150 to 159, so (205, 155) is well inside it and stays
    // clear of any filtering at its edges.
    void* overlay = viewer().addManipOverlay(red.get(), TpLSVBase::Offset(200, 150), false, 1, false);
    ASSERT_NE(nullptr, overlay);
    EXPECT_EQ(qRgb(255, 0, 0), frame().at(205, 155));
    viewer().setManipOverlayZPosition(overlay, 5, false);
    EXPECT_EQ(qRgb(255, 255, 255), frame().at(205, 155)) << "z 5";
    viewer().setManipOverlayZPosition(overlay, -5, false);
    EXPECT_EQ(qRgb(255, 0, 0), frame().at(205, 155)) << "z -5";
    // The overlay is still at z -5, where it was just drawn in full, so the opacity of about 0.08
    // is what hides it.
    viewer().setManipOverlayOpacity(overlay, 20.0f / 255, false);
    EXPECT_EQ(qRgb(255, 255, 255), frame().at(205, 155)) << "too faint";
    viewer().removeManipOverlay(overlay, false, false);

    viewer().SetPuckImg(red.get());
    // The position is the image's lower left corner: 10 pixels from (20, 30) include (25, 35).
    viewer().SetPuckPosition(20, 30);
    EXPECT_EQ(qRgb(255, 0, 0), frame().at(25, 35));
    viewer().SetPuckImg(nullptr);
}

TEST_F(FrameGLTest, TheFrameRateCounterShowsTopRightWhenAskedFor)
{
    // The canvas is white, so dark pixels in the top right 100 by 30 can come only from the
    // counter. The text itself is compared in the next test.
    auto darkTopRight = [](const Frame& f) {
        int dark = 0;
        for (int y = kHeight - 30; y < kHeight; ++y)
            for (int x = kWidth - 100; x < kWidth; ++x)
                dark += f.grey(x, y) < 128;
        return dark;
    };
    EXPECT_EQ(0, darkTopRight(frame()));
    // Set while the view is already running: the switch takes effect on the frames drawn after it,
    // without a new widget.
    setenv("IKZ_FPS", "1", 1);
    frame();
    const int dark = darkTopRight(frame());
    // The environment belongs to the whole process, so it is put back before further frames are
    // drawn; a counter left on would spoil the pixels of later tests.
    unsetenv("IKZ_FPS");
    EXPECT_GT(dark, 10);
    int darkLeft = 0;
    const Frame plain = frame();
    for (int x = 0; x < 100; ++x)
        darkLeft += plain.grey(x, kHeight - 10) < 128;
    EXPECT_EQ(0, darkLeft);
}


// The rate starts at 0, is frames over seconds once a second has passed, and
// stays until the next second is over; on the engine timers' clock.  Each
// grab draws one frame, and no event runs between them.
TEST_F(FrameGLTest, TheFrameRateCounterShowsZeroFirstAndChangesOnceASecond)
{
    // Not frame(), which draws more than one frame a call and runs events: here the number of
    // frames between two clock readings is what the rate is made of.
    auto grab = [this] { return Frame{m_view.grabFramebuffer()}; };
    const Frame plain = grab();
    setenv("IKZ_FPS", "1", 1);
    // This frame starts the first second at the clock's present time; with no time passed there is
    // no rate yet.
    EXPECT_TRUE(showsCounter("FPS: 0.0", grab(), plain));
    for (int i = 1; i < 32; ++i) {
        // 1/32 is exact in binary, so 31 steps stay below one second and the 32nd reaches it
        // without rounding. A step such as 0.03 could fall on either side.
        m_clock.advance(1.0 / 32);
        ASSERT_TRUE(showsCounter("FPS: 0.0", grab(), plain)) << i;
    }
    m_clock.advance(1.0 / 32);
    // 32 frames have followed the one that started the second, in 1 second: 32.0.
    EXPECT_TRUE(showsCounter("FPS: 32.0", grab(), plain));
    // Slower frames change nothing before the next second is over.
    for (int i = 1; i < 16; ++i) {
        m_clock.advance(1.0 / 16);
        ASSERT_TRUE(showsCounter("FPS: 32.0", grab(), plain)) << i;
    }
    m_clock.advance(1.0 / 16);
    const Frame slower = grab();
    unsetenv("IKZ_FPS");
    // The second count begins afresh: 16 frames in the second just over give 16.0, not an average
    // with the faster one before.
    EXPECT_TRUE(showsCounter("FPS: 16.0", slower, plain));
}


// Hotkeys and dropped files as the canvas controller's neighbours see them.
class KeysAndDrops : public TpCanvasNeighbours
{
public:
    // Each key counts as a hotkey, so whatever the controller passes on is logged in
    // onInstantaneous.
    bool isHotkeyEnabled(int) override { return true; }
    void onInstantaneous(int key) override { m_keys.push_back(key); }
    // Judged by the ending alone, so the paths in the test need not exist on disk.
    bool canReadImageFile(const qoString::IString& path) override { return QString::fromUtf8(path.asUTF8()).endsWith(".png"); }
    bool onDropFiles(const std::vector<qoString::IString>& paths) override
    {
        for (const qoString::IString& path : paths)
            m_dropped.push_back(QString::fromUtf8(path.asUTF8()));
        return true;
    }
    std::vector<int> m_keys;
    QStringList m_dropped;
};

TEST_F(FrameGLTest, KeysAndDroppedImagesReachTheController)
{
    KeysAndDrops neighbours;
    // The neighbours live on this test's stack, so they have to be taken out again before it ends.
    TpCanvasNeighbours::install(&neighbours);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier);
    QCoreApplication::sendEvent(&m_view, &press);
    EXPECT_EQ(std::vector<int>{Qt::Key_B}, neighbours.m_keys);

    auto drop = [this](const QString& name) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(name)});
        // The event keeps a pointer to the data and does not own it; sendEvent returns only after
        // the handling is done, so a local is enough.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&m_view, &enter);
        const bool accepted = enter.isAccepted();
        QDropEvent dropped(QPointF(10, 10), Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Sent even if the drag was refused, which a window system would not do. The check below
        // thus shows that the drop itself turns the file down too.
        QCoreApplication::sendEvent(&m_view, &dropped);
        return accepted;
    };
    EXPECT_TRUE(drop("/tmp/picture.png"));
    EXPECT_FALSE(drop("/tmp/notes.txt"));
    EXPECT_EQ(QStringList{"/tmp/picture.png"}, neighbours.m_dropped) << "a refused drop opens nothing";
    TpCanvasNeighbours::install(nullptr);
}


// The scale is the smaller of the two ratios of page to canvas. For the tall canvas 500/1000 is
// 0.5 and 700/2000 is 0.35, so 0.35 is taken and gives 350 by 700. A canvas without width has no
// ratio and gives an empty rectangle.
TEST(CanvasPrintTest, TheCanvasFillsThePageKeepingItsShape)
{
    struct Case
    {
        const char* name;
        QSizeF page, canvas;
        QRectF expected;
    };
    const Case cases[] = {
        {"tall canvas: the page's height", {500, 700}, {1000, 2000}, {0, 0, 350, 700}},
        {"wide canvas: the page's width", {500, 700}, {2000, 1000}, {0, 0, 500, 250}},
        {"small canvas grows to the page", {500, 700}, {50, 70}, {0, 0, 500, 700}},
        {"empty canvas", {500, 700}, {0, 70}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, TpCanvasPrint::rectForPage(c.page, c.canvas)) << c.name;
    // The rectangle is centred: (500 - 350) / 2 is 75. A scale of 0.5 first shrinks it to 175 by
    // 350, which leaves 162.5 at the sides and 175 above; a scale over 1 is treated as 1.
    EXPECT_EQ(QPointF(75, 0), TpCanvasPrint::locationOfPrintRect({500, 700}, {350, 700}, 1));
    EXPECT_EQ(QPointF(75, 0), TpCanvasPrint::locationOfPrintRect({500, 700}, {350, 700}, 2)) << "at most 1";
    EXPECT_EQ(QPointF(162.5, 175), TpCanvasPrint::locationOfPrintRect({500, 700}, {350, 700}, 0.5));
}

TEST_F(FrameGLTest, PrintingToAFileGivesOnePage)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath("canvas.pdf");
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    // Prints the canvas image and not the frame, so outlines and overlays stay out of it. The
    // view's title becomes the job's name, which pdfinfo reports below as "Untitled".
    ASSERT_TRUE(TpCanvasPrint::print(viewer().GetViewerParms().m_canvasImage.get(), printer, m_view.printJobTitle()));
    QProcess info;
    info.start("pdfinfo", {file});
    // Needs the pdfinfo tool on the machine: if it cannot be started, the wait returns false and
    // the test fails here.
    ASSERT_TRUE(info.waitForFinished(30000));
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QRegularExpression("Pages:\\s+1\\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains("Untitled")) << text.toStdString();
    EXPECT_FALSE(TpCanvasPrint::print(nullptr, printer, "none"));
}


TEST_F(FrameGLTest, TouchPointsOnTheViewArriveAsFingerSamples)
{
    QTouchDevice* screen = QTest::createTouchDevice(QTouchDevice::TouchScreen);
    QWidget* view = &m_view;
    // The temporary sends its points when it is destroyed at the end of the statement, so points
    // chained in one statement arrive as one event.
    QTest::touchEvent(view, screen).press(0, QPoint(50, 60), view);
    EXPECT_EQ(TpQtTouchDevice::connected(), nullptr) << "a touch connects nothing";
    QTest::touchEvent(view, screen).release(0, QPoint(50, 60), view);
    TpQtTouchDevice::connect();
    QTest::touchEvent(view, screen).press(0, QPoint(50, 60), view).press(1, QPoint(150, 60), view);
    // Kept as a copy, because the ids are compared again after the next event has replaced the
    // device's last frame.
    const std::vector<TouchData> frame = TpQtTouchDevice::connected()->lastFrame();
    ASSERT_EQ(2u, frame.size());
    EXPECT_NE(frame[0].fingerId, frame[1].fingerId);
    EXPECT_EQ(TouchData::kDown, frame[0].phase);
    // Backing pixels, y up from the view's bottom.
    EXPECT_FLOAT_EQ(50, frame[0].x);
    EXPECT_FLOAT_EQ(kHeight - 60, frame[0].y);
    EXPECT_FLOAT_EQ(150, frame[1].x);
    // One event with a different state for each finger: each sample has to carry its own point's
    // phase and not the event's.
    QTest::touchEvent(view, screen).move(0, QPoint(55, 60), view).release(1, QPoint(150, 60), view);
    const std::vector<TouchData> next = TpQtTouchDevice::connected()->lastFrame();
    ASSERT_EQ(2u, next.size());
    EXPECT_EQ(frame[0].fingerId, next[0].fingerId) << "a finger keeps its id";
    EXPECT_EQ(TouchData::kMoved, next[0].phase);
    EXPECT_EQ(TouchData::kUp, next[1].phase);
    // The first finger is still down; lifting it ends the touch sequence.
    QTest::touchEvent(view, screen).release(0, QPoint(55, 60), view);

    // A touch pad's points spread over the view from their normalised place.
    QTouchDevice pad;
    pad.setType(QTouchDevice::TouchPad);
    QTouchEvent::TouchPoint point(7);
    point.setState(Qt::TouchPointPressed);
    point.setNormalizedPos(QPointF(0.25, 0.75));
    point.setEllipseDiameters(QSizeF(8, 6));
    QTouchEvent event(QEvent::TouchBegin, &pad, Qt::NoModifier, Qt::TouchPointPressed, {point});
    event.setTimestamp(1500);
    // A view of 300 by 200 at 2 backing pixels a point: x is 0.25 * 300 * 2 = 150, and y, turned
    // over, (1 - 0.75) * 200 * 2 = 100. The finger's size is taken as it is, and the time goes
    // from 1500 milliseconds to 1.5 seconds.
    const std::vector<TouchData> padded = TpQtTouchDevice::translate(event, 300, 200, 2);
    ASSERT_EQ(1u, padded.size());
    EXPECT_FLOAT_EQ(150, padded[0].x);
    EXPECT_FLOAT_EQ(100, padded[0].y);
    EXPECT_FLOAT_EQ(8, padded[0].width);
    EXPECT_FLOAT_EQ(6, padded[0].height);
    EXPECT_DOUBLE_EQ(1.5, padded[0].time);
}


// The brush as a stand-in: the tool manager's pen signals become the engine
// calls a brush makes, with the point in layer-stack coordinates, logged.
class StandInBrush : public TpCanvasNeighbours
{
public:
    void emitPenDown(const TpPenEvent& e) override
    {
        m_log.push_back("BeginBrushStroke");
        point(e);
    }
    void emitPenDrag(const TpPenEvent& e) override { point(e); }
    // Adds no point: the release ends the stroke at the last sample.
    void emitPenUp(const TpPenEvent&) override { m_log.push_back("EndBrushStroke"); }
    void emitPenFlip() override { m_log.push_back("onPenFlip"); }

    void point(const TpPenEvent& e)
    {
        // The event is in view points. The scale makes backing pixels of them, which
        // convertToLayerStackCoords then changes in place, so the order of the two steps matters.
        float x = e.m_x * e.m_viewScale, y = e.m_y * e.m_viewScale;
        TpCoords::convertToLayerStackCoords(x, y);
        m_log.push_back("AddStrokePoint");
        m_points.push_back({x, y, e.m_pressure, e.m_tiltAltitude, e.m_rotation});
    }
    struct Point
    {
        float x, y, pressure, altitude, rotation;
    };
    std::vector<std::string> m_log;
    std::vector<Point> m_points;
};

TEST_F(FrameGLTest, TabletStrokesReachTheBrushOncePerSample)
{
    StandInBrush brush;
    TpCanvasNeighbours::install(&brush);
    const float scale = float(m_view.devicePixelRatioF());
    // If a run asks for a scale, the view must really have it; otherwise the test would pass at
    // scale 1 and prove nothing about backing pixels.
    if (const char* factor = std::getenv("QT_SCALE_FACTOR")) {
        ASSERT_FLOAT_EQ(float(std::atof(factor)), scale);
    }
    const int height = m_view.QWidget::height();
    auto tablet = [&](QEvent::Type type, QPointF at, qreal pressure, QTabletEvent::PointerType pointer =
                                                                          QTabletEvent::Pen) {
        // No tilt and a rotation of 30 degrees, which come out below as altitude 90 and rotation
        // 30. A release has no button down.
        QTabletEvent event(type, at, m_view.mapToGlobal(at.toPoint()), QTabletEvent::Stylus, pointer, pressure, 0, 0,
                           0, 30, 0, Qt::NoModifier, 1, type == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton,
                           type == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton);
        // Qt delivers proximity events to the application object and not to a widget, so the test
        // does the same.
        QCoreApplication::sendEvent(type == QEvent::TabletEnterProximity ? qApp : static_cast<QObject*>(&m_view),
                                    &event);
        // Qt makes mouse events of a tablet event that nobody accepts, which would draw the stroke
        // twice.
        EXPECT_TRUE(type == QEvent::TabletEnterProximity || event.isAccepted());
    };
    tablet(QEvent::TabletPress, QPointF(20, 30), 0.2);
    for (int i = 1; i <= 20; ++i)
        tablet(QEvent::TabletMove, QPointF(20 + 5 * i, 30 + i), 0.2 + 0.04 * i);
    // A pressure change without a move: one more point at the same place.
    tablet(QEvent::TabletMove, QPointF(120, 50), 1.0);
    // The mouse events Qt makes of a tablet's add nothing.
    QMouseEvent synthesized(QEvent::MouseMove, QPointF(130, 60), QPointF(130, 60), m_view.mapToGlobal(QPoint(130, 60)),
                            Qt::NoButton, Qt::LeftButton, Qt::NoModifier, Qt::MouseEventSynthesizedBySystem);
    QCoreApplication::sendEvent(&m_view, &synthesized);
    tablet(QEvent::TabletRelease, QPointF(120, 50), 0);

    std::vector<std::string> expected = {"BeginBrushStroke"};
    // 1 press, 20 moves and 1 more sample at the last place make 22 points; the synthesized mouse
    // move and the release add none.
    expected.insert(expected.end(), 22, "AddStrokePoint");
    expected.push_back("EndBrushStroke");
    EXPECT_EQ(expected, brush.m_log);
    ASSERT_EQ(22u, brush.m_points.size());
    // y up from the bottom, in backing pixels; the canvas is the view here.
    EXPECT_FLOAT_EQ(20 * scale, brush.m_points[0].x);
    EXPECT_FLOAT_EQ((height - 30) * scale, brush.m_points[0].y);
    EXPECT_FLOAT_EQ(brush.m_points[20].x, brush.m_points[21].x);
    EXPECT_FLOAT_EQ(brush.m_points[20].y, brush.m_points[21].y);
    // Only the order and the upper limit are checked, so the test does not fix how the pen's
    // pressure is mapped.
    for (size_t i = 1; i < brush.m_points.size(); ++i)
        EXPECT_GE(brush.m_points[i].pressure, brush.m_points[i - 1].pressure) << i;
    EXPECT_GT(brush.m_points.back().pressure, brush.m_points.front().pressure);
    EXPECT_LE(brush.m_points.back().pressure, 1.0f);
    EXPECT_FLOAT_EQ(90, brush.m_points[0].altitude) << "an upright pen";
    EXPECT_FLOAT_EQ(30, brush.m_points[0].rotation);

    // The eraser end comes near: a flip, before the second stroke.
    brush.m_log.clear();
    tablet(QEvent::TabletEnterProximity, QPointF(50, 50), 0, QTabletEvent::Eraser);
    tablet(QEvent::TabletPress, QPointF(50, 50), 0.5, QTabletEvent::Eraser);
    tablet(QEvent::TabletRelease, QPointF(50, 50), 0, QTabletEvent::Eraser);
    // The flip comes once, from the approach; the press with the eraser end must not report it
    // again.
    EXPECT_EQ((std::vector<std::string>{"onPenFlip", "BeginBrushStroke", "AddStrokePoint", "EndBrushStroke"}),
              brush.m_log);
    TpCanvasNeighbours::install(nullptr);
}

// A brush whose every sample damages the canvas under it, as a stroke does.
class DamagingBrush : public TpCanvasNeighbours
{
public:
    // The press damages the canvas like any later sample, so a stroke can ask for a frame from its
    // first point on.
    void emitPenDown(const TpPenEvent& e) override { emitPenDrag(e); }
    void emitPenDrag(const TpPenEvent& e) override
    {
        // Uses backing pixels directly as layer-stack pixels, which holds because the canvas here
        // is unscaled and fills the view.
        PaintCore.DamageRegion(ilTile(int(e.m_x * e.m_viewScale), int(e.m_y * e.m_viewScale), 0, 4, 4, 1), -2);
    }
};

// A sample that paints is drawn at once when a tick has passed since the
// last frame, without waiting for the engine's timed screen update; else the
// frame is held for the next tick, so at most one frame goes out a tick.
// Grabs draw a frame at once, with no event between.
TEST_F(FrameGLTest, AStrokesFramesFollowItsSamplesAtMostOncePerTick)
{
    DamagingBrush brush;
    TpCanvasNeighbours::install(&brush);
    auto tablet = [&](QEvent::Type type, QPointF at) {
        QTabletEvent event(type, at, m_view.mapToGlobal(at.toPoint()), QTabletEvent::Stylus, QTabletEvent::Pen, 0.5,
                           0, 0, 0, 0, 0, Qt::NoModifier, 1, Qt::LeftButton, Qt::LeftButton);
        QCoreApplication::sendEvent(&m_view, &event);
    };
    // Draws a frame and so uses up the current tick: the press that follows comes too early to be
    // drawn at once.
    m_view.grabFramebuffer();
    tablet(QEvent::TabletPress, QPointF(20, 30));
    EXPECT_TRUE(m_view.isFramePending()) << "no tick since the last frame";
    const int frames = m_view.framesDrawn();
    m_view.timerUpdate();
    // The tick hands the held frame over, which ends the pending state before anything is drawn.
    // The drawing itself comes with the event loop, hence the wait.
    EXPECT_FALSE(m_view.isFramePending());
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_view.framesDrawn() > frames; }, 5000));

    // A tick without a frame: the next sample is drawn at once.
    m_view.grabFramebuffer();
    // Nothing is pending at this tick, so it only marks that a new frame may go out at once.
    m_view.timerUpdate();
    tablet(QEvent::TabletMove, QPointF(30, 32));
    EXPECT_FALSE(m_view.isFramePending());
    const int now = m_view.framesDrawn();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_view.framesDrawn() > now; }, 5000));

    // A sample that paints nothing asks for no frame (one would be held).
    TpCanvasNeighbours::install(nullptr);
    // The grab comes after the last tick on purpose: a frame asked for now would be held and show
    // as pending, so its absence proves that none was asked for.
    m_view.grabFramebuffer();
    tablet(QEvent::TabletMove, QPointF(40, 34));
    EXPECT_FALSE(m_view.isFramePending());
    QTabletEvent up(QEvent::TabletRelease, QPointF(40, 34), m_view.mapToGlobal(QPoint(40, 34)), QTabletEvent::Stylus,
                    QTabletEvent::Pen, 0, 0, 0, 0, 0, 0, Qt::NoModifier, 1, Qt::NoButton, Qt::NoButton);
    // Ends the stroke, so that the view is not left with a pen down when the fixture is taken
    // apart.
    QCoreApplication::sendEvent(&m_view, &up);
}

} // namespace
