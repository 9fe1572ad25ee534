// The canvas widget on a real GL context (Mesa's software renderer under
// Xvfb): what it shows against the engine's composite.
#include <cmath>
#include <functional>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QTest>

#include <GL/gl.h>

#include "LayerStackTransform.h"
#include "PSDBlendMode.h"
#include "PaintManager.h"
#include "TpCanvasGLFunctions.h"
#include "TpCanvasWindowScrollers.h"
#include "TpCocoaLayerStackView.h"
#include "TpCocoaRazereViva.h"
#include "TpCocoaTabletManager.h"
#include "TpHostCallBacks.h"
#include "TpMacRendererOpenGL.h"
#include "ViewerParms.h"
#include "agSetup.h"

namespace {

// Reads each frame back inside paintGL, from the buffer it was drawn into:
// RGBA rows, the bottom one first, as the canvas image keeps them.
class ReadBackCanvasView : public TpCocoaRazereViva
{
public:
    std::vector<uint8_t> m_pixels;

protected:
    void paintGL() override
    {
        TpCocoaRazereViva::paintGL();
        const int w = widthInPixel(), h = heightInPixel();
        m_pixels.assign(size_t(w) * h * 4, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, m_pixels.data());
    }
};

class CanvasViewGLTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_view.resize(300, 200);
        m_view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view));
    }

    // Ticks the frame timer until a frame has been drawn since now.
    void nextFrame()
    {
        const int before = m_view.framesDrawn();
        m_view.timerUpdate();
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_view.framesDrawn() > before; }, 5000));
    }

    static void handlePostedEvents()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    ilVQMemoryImg& canvasImage()
    {
        auto* viewer = static_cast<TpCocoaLayerStackView*>(PaintCore.GetViewer(m_view.firstLayerStack()));
        return *viewer->GetViewerParms().m_canvasImage;
    }

    // The frame's pixel against the canvas image's (whose row 0 is the
    // bottom one), within one per channel.
    static bool same(QRgb shown, const uint8_t* expected)
    {
        return std::abs(qRed(shown) - expected[0]) <= 1 && std::abs(qGreen(shown) - expected[1]) <= 1 &&
               std::abs(qBlue(shown) - expected[2]) <= 1;
    }

    TpVFBParms& frameBuffer()
    {
        auto* viewer = static_cast<TpCocoaLayerStackView*>(PaintCore.GetViewer(m_view.firstLayerStack()));
        return viewer->GetViewerParms().m_vfbParms;
    }

    ReadBackCanvasView m_view;
};

TEST_F(CanvasViewGLTest, TheFirstCanvasIsWhiteAndAFrameShowsTheComposite)
{
    ASSERT_GE(m_view.createCanvas(0, 0), 0);
    nextFrame();
    const QImage first = m_view.grabFramebuffer();
    ASSERT_EQ(QSize(300, 200), first.size());
    for (int y = 0; y < first.height(); y += 7)
        for (int x = 0; x < first.width(); x += 5)
            ASSERT_EQ(qRgb(255, 255, 255), (first.pixel(x, y) | 0xFF000000u)) << x << "," << y;

    // A layer of a gradient over the white layer, premultiplied, half opaque.
    qo::Reference<ilVQMemoryImg> layer(new ilVQMemoryImg(ilSize(300, 200, 1, 4), ilUChar, ilInterleaved));
    uint8_t* p = layer->getData();
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x, p += 4) {
            p[0] = uint8_t(x * 128 / 300);
            p[1] = uint8_t(y * 128 / 200);
            p[2] = 64;
            p[3] = 128;
        }
    PaintCore.AddLayer(layer.get(), nullptr, false, false, false, -2, false, 0, 0, -2, true, false, false, nullptr,
                       false);
    PaintCore.DamageRegion(ilTile(0, 0, 0, 300, 200, 1), -2);
    PaintCore.UpdateImagePlaneBits(true, true, -2, true);
    m_view.redrawAll();
    nextFrame();
    const QImage shown = m_view.grabFramebuffer();
    ilVQMemoryImg& composite = canvasImage();
    ASSERT_EQ(300, composite.getWidth());
    const uint8_t* pixels = composite.getData();
    // The composite must differ from white for the comparison to mean anything.
    EXPECT_LT(pixels[0], 250);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
            ASSERT_TRUE(same(shown.pixel(x, 199 - y), pixels + (size_t(y) * 300 + x) * 4))
                << x << "," << y << " shows " << std::hex << shown.pixel(x, 199 - y);
}

