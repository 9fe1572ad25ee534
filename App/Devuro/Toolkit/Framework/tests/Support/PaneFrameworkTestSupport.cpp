/*
 * Makes and reads the small images the pane tests compare, runs update passes into them, and sets
 * up and takes down the toolkit around each test. Images hold four bytes a pixel, row after row,
 * and makeImage and pixelAt share that layout, so what one writes the other reads back.
 */
#include "PaneFrameworkTestSupport.h"

#include <algorithm>

#include "TpPaneMgr.h"
#include "qoUIColor.h"
#include "qoUIFakeMainWindow.h"
#include "qoUIImageUtil.h"
#include "qoUILayoutItemVisitContext.h"
#include "qoUIScrollBar.h"
#include "qoUIWindow.h"
#include "qoUIWindowManager.h"

bool operator==(const Rgba& x, const Rgba& y)
{
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}

bool operator!=(const Rgba& x, const Rgba& y)
{
    return !(x == y);
}

std::ostream& operator<<(std::ostream& out, const Rgba& p)
{
    return out << "(" << int(p.r) << ", " << int(p.g) << ", " << int(p.b) << ", " << int(p.a) << ")";
}

qo::Reference<ilVQMemoryImg> makeImage(int w, int h, const std::function<Rgba(int, int)>& colour)
{
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(w, h, 1, 4), ilUChar, ilInterleaved));
    image->resetCheck();
    uint8_t* bytes = static_cast<uint8_t*>(image->getData());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Rgba p = colour(x, y);
            // Pixel (3, 2) of an image 10 wide starts at byte (2 * 10 + 3) * 4 = 92. The row is
            // widened to size_t first, so the product isn't worked out in int.
            uint8_t* at = bytes + (size_t(y) * w + x) * 4;
            at[0] = p.r;
            at[1] = p.g;
            at[2] = p.b;
            at[3] = p.a;
        }
    }
    return image;
}

qo::Reference<ilVQMemoryImg> solidImage(int w, int h, Rgba colour)
{
    return makeImage(w, h, [colour](int, int) { return colour; });
}

Rgba cornerColour(int seed)
{
    return Rgba{uint8_t(250 - seed * 7), uint8_t(3 + seed * 11), uint8_t(128 + seed * 5), 255};
}

qo::Reference<ilVQMemoryImg> patternImage(int w, int h, int seed)
{
    // Colours wrap at 256, so columns and rows repeat after 256. The corner colour can't turn up
    // elsewhere in the image: its blue differs from the others' by 127 - 36 * seed, which is odd
    // and so never 0 modulo 256.
    return makeImage(w, h, [=](int x, int y) {
        if ((x == 0 || x == w - 1) && (y == 0 || y == h - 1))
            return cornerColour(seed);
        return Rgba{uint8_t(x * 7 + seed * 31), uint8_t(y * 13 + seed * 17), uint8_t(seed * 41 + 1), 255};
    });
}

Rgba pixelAt(ilVQMemoryImg* image, int x, int y)
{
    image->resetCheck();
    const int w = image->getWidth();
    const uint8_t* at = static_cast<const uint8_t*>(image->getData()) + (size_t(y) * w + x) * 4;
    return Rgba{at[0], at[1], at[2], at[3]};
}

Rgba pixelAt(qoUI::Image* image, int x, int y)
{
    return pixelAt(image->memImg(), x, y);
}

qoUI::Rectangle inkBox(ilVQMemoryImg* image)
{
    image->resetCheck();
    const int w = image->getWidth(), h = image->getHeight();
    // Starts inside out, so the first pixel found sets all four sides, and right is still -1 if
    // there was none. Both ends count, hence the + 1: a lone pixel at (3, 5) gives (3, 5, 1, 1).
    int left = w, right = -1, bottom = h, top = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (pixelAt(image, x, y).a != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                bottom = std::min(bottom, y);
                top = std::max(top, y);
            }
    if (right < 0)
        return qoUI::Rectangle();
    return qoUI::Rectangle(left, bottom, right - left + 1, top - bottom + 1);
}

void runUpdatePass(qoUI::Window& window, qoUI::Image* image, const qo::vector<qoUI::Rectangle>& dirty)
{
    qo::Reference<qoUI::Color> clear = qoUI::Color::fromRGBA(0, 0, 0, 0);
    const float s = window.scaleFactor();
    if (dirty.empty())
        qoUIImageUtil::fillColor(image, clear.get(), true);
    // The image is in pixels: at scale 2 a rectangle of 10 x 10 at (5, 5) clears 20 x 20 at (10,
    // 10). The context below gets the rectangles unscaled.
    for (const qoUI::Rectangle& r : dirty)
        qoUIImageUtil::fillColor(image, clear.get(), qoUI::Rectangle(r.x() * s, r.y() * s, r.width() * s,
                                                                      r.height() * s),
                                 true);
    qo::Reference<qoUI::WindowUpdateContext> ctx(new qoUI::WindowUpdateContext(&window));
    ctx->setImage(image);
    ctx->dirtyRects() = dirty;
    window.visit(ctx.get());
}

std::unique_ptr<TestFactory> freshPaneToolkit(const qoUI::Rectangle& mainFrame)
{
    qoUI::Factory::resetInstance();
    qoUI::WindowManager::resetInstance();
    qoUI::ScrollBar::resetDragOrigin();
    TpPaneMgr::resetInstance();
    auto factory = std::make_unique<TestFactory>();
    TpPaneMgr::installFakeMainWindow();
    factory->bindMainWindow(mainFrame);
    return factory;
}

const qoUI::Rectangle PaneFixture::kMainFrame(0, 0, 1000, 800);

PaneFixture::PaneFixture()
{
    resources.setHDMode(kNormalResolution);
    factory = freshPaneToolkit(kMainFrame);
    main = factory->fakeMainWindow();
}

PaneFixture::~PaneFixture()
{
    // The factory is still alive while the pane manager is reset, and the resource manager
    // outlasts both.
    TpPaneMgr::resetInstance();
    factory.reset();
}
