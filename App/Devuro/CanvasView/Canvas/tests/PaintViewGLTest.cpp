// The stand-alone paint view on a real GL context, and its document.
#include <vector>

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "PaintManager.h"
#include "TpCocoaDocument.h"
#include "TpCocoaLayerStackView.h"
#include "TpCocoaSimpleRazereViva.h"
#include "ViewerParms.h"

namespace {

// Keeps the radius of every point it adds.
class RecordingPaintView : public TpCocoaSimpleRazereViva
{
public:
    std::vector<float> m_radii;

protected:
    // Notes the radius, then passes the point on unchanged, so strokes are still painted.
    void addStrokePoint(float x, float y, float radius, float flow) override
    {
        m_radii.push_back(radius);
        TpCocoaSimpleRazereViva::addStrokePoint(x, y, radius, flow);
    }
};

// Gives each test its own shown view, whose layer stack is the current one. A failed ASSERT in
// SetUp keeps the test body from running.
class PaintViewGLTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previous = PaintCore.GetCurrentLayerStack();
        m_view.resize(200, 150);
        m_view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view));
        m_view.createCanvas();
        ASSERT_GE(m_view.layerStack(), 0);
        ASSERT_EQ(m_view.layerStack(), PaintCore.GetCurrentLayerStack());
    }

    void nextFrame()
    {
        // The count is taken before update(), which only schedules a repaint; the wait ends once a
        // further frame has been counted.
        const int before = m_view.framesDrawn();
        m_view.update();
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_view.framesDrawn() > before; }, 5000));
    }

    // Looks the image up afresh on each call. The raw pointer holds no ownership, so fetch it
    // again after a resize instead of keeping it.
    ilVQMemoryImg* frameBuffer()
    {
        auto* viewer = static_cast<TpCocoaLayerStackView*>(PaintCore.GetViewer(m_view.layerStack()));
        return viewer->GetViewerParms().m_vfbParms.m_image.get();
    }

    int m_previous = -1;
    RecordingPaintView m_view;
};

TEST_F(PaintViewGLTest, PressureSetsTheRadiusAndALockedViewStartsNoStroke)
{
    m_view.penDown();
    ASSERT_TRUE(PaintCore.InBrushStroke());
    // Pressures 1, 0 and 2 give radii 1.4, 1.1 and 1.4: zero pressure still adds a point, and 2
    // counts as 1.
    m_view.penDrag(50, 50, 1);
    m_view.penDrag(60, 50, 0);
    m_view.penDrag(70, 50, 2);
    m_view.penUp();
    EXPECT_FALSE(PaintCore.InBrushStroke());
    ASSERT_EQ(3u, m_view.m_radii.size());
    EXPECT_FLOAT_EQ(1.4f, m_view.m_radii[0]);
    EXPECT_FLOAT_EQ(1.1f, m_view.m_radii[1]);
    EXPECT_FLOAT_EQ(1.4f, m_view.m_radii[2]) << "pressure held to 1";

    m_view.setLocked(true);
    EXPECT_EQ(Qt::ForbiddenCursor, m_view.cursor().shape());
    m_view.penDown();
    m_view.penDrag(50, 50, 1);
    EXPECT_FALSE(PaintCore.InBrushStroke());
    EXPECT_EQ(3u, m_view.m_radii.size());
    m_view.setLocked(false);
    EXPECT_NE(Qt::ForbiddenCursor, m_view.cursor().shape());
}

TEST_F(PaintViewGLTest, AStrokeShowsOnTheView)
{
    nextFrame();
    // Image rows count down from the top while the pen's y counts up from the bottom, so in a view
    // 150 high y 75 is row 149 - 75 = 74.
    EXPECT_GE(qGray(m_view.grabFramebuffer().pixel(100, 149 - 75)), 250);
    m_view.penDown();
    // Steps of 2 from 40 to 160 make 61 points, one of them exactly on x 100, the column sampled
    // below.
    for (int x = 40; x <= 160; x += 2)
        m_view.penDrag(float(x), 75, 1);
    m_view.penUp();
    nextFrame();
    EXPECT_LT(qGray(m_view.grabFramebuffer().pixel(100, 149 - 75)), 200);
}

TEST_F(PaintViewGLTest, AResizeMakesANewFrameBufferBeforeTheNextFrame)
{
    nextFrame();
    ASSERT_EQ(200, frameBuffer()->getWidth());
    m_view.resize(240, 100);
    nextFrame();
    EXPECT_EQ(240, frameBuffer()->getWidth());
    EXPECT_EQ(100, frameBuffer()->getHeight());
}

TEST_F(PaintViewGLTest, ClosingBringsThePreviousStackBack)
{
    const int stack = m_view.layerStack();
    {
        // The inner block destroys the second view before the last check, which relies on that to
        // find the first stack current again.
        RecordingPaintView second;
        second.resize(50, 50);
        second.createCanvas();
        EXPECT_NE(stack, second.layerStack());
    }
    EXPECT_EQ(stack, PaintCore.GetCurrentLayerStack());
}

TEST(CocoaDocumentTest, AnImageIsWrittenInTheFormatOfItsName)
{
    QTemporaryDir folder;
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(8, 4, 1, 4), ilUChar, ilInterleaved));
    // 8 by 4 pixels with 4 one-byte channels make 128 bytes.
    std::fill_n(image->getData(), 8 * 4 * 4, uint8_t(200));
    TpCocoaDocument document;
    document.setImage(image.get());
    const QString file = folder.filePath("small.png");
    EXPECT_TRUE(document.writeTo(file));
    EXPECT_TRUE(document.didSucceed());
    EXPECT_TRUE(QFileInfo(file).size() > 0);
    EXPECT_EQ(QFileInfo(file).lastModified(), document.lastModified());
    // Nothing creates the folder "missing", so this write fails, and didSucceed() must then report
    // it and not the earlier success.
    EXPECT_FALSE(document.writeTo(folder.filePath("missing/small.png")));
    EXPECT_FALSE(document.didSucceed());
    document.close();

    EXPECT_EQ(QString("\n/tmp/a/b.png"), TpCocoaDocument::describe("/tmp/a/b.png", ""));
    EXPECT_EQ(QString("\nsaved: /tmp/b.png"), TpCocoaDocument::describe("/tmp/b.png", "saved"));
}

} // namespace