TEST_F(CanvasViewGLTest, AtMostOneFramePerTickAndNoneWhileBlocked)
{
    ASSERT_GE(m_view.createCanvas(0, 0), 0);
    nextFrame();
    const int frames = m_view.framesDrawn();
    // Two redraws in one tick: one frame.
    m_view.redrawAllNoDamage();
    m_view.redrawAllNoDamage();
    nextFrame();
    EXPECT_EQ(frames + 1, m_view.framesDrawn());

    // Blocked: the frame is held, and goes out at the first tick after.  A
    // tick's frame is drawn by the events it posts, so handling every posted
    // event shows whether it asked for one, without waiting for time.
    EXPECT_FALSE(m_view.blockRedraw(true));
    m_view.redrawAllNoDamage();
    m_view.timerUpdate();
    handlePostedEvents();
    EXPECT_EQ(frames + 1, m_view.framesDrawn());
    EXPECT_TRUE(m_view.isFramePending());
    EXPECT_TRUE(m_view.blockRedraw(false));
    m_view.timerUpdate();
    handlePostedEvents();
    EXPECT_EQ(frames + 2, m_view.framesDrawn()) << "the held frame goes out at the tick";
}

TEST_F(CanvasViewGLTest, ADamageUploadsOnlyTheTexturesUnderIt)
{
    m_view.resize(1200, 800);
    ASSERT_GE(m_view.createCanvas(0, 0), 0);
    qo::Reference<ilVQMemoryImg> dot(new ilVQMemoryImg(ilSize(1200, 800, 1, 4), ilUChar, ilInterleaved));
    uint8_t* p = dot->getData() + (size_t(100) * 1200 + 100) * 4;
    p[0] = 255;
    p[3] = 255;
    PaintCore.AddLayer(dot.get(), nullptr, false, false, false, -2, false, 0, 0, -2, true, false, false, nullptr,
                       false);
    PaintCore.UpdateImagePlaneBits(true, true, -2, true);
    m_view.redrawAll();
    nextFrame();
    EXPECT_EQ(qRgb(255, 0, 0), m_view.grabFramebuffer().pixel(100, 799 - 100) | 0xFF000000u);

    // A damage inside the first texture re-uploads that texture only.
    TpCanvasGLFunctions::theOne().resetUploadedTextures();
    PaintCore.DamageRegion(ilTile(100, 100, 0, 1, 1, 1), -2);
    PaintCore.UpdateImagePlaneBits(true, true, -2, false);
    m_view.display();
    nextFrame();
    EXPECT_EQ(1u, TpCanvasGLFunctions::theOne().uploadedTextures().size());
}

TEST_F(CanvasViewGLTest, ThreeBlendedLayersWiderThanTwoTexturesShowTheComposite)
{
    const int w = 1500, h = 900;
    m_view.resize(w, h);
    ASSERT_GE(m_view.createCanvas(0, 0), 0);
    struct Layer
    {
        PSDBlendMode mode;
        float opacity;
        int seed;
    };
    const Layer layers[] = {{kPSDBlendNormal, 1.0f, 1}, {kPSDBlendMultiply, 0.6f, 2}, {kPSDBlendScreen, 0.8f, 3}};
    for (const Layer& layer : layers) {
        qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(w, h, 1, 4), ilUChar, ilInterleaved));
        uint8_t* p = image->getData();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x, p += 4) {
                const int alpha = 128 + (x * layer.seed + y) % 128;
                p[0] = uint8_t((x * 7 * layer.seed) % (alpha + 1));
                p[1] = uint8_t((y * 5 + layer.seed * 40) % (alpha + 1));
                p[2] = uint8_t(((x + y) * 3) % (alpha + 1));
                p[3] = uint8_t(alpha);
            }
        PaintCore.AddLayer(image.get(), nullptr, false, false, false, -2, false, 0, 0, -2, true, false, false,
                           nullptr, false);
        void* handle = PaintCore.GetLayerHandle(PaintCore.GetCurrentLayer(-2), -2, false);
        PaintCore.SetLayerBlendMode(::PSDBlendMode(layer.mode), handle, -2);
        PaintCore.SetLayerOpacity(layer.opacity, PaintCore.GetCurrentLayer(-2), -2);
    }
    PaintCore.DamageRegion(ilTile(0, 0, 0, w, h, 1), -2);
    PaintCore.UpdateImagePlaneBits(true, true, -2, true);
    m_view.redrawAll();
    nextFrame();
    const QImage shown = m_view.grabFramebuffer();
    ilVQMemoryImg& composite = canvasImage();
    ASSERT_EQ(w, composite.getWidth());
    const uint8_t* pixels = composite.getData();
    // Every pixel, the texture seams at x 509/510 and 1019/1020 included.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_TRUE(same(shown.pixel(x, h - 1 - y), pixels + (size_t(y) * w + x) * 4))
                << x << "," << y << " shows " << std::hex << shown.pixel(x, h - 1 - y);
    // The same frame read back inside the drawing.
    ASSERT_EQ(size_t(w) * h * 4, m_view.m_pixels.size());
    for (size_t i = 0; i < size_t(w) * h; ++i) {
        const uint8_t* read = m_view.m_pixels.data() + 4 * i;
        ASSERT_TRUE(same(qRgb(read[0], read[1], read[2]), pixels + 4 * i)) << i % w << "," << i / w;
    }
}

