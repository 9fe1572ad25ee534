/*
 * Renders small fills through the shared FillAlgorithm instance and compares single pixels with
 * constants or with the context's own colour lookup. The gradient tests follow one path: setUp
 * puts keys, geometry and bounds into a FillContext, render binds that context and a new target to
 * the instance, fills and copies the pixels out, and colourAt gives the expected colour at a given
 * t. Because the instance is shared, it has to be bound before use and unbound afterwards. The
 * last test goes through DevuroFloodFill::DoFill instead and blends into a smart image layer
 * through a region mask.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "DevuroFloodFill.h"
#include "FillAlgorithm.h"
#include "FillContext.h"
#include "MaskTestSupport.h"
#include "ilSize.h"
#include "ilVQMemoryImg.h"

namespace {

uint32_t packed(const PaintColor& c)
{
    // Rounds to the nearest byte: 0.5 gives int(127.5 + 0.5) = 128. Red goes into the lowest byte
    // and alpha into the highest, so opaque red packs to 0xff0000ff.
    auto byte = [](float v) { return uint32_t(int(v * 255 + 0.5f)); };
    return byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16 | byte(c.a) << 24;
}

// A context over the fill box with keys from black to white.
void setUp(FillContext& context, int type, bool dither, const ilTile& box, float sx, float sy, float ex, float ey)
{
    context.m_colors = ColorSequence({{PaintColor(0, 0, 0, 1), 0}, {PaintColor(1, 1, 1, 1), 1}});
    context.m_fillType = type;
    context.m_dither = dither;
    context.setFillBounds(box);
    context.m_maskBounds = box;
    context.m_startX = sx;
    context.m_startY = sy;
    context.m_endX = ex;
    context.m_endY = ey;
    // Has to come after the keys are set, since getColor reads the premultiplied copy built here.
    // A test that replaces m_colors after setUp must call it again, or its colours still come from
    // the black and white keys.
    context.generateOpacityColorSequence();
}

// The context rendered into a fresh target of its fill box; pixel (x, y) of
// the box at index (y - y0) * width + (x - x0).
std::vector<uint32_t> render(FillContext& context)
{
    const ilTile& box = context.m_fillBounds;
    qo::Reference<ilVQMemoryImg> target(new ilVQMemoryImg(ilSize(box.nx, box.ny, 1, 4), ilUChar, ilInterleaved));
    FillAlgorithm::instance()->setParameters(&context, target);
    FillAlgorithm::instance()->fill();
    // Unbinds the shared instance before the local target and the caller's context go out of
    // scope, so that the next user does not find it set to objects that are gone.
    FillAlgorithm::instance()->setParameters(nullptr, nullptr);
    const uint32_t* pixels = reinterpret_cast<const uint32_t*>(target->getData());
    // The pixels are copied because the target is released when this function returns.
    return std::vector<uint32_t>(pixels, pixels + size_t(box.nx) * size_t(box.ny));
}

uint32_t colourAt(const FillContext& context, float t)
{
    PaintColor c;
    context.getColor(t, c);
    return packed(c);
}

TEST(GradientFill, LinearAlongItsLine)
{
    FillContext context;
    // Covers x = -20 to 129, so pixel x is at index x + 20 of its row. The line runs from x = 0 to
    // 100, which makes t = x / 100: x = 50 is index 70 and t = 0.5. Twenty columns before the
    // start and some after the end show that t is held to 0 and 1 there.
    const ilTile box(-20, 0, 0, 150, 4, 1);
    setUp(context, FillContext::kLinear, false, box, 0, 0, 100, 0);
    const std::vector<uint32_t> pixels = render(context);
    for (int row = 0; row < 4; ++row) {
        const uint32_t* line = pixels.data() + row * box.nx;
        EXPECT_EQ(line[50 + 20], colourAt(context, 0.5f)) << "row " << row << ": t = 0.5 at x = 50";
        EXPECT_EQ(line[25 + 20], colourAt(context, 0.25f)) << "row " << row;
        EXPECT_EQ(line[0], colourAt(context, 0)) << "left of the start: the first colour";
        EXPECT_EQ(line[19], colourAt(context, 0));
        EXPECT_EQ(line[125 + 20 - 1], colourAt(context, 1)) << "right of the end: the last colour";
        for (int i = 1; i < box.nx; ++i)
            EXPECT_GE(line[i] & 0xff, line[i - 1] & 0xff) << "row " << row << " rises at " << i;
    }
}

TEST(GradientFill, RadialAroundTheStart)
{
    FillContext context;
    const ilTile box(30, 30, 0, 41, 41, 1);
    // The end point sets the radius: from (50, 50) to (60, 50) is 10, so t is the distance from
    // the start divided by 10. The box reaches 20 pixels each way, which leaves room beyond the
    // rim.
    setUp(context, FillContext::kRadial, false, box, 50, 50, 60, 50);
    const std::vector<uint32_t> pixels = render(context);
    auto at = [&](int x, int y) { return pixels[size_t(y - box.y) * box.nx + size_t(x - box.x)]; };
    const uint32_t rim = colourAt(context, 1), half = colourAt(context, 0.5f);
    EXPECT_EQ(at(60, 50), rim);
    EXPECT_EQ(at(40, 50), rim);
    EXPECT_EQ(at(50, 60), rim);
    EXPECT_EQ(at(50, 40), rim);
    EXPECT_EQ(at(56, 58), rim) << "6, 8: distance 10";
    EXPECT_EQ(at(55, 50), half);
    EXPECT_EQ(at(50, 45), half);
    EXPECT_EQ(at(50, 50), colourAt(context, 0));
}

// One gradient whose end lies on or almost on its start at (10, 10), where dividing by the length
// would give no usable t.
struct DegenerateCase
{
    const char* name;
    int type;
    bool dither;
    float ex, ey;
};

TEST(GradientFill, NoLengthGivesTheFirstColour)
{
    const std::vector<DegenerateCase> cases = {
        {"linear", FillContext::kLinear, false, 10, 10},
        {"linear dithered", FillContext::kLinear, true, 10, 10},
        {"radial", FillContext::kRadial, false, 10, 10},
        {"radial dithered", FillContext::kRadial, true, 10, 10},
        {"linear, nearly the same point", FillContext::kLinear, false, 10.0001f, 10},
    };
    for (const DegenerateCase& test : cases) {
        FillContext context;
        setUp(context, test.type, test.dither, ilTile(0, 0, 0, 32, 16, 1), 10, 10, test.ex, test.ey);
        // Replaces the black and white keys, so the premultiplied copy is rebuilt before
        // rendering. The expected 0xff0000ff is the opaque red of the key at 0; a lookup that
        // ended at the other key would give blue.
        context.m_colors = ColorSequence({{PaintColor(1, 0, 0, 1), 0}, {PaintColor(0, 0, 1, 1), 1}});
        context.generateOpacityColorSequence();
        for (uint32_t pixel : render(context))
            ASSERT_EQ(pixel, 0xff0000ffu) << test.name;
    }
}

TEST(GradientFill, FarPixelsOfAShortGradientStayInTheMaps)
{
    FillContext context;
    // With a line only 0.002 long, x = -5000 gives t = -2.5 million and x = 4999 gives almost +2.5
    // million. Such values must be limited before they can serve as an index into a colour map.
    setUp(context, FillContext::kLinear, false, ilTile(-5000, 0, 0, 10000, 1, 1), 0, 0, 0.002f, 0);
    const std::vector<uint32_t> pixels = render(context);
    EXPECT_EQ(pixels.front(), colourAt(context, 0));
    EXPECT_EQ(pixels.back(), colourAt(context, 1));
}

TEST(GradientFill, DitherMixesNeighbouringValues)
{
    FillContext context;
    const ilTile box(0, 0, 0, 64, 64, 1);
    setUp(context, FillContext::kLinear, true, box, 0, 0, 64, 0);
    const PaintColor grey(0.5f, 0.5f, 0.5f, 1);
    // Equal keys make t irrelevant, so any difference between pixels comes from the noise alone.
    // By the arithmetic checked in DitheredPixelFromTheMap, 0.5 becomes 32767 + 127 = 32894; less
    // a noise of 0 to 255 and shifted down by 8 bits, it gives 128 or 127 about equally often.
    context.m_colors = ColorSequence({{grey, 0}, {grey, 1}});
    context.generateOpacityColorSequence();
    const std::vector<uint32_t> first = render(context);
    std::set<uint32_t> values;
    double sum = 0;
    int counted = 0;
    for (size_t i = 0; i < first.size(); ++i) {
        // The ends take the unmapped end colours.
        if (i % 64 == 0 || i % 64 == 63)
            continue;
        const uint32_t red = first[i] & 0xff;
        values.insert(red);
        sum += red;
        ++counted;
        EXPECT_EQ(first[i] >> 24, 255u);
    }
    EXPECT_EQ(values, (std::set<uint32_t>{127, 128}));
    EXPECT_NEAR(sum / counted, 127.5, 0.5);
    EXPECT_NE(render(context), first) << "the noise carries over from fill to fill";

    // The same context and keys are used again, so the single value found now shows that the
    // spread above was due to the dither.
    context.m_dither = false;
    const std::vector<uint32_t> plain = render(context);
    EXPECT_EQ(std::set<uint32_t>(plain.begin(), plain.end()).size(), 1u) << "without dither all pixels are equal";
}

TEST(GradientFill, DitheredPixelFromTheMap)
{
    FillContext context;
    setUp(context, FillContext::kLinear, true, ilTile(0, 0, 0, 4, 1, 1), 0, 0, 4, 0);
    FillAlgorithm* algorithm = FillAlgorithm::instance();
    // No target is needed, as only the colour map is built and read here. The context must be
    // bound before the map is generated from it.
    algorithm->setParameters(&context, nullptr);
    algorithm->generateColorMap16BitsPerchannel();
    unsigned int out = 0;
    algorithm->getColorWithDither(0.00001f, out, 0);
    EXPECT_EQ(out, 0xff000000u) << "index below 1: the first colour";
    // The noise is at its highest, 255, in all three channels and still must not pull white below
    // 255.
    algorithm->getColorWithDither(0.99995f, out, 0xffffff);
    EXPECT_EQ(out, 0xffffffffu) << "the last index: the last colour";
    algorithm->getColorWithDither(0.5f, out, 0x00ff00);
    // The noise word holds one byte per channel with red lowest, so 0x00ff00 means 0 for red and
    // 255 for green. With k = 32767 + 127 = 32894, red is 32894 >> 8 = 128 and green is 32639 >> 8
    // = 127.
    const unsigned k = unsigned(int(0.5f * 65535)) + 127;
    EXPECT_EQ(out & 0xff, k >> 8) << "red with noise 0";
    EXPECT_EQ((out >> 8) & 0xff, (k - 255) >> 8) << "green with noise 255";
    algorithm->setParameters(nullptr, nullptr);
}

TEST(SolidFill, StaysInsideTheTarget)
{
    FillContext context;
    context.m_fillType = FillContext::kSolid;
    context.m_solidColor = 0x80402010u;
    context.setFillBounds(ilTile(0, 0, 0, 16, 8, 1));
    // The mask bounds are far larger than the 16 by 8 target, so the fill has to limit its writes
    // to the target and not trust the mask's size.
    context.m_maskBounds = ilTile(0, 0, 0, 300, 200, 1);
    for (uint32_t pixel : render(context))
        ASSERT_EQ(pixel, 0x80402010u);

    // Now the mask is the smaller box. Index 4 is the first pixel right of it in row 0 and index 2
    // * 16 starts the first row above its two; pixels that are not painted read as 0.
    context.m_maskBounds = ilTile(0, 0, 0, 4, 2, 1);
    const std::vector<uint32_t> part = render(context);
    EXPECT_EQ(part[0], 0x80402010u);
    EXPECT_EQ(part[3], 0x80402010u);
    EXPECT_EQ(part[4], 0u) << "beyond the mask's width";
    EXPECT_EQ(part[2 * 16], 0u) << "beyond the mask's height";

    context.m_fillType = 7;
    for (uint32_t pixel : render(context))
        ASSERT_EQ(pixel, 0u) << "an unknown type renders nothing";
}

// Adds to the canvas fixture a layer filled with one colour and a reader for single pixels.
class DoFill : public CanvasFixture
{
protected:
    static qo::Reference<ilSmartImage> layerOf(uint32_t value)
    {
        qo::Reference<ilSmartImage> layer(new ilSmartImage(ilPixel(ilUChar, 4)));
        layer->fillTile3D(0, 0, 0, 400, 300, 1, &value, nullptr, nullptr);
        return layer;
    }
    static uint32_t pixelAt(ilSmartImage* image, int x, int y)
    {
        uint32_t v = 0;
        image->getSubTile3D(x, y, 0, 1, 1, 1, &v, x, y, 0, 1, 1, 1, nullptr);
        return v;
    }
};

TEST_F(DoFill, BlendsThroughTheRegionMask)
{
    // A disc of the region mask across a page border, with a soft rim.
    qo::Reference<ilSmartImage> mask = emptyMask();
    for (int y = 80; y < 180; ++y)
        for (int x = 80; x < 180; ++x) {
            // The centre lies between pixels at 129.5. Pixels nearer than 39 get full coverage and
            // those from 39 up to 40 get 128: (169, 129) is about 39.5 away and so on the soft
            // rim, while (129, 175) is 45.5 away and outside.
            const float d = std::hypot(float(x) - 129.5f, float(y) - 129.5f);
            if (d < 40)
                fillMask(mask.get(), ilTile(x, y, 0, 1, 1, 1), d < 39 ? 255 : 128);
        }
    mask->ForceShrinkAttempt(true);
    const uint32_t blue = 0xffff0000u;

    FillContext solid;
    solid.setMaskImage(mask.get());
    // Relies on setMaskImage having set m_maskBounds, so the two calls cannot be swapped.
    solid.setFillBounds(solid.m_maskBounds);
    solid.m_fillType = FillContext::kSolid;
    solid.m_solidColor = 0xff0000ffu;
    qo::Reference<ilSmartImage> layer = layerOf(blue);
    ASSERT_TRUE(DevuroFloodFill::DoFill(solid, layer.get()));
    // The replace kernel weighs full coverage as 255 / 256.
    auto isRed = [](uint32_t p) { return (p & 0xff) >= 254 && ((p >> 16) & 0xff) <= 1 && (p >> 24) == 255; };
    EXPECT_TRUE(isRed(pixelAt(layer.get(), 129, 129))) << std::hex << pixelAt(layer.get(), 129, 129);
    EXPECT_TRUE(isRed(pixelAt(layer.get(), 100, 129)));
    EXPECT_EQ(pixelAt(layer.get(), 20, 20), blue) << "outside the mask";
    EXPECT_EQ(pixelAt(layer.get(), 129, 175), blue) << "inside the fill box, outside the mask";
    const uint32_t rim = pixelAt(layer.get(), 169, 129);
    EXPECT_NE(rim, blue);
    EXPECT_FALSE(isRed(rim)) << "the soft rim mixes";

    FillContext gradient;
    gradient.setMaskImage(mask.get());
    gradient.setFillBounds(gradient.m_maskBounds);
    gradient.m_fillType = FillContext::kLinear;
    gradient.m_dither = false;
    // Both keys are the same half-transparent red, so the result does not depend on where a pixel
    // lies along the line. The test does not build the premultiplied copy itself; DoFill has to
    // reach the right blend from these keys alone.
    gradient.m_colors = ColorSequence({{PaintColor(1, 0, 0, 0.5f), 0}, {PaintColor(1, 0, 0, 0.5f), 1}});
    gradient.m_startX = 90;
    gradient.m_endX = 170;
    gradient.m_startY = gradient.m_endY = 0;
    qo::Reference<ilSmartImage> over = layerOf(blue);
    ASSERT_TRUE(DevuroFloodFill::DoFill(gradient, over.get()));
    const uint32_t mixed = pixelAt(over.get(), 129, 129);
    EXPECT_NEAR(int(mixed & 0xff), 128, 1) << "half red over blue";
    EXPECT_NEAR(int((mixed >> 16) & 0xff), 128, 1) << "blue kept half";
    EXPECT_EQ(mixed >> 24, 255u);
    EXPECT_EQ(pixelAt(over.get(), 20, 20), blue);

    // A context without a mask image has no region to blend through, and DoFill reports this by
    // returning false.
    FillContext noMask;
    EXPECT_FALSE(DevuroFloodFill::DoFill(noMask, over.get())) << "no region mask";
}

} // namespace
