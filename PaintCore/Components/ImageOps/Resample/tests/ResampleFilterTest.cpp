/*
 * Checks the filters from createResampleFilter against worked values, against each other and
 * against row sampling, on small tiled images built from vectors. The sampling tests lay a typed
 * reader over an image, call start with the readable rectangle as x0, y0, x1, y1, sample, then
 * stop; only the solid filter is also sampled without a start. Colour words keep red in the lowest
 * byte and alpha in the highest. Texel x has its centre at x + 0.5, so u = 1.5 reads texel 1
 * unmixed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "ResampleFilter.h"
#include "ResampleTestSupport.h"
#include "TypedPixelReader.h"

namespace {

using qoTiledImage::Rect;
using Reader32 = qoTiledImage::TypedPixelReader<unsigned int>;
using Reader8 = qoTiledImage::TypedPixelReader<unsigned char>;

// A row of 8 colour pixels (x0 = 0, x1 = 8) under a filter.
class RowFixture {
public:
    explicit RowFixture(std::vector<uint32_t> row) : m_image(colourTiles(int(row.size()), 1, row))
    {
        m_reader = new Reader32(m_image->image().get(), Rect(0, 0, int(row.size()), 1));
    }

    // Makes a new filter for each call, so no wrap mode or started state carries over from one
    // case to the next. The default v of 0.5 is the centre of the only row, where row 0 is read
    // without its neighbours.
    uint32_t sample(EResampleFilterType type, ResampleFilter::EWrapMode mode, double u, double v = 0.5)
    {
        qo::Reference<ResampleFilter> filter = createResampleFilter(type, mode);
        EXPECT_TRUE(filter->start(m_reader.get(), 0, 0, m_image->getWidth(), 1));
        // No case expects this word, so a filter that writes nothing fails the comparison.
        unsigned int out = 0xdeadbeefu;
        filter->sample(u, v, &out);
        filter->stop();
        return out;
    }

private:
    TiledRef m_image;
    // Declared after the image it reads, so it is destroyed before the image.
    qo::Reference<qoTiledImage::PixelReader> m_reader;
};

// Pins the rounding of the weights as well as the centres. Halfway, the right texel weighs 127 of
// 256 and the left one 129, so red and green come to 128 and 126 rather than two equal halves,
// while the equal alphas must stay at 255.
TEST(ResampleFilterTest, BilinearIsExactAtCentresAndWeighs127Halfway)
{
    RowFixture row({0xff000000u, 0xff0000ffu, 0xff00ff00u, 0xffff0000u, 0, 0, 0, 0});
    struct Case { const char* name; double u; uint32_t expected; };
    const Case cases[] = {
        {"centre of pixel 1", 1.5, 0xff0000ffu},
        {"centre of pixel 2", 2.5, 0xff00ff00u},
        // Red 255 * 129 >> 8 = 128, green 255 * 127 >> 8 = 126.
        {"halfway between 1 and 2", 2.0, 0xff007e80u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(row.sample(kResampleBilinear, ResampleFilter::kRepeatEdge, c.u), c.expected);
    }
}

// Covers the three wrap modes on a row whose ends differ from each other and from the black
// middle, so a wrong texel shows in the result. In the fringe case texel 0 weighs 191 of 256 and
// the zero outside takes the rest: alpha is 255 * 191 >> 8 = 190 (0xbe) and red is 48 * 191 >> 8 =
// 35 (0x23). Under kRepeatEdge the outside equals texel 0, so nothing fades.
TEST(ResampleFilterTest, WrapModesDecideWhatLiesOutside)
{
    const uint32_t first = 0xff102030u, last = 0xff405060u;
    RowFixture row({first, 0xff000000u, 0xff000000u, 0xff000000u, 0xff000000u, 0xff000000u, 0xff000000u, last});
    struct Case { const char* name; EResampleFilterType type; ResampleFilter::EWrapMode mode; double u; uint32_t expected; };
    const Case cases[] = {
        {"clamp: a texel left of x0 is 0", kResampleNearest, ResampleFilter::kClampToEdge, -0.5, 0},
        {"repeat edge: the first texel", kResampleNearest, ResampleFilter::kRepeatEdge, -0.5, first},
        {"repeat pattern: x0 - 1 is x1 - 1", kResampleNearest, ResampleFilter::kRepeatPattern, -0.5, last},
        {"repeat pattern: x1 is x0", kResampleNearest, ResampleFilter::kRepeatPattern, 8.5, first},
        {"repeat pattern: far to the left", kResampleNearest, ResampleFilter::kRepeatPattern, -8.5, last},
        {"clamp: bilinear fringe at x0 + 0.25", kResampleBilinear, ResampleFilter::kClampToEdge, 0.25, 0xbe0b1723u},
        {"repeat edge: no fringe", kResampleBilinear, ResampleFilter::kRepeatEdge, 0.25, first},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One row: v at the row centre reads row 0 for every filter.
        EXPECT_EQ(row.sample(c.type, c.mode, c.u, 0.5), c.expected);
    }
}

// Holds the lanczos filter, left at the size it is created with, to the exact bits of the bicubic
// one. Noise makes neighbouring texels differ, so a shifted or misweighted tap shows up.
TEST(ResampleFilterTest, StretchedCubicAtFourByFourIsTheBicubic)
{
    const int w = 40, h = 30;
    std::vector<uint32_t> pixels;
    std::vector<uint8_t> mask;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            pixels.push_back(noiseWord(x, y));
            mask.push_back(uint8_t(noiseWord(x, y) >> 8));
        }
    TiledRef colour = colourTiles(w, h, pixels), masks = maskTiles(w, h, mask);
    qo::Reference<qoTiledImage::PixelReader> r32(new Reader32(colour->image().get(), Rect(0, 0, w, h)));
    qo::Reference<qoTiledImage::PixelReader> r8(new Reader8(masks->image().get(), Rect(0, 0, w, h)));
    for (ResampleFilter::EWrapMode mode : {ResampleFilter::kClampToEdge, ResampleFilter::kRepeatEdge}) {
        qo::Reference<ResampleFilter> bicubic = createResampleFilter(kResampleBicubic, mode);
        qo::Reference<ResampleFilter> lanczos = createResampleFilter(kResampleLanczos, mode);
        for (int k = 0; k < 500; ++k) {
            // The path starts outside the top left corner and ends at about (44.8, 29.5), past the
            // right edge of the 40 x 30 image. It meets many fractional offsets as well as taps
            // that fall outside.
            const double u = -2 + 0.0937 * k, v = -1 + 0.0611 * k;
            // The pairs start unequal, so two filters that both write nothing do not pass as
            // equal.
            unsigned int a = 0, b = 1;
            unsigned char c = 0, d = 1;
            bicubic->start(r32.get(), 0, 0, w, h);
            lanczos->start(r32.get(), 0, 0, w, h);
            bicubic->sample(u, v, &a);
            lanczos->sample(u, v, &b);
            // Both must stop before they start on the 8-bit reader, since start returns false on a
            // filter that is already started.
            bicubic->stop();
            lanczos->stop();
            bicubic->start(r8.get(), 0, 0, w, h);
            lanczos->start(r8.get(), 0, 0, w, h);
            bicubic->sample(u, v, &c);
            lanczos->sample(u, v, &d);
            bicubic->stop();
            lanczos->stop();
            ASSERT_EQ(a, b) << u << "," << v;
            ASSERT_EQ(c, d) << u << "," << v;
        }
    }
}

// Checks that the weights of a wide kernel add up to one: over a constant image the result must be
// that constant, within 1 for rounding. 0xc8 is 200, so the colour channels and the mask share one
// expected value.
TEST(ResampleFilterTest, AWideStretchedCubicKeepsAUniformValue)
{
    const int w = 64, h = 64;
    TiledRef colour = colourTiles(w, h, std::vector<uint32_t>(size_t(w * h), 0xc8c8c8c8u));
    TiledRef masks = maskTiles(w, h, std::vector<uint8_t>(size_t(w * h), 200));
    qo::Reference<qoTiledImage::PixelReader> r32(new Reader32(colour->image().get(), Rect(0, 0, w, h)));
    qo::Reference<qoTiledImage::PixelReader> r8(new Reader8(masks->image().get(), Rect(0, 0, w, h)));
    // Repeating the edge keeps any tap outside the image at 200 too; zeros from clamping would
    // pull the sum down.
    qo::Reference<ResampleFilter> filter = createResampleFilter(kResampleLanczos, ResampleFilter::kRepeatEdge);
    ASSERT_TRUE(filter->setFilterSize(9, 9));
    // The three positions have different fractions, and so different sets of weights.
    for (double u : {10.0, 20.3, 31.77}) {
        unsigned int word = 0;
        unsigned char byte = 0;
        filter->start(r32.get(), 0, 0, w, h);
        filter->sample(u, u, &word);
        filter->stop();
        filter->start(r8.get(), 0, 0, w, h);
        filter->sample(u, u, &byte);
        filter->stop();
        EXPECT_NEAR(int(byte), 200, 1) << u;
        for (int ch = 0; ch < 4; ++ch)
            EXPECT_NEAR(int((word >> (8 * ch)) & 0xff), 200, 1) << u << " channel " << ch;
    }
}

// A cubic kernel has negative lobes, so beside a hard step its sum leaves 0..255. Kept in a byte
// without clamping, -10 would read as 246 and 265 as 9, which the two bounds catch.
TEST(ResampleFilterTest, BicubicOvershootIsClampedNotWrapped)
{
    RowFixture row({0, 0, 0, 0, 0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu});
    // The step lies at u = 4. Between 3.5 and 5.5, around the step, nothing is asserted.
    for (double u = 2.6; u < 6.4; u += 0.1) {
        const uint32_t word = row.sample(kResampleBicubic, ResampleFilter::kRepeatEdge, u);
        const int red = int(word & 0xff);
        // Left of the step the result may only fall to 0, right of it rise to 255.
        if (u < 3.5) {
            EXPECT_LT(red, 128) << u;
        } else if (u > 5.5) {
            EXPECT_GT(red, 127) << u;
        }
    }
}

TEST(ResampleFilterTest, SizesCloningAndLifecycle)
{
    qo::Reference<ResampleFilter> lanczos = createResampleFilter(kResampleLanczos, ResampleFilter::kClampToEdge);
    // A size below 4 is accepted but raised, so the filter spans 4 x 4 texels.
    EXPECT_TRUE(lanczos->setFilterSize(2, 2));
    EXPECT_EQ(lanczos->filterWidth(), 4);
    EXPECT_EQ(lanczos->filterHeight(), 4);
    qo::Reference<ResampleFilter> copy = lanczos->clone();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getFilterType(), kResampleLanczos);

    qo::Reference<ResampleFilter> bicubic = createResampleFilter(kResampleBicubic, ResampleFilter::kClampToEdge);
    // The bicubic's size is fixed: the call is refused and the width stays 4.
    EXPECT_FALSE(bicubic->setFilterSize(9, 9));
    EXPECT_EQ(bicubic->filterWidth(), 4);
    // Not every filter can be cloned, so a caller of clone has to expect null.
    EXPECT_EQ(bicubic->clone(), nullptr);

    // An unknown type gives a null reference.
    EXPECT_FALSE(createResampleFilter(EResampleFilterType(5), ResampleFilter::kClampToEdge));

    // start and stop must alternate: a stop without a start and a second start both return false.
    // A null reader does not make start fail.
    EXPECT_FALSE(bicubic->stop());
    EXPECT_TRUE(bicubic->start(nullptr, 0, 0, 1, 1));
    EXPECT_FALSE(bicubic->start(nullptr, 0, 0, 1, 1));
    EXPECT_TRUE(bicubic->stop());

    // The mode is kept as given, without a range check.
    bicubic->setWrapMode(ResampleFilter::EWrapMode(7));
    EXPECT_EQ(bicubic->getWrapMode(), 7);
}

// Solid takes neither position nor reader into account, so it works before any start and far from
// any image.
TEST(ResampleFilterTest, SolidIsGreenEverywhere)
{
    qo::Reference<ResampleFilter> solid = createResampleFilter(kResampleSolid, ResampleFilter::kClampToEdge);
    unsigned int word = 0;
    unsigned char byte = 0;
    solid->sample(-1e6, 1e9, &word);
    solid->sample(5, 5, &byte);
    EXPECT_EQ(word, 0xff00ff00u);
    EXPECT_EQ(byte, 0xff);
}

// Every filter under every wrap mode, in both pixel sizes, on a row of 8
// texels whose values are their indices (times a colour step): sampled at a
// texel centre inside, and at centres far to the left and far to the right.
TEST(ResampleFilterTest, EveryFilterUnderEveryWrapMode)
{
    const int n = 8;
    std::vector<uint32_t> words;
    std::vector<uint8_t> bytes;
    for (int x = 0; x < n; ++x) {
        // The values run from 10 to 150, so no texel equals the 0 read outside or the 1 the
        // outputs start with. Texel 3 is 70, stored as 0xff464646.
        words.push_back(0xff000000u | uint32_t(20 * x + 10) * 0x010101u);
        bytes.push_back(uint8_t(20 * x + 10));
    }
    TiledRef colour = colourTiles(n, 1, words), mask = maskTiles(n, 1, bytes);
    qo::Reference<qoTiledImage::PixelReader> r32(new Reader32(colour->image().get(), Rect(0, 0, n, 1)));
    qo::Reference<qoTiledImage::PixelReader> r8(new Reader8(mask->image().get(), Rect(0, 0, n, 1)));

    struct Position { const char* name; double u; int clamp, edge, pattern; }; // texel index, -1 for 0
    const Position positions[] = {
        {"inside", 3.5, 3, 3, 3},
        {"far left", -20.5, -1, 0, 3},  // -21 = 3 - 3 * 8
        {"far right", 30.5, -1, 7, 6},  // 30 = 6 + 3 * 8
        {"first outside on the left", -0.5, -1, 0, 7},
        {"first outside on the right", 8.5, -1, 7, 0},
    };
    // Listed in the order of their enum values, because the loop index m is compared with
    // getWrapMode below.
    const ResampleFilter::EWrapMode modes[] = {ResampleFilter::kClampToEdge, ResampleFilter::kRepeatEdge,
                                               ResampleFilter::kRepeatPattern};
    for (EResampleFilterType type : {kResampleNearest, kResampleBilinear, kResampleBicubic, kResampleLanczos,
                                     kResampleSolid}) {
        for (int m = 0; m < 3; ++m) {
            for (const Position& p : positions) {
                SCOPED_TRACE("filter " + std::to_string(type) + ", mode " + std::to_string(m) + ", " + p.name);
                qo::Reference<ResampleFilter> filter = createResampleFilter(type, modes[m]);
                ASSERT_TRUE(filter);
                EXPECT_EQ(filter->getWrapMode(), m);
                // Picks the texel expected under this mode; -1 stands for outside and turns into 0
                // below, except for the solid filter. At a texel centre the interpolating filters
                // give the texel itself, so one table serves them all.
                const int texel = m == 0 ? p.clamp : m == 1 ? p.edge : p.pattern;
                const uint32_t expected32 =
                    type == kResampleSolid ? 0xff00ff00u : texel < 0 ? 0u : words[size_t(texel)];
                const unsigned expected8 = type == kResampleSolid ? 0xffu : texel < 0 ? 0u : bytes[size_t(texel)];
                unsigned int word = 1;
                unsigned char byte = 1;
                filter->start(r32.get(), 0, 0, n, 1);
                filter->sample(p.u, 0.5, &word);
                filter->stop();
                filter->start(r8.get(), 0, 0, n, 1);
                filter->sample(p.u, 0.5, &byte);
                filter->stop();
                EXPECT_EQ(word, expected32);
                EXPECT_EQ(unsigned(byte), expected8);
            }
        }
    }
}

// 1e12 does not fit a 32-bit texel index, and NaN fails every comparison with a bound, so both
// must be sorted out before a position becomes an index. The row is all white, so any texel read
// by mistake gives a nonzero word.
TEST(ResampleFilterTest, PositionsBeyondAnyImageReadAsOutside)
{
    RowFixture row({0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu,
                    0xffffffffu});
    for (EResampleFilterType type : {kResampleNearest, kResampleBilinear, kResampleBicubic, kResampleLanczos}) {
        for (double u : {1e12, -1e12, std::nan("")}) {
            SCOPED_TRACE(std::to_string(type) + " at " + std::to_string(u));
            EXPECT_EQ(row.sample(type, ResampleFilter::kClampToEdge, u), 0u);
            // Here u is inside the row and only v is out of range.
            EXPECT_EQ(row.sample(type, ResampleFilter::kClampToEdge, 3.5, u), 0u);
        }
    }
}

// Rows sampled at once give what sampling pixel by pixel gives, for every
// filter and wrap mode, from random rows that cross the readable rectangle's
// edges, the image's edges and go far beyond.
TEST(ResampleFilterTest, RowsAreSampledAsPixelByPixel)
{
    const int w = 300, h = 260;
    std::vector<uint32_t> words;
    std::vector<uint8_t> bytes;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            words.push_back(noiseWord(x, y));
            bytes.push_back(uint8_t(noiseWord(x, y) >> 16));
        }
    TiledRef colour = colourTiles(w, h, words), mask = maskTiles(w, h, bytes);
    qo::Reference<qoTiledImage::PixelReader> r32(new Reader32(colour->image().get(), Rect(0, 0, w, h)));
    qo::Reference<qoTiledImage::PixelReader> r8(new Reader8(mask->image().get(), Rect(0, 0, w, h)));
    struct Row { double u, v, du, dv; int count; };
    // The fixed seed gives the same rows on each run, so a failure can be repeated.
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> across(-60, 360), step(-2.5, 2.5);
    std::vector<Row> rows;
    for (int k = 0; k < 60; ++k)
        rows.push_back({across(rng), across(rng), step(rng), step(rng) * 0.3, 1 + int(rng() % 300)});
    rows.push_back({0.5, 0.5, 1, 0, 0});                   // no pixels
    // Pixel 10 lands on u = 0 exactly; the pixels on either side are already 1e11 away.
    rows.push_back({-1e12, 3.5, 1e11, 0, 30});             // from far away into the image
    rows.push_back({std::nan(""), 3.5, 1, 0, 5});
    // The first pixel is still at 3.5; the step turns the position into NaN from the second on.
    rows.push_back({3.5, 4.5, std::nan(""), 0, 5});
    const ResampleFilter::EWrapMode modes[] = {ResampleFilter::kClampToEdge, ResampleFilter::kRepeatEdge,
                                               ResampleFilter::kRepeatPattern};
    for (EResampleFilterType type : {kResampleNearest, kResampleBilinear, kResampleBicubic, kResampleLanczos,
                                     kResampleSolid}) {
        for (int m = 0; m < 3; ++m) {
            SCOPED_TRACE("filter " + std::to_string(type) + ", mode " + std::to_string(m));
            qo::Reference<ResampleFilter> filter = createResampleFilter(type, modes[m]);
            // Readable: a part of the image, so that texels of the image lie
            // outside it too.
            for (const Row& r : rows) {
                // The spare last element stays 1 in both arrays, so a row written past its count
                // breaks the equality. It also gives the row of no pixels a real buffer.
                std::vector<unsigned int> one(size_t(r.count) + 1, 1u), row(size_t(r.count) + 1, 1u);
                std::vector<unsigned char> oneByte(size_t(r.count) + 1, 1), rowByte(size_t(r.count) + 1, 1);
                ASSERT_TRUE(filter->start(r32.get(), 20, 10, 280, 250));
                double u = r.u, v = r.v;
                // Positions come from repeated addition, not from r.u + k * r.du. The two can
                // round differently, and since the results must match exactly, sampleRow has to
                // agree with this sum wherever a texel choice or weight depends on it.
                for (int k = 0; k < r.count; ++k, u += r.du, v += r.dv)
                    filter->sample(u, v, &one[size_t(k)]);
                filter->sampleRow(r.u, r.v, r.du, r.dv, r.count, row.data());
                filter->stop();
                ASSERT_TRUE(filter->start(r8.get(), 20, 10, 280, 250));
                // The loop above moved u and v along the row, so they go back to its start.
                u = r.u, v = r.v;
                for (int k = 0; k < r.count; ++k, u += r.du, v += r.dv)
                    filter->sample(u, v, &oneByte[size_t(k)]);
                filter->sampleRow(r.u, r.v, r.du, r.dv, r.count, rowByte.data());
                filter->stop();
                ASSERT_EQ(row, one) << r.u << ", " << r.v;
                ASSERT_EQ(rowByte, oneByte) << r.u << ", " << r.v;
            }
        }
    }
}

} // namespace