// The frame buffer holds the part of the canvas the view shows, scaled but
// not turned, and is made again only when that part changes.
TEST_F(CanvasViewGLTest, TheFrameBufferIsSizedToTheCanvasTheViewShows)
{
    ASSERT_GE(m_view.createCanvas(0, 0), 0);
    // Red left of canvas x 150, blue right of it.
    qo::Reference<ilVQMemoryImg> halves(new ilVQMemoryImg(ilSize(300, 200, 1, 4), ilUChar, ilInterleaved));
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) {
            uint8_t* p = halves->getData() + (size_t(y) * 300 + x) * 4;
            p[x < 150 ? 0 : 2] = 255;
            p[3] = 255;
        }
    PaintCore.AddLayer(halves.get(), nullptr, false, false, false, -2, false, 0, 0, -2, true, false, false,
                       nullptr, false);
    PaintCore.UpdateImagePlaneBits(true, true, -2, true);
    LayerStackTransform* transform = PaintCore.GetLayerStackTransform(-2);
    ASSERT_NE(nullptr, transform);
    // The view's centre stays where it is; the pan moves the canvas left.
    // Unturned, the transform has no centre.
    auto zoom = [&](float s, float pan) {
        transform->m_scaleX = transform->m_scaleY = s;
        transform->m_centreX = transform->m_centreY = 0;
        transform->m_offsetX = s * 150 - 150 + pan;
        transform->m_offsetY = s * 100 - 100;
        transform->RegenMatrix();
        m_view.redrawAll();
        nextFrame();
    };
    const uint8_t red[] = {255, 0, 0}, blue[] = {0, 0, 255};
    auto grey = [](QRgb c) {
        return qRed(c) >= 127 && qRed(c) <= 128 && qGreen(c) == qRed(c) && qBlue(c) == qRed(c);
    };
    const struct
    {
        const char* name;
        float scale, pan;
        int width, height, originX; // of the frame buffer, in the view
        int seam;                   // the view x where red meets blue
    } cases[] = {
        {"whole canvas at 1", 1, 0, 300, 200, 0, 150},
        {"zoomed out: the canvas and grey round it", 0.5f, 0, 150, 100, 75, 150},
        {"zoomed in: only the part shown", 2, 0, 300, 200, 0, 150},
        {"zoomed in and panned", 2, 40, 300, 200, 0, 110},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        zoom(c.scale, c.pan);
        const TpVFBParms& buffer = frameBuffer();
        ASSERT_TRUE(buffer.m_image);
        EXPECT_EQ(c.width, buffer.m_image->getWidth());
        EXPECT_EQ(c.height, buffer.m_image->getHeight());
        EXPECT_EQ(c.originX, buffer.m_originX);
        const QImage shown = m_view.grabFramebuffer();
        // Rows are read from the top; the canvas's middle row lies at view y 100.
        EXPECT_TRUE(same(shown.pixel(c.seam - 3, 100), red)) << std::hex << shown.pixel(c.seam - 3, 100);
        EXPECT_TRUE(same(shown.pixel(c.seam + 3, 100), blue)) << std::hex << shown.pixel(c.seam + 3, 100);
        if (c.scale < 1) {
            // Outside the canvas, which now fills the middle half of the view.
            for (const QPoint& p : {QPoint(10, 100), QPoint(290, 100), QPoint(150, 10), QPoint(150, 190)})
                EXPECT_TRUE(grey(shown.pixel(p))) << p.x() << "," << p.y() << std::hex << " " << shown.pixel(p);
        }
    }

    // Another frame over the same view keeps its buffer.
    const ilVQMemoryImg* kept = frameBuffer().m_image.get();
    m_view.redrawAll();
    nextFrame();
    EXPECT_EQ(kept, frameBuffer().m_image.get());
}

