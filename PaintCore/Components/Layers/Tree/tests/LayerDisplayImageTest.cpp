// A layer's display image drawn into the last frame's image, which lends its
// pages, holds what one drawn into a new image holds: the same bounds, and
// the same bytes over every page, the parts outside the bounds included.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "FakeHost.h"
#include "Layer.h"
#include "LayerDisplayContext.h"
#include "LayerStackTransform.h"
#include "ilSmartImage.h"

namespace {

using FloatPoint = Layer::FloatPoint;

qo::Reference<ilSmartImage> randomLayer(std::mt19937& rng, const ilTile& box)
{
    qo::Reference<ilSmartImage> image(new ilSmartImage(ilPixel(ilUChar, 4)));
    std::vector<std::uint32_t> pixels(size_t(box.nx) * box.ny);
    for (std::uint32_t& p : pixels) {
        const std::uint32_t alpha = rng() % 4 == 0 ? 0 : 1 + rng() % 255;
        const auto c = [&] { return std::uint32_t(rng() % (alpha + 1)); };
        p = alpha ? c() | c() << 8 | c() << 16 | alpha << 24 : 0;
    }
    image->setSubTile3D(box.x, box.y, 0, box.nx, box.ny, 1, pixels.data(), box.x, box.y, 0, box.nx, box.ny, 1,
                        nullptr);
    return image;
}

LayerStackTransform transform(float dx, float dy, float scale, float angle)
{
    LayerStackTransform t;
    t.m_offsetX = dx;
    t.m_offsetY = dy;
    t.m_scaleX = t.m_scaleY = scale;
    t.m_angle = angle;
    t.RegenMatrix();
    return t;
}

// The bytes of every page the image's bounds reach, out to whole pages.
std::vector<std::uint32_t> pageBytes(ilSmartImage* image)
{
    const ilTile b = image->getBounds();
    if (b.isEmpty())
        return {};
    const auto down = [](int v) { return v >= 0 ? v / 128 * 128 : -((-v + 127) / 128 * 128); };
    const int x0 = down(b.x), y0 = down(b.y);
    const int x1 = down(b.x + b.nx - 1) + 128, y1 = down(b.y + b.ny - 1) + 128;
    const ilTile pages(x0, y0, 0, x1 - x0, y1 - y0, 1);
    image->SetBounds_(pages, 1);
    std::vector<std::uint32_t> bytes(size_t(pages.nx) * pages.ny);
    image->getSubTile3D(pages.x, pages.y, 0, pages.nx, pages.ny, 1, bytes.data(), pages.x, pages.y, 0, pages.nx,
                        pages.ny, 1, nullptr);
    image->SetBounds_(b, 1);
    return bytes;
}

TEST(LayerDisplayImage, DrawingIntoTheLastImageGivesWhatANewImageGets)
{
    FakeHost host;
    std::mt19937 rng(3);
    qo::Reference<ilSmartImage> layer = randomLayer(rng, ilTile(0, 0, 0, 700, 500, 1));
    struct Step
    {
        const char* name;
        LayerStackTransform proxy;
    };
    // Each step draws into the image of the one before: growing, shrinking
    // one way or both, turned, nothing left on screen, and back.
    const Step steps[] = {
        {"at rest", transform(0, 0, 1, 0)},
        {"moved right, cut at the right", transform(240, 0, 1, 0)},
        {"moved down, cut at the bottom", transform(0, 300, 1, 0)},
        {"enlarged", transform(-40, -30, 1.5f, 0)},
        {"reduced and turned", transform(100, 60, 0.3f, 33)},
        {"off the screen", transform(5000, 0, 1, 0)},
        {"turned the other way", transform(-20, 10, 0.9f, -20)},
        {"above and left of the screen", transform(-600, -400, 1, 0)},
    };
    // Reduced views draw at full resolution; enlarged ones at a reduced one,
    // then enlarged.
    for (const float viewScale : {0.75f, 2.5f}) {
        SCOPED_TRACE(viewScale);
        LayerDisplayContext context;
        context.viewTransform = transform(0, 0, viewScale, 0);
        context.frameBufferTile = ilTile(0, 0, 0, 600, 420, 1);
        qo::Reference<ilSmartImage> last;
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            FloatPoint reusedAt, newAt;
            qo::Reference<ilSmartImage> reused = Layer::GetLayerXformUpdateImage(
                layer.get(), context, step.proxy, FloatPoint(350, 250), FloatPoint(0, 0), FloatPoint(0, 0),
                FloatPoint(0, 0), nullptr, reusedAt, std::move(last));
            qo::Reference<ilSmartImage> fresh = Layer::GetLayerXformUpdateImage(
                layer.get(), context, step.proxy, FloatPoint(350, 250), FloatPoint(0, 0), FloatPoint(0, 0),
                FloatPoint(0, 0), nullptr, newAt);
            ASSERT_TRUE(reused && fresh);
            EXPECT_EQ(reusedAt.x, newAt.x);
            EXPECT_EQ(reusedAt.y, newAt.y);
            EXPECT_EQ(reused->getBounds(), fresh->getBounds());
            EXPECT_TRUE(pageBytes(reused.get()) == pageBytes(fresh.get()));
            last = reused;
            fresh.reset();
        }
        // An image someone else still holds is left as it is.
        FloatPoint at;
        const qo::Reference<ilSmartImage> held = last;
        const ilTile heldBounds = held->getBounds();
        const std::vector<std::uint32_t> heldBytes = pageBytes(held.get());
        const qo::Reference<ilSmartImage> next = Layer::GetLayerXformUpdateImage(
            layer.get(), context, transform(0, 0, 1, 0), FloatPoint(350, 250), FloatPoint(0, 0), FloatPoint(0, 0),
            FloatPoint(0, 0), nullptr, at, std::move(last));
        EXPECT_NE(next.get(), held.get());
        EXPECT_EQ(held->getBounds(), heldBounds);
        EXPECT_TRUE(pageBytes(held.get()) == heldBytes);
    }
}

} // namespace
