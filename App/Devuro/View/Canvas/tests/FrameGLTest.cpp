// The frame of the canvas widget over a document on a real GL context
// (Mesa's software renderer under Xvfb): the tools' outlines, the selection's
// marching ants and the overlay images, read back from the frame drawn.
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include "ManualTimerClock.h"
#include "MaskImageManager.h"
#include "PaintManager.h"
#include "TpCanvasOverlayTools.h"
#include "TpCocoaLayerStackView.h"
#include "TpCocoaRazereViva.h"
#include "TpDevuroDocument.h"
#include "TpEngineTimers.h"
#include "TpLayerStackFrame.h"
#include "TpMacRazereVivaController.h"
#include "ilSmartImage.h"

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
        return tool == m_outlineTool ? m_outline : std::vector<float>();
    }
    bool isTransformingTempLayer() override { return m_transforming; }
    std::vector<std::vector<float>> transformBoundary() override { return m_boundary; }
    std::vector<Curve> perspectiveCurves() override { return m_curves; }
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

class FrameGLTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tools::install(&m_tools);
        m_view.resize(kWidth, kHeight);
        m_controller.setView(&m_view);
        m_view.setController(&m_controller);
        m_view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view));
        ASSERT_TRUE(m_controller.init(nullptr));
        ASSERT_GE(m_view.createCanvas(0, 0), 0);
        ASSERT_TRUE(m_controller.setDocument(&m_document, false, true));
        ASSERT_EQ(m_document.GetLayerStackHandle(), PaintCore.GetCurrentLayerStack());
    }

    void TearDown() override
    {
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
        QRgb at(int x, int y) const { return image.pixel(x, kHeight - 1 - y) | 0xff000000u; }
        int grey(int x, int y) const { return qGray(at(x, y)); }
    };

    void nextFrame()
    {
        const int before = m_view.framesDrawn();
        m_view.redrawAllNoDamage();
        m_view.timerUpdate();
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_view.framesDrawn() > before; }, 5000));
    }

    Frame frame()
    {
        nextFrame();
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

    // A rectangle selected in the engine's mask, in layer-stack pixels.
    static void select(const ilTile& box)
    {
        const uint8_t zero = 0, full = 255;
        qo::Reference<ilSmartImage> image(new ilSmartImage(ilPixel(ilUChar, 1, &zero)));
        image->fillTile3D(box.x, box.y, 0, box.nx, box.ny, 1, &full, nullptr, nullptr);
        mask().setZUZImage(image.get());
    }

    ManualTimerClock m_clock;
    ScriptedTools m_tools;
    TpDevuroDocument m_document;
    TpMacRazereVivaController m_controller;
    TpCocoaRazereViva m_view;
};

TEST_F(FrameGLTest, TheSelectionShowsMarchingAntsThatStepEvery60MsUntilDeselected)
{
    select(ilTile(40, 50, 0, 100, 70, 1));
    const Frame first = frame();
    const int timer = viewer().selectionAntsTimerId();
    ASSERT_GT(timer, 0);
    EXPECT_TRUE(TpEngineTimers::theOne().running(timer));

    // The bottom edge of the outline runs through the centres of row 49,
    // dashes of 4 black and 4 white pixels.
    const std::vector<int> before = row(first, 49, 44, 136);
    for (size_t i = 4; i < before.size(); ++i)
        ASSERT_EQ(before[i - 4] < 128, before[i] >= 128) << i;
    EXPECT_EQ(255, first.grey(90, 80)) << "inside the selection the canvas shows";

    // 59 ms change nothing; at 60 ms the dashes move one step.
    m_clock.advance(0.059);
    EXPECT_EQ(before, row(frame(), 49, 44, 136));
    m_clock.advance(0.001);
    const std::vector<int> after = row(frame(), 49, 44, 136);
    EXPECT_NE(before, after);
    int shifted = 0;
    for (size_t i = 0; i + 1 < before.size(); ++i)
        shifted += before[i] == after[i + 1] || before[i + 1] == after[i];
    EXPECT_EQ(int(before.size()) - 1, shifted) << "one pixel along the line";

    // Deselecting stops the timer at the next frame.
    mask().clear();
    EXPECT_TRUE(TpEngineTimers::theOne().running(timer));
    const Frame gone = frame();
    EXPECT_EQ(0, viewer().selectionAntsTimerId());
    EXPECT_FALSE(TpEngineTimers::theOne().running(timer));
    EXPECT_EQ(std::vector<int>(92, 255), row(gone, 49, 44, 136));
}

} // namespace