TEST_F(CanvasViewGLTest, AFlatCanvasTurnedAndZoomedOutShowsNoSeams)
{
    m_view.resize(1200, 800);
    ASSERT_GE(m_view.createCanvas(0, 0), 0);
    // One opaque colour over a canvas of 3 x 2 textures.
    qo::Reference<ilVQMemoryImg> flat(new ilVQMemoryImg(ilSize(1200, 800, 1, 4), ilUChar, ilInterleaved));
    for (size_t i = 0; i < size_t(1200) * 800; ++i) {
        uint8_t* p = flat->getData() + 4 * i;
        p[0] = 200, p[1] = 40, p[2] = 90, p[3] = 255;
    }
    PaintCore.AddLayer(flat.get(), nullptr, false, false, false, -2, false, 0, 0, -2, true, false, false, nullptr,
                       false);
    PaintCore.UpdateImagePlaneBits(true, true, -2, true);
    // A quarter of its size, turned by 10 degrees about the view's centre.
    const float s = 0.25f, angle = 10;
    LayerStackTransform* transform = PaintCore.GetLayerStackTransform(-2);
    ASSERT_NE(nullptr, transform);
    transform->m_scaleX = transform->m_scaleY = s;
    transform->m_angle = angle;
    transform->m_centreX = 600;
    transform->m_centreY = 400;
    transform->m_offsetX = s * 600 - 600;
    transform->m_offsetY = s * 400 - 400;
    transform->RegenMatrix();
    m_view.redrawAll();
    nextFrame();
    const QImage shown = m_view.grabFramebuffer();
    const double a = angle * 3.14159265358979 / 180, c = std::cos(a), sn = std::sin(a);
    int inside = 0;
    for (int y = 0; y < 800; ++y)
        for (int x = 0; x < 1200; ++x) {
            // The canvas point under the pixel's centre, turned back.
            const double dx = x + 0.5 - 600, dy = y + 0.5 - 400;
            const double qx = (c * dx + sn * dy + 600 + transform->m_offsetX) / s;
            const double qy = (-sn * dx + c * dy + 400 + transform->m_offsetY) / s;
            const double margin = 2 / s;
            if (qx < margin || qx > 1200 - margin || qy < margin || qy > 800 - margin)
                continue;
            ++inside;
            ASSERT_EQ(qRgb(200, 40, 90), shown.pixel(x, 799 - y) | 0xff000000u) << x << "," << y;
        }
    EXPECT_GT(inside, 40000);
}

// How the frame samples the textures of its frame buffer.
class CanvasSamplingGLTest : public CanvasViewGLTest
{
};

