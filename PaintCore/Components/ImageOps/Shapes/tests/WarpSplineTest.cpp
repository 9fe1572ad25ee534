/*
 * Checks the lattice spline behind the warp: fitting it to pairs, halving its spacing, summing two
 * lattices and resampling an image through one. A pair says that the point at a location should
 * map to a value, and float_eval gives the mapped position of any point. doWarp_c uses the same
 * mapping to find where each pixel of a box is read in the source. Most tests share one small
 * lattice and compare nodes or mapped points with the identity or with a second spline fitted
 * alike.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "WarpSpline.h"
#include "ilVQMemoryImg.h"

namespace {

// A 10 x 10 lattice of spacing 10 from (0, 0): its interior holds the points
// with 10 <= x, y < 80.
constexpr float kSpacing = 10;
// Counted in cells, the interior runs from column 1 to column kSide - 3 = 7, and cell 7 spans 70
// to 80; the same holds for rows.
constexpr int kSide = 10;

WarpSpline fitted(const std::vector<TessPt>& values, const std::vector<TessPt>& locations)
{
    // The lists run in parallel and the count comes from values, so locations must be at least as
    // long.
    return WarpSpline(kSpacing, kSide, kSide, TessPt{0, 0}, values.data(), locations.data(), int(values.size()));
}

bool isIdentity(const WarpSpline& spline)
{
    for (int r = 0; r < spline.rows(); ++r)
        for (int c = 0; c < spline.columns(); ++c) {
            const TessPt node = spline.node(c, r);
            // Compared exactly, so that even the smallest influence of a pair counts as a change.
            if (node.x != float(c) * spline.spacing() + spline.origin().x ||
                node.y != float(r) * spline.spacing() + spline.origin().y)
                return false;
        }
    return true;
}

qo::Reference<ilVQMemoryImg> image(int width, int height, int channels = 4)
{
    return qo::Reference<ilVQMemoryImg>(new ilVQMemoryImg(ilSize(width, height, 1, channels), ilUChar, ilInterleaved));
}

std::uint32_t* pixels(ilVQMemoryImg* img)
{
    return reinterpret_cast<std::uint32_t*>(img->getData());
}

int channelDistance(std::uint32_t a, std::uint32_t b)
{
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8)
        worst = std::max(worst, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
    return worst;
}

TEST(WarpSpline, ASinglePairIsMetExactly)
{
    const WarpSpline spline = fitted({{47, 31}}, {{43.5f, 36.25f}});
    const TessPt mapped = spline.float_eval(43.5f, 36.25f);
    EXPECT_NEAR(mapped.x, 47, 1e-4);
    EXPECT_NEAR(mapped.y, 31, 1e-4);
    // Away from the pair the field fades back to the identity.
    const TessPt far = spline.float_eval(75, 75);
    // The point (75, 75) is more than three spacings from the pair on both axes: 31.5 in x and
    // 38.75 in y, against 30.
    EXPECT_NEAR(far.x, 75, 1e-4);
    EXPECT_NEAR(far.y, 75, 1e-4);
}

TEST(WarpSpline, OnlyPointsInTheLatticeInteriorInfluenceIt)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* name;
        TessPt location;
        bool influences;
    };
    const Case cases[] = {
        {"column 0", {9.5f, 40}, false},
        {"column 1", {10, 40}, true},
        {"last interior column", {79.9f, 40}, true},
        {"column beyond columns - 3", {80, 40}, false},
        {"row 0", {40, 5}, false},
        {"row beyond rows - 3", {40, 85}, false},
        {"negative", {-30, -30}, false},
        {"far away", {1e30f, 40}, false},
        {"not a number", {nan, 40}, false},
    };
    for (const Case& c : cases) {
        // A shift of (3, -2) makes any influence visible in the nodes. At 1e30 the 3 is lost to
        // float rounding, but the shift in y remains. Neither 1e30 nor NaN has a usable int cell
        // index, so such points must be turned down before one is formed.
        const TessPt value{c.location.x + 3, c.location.y - 2};
        const WarpSpline spline = fitted({value}, {c.location});
        EXPECT_EQ(!isIdentity(spline), c.influences) << c.name;
    }
}

TEST(WarpSpline, RefiningKeepsTheField)
{
    const WarpSpline reference = fitted({{30, 33}, {52, 40}, {61, 70}}, {{25, 30}, {50, 44}, {60, 66}});
    WarpSpline spline = fitted({{30, 33}, {52, 40}, {61, 70}}, {{25, 30}, {50, 44}, {60, 66}});
    ASSERT_TRUE(spline.refine());
    // 2 x 10 - 3 = 17 nodes at spacing 5 from 5 put the last one at 5 + 16 x 5 = 85, so the
    // refined lattice lies half an old spacing inside the old one, which spans 0 to 90.
    EXPECT_EQ(spline.columns(), 2 * kSide - 3);
    EXPECT_EQ(spline.rows(), 2 * kSide - 3);
    EXPECT_EQ(spline.spacing(), kSpacing / 2);
    EXPECT_EQ(spline.origin().x, kSpacing / 2);
    EXPECT_EQ(spline.origin().y, kSpacing / 2);
    // The refined interior, from 15 to 80, lies inside the old one.
    for (float y = 15; y < 80; y += 3.7f)
        for (float x = 15; x < 80; x += 3.3f) {
            const TessPt before = reference.float_eval(x, y), after = spline.float_eval(x, y);
            EXPECT_NEAR(after.x, before.x, 1e-3) << x << "," << y;
            EXPECT_NEAR(after.y, before.y, 1e-3) << x << "," << y;
        }
}

TEST(WarpSpline, AddingSumsTheDisplacements)
{
    const TessPt locations[] = {{33, 41}, {48, 52}};
    // Fitted exactly like a, because add changes sum in place and the checks still need the nodes
    // from before.
    WarpSpline sum = fitted({{36, 40}}, {locations[0]});
    const WarpSpline a = fitted({{36, 40}}, {locations[0]});
    const WarpSpline b = fitted({{45, 57}}, {locations[1]});
    sum.add(&b);
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c) {
            const TessPt own{float(c) * kSpacing, float(r) * kSpacing};
            // Nodes hold positions, not displacements, so the node's own place is counted twice
            // and must come off once. For a node at 40 moved to 42 in one lattice and 41 in the
            // other, the sum is 42 + 41 - 40 = 43.
            const TessPt expected{a.node(c, r).x + b.node(c, r).x - own.x, a.node(c, r).y + b.node(c, r).y - own.y};
            EXPECT_NEAR(sum.node(c, r).x, expected.x, 1e-4) << c << "," << r;
            EXPECT_NEAR(sum.node(c, r).y, expected.y, 1e-4) << c << "," << r;
        }
    const TessPt p{40, 47};
    const TessPt da{a.float_eval(p.x, p.y).x - p.x, a.float_eval(p.x, p.y).y - p.y};
    const TessPt db{b.float_eval(p.x, p.y).x - p.x, b.float_eval(p.x, p.y).y - p.y};
    EXPECT_NEAR(sum.float_eval(p.x, p.y).x, p.x + da.x + db.x, 1e-3);
    EXPECT_NEAR(sum.float_eval(p.x, p.y).y, p.y + da.y + db.y, 1e-3);
}

TEST(WarpSpline, AnIdentityLatticeCopiesTheBoxUpToBilinearRounding)
{
    const int width = 96, height = 80;
    qo::Reference<ilVQMemoryImg> source = image(width, height);
    std::mt19937 random(7);
    for (int i = 0; i < width * height; ++i)
        pixels(source.get())[i] = random();
    // Spacing 10 from (-10, -10): the interior covers 0 to 100 by 0 to 100,
    // the whole image, so the box reaches its last column and row.
    WarpSpline spline(kSpacing, 14, 14, TessPt{-10, -10}, nullptr, nullptr, 0);
    // The box is in source coordinates, while the target holds just the box, with the box's corner
    // as its pixel (0, 0). Here the two coincide.
    const ilTile box(0, 0, 0, width, height, 1);
    qo::Reference<ilVQMemoryImg> target = image(width, height);
    ASSERT_TRUE(spline.doWarp_c(source.get(), target.get(), box, nullptr));
    int worst = 0;
    for (int i = 0; i < width * height; ++i)
        worst = std::max(worst, channelDistance(pixels(target.get())[i], pixels(source.get())[i]));
    // A mapped position a hair below a whole pixel takes 255/256 of the next
    // pixel, truncated once per axis.
    EXPECT_LE(worst, 2);
}

TEST(WarpSpline, PixelsMappedOutsideTheSourceOrLatticeAreClear)
{
    qo::Reference<ilVQMemoryImg> source = image(40, 40);
    for (int i = 0; i < 40 * 40; ++i)
        pixels(source.get())[i] = 0xff204080u;
    // Every node moved 100 pixels right: all of the interior reads outside.
    struct Case
    {
        const char* name;
        std::vector<TessPt> values;
        ilTile box;
    };
    const std::vector<TessPt> everywhere = [] {
        std::vector<TessPt> points;
        for (float y = 10; y < 80; y += 2)
            for (float x = 10; x < 80; x += 2)
                points.push_back({x, y});
        return points;
    }();
    std::vector<TessPt> shifted = everywhere;
    // A shift of 1000 is far past the 40-pixel source, so even a rough fit makes the box read
    // outside it.
    for (TessPt& p : shifted)
        p.x += 1000;
    const Case cases[] = {
        {"mapped outside the source", shifted, ilTile(20, 20, 0, 10, 10, 1)},
        {"box beyond the lattice", everywhere, ilTile(85, 85, 0, 10, 10, 1)},
    };
    for (const Case& c : cases) {
        WarpSpline spline(kSpacing, kSide, kSide, TessPt{0, 0}, c.values.data(), everywhere.data(),
                          int(everywhere.size()));
        qo::Reference<ilVQMemoryImg> target = image(c.box.nx, c.box.ny);
        // A value set beforehand shows that pixels with nothing to read are written as 0, not
        // merely left alone.
        pixels(target.get())[0] = 0x12345678u;
        ASSERT_TRUE(spline.doWarp_c(source.get(), target.get(), c.box, nullptr)) << c.name;
        for (int i = 0; i < c.box.nx * c.box.ny; ++i)
            ASSERT_EQ(pixels(target.get())[i], 0u) << c.name << " pixel " << i;
    }
}

TEST(WarpSpline, OnlyFourChannelImagesAreWarped)
{
    qo::Reference<ilVQMemoryImg> source = image(20, 20, 1), target = image(5, 5, 1);
    WarpSpline spline(kSpacing, kSide, kSide, TessPt{0, 0}, nullptr, nullptr, 0);
    // The box lies inside both the source and the lattice interior, so the single channel is the
    // only reason left to refuse.
    EXPECT_FALSE(spline.doWarp_c(source.get(), target.get(), ilTile(10, 10, 0, 5, 5, 1), nullptr));
}

} // namespace