// Unturned, the frame buffer is moved only by whole pixels: the frame shows
// each of its pixels as it is, at every zoom.
TEST_F(CanvasSamplingGLTest, AnUnturnedFrameShowsItsFrameBufferExactly)
{
    ASSERT_GE(m_view.createCanvas(0, 0), 0);
    qo::Reference<ilVQMemoryImg> noise(new ilVQMemoryImg(ilSize(300, 200, 1, 4), ilUChar, ilInterleaved));
    uint32_t state = 12345;
    for (size_t i = 0; i < size_t(300) * 200; ++i) {
        uint8_t* p = noise->getData() + 4 * i;
        for (int c = 0; c < 3; ++c) {
            state = state * 1664525u + 1013904223u;
            p[c] = uint8_t(state >> 24);
        }
        p[3] = 255;
    }
    PaintCore.AddLayer(noise.get(), nullptr, false, false, false, -2, false, 0, 0, -2, true, false, false, nullptr,
                       false);
    PaintCore.UpdateImagePlaneBits(true, true, -2, true);
    LayerStackTransform* transform = PaintCore.GetLayerStackTransform(-2);
    ASSERT_NE(nullptr, transform);
    const struct
    {
        const char* name;
        float scale, panX, panY;
    } cases[] = {
        {"whole canvas at 1", 1, 0, 0},
        {"zoomed in and panned", 2, 37, -11},
        {"zoomed out", 0.5f, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        transform->m_scaleX = transform->m_scaleY = c.scale;
        transform->m_centreX = transform->m_centreY = 0;
        transform->m_offsetX = c.scale * 150 - 150 + c.panX;
        transform->m_offsetY = c.scale * 100 - 100 + c.panY;
        transform->RegenMatrix();
        m_view.redrawAll();
        nextFrame();
        const QImage shown = m_view.grabFramebuffer();
        const TpVFBParms& buffer = frameBuffer();
        ASSERT_TRUE(buffer.m_image);
        const int bw = buffer.m_image->getWidth(), bh = buffer.m_image->getHeight();
        const uint8_t* pixels = buffer.m_image->getData();
        int compared = 0;
        for (int y = 0; y < bh; ++y)
            for (int x = 0; x < bw; ++x) {
                const int vx = buffer.m_originX + x, vy = buffer.m_originY + y;
                if (vx < 0 || vy < 0 || vx >= 300 || vy >= 200)
                    continue;
                const uint8_t* expected = pixels + (size_t(y) * bw + x) * 4;
                ASSERT_EQ(qRgb(expected[0], expected[1], expected[2]), shown.pixel(vx, 199 - vy) | 0xff000000u)
                    << x << "," << y;
                ++compared;
            }
        EXPECT_GE(compared, 150 * 100);
    }
}

// Turned, the frame buffer is filtered between its pixels, also after an
// unturned frame of the same textures.
TEST_F(CanvasSamplingGLTest, ATurnedFrameBlendsNeighbouringPixels)
{
    ASSERT_GE(m_view.createCanvas(0, 0), 0);
    // Black and white columns of one pixel.
    qo::Reference<ilVQMemoryImg> stripes(new ilVQMemoryImg(ilSize(300, 200, 1, 4), ilUChar, ilInterleaved));
    for (size_t i = 0; i < size_t(300) * 200; ++i) {
        uint8_t* p = stripes->getData() + 4 * i;
        p[0] = p[1] = p[2] = (i % 300) % 2 ? 255 : 0;
        p[3] = 255;
    }
    PaintCore.AddLayer(stripes.get(), nullptr, false, false, false, -2, false, 0, 0, -2, true, false, false,
                       nullptr, false);
    PaintCore.UpdateImagePlaneBits(true, true, -2, true);
    m_view.redrawAll();
    nextFrame();
    auto levels = [&] {
        const QImage shown = m_view.grabFramebuffer();
        std::set<int> found;
        for (int y = 60; y < 140; ++y)
            for (int x = 100; x < 200; ++x)
                found.insert(qGray(shown.pixel(x, y)));
        return found.size();
    };
    EXPECT_EQ(2u, levels());
    LayerStackTransform* transform = PaintCore.GetLayerStackTransform(-2);
    ASSERT_NE(nullptr, transform);
    transform->m_angle = 10;
    transform->m_centreX = 150;
    transform->m_centreY = 100;
    transform->RegenMatrix();
    m_view.redrawAll();
    nextFrame();
    EXPECT_GT(levels(), 16u);
}

TEST_F(CanvasViewGLTest, ATransparentCanvasShowsTheCheckerboard)
{
    ASSERT_GE(m_view.createCanvas(0, 0), 0);
    PaintCore.SetBackgroundColor(PaintColor(0, 0, 0, 0), true, -2, true);
    PaintCore.UpdateImagePlaneBits(true, true, -2, true);
    m_view.redrawAll();
    nextFrame();
    const QImage shown = m_view.grabFramebuffer();
    auto grey = [&](int x, int y) { return qGray(shown.pixel(x, 199 - y)); };
    // Squares of 8 pixels, white and grey 191.
    std::set<int> levels;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            levels.insert(grey(x, y));
            ASSERT_EQ(grey(x - x % 8, y - y % 8), grey(x, y)) << x << "," << y;
        }
    EXPECT_EQ((std::set<int>{191, 255}), levels);
    EXPECT_NE(grey(0, 0), grey(8, 0));
    EXPECT_NE(grey(0, 0), grey(0, 8));
}

// A bare GL view that runs one drawing step of the renderer per frame.
class RendererView : public TpMacGLView, public TpNativeCanvasView
{
public:
    RendererView()
    {
        m_parms.m_nativeView = static_cast<TpNativeCanvasView*>(this);
        m_renderer.initialize(&m_parms, static_cast<TpDevuroDocument*>(nullptr));
        resize(200, 100);
    }
    void damageRegion(const ilTile&, bool) override {}
    int widthInPixel() const override { return 200; }
    int heightInPixel() const override { return 100; }

    QImage draw(std::function<void(TpRenderer&)> step)
    {
        m_step = std::move(step);
        return grabFramebuffer();
    }

protected:
    void paintGL() override
    {
        setGLViewport(0, 0, 200, 100);
        m_renderer.beginDraw(ilTile(0, 0, 0, 200, 100, 1));
        if (m_step)
            m_step(m_renderer);
    }

private:
    ViewerParms m_parms;
    TpMacRendererOpenGL m_renderer;
    std::function<void(TpRenderer&)> m_step;
};

// Grey levels along row y (from the top) of the frame.
std::vector<int> greys(const QImage& frame, int y)
{
    std::vector<int> row;
    for (int x = 0; x < frame.width(); ++x)
        row.push_back(qGray(frame.pixel(x, y)));
    return row;
}

TEST(RendererGLTest, CropDimmingAndDashedLines)
{
    RendererView view;
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    // Outside the crop, black at alpha 0.65 over the grey 0.5 background.
    const QImage cropped = view.draw([](TpRenderer& r) { r.drawCropBound(ilTile(50, 20, 0, 100, 50, 1), false); });
    EXPECT_NEAR(45, qRed(cropped.pixel(10, 10)), 1);
    EXPECT_NEAR(128, qRed(cropped.pixel(100, 99 - 40)), 1);
    // A crop wholly outside the view dims all of it.
    const QImage away = view.draw([](TpRenderer& r) { r.drawCropBound(ilTile(500, 500, 0, 10, 10, 1), false); });
    EXPECT_NEAR(45, qRed(away.pixel(100, 50)), 1);

    // Static dashes: 4 white then 4 black pixels, repeating.
    const float line[] = {0.0f, 50.5f, 200.0f, 50.5f};
    const std::vector<int> dashes =
        greys(view.draw([&](TpRenderer& r) { r.drawPolyline(line, 2, false, TpRenderer::StaticBlackWhiteDashedLine); }),
              49);
    for (int x = 8; x < 100; ++x)
        ASSERT_EQ((x / 4) % 2 == 0 ? 255 : 0, dashes[size_t(x)]) << x;

    // Moving dashes step one pixel along the line per trigger.
    auto moving = [&] {
        return greys(view.draw([&](TpRenderer& r) {
                         r.drawPolyline(line, 2, false, TpRenderer::DynamicBlackWhiteDashedLine);
                     }),
                     49);
    };
    const std::vector<int> before = moving();
    TpRenderer::marchAntsTrigger();
    const std::vector<int> after = moving();
    EXPECT_NE(before, after);
    for (int x = 8; x < 48; ++x)
        ASSERT_EQ(before[size_t(x)], after[size_t(x + 1)]) << x;
}

} // namespace

int main(int argc, char** argv)
{
    TpMacGLView::setUpSharedContexts();
    QApplication application(argc, argv);
    TpCocoaTabletManager::startup();
    ag_init();
    PntCallBackInitialize();
    PaintCore.InitPaintManager();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

namespace {

// A main window with scroll bars that remembers what the widget asked.
class ScrolledWindow : public QMainWindow, public TpCanvasWindowScrollers
{
public:
    void setScrollers(float hPos, float hProp, float vPos, float vProp) override { set = {hPos, hProp, vPos, vProp}; }
    void getScrollers(float& h, float& v) override
    {
        h = 0.25f;
        v = -1;
    }
    int scrollerWidth() override { return 15; }

    std::vector<float> set;
};

} // namespace

TEST(CanvasViewScrollers, AreTheWindowsWhenItHasThem)
{
    ScrolledWindow window;
    auto* view = new TpCocoaRazereViva;
    window.setCentralWidget(view);
    view->setScrollers(0.5f, 0.25f, 0.75f, 1.0f);
    EXPECT_EQ(window.set, (std::vector<float>{0.5f, 0.25f, 0.75f, 1.0f}));
    float h = 0, v = 0;
    view->getScrollers(h, v);
    EXPECT_FLOAT_EQ(h, 0.25f);
    EXPECT_FLOAT_EQ(v, -1);
    EXPECT_EQ(view->scrollerWidth(), 15);

    // In a window without bars: none to set, no width, the middle.
    TpCocoaRazereViva alone;
    alone.setScrollers(0.5f, 0.25f, 0.75f, 0.5f);
    alone.getScrollers(h, v);
    EXPECT_FLOAT_EQ(h, 0.5f);
    EXPECT_FLOAT_EQ(v, 0.5f);
    EXPECT_EQ(alone.scrollerWidth(), 0);
}
