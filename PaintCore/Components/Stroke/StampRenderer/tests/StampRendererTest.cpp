/*
 * Checks a brush stamp renderer from the bottom up: the least-recently-used cache that stores its
 * masks, the rounding and keys that decide which stamps share a mask, the radial profiles, and the
 * pixels that reach the target. Small helpers build images, cache items and neutral stamps, and a
 * fixture adds a 64 by 64 target with an opaque red brush. Drawing keeps one order: setParameters,
 * begin with a mode, draw, end, then reading the pixels. The heavier tests run two implementations
 * on the same input, the page path against the walk and SSE2 against portable kernels, with fixed
 * seeds so that a failure repeats.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "CPUFeatures.h"
#include "StampImageCache.h"
#include "StampKernels.h"
#include "StampRenderer.h"
#include "ilSmartImage.h"
#include "ilVQMemoryImg.h"

namespace {

using npc::DrawStampParams;
using npc::StampImageCache;
using npc::StampImageCacheItem;
using npc::StampRenderer;

// One byte per channel, channels side by side. Tests that expect 0 in pixels no stamp touched
// count on a new image starting out as zeros.
qo::Reference<ilVQMemoryImg> flat(int w, int h, int channels)
{
    return qo::Reference<ilVQMemoryImg>(new ilVQMemoryImg(ilSize(w, h, 1, channels), ilUChar, ilInterleaved));
}

// Works for four-channel images whose rows follow each other without padding, and checks no
// bounds. In an image 64 wide, pixel (20, 30) is read at byte 4 * (30 * 64 + 20) = 7760. On a
// little-endian machine the first byte, red, lands in the low bits and alpha in the top ones, so
// opaque red reads 0xff0000ff.
uint32_t pixel(ilVQMemoryImg* image, int x, int y)
{
    uint32_t w;
    std::memcpy(&w, image->getData() + 4 * (size_t(y) * size_t(image->getSize().x) + size_t(x)), 4);
    return w;
}

// With the colour left unset, the mask alone makes up the item's size: w * h * channels bytes,
// which the cache tests use to predict bytesInUse().
std::shared_ptr<StampImageCacheItem> itemOf(int w, int h, int channels)
{
    auto item = std::make_shared<StampImageCacheItem>();
    item->mask = flat(w, h, channels);
    return item;
}

// The neutral stamp: full flow and opacity, and stretch and squish of 1 for a round shape.
// Rotation is not set here, so tests that turn a stamp set it themselves.
DrawStampParams stampAt(float x, float y, float radius)
{
    DrawStampParams p;
    p.x = x;
    p.y = y;
    p.radius = radius;
    p.flow = 1;
    p.strokeOpacity = 1;
    p.stretch = 1;
    p.squish = 1;
    return p;
}

TEST(StampImageCache, EvictsTheLeastRecentlyUsedAtTheItemLimit)
{
    StampImageCache cache(StampRenderer::kCacheBudget);
    // Keys 0 to 8190 go in, one short of the limit, so nothing has been evicted yet and key 0 is
    // still the oldest.
    for (unsigned long long k = 0; k < StampImageCache::kItemLimit - 1; ++k)
        cache.addCacheItem(itemOf(1, 1, 1), k);
    EXPECT_EQ(cache.itemCount(), 8191u);
    // Found, key 0 becomes the last to go; key 1 is now the oldest.
    ASSERT_TRUE(cache.findCacheItem(0));
    // This add brings the count to the limit of 8192, which already triggers an eviction. The
    // cache therefore settles at 8191 items, not 8192.
    cache.addCacheItem(itemOf(1, 1, 1), 9000);
    EXPECT_EQ(cache.itemCount(), 8191u);
    EXPECT_TRUE(cache.findCacheItem(0));
    EXPECT_FALSE(cache.findCacheItem(1));
    EXPECT_TRUE(cache.findCacheItem(2));
    EXPECT_TRUE(cache.findCacheItem(9000));
    // Each mask is 1 x 1 x 1, so bytes and items must agree. A difference would mean that an
    // eviction or an add missed one of the two counters.
    EXPECT_EQ(cache.bytesInUse(), 8191u);

    cache.clear();
    EXPECT_EQ(cache.bytesInUse(), 0u);
    EXPECT_EQ(cache.itemCount(), 0u);
    EXPECT_FALSE(cache.findCacheItem(0));
    EXPECT_FALSE(cache.findCacheItem(9000));
    // Trimming an empty cache must hand back a null pointer, so a caller that trims in a loop can
    // stop on it.
    EXPECT_FALSE(cache.trimLeastHitCache());
}

TEST(StampImageCache, FirstAddedGoesFirstAndTheBudgetHolds)
{
    StampImageCache cache(1000);
    cache.addCacheItem(itemOf(20, 20, 1), 1); // 400 bytes
    cache.addCacheItem(itemOf(20, 20, 1), 2);
    cache.addCacheItem(itemOf(20, 20, 1), 3); // 1200 > 1000: key 1 goes
    EXPECT_FALSE(cache.findCacheItem(1));
    EXPECT_TRUE(cache.findCacheItem(2));
    EXPECT_EQ(cache.bytesInUse(), 800u);
    // The trimmed item is handed to the caller intact, so its size can still be read after the
    // cache has let go of it.
    const std::shared_ptr<StampImageCacheItem> trimmed = cache.trimLeastHitCache();
    ASSERT_TRUE(trimmed);
    EXPECT_EQ(trimmed->memorySize(), 400u);
    EXPECT_FALSE(cache.findCacheItem(3)) << "2 was found last, so 3 was the oldest";
}

// Eviction runs from the oldest item until the total fits. Key 7 with its 16 bytes goes first, the
// total is still over the budget, and then the new item goes too. Callers must keep their own
// pointer to what they add, because a later lookup may miss.
TEST(StampImageCache, AnItemLargerThanTheBudgetIsEvictedByItsOwnAdd)
{
    StampImageCache cache(StampRenderer::kCacheBudget);
    cache.addCacheItem(itemOf(4, 4, 1), 7);
    std::shared_ptr<StampImageCacheItem> huge = itemOf(16, 16, 1);
    // 4097 * 4096 * 4 = 67125248 bytes, just one row's worth of pixels beyond 64 MiB, so the
    // colour image counts towards the size as well as the mask.
    huge->color = flat(4097, 4096, 4); // 64 MiB and 16 KiB
    cache.addCacheItem(huge, 8);
    EXPECT_FALSE(cache.findCacheItem(8));
    EXPECT_EQ(cache.itemCount(), 0u) << "the older item goes before the big one";
    EXPECT_EQ(cache.bytesInUse(), 0u);
    ASSERT_TRUE(huge->mask) << "the caller still holds and draws it";
}

// Stamps that differ in any quantised field have different keys, also where
// a field of eight bits would spill into the next.
TEST(StampRenderer, CacheKeysAreExact)
{
    struct Case
    {
        const char* name;
        DrawStampParams a, b;
    };
    // The y of 3 is the same for both stamps of a pair, so a difference in keys must come from the
    // fields named in the case.
    const auto with = [](float x, float radius, float rotation, float stretch, float squish) {
        DrawStampParams p = stampAt(x, 3, radius);
        p.rotation = rotation;
        p.stretch = stretch;
        p.squish = squish;
        return p;
    };
    // Several pairs agree in their low eight bits once quantised, so a key that cut a field to a
    // byte would confuse them. In 32nds, stretch 4 is 128 and -4 is -128, while 8 is 256 and
    // shares its low byte with 0. Radius 600 and 344, and rotation 359 and 103, lie exactly 256
    // apart.
    const Case cases[] = {
        {"stretch 4 against rotation 1", with(0, 5, 0, 4.0f, 1), with(0, 5, 1, -4.0f, 1)},
        {"large stretch", with(0, 5, 0, 8.0f, 1), with(0, 5, 0, 0.0f, 1)},
        {"mirrored stretch", with(0, 5, 0, -1.0f, 1), with(0, 5, 0, 1.0f, 1)},
        {"squish against stretch", with(0, 5, 0, 1.0f, 0.5f), with(0, 5, 0, 0.5f, 1.0f)},
        {"phase", with(0.0625f, 5, 0, 1, 1), with(0, 5, 0, 1, 1)},
        {"radius", with(0, 5.0625f, 0, 1, 1), with(0, 5, 0, 1, 1)},
        {"large radius", with(0, 600, 0, 1, 1), with(0, 344, 0, 1, 1)},
        {"rotation 359", with(0, 5, 359, 1, 1), with(0, 5, 103, 1, 1)},
    };
    for (const Case& c : cases) {
        unsigned long long ka = 0, kb = 0;
        // The key comes back through the second argument and the result tells whether one could be
        // made, so a refused stamp must stop the test before two unset keys are compared.
        ASSERT_TRUE(StampRenderer::cacheKey(c.a, ka)) << c.name;
        ASSERT_TRUE(StampRenderer::cacheKey(c.b, kb)) << c.name;
        EXPECT_NE(ka, kb) << c.name;
    }
    // The key holds the fraction of the position and not its whole part: x of 10 and x of 3 both
    // have phase 0. This is what lets a stroke reuse one mask along its length.
    unsigned long long same1 = 0, same2 = 0;
    StampRenderer::cacheKey(with(10, 5, 30, 1, 1), same1);
    StampRenderer::cacheKey(with(3, 5, 30, 1, 1), same2);
    EXPECT_EQ(same1, same2) << "whole-pixel moves share a key";
}

TEST(StampRenderer, Quantisation)
{
    // Rounding needs no image, so the renderer is made without a target. The same holds for the
    // profile tests below.
    StampRenderer renderer(nullptr, nullptr);
    // The fields in, hardness and scale are what quantizeParameters is given; the last four are
    // the values expected back.
    struct Case
    {
        const char* name;
        DrawStampParams in;
        float hardness;
        bool scale;
        float radius, x, rotation, squish;
    };
    const auto p = [](float x, float radius, float rotation, float squish) {
        DrawStampParams s = stampAt(x, 0, radius);
        s.rotation = rotation;
        s.squish = squish;
        return s;
    };
    // Radii round up and positions round down, both in steps that grow with the radius. 3.01 is
    // 48.16 sixteenths and becomes 49/16 = 3.0625; 20.1 is 80.4 quarters and becomes 81/4 = 20.25;
    // x of 1.7 at radius 70.2 drops to 1. Rotation is brought into one turn and floored: 725.5 -
    // 720 = 5.5 gives 5. Squish and stretch move in 32nds, so 0.1875 is 6/32.
    const Case cases[] = {
        {"small radius in sixteenths", p(1.03f, 3.01f, 0, 1), 1, true, 3.0625f, 1.0f, 0, 1},
        {"middle radius in quarters", p(1.3f, 20.1f, 0, 1), 1, true, 20.25f, 1.25f, 0, 1},
        {"large radius whole", p(1.7f, 70.2f, 0, 1), 1, true, 71.0f, 1.0f, 0, 1},
        {"negative rotation", p(0, 5, -30, 1), 1, true, 5, 0, 330, 1},
        {"rotation past a turn", p(0, 5, 725.5f, 1), 1, true, 5, 0, 5, 1},
        {"thin squish at radius 5", p(0, 5, 0, 0.01f), 1, true, 5, 0, 0, 0.1875f},
        {"zero squish at radius 0.5", p(0, 0.5f, 0, 0), 1, true, 0.5f, 0, 0, 1.0f / 32},
        {"hardness 0.28 scales radius 100", p(0, 100, 0, 1), 0.28f, true, 125, 0, 0, 1},
        {"smear does not scale", p(0, 100, 0, 1), 0.28f, false, 100, 0, 0, 1},
        {"squish beyond reach", p(0, 400, 0, 1e9f), 1, true, 400, 0, 0, 163.0f / 32},
    };
    for (const Case& c : cases) {
        // The third argument decides whether a soft brush gets a larger radius. At hardness 0.28
        // the factor is about 1.25, so radius 100 becomes 125 with it and stays 100 without it.
        const DrawStampParams q = renderer.quantizeParameters(c.in, c.hardness, c.scale);
        EXPECT_FLOAT_EQ(q.radius, c.radius) << c.name;
        EXPECT_FLOAT_EQ(q.x, c.x) << c.name;
        EXPECT_FLOAT_EQ(q.rotation, c.rotation) << c.name;
        EXPECT_FLOAT_EQ(q.squish, c.squish) << c.name;
    }
    // Stretch may be negative, so the bound has to hold on that side too. At radius 400 a stretch
    // of 164/32 = 5.125 still gives a width of 2 * 400 * 5.125 = 4100 pixels, where the unbounded
    // value would overflow any image size.
    DrawStampParams tilted = p(0, 400, 0, 1);
    tilted.stretch = -1e9f;
    EXPECT_FLOAT_EQ(renderer.quantizeParameters(tilted, 1, true).stretch, -164.0f / 32) << "a huge tilt stays drawable";
    // The factor falls from 1.3 at hardness 0 to exactly 1 at hardness 1, so a fully hard brush
    // keeps its radius. The points between pin the shape of the curve.
    EXPECT_FLOAT_EQ(StampRenderer::getStampScaleValueRegardtoHardness(1.0f), 1.0f);
    EXPECT_NEAR(StampRenderer::getStampScaleValueRegardtoHardness(0.5f), 1.2032f, 1e-4);
    EXPECT_NEAR(StampRenderer::getStampScaleValueRegardtoHardness(0.88f), 1.07f, 1e-6);
    EXPECT_NEAR(StampRenderer::getStampScaleValueRegardtoHardness(0.0f), 1.3f, 1e-6);
}

TEST(StampRenderer, ProfileAtRadius100)
{
    // The table is a bell curve in 16 bits, reaching 3.5 deviations at index 11059. It does not
    // run smoothly to zero: entry 11055 is still about 144, and from 11056 on the entries are cut
    // to 0.
    const auto& normal = StampRenderer::normalDistribution();
    EXPECT_EQ(normal[0], 65535);
    EXPECT_EQ(normal[11055], uint16_t(std::exp(-0.5f * std::pow(11055 * (1.0f / 11059) * 3.5f, 2.0f)) * 65535.0f));
    EXPECT_EQ(normal[11056], 0);
    EXPECT_EQ(normal[11058], 0);

    StampRenderer renderer(nullptr, nullptr); // profile type 8: hardness 1
    renderer.generateCurrentProfile(100);
    const auto& profile = renderer.currentProfile();
    // Profile entries lie a sixteenth of a pixel apart, so radius 100 spans 1600 of them. Full
    // coverage lasts to 1552, which leaves 48 entries, or three pixels, for the edge to fall off
    // even at hardness 1.
    for (int i = 0; i < 1552; ++i)
        ASSERT_EQ(profile[size_t(i)], 255) << i;
    // The loop below accepts equal neighbours, so a flat edge would pass it; this check demands a
    // real drop.
    EXPECT_LT(profile[1599], profile[1552]);
    for (int i = 1553; i < 1600; ++i)
        ASSERT_LE(profile[size_t(i)], profile[size_t(i - 1)]) << "falls off at " << i;
    // Everything past 16 times the radius must be cleared, or distances outside the disc would
    // still find coverage.
    for (int i = 1600; i < StampRenderer::kProfileEntries; ++i)
        ASSERT_EQ(profile[size_t(i)], 0) << i;
}

// A stroke's stamps change size and hardness: each profile and its one-pixel
// average are those of a renderer that never made another, and the average
// is the mirrored sixteen-entry mean written out here.
TEST(StampRenderer, ProfilesDoNotDependOnTheOnesBefore)
{
    struct Step
    {
        float radius;
        BrushProfile::BrushProfileType type;
    };
    // The order matters: a large radius before small ones would leave an old tail behind, 37 comes
    // twice unchanged and then with another type, and 1.0625 gives 17 entries, just past the limit
    // of 16 tested below.
    const Step steps[] = {{100, BrushProfile::eSharp}, {2.5f, BrushProfile::eSharp},  {0.5f, BrushProfile::eSharp},
                          {37, BrushProfile::eAirbrush}, {37, BrushProfile::eAirbrush}, {37, BrushProfile::eSharp},
                          {3, BrushProfile::eAirbrush},  {1.0625f, BrushProfile::eSharp}, {511, BrushProfile::eSharp},
                          {6, BrushProfile::eSharp}};
    const auto brushOf = [](BrushProfile::BrushProfileType type) {
        BrushParameters b;
        b.profile.type = type;
        b.maxRadius = 10;
        return b;
    };
    StampRenderer renderer(nullptr, nullptr);
    for (const Step& step : steps) {
        const BrushParameters b = brushOf(step.type);
        renderer.setParameters(&b);
        renderer.generateCurrentProfile(step.radius);
        renderer.generateRerangedProfile(step.radius);
        // The fresh renderer has no earlier profile to reuse, so any difference is state that the
        // long-lived one carried over from a previous step.
        StampRenderer fresh(nullptr, nullptr);
        fresh.setParameters(&b);
        fresh.generateCurrentProfile(step.radius);
        fresh.generateRerangedProfile(step.radius);
        const std::string name = "radius " + std::to_string(step.radius) + " type " + std::to_string(step.type);
        ASSERT_EQ(renderer.currentProfile(), fresh.currentProfile()) << name;
        ASSERT_EQ(renderer.rerangedProfile(), fresh.rerangedProfile()) << name;
        // Up to radius 1 the profile has 16 entries or fewer and the mean below is not checked.
        // Such steps, here radius 0.5 with 8 entries, are still compared with the fresh renderer
        // above.
        const int l = int(16 * step.radius);
        if (l <= 16)
            continue;
        const auto& profile = renderer.currentProfile();
        for (int i = 0; i < 144; ++i) {
            int sum = 0;
            // The window runs from i - 8 to i + 7 and is mirrored at the centre: o = -1 reads
            // entry 0 and o = -8 reads entry 7, while o = 3 reads entry 3. At i = 0, entries 0 to
            // 7 are therefore each counted twice.
            for (int o = i - 8; o < i + 8; ++o)
                sum += profile[size_t(std::abs(o + 0.5) - 0.5)];
            // The mean rounds up, and 16 entries of 255 still give (4080 + 15) / 16 = 255, so it
            // fits a byte. From l + 8 on the table is zero: at radius 2.5, l is 40 and entry 48 is
            // the first cleared one. At radius 37 the cut lies past the 144 entries checked.
            const int expected = i < l + 8 ? (sum + 15) / 16 : 0;
            ASSERT_EQ(renderer.rerangedProfile()[size_t(i)], expected) << name << " entry " << i;
        }
    }
}

// The first argument is the side of a square mask, the second the number of threads to share it.
// The rows of a band come from whichever asks for more, an even share or the pixel minimum; at
// side 1000 a band of 126 rows holds 126000 pixels, so the share decides.
TEST(StampRenderer, BandsAreNeverBelow32768Pixels)
{
    EXPECT_EQ(StampRenderer::bandRows(1000, 8), 126); // seven tasks and 118 rows on the caller
    EXPECT_EQ(1000 - 7 * 126, 118);
    // 181 * 181 = 32761 lies just under 32768 and stays whole, while 182 * 182 = 33124 lies just
    // over it and may be split. These two sides mark the threshold.
    EXPECT_GE(StampRenderer::bandRows(100, 8), 100) << "one band";
    EXPECT_GE(StampRenderer::bandRows(181, 8), 181);
    EXPECT_LT(StampRenderer::bandRows(182, 8), 182);
    // A thread count of zero must not be divided by. What remains is the pixel minimum: 32768 / 50
    // = 655.36, rounded up to 656 rows.
    EXPECT_EQ(StampRenderer::bandRows(50, 0), 656);
}

// Stamps drawn into a flat target: the coverage, the changed box, and the
// cache reusing masks of stamps that differ by whole pixels.
class StampDrawing : public ::testing::Test
{
protected:
    // Runs before each test, so every one starts with an untouched target and an empty cache. The
    // second image, for low-order bits, is null, which makes this an 8-bit target.
    void SetUp() override
    {
        target = flat(64, 64, 4);
        renderer = std::make_unique<StampRenderer>(target, nullptr);
        BrushParameters b;
        b.color = PaintColor(1, 0, 0, 1);
        b.profile.type = BrushProfile::eSharp;
        b.maxRadius = 10;
        b.maxOpacity = 1;
        renderer->setParameters(&b);
    }

    qo::Reference<ilVQMemoryImg> target;
    std::unique_ptr<StampRenderer> renderer;
};

TEST_F(StampDrawing, AStampCoversItsDiscAndReportsItsBox)
{
    renderer->begin(npc::eBlendNormal);
    const ilTile box = renderer->draw(stampAt(20.5f, 30.5f, 5));
    renderer->end();
    // The box side is 2 * 5 + 2 = 12 and it starts (12 - 1) >> 1 = 5 pixels before the whole part
    // of the position. It covers columns 15 to 26 and rows 25 to 36, so column 27 and row 37
    // checked below are the first ones outside.
    EXPECT_EQ(box, ilTile(20 - 5, 30 - 5, 0, 12, 12, 1));
    EXPECT_EQ(pixel(target.get(), 20, 30), 0xff0000ffu) << "opaque red at the centre";
    EXPECT_EQ(pixel(target.get(), 20, 37), 0u) << "nothing outside the radius";
    EXPECT_EQ(pixel(target.get(), 27, 30), 0u);
    // The caller may use the box to decide what to redraw, so a changed pixel outside it would go
    // unnoticed. The whole target is searched for one.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (!box.contains(x, y, 0)) {
                ASSERT_EQ(pixel(target.get(), x, y), 0u) << x << "," << y;
            }
}

TEST_F(StampDrawing, StampsWithoutAPlaceDrawNothing)
{
    renderer->begin(npc::eBlendNormal);
    // Converting a NaN or a value out of range to an integer is undefined in C++, so such
    // positions have to be turned away before they become pixel coordinates. An empty box reports
    // that nothing changed.
    for (float bad : {std::nanf(""), INFINITY, -1e30f}) {
        EXPECT_TRUE(renderer->draw(stampAt(bad, 10, 4)).isEmpty());
        EXPECT_TRUE(renderer->draw(stampAt(10, bad, 4)).isEmpty());
    }
    // Here the position is usable and the size, stretch and rotation are not. These fields are
    // brought into range instead of cancelling the stamp.
    DrawStampParams odd = stampAt(10.5f, 10.5f, std::nanf(""));
    odd.stretch = std::nanf("");
    odd.rotation = INFINITY;
    EXPECT_FALSE(renderer->draw(odd).isEmpty()) << "odd sizes draw the smallest stamp";
    renderer->end();
}

TEST_F(StampDrawing, ARadiusOneStampIsFourPixelsSquare)
{
    renderer->begin(npc::eBlendNormal);
    const ilTile box = renderer->draw(stampAt(10.5f, 10.5f, 1));
    renderer->end();
    // The side is 2 * 1 + 2 = 4, and the box starts (4 - 1) >> 1 = 1 pixel before 10, hence 9.
    EXPECT_EQ(box, ilTile(9, 9, 0, 4, 4, 1));
    EXPECT_GT(pixel(target.get(), 10, 10) >> 24, 0u);
}

TEST_F(StampDrawing, RepeatedStampsComeFromTheCache)
{
    renderer->begin(npc::eBlendNormal);
    // Both stamps have the phase (0.25, 0.5) and the same radius, so the second finds the mask of
    // the first and the count of computed masks stays at 1.
    renderer->draw(stampAt(10.25f, 10.5f, 4));
    renderer->draw(stampAt(30.25f, 12.5f, 4));
    EXPECT_EQ(renderer->computedStamps(), 1u);
    renderer->draw(stampAt(40.5f, 12.5f, 4));
    EXPECT_EQ(renderer->computedStamps(), 2u) << "another phase";
    // Phase and radius match the first stamp again, so a lookup would hit. With the cache off the
    // mask must be computed anew, which gives a second result to compare with the stored one.
    renderer->setUsingStampCache(false);
    renderer->draw(stampAt(50.25f, 10.5f, 4));
    EXPECT_EQ(renderer->computedStamps(), 3u);
    renderer->end();
    EXPECT_EQ(pixel(target.get(), 10, 10), pixel(target.get(), 30, 12));
    EXPECT_EQ(pixel(target.get(), 10, 10), pixel(target.get(), 50, 10)) << "cached and computed masks agree";

    // The key is made from the stamp alone and knows nothing of the brush's hardness. Masks kept
    // across this change would be found again and drawn with the old edge, so setParameters has to
    // empty the cache.
    BrushParameters softer = renderer->getParameters();
    softer.profile.type = BrushProfile::eAirbrush;
    renderer->setParameters(&softer);
    EXPECT_EQ(renderer->getStampImageCache()->itemCount(), 0u) << "another hardness empties the cache";
}

// The modes with only 16-bit kernels paint into a target without low-order
// bits too, at 8-bit precision.
TEST_F(StampDrawing, SixteenBitModesPaintWithoutLowOrderBits)
{
    for (npc::BlendMode mode : {npc::eBlendMarker, npc::eBlendPastel, npc::eBlendSmudge}) {
        // Opaque white is restored for each mode. Red paint leaves the red channel at 255, so it
        // shows as a drop in green, which is what the check below reads.
        std::fill(reinterpret_cast<uint32_t*>(target->getData()),
                  reinterpret_cast<uint32_t*>(target->getData()) + 64 * 64, 0xffffffffu);
        qo::Reference<ilVQMemoryImg> tip = flat(16, 16, 4);
        std::fill(reinterpret_cast<uint32_t*>(tip->getData()), reinterpret_cast<uint32_t*>(tip->getData()) + 256,
                  0xff0000ffu);
        // The marker paints with the brush colour; the other two get an opaque red colour image as
        // the paint they carry.
        if (mode != npc::eBlendMarker)
            renderer->setCustomColorImage(tip, nullptr, true, 24, 24);
        renderer->begin(mode);
        // Four stamps on the same spot let a mode that lays down little paint per stamp build up
        // enough to be measured.
        for (int i = 0; i < 4; ++i)
            renderer->draw(stampAt(32.5f, 32.5f, 6));
        renderer->end();
        // Taking the colour image away after end() keeps this mode's tip from being used by what
        // follows.
        renderer->setCustomColorImage(nullptr, nullptr, false, 0, 0);
        const uint32_t centre = pixel(target.get(), 32, 32);
        EXPECT_LT((centre >> 8) & 0xff, 250u) << "mode " << mode << " painted nothing";
        // Pixel (2, 2) lies far from a stamp of radius 6 at the centre, so it shows that the mode
        // did not disturb the rest of the canvas.
        EXPECT_EQ(pixel(target.get(), 2, 2), 0xffffffffu) << "mode " << mode;
    }
}

// A stamp in the brush colour inside one page of a smart layer is blended
// straight through the blender's rows; the same stamps drawn into a flat
// image of the same pixels go through the blender's walk over pages.  Both
// must give the same bytes, in every mode, with and without alpha lock and
// low-order bits, at any flow, for stamps inside a page and across page
// edges, and for runs of stamps that hold their pages.
TEST(StampOnePagePath, GivesThePixelsOfTheBlendersWalk)
{
    constexpr int kSide = 300; // three pages of 128 across, edges at 128 and 256
    std::mt19937 rng(56);
    qo::Reference<ilVQMemoryImg> start = flat(kSide, kSide, 4);
    uint32_t* words = reinterpret_cast<uint32_t*>(start->getData());
    for (int i = 0; i < kSide * kSide; ++i) {
        // Colour is drawn from 0 to alpha, which keeps the pixels valid as premultiplied colour.
        // Every seventh pixel is fully transparent, so that blending onto nothing is covered too.
        const uint32_t a = rng() % 256, r = rng() % (a + 1), g = rng() % (a + 1), b = rng() % (a + 1);
        words[i] = i % 7 == 0 ? 0u : a << 24 | b << 16 | g << 8 | r;
    }
    // The low-order bytes of a 16-bit target, where a case has them.
    qo::Reference<ilVQMemoryImg> startLow = flat(kSide, kSide, 4);
    std::generate_n(startLow->getData(), size_t(kSide) * kSide * 4, [&] { return uint8_t(rng()); });
    // Scattered stamps hold no pages.  The others come in runs that hold
    // their pages, as a stroke draws them: along lines within pages and
    // across their edges, or along the edges themselves and round the
    // corners where four pages meet.
    enum class Path { kScattered, kRows, kEdges };
    struct Case
    {
        const char* name;
        npc::BlendMode mode;
        bool alphaLock;
        bool lowBits;
        Path path;
    };
    const Case cases[] = {{"normal", npc::eBlendNormal, false, false, Path::kScattered},
                          {"normal under alpha lock", npc::eBlendNormal, true, false, Path::kScattered},
                          {"multiply", npc::eBlendMultiply, false, false, Path::kScattered},
                          {"replace", npc::eBlendReplace, false, false, Path::kScattered},
                          {"marker", npc::eBlendMarker, false, false, Path::kScattered},
                          {"add under alpha lock", npc::eBlendAdd, true, false, Path::kScattered},
                          {"paint", npc::eBlendPaint, false, false, Path::kScattered},
                          {"solid colour paint", npc::eBlendSolidColorPaint, false, false, Path::kScattered},
                          {"normal in 16 bits", npc::eBlendNormal, false, true, Path::kScattered},
                          {"normal in 16 bits under alpha lock", npc::eBlendNormal, true, true, Path::kScattered},
                          {"marker in 16 bits", npc::eBlendMarker, false, true, Path::kScattered},
                          {"solid colour paint in 16 bits", npc::eBlendSolidColorPaint, false, true, Path::kScattered},
                          {"normal along a line, pages held", npc::eBlendNormal, false, false, Path::kRows},
                          {"normal in 16 bits along a line, pages held", npc::eBlendNormal, false, true, Path::kRows},
                          {"multiply under alpha lock, pages held", npc::eBlendMultiply, true, false, Path::kRows},
                          {"normal along page edges, pages held", npc::eBlendNormal, false, false, Path::kEdges},
                          {"normal in 16 bits along page edges, pages held", npc::eBlendNormal, false, true,
                           Path::kEdges}};
    const uint32_t none = 0;
    for (const Case& c : cases) {
        qo::Reference<ilImage> smart(new ilSmartImage(ilPixel(ilUChar, 4, &none)));
        // Both targets start from the same pixels: the smart image gets them by a tile copy, the
        // flat one by memcpy. Any difference at the end then comes from the blending.
        smart->copyTile3D(0, 0, 0, kSide, kSide, 1, start.get(), 0, 0, 0, nullptr, 1);
        qo::Reference<ilVQMemoryImg> walked = flat(kSide, kSide, 4);
        std::memcpy(walked->getData(), start->getData(), size_t(kSide) * kSide * 4);
        // These stay null for the cases without low-order bits, which tells both renderers to work
        // in 8 bits.
        qo::Reference<ilImage> smartLow, walkedLow;
        if (c.lowBits) {
            smartLow = new ilSmartImage(ilPixel(ilUChar, 4, &none));
            smartLow->copyTile3D(0, 0, 0, kSide, kSide, 1, startLow.get(), 0, 0, 0, nullptr, 1);
            qo::Reference<ilVQMemoryImg> low = flat(kSide, kSide, 4);
            std::memcpy(low->getData(), startLow->getData(), size_t(kSide) * kSide * 4);
            // walkedLow takes a reference of its own, since it is still needed after the local one
            // ends with this block.
            walkedLow = low.get();
        }
        BrushParameters b;
        // A colour that is neither opaque nor pure and a soft edge give many partial coverages,
        // where a difference in rounding between the two paths would show.
        b.color = PaintColor(0.9f, 0.4f, 0.2f, 0.7f);
        b.profile.type = BrushProfile::eCustom;
        b.hardness = 0.4f;
        b.maxRadius = 12;
        b.maxOpacity = 1;
        StampRenderer direct(smart, smartLow), walk(qo::Reference<ilImage>(walked.get()), walkedLow);
        // Seeded anew for each case, so the cases do not depend on how many come before them.
        std::mt19937 place(7);
        // Centres keep 20 pixels from the border, more than the largest radius of 12 even after it
        // grows for hardness 0.4 by less than 1.3 times.
        std::uniform_real_distribution<float> at(20.0f, float(kSide) - 20.0f), size(0.3f, 12.0f), unit(0.2f, 1.0f);
        for (StampRenderer* r : {&direct, &walk}) {
            r->setParameters(&b);
            r->setAlphaLocked(c.alphaLock);
            r->begin(c.mode);
        }
        for (int i = 0; i < 300; ++i) {
            // One set of parameters goes to both renderers, so the comparison holds whatever order
            // the compiler draws the random arguments in.
            DrawStampParams p = stampAt(at(place), at(place), size(place));
            if (c.path == Path::kRows) {
                // Jumps between two rows of pages every seven stamps.
                p.x = 20 + std::fmod(0.9f * float(i), float(kSide) - 40);
                // 64 and 192 are the middles of the first two rows of pages. The swing of 20 plus
                // the radius stays clear of the edges at 0, 128 and 256, so on this path pages
                // change across columns and at the jumps: stamps 0 to 6 use 64, 7 to 13 use 192.
                p.y = (i / 7 % 2 ? 192.0f : 64.0f) + 20 * std::sin(0.05f * float(i));
            } else if (c.path == Path::kEdges) {
                // Along y = 128, along x = 256, round (128, 128), round (256, 128).
                const float along = 20 + std::fmod(1.3f * float(i), float(kSide) - 40);
                const float across = 3 * std::sin(0.3f * float(i));
                const float cx = 4 * std::cos(0.4f * float(i)), cy = 4 * std::sin(0.4f * float(i));
                // Each leg lasts 25 stamps and the four repeat after 100, so 300 stamps go round
                // three times. Stamp 60 has 60 / 25 = 2 and circles the corner at (128, 128) at a
                // distance of 4 pixels.
                const int leg = i / 25 % 4;
                p.x = leg == 0 ? along : leg == 1 ? 256 + across : leg == 2 ? 128 + cx : 256 + cx;
                p.y = leg == 0 ? 128 + across : leg == 1 ? along : 128 + cy;
            }
            if (c.path != Path::kScattered)
                direct.holdPages(i % 10 != 9);
            p.flow = i % 3 == 0 ? 1.0f : unit(place);
            p.strokeOpacity = unit(place);
            if (i % 5 == 0) {
                p.rotation = 360 * unit(place);
                p.squish = unit(place);
            }
            // The boxes are compared for each stamp, which also names the first stamp where the
            // paths part; the pixels are compared once, after the stroke.
            EXPECT_EQ(direct.draw(p), walk.draw(p)) << c.name << ", stamp " << i;
        }
        // Both strokes are ended before any pixel is read, so that nothing held for the stroke is
        // still outstanding.
        direct.end();
        walk.end();
        qo::Reference<ilVQMemoryImg> result = flat(kSide, kSide, 4);
        // Copying the smart image into a flat one brings its pages into plain rows that pixel()
        // can address.
        result->copyTile3D(0, 0, 0, kSide, kSide, 1, smart.get(), 0, 0, 0, nullptr, 1);
        int differing = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                differing += pixel(result.get(), x, y) != pixel(walked.get(), x, y);
        EXPECT_EQ(differing, 0) << c.name;
        // Two renderers that both drew nothing would agree as well, so the result must also differ
        // from the starting pixels.
        EXPECT_NE(std::memcmp(walked->getData(), start->getData(), size_t(kSide) * kSide * 4), 0)
            << c.name << ": the stamps painted nothing";
        if (c.lowBits) {
            ilVQMemoryImg* walkedLowFlat = static_cast<ilVQMemoryImg*>(walkedLow.get());
            result->copyTile3D(0, 0, 0, kSide, kSide, 1, smartLow.get(), 0, 0, 0, nullptr, 1);
            EXPECT_EQ(std::memcmp(result->getData(), walkedLowFlat->getData(), size_t(kSide) * kSide * 4), 0)
                << c.name << ": the low-order bytes differ";
            EXPECT_NE(std::memcmp(walkedLowFlat->getData(), startLow->getData(), size_t(kSide) * kSide * 4), 0)
                << c.name << ": the stamps left the low-order bytes alone";
        }
    }
}

// The pre-packed tip lives as long as the renderer is begun; a tip whose
// image is replaced by another of the same size is packed again.
TEST_F(StampDrawing, ATipReplacedWithinAStrokeIsPackedAgain)
{
    const auto tipImage = [](uint8_t value) {
        qo::Reference<ilVQMemoryImg> tip = flat(12, 12, 1);
        std::fill(tip->getData(), tip->getData() + 144, value);
        return tip;
    };
    qo::Reference<ImagePaintObj> shape(new ImagePaintObj(tipImage(255).get(), false));
    BrushParameters b = renderer->getParameters();
    b.SetBrushShape(shape.get());
    renderer->setParameters(&b);
    // Both stamps share phase and radius and thus a key. With the cache on, the second would reuse
    // the mask made with the full tip and the packing would not be put to the test.
    renderer->setUsingStampCache(false);
    renderer->begin(npc::eBlendNormal);
    renderer->draw(stampAt(16.5f, 16.5f, 6));
    // The swap happens between begin and end, and the new image has the same 12 by 12 size, so a
    // size comparison cannot reveal it.
    shape->set_singleImage(tipImage(0).get());
    renderer->draw(stampAt(40.5f, 40.5f, 6));
    renderer->end();
    EXPECT_GT(pixel(target.get(), 16, 16) >> 24, 250u) << "the full tip paints";
    EXPECT_EQ(pixel(target.get(), 40, 40), 0u) << "the empty tip that replaced it does not";
}

// A textured brush in the modes that pick up paint, with the cache on and no
// picked-up colour: the grain colour is made for the stamp.
TEST_F(StampDrawing, TexturedPickUpModesBlendTheGrain)
{
    qo::Reference<ilVQMemoryImg> grain = flat(16, 16, 4);
    // Opaque green against the brush's red: the channel that ends up high tells whether the grain
    // or the brush colour was painted.
    const uint32_t green = 0xff00ff00u;
    for (int i = 0; i < 256; ++i)
        std::memcpy(grain->getData() + 4 * i, &green, 4);
    BrushParameters b = renderer->getParameters();
    qo::Reference<ImagePaintObj> texture(new ImagePaintObj(grain.get(), false));
    b.SetBrushTexture(texture.get());
    renderer->setParameters(&b);
    for (npc::BlendMode mode : {npc::eBlendNormal, npc::eBlendSmudge, npc::eBlendPastel}) {
        // The target is cleared for each mode, so the colour found at the centre cannot stem from
        // the mode before.
        std::fill(target->getData(), target->getData() + 64 * 64 * 4, uint8_t(0));
        renderer->begin(mode);
        renderer->draw(stampAt(32.5f, 32.5f, 6));
        // One whole pixel further on, so the mask can come from the cache while the grain colour
        // still has to be made for this stamp.
        renderer->draw(stampAt(33.5f, 32.5f, 6));
        renderer->end();
        const uint32_t centre = pixel(target.get(), 32, 32);
        EXPECT_GT(centre >> 24, 0u) << "mode " << mode;
        // Pastel renews its paint from the canvas and the brush colour.
        if (mode != npc::eBlendPastel) {
            EXPECT_EQ(centre & 0xff, 0u) << "mode " << mode << ": green, not the brush's red";
            EXPECT_GT((centre >> 8) & 0xff, 100u) << "mode " << mode;
        }
    }
}

// The two forms of each stamp kernel over random matrices and tables.
TEST(StampKernels, VectorFormsMatchThePortableOnes)
{
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    const npc::StampKernels& p = npc::stampPortableKernels();
    const npc::StampKernels& v = npc::stampSSE2Kernels();
    std::vector<uint8_t> profile(StampRenderer::kProfileEntries);
    for (uint8_t& b : profile)
        b = uint8_t(rng());
    // A fine table as radius 5 makes it: zero from 16 r + 8 on.
    std::vector<uint8_t> fine(npc::kRerangedEntries, 0);
    // 16 * 5 + 8 = 88 entries for radius 5, which is why generateFine below is called with 5 and
    // not with the random radius.
    for (int i = 0; i < 88; ++i)
        fine[size_t(i)] = uint8_t(rng());
    // The tip has one word per pixel and the grain four, hence the factor 4 for the same 40 by 30
    // size.
    std::vector<uint32_t> tip(40 * 30), grain(4 * 40 * 30);
    for (uint32_t& w : tip)
        w = rng();
    for (uint32_t& w : grain)
        w = rng();
    for (int round = 0; round < 50; ++round) {
        // Rows are padded to a multiple of 16 bytes, a full SSE2 register: side 17 gives stride
        // 32. The comparisons below stop at side, so what lands in the padding does not count
        // here.
        const int side = 4 + int(rng() % 120), stride = (side + 15) / 16 * 16;
        const float radius = float(1 + rng() % 100) / 4;
        qoLinear::AffineMatrix2Flt m;
        m.scale(1 + unit(rng) * 0.5f, 1 + unit(rng) * 0.5f);
        m.rotate(unit(rng) * 3);
        m.translate(-float(side) / 2 + unit(rng), -float(side) / 2 + unit(rng));
        const std::string name = "round " + std::to_string(round) + " side " + std::to_string(side);

        std::vector<uint8_t> a(size_t(stride * side), 7), b = a;
        p.generate(a.data(), side, side, stride, 0, 0, radius, m, profile.data());
        v.generate(b.data(), side, side, stride, 0, 0, radius, m, profile.data());
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                ASSERT_EQ(a[size_t(y * stride + x)], b[size_t(y * stride + x)]) << name << " plain " << x << "," << y;
        p.generateFine(a.data(), side, side, stride, 0, 0, 5.0f, m, fine.data());
        v.generateFine(b.data(), side, side, stride, 0, 0, 5.0f, m, fine.data());
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                ASSERT_EQ(a[size_t(y * stride + x)], b[size_t(y * stride + x)]) << name << " fine " << x << "," << y;

        qoLinear::AffineMatrix2Flt t;
        // The calls read from the last to the first: the mask's centre moves to the origin, is
        // turned and scaled to the tip, and then moves to the tip's centre. With side 60, pixel
        // position (30, 30) ends at (20, 15).
        t.translate(20, 15);
        t.scale(40.0f / float(side), 30.0f / float(side));
        t.rotate(unit(rng) * 3);
        t.translate(-float(side) / 2, -float(side) / 2);
        // This works in place on the fine masks, which were just shown to be equal within side, so
        // both forms start from the same input. A difference of one step is allowed here; the
        // other kernels must match exactly.
        p.multiplyPrePackedMask(a.data(), side, side, stride, 0, 0, tip.data(), 40, 30, t);
        v.multiplyPrePackedMask(b.data(), side, side, stride, 0, 0, tip.data(), 40, 30, t);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                ASSERT_NEAR(a[size_t(y * stride + x)], b[size_t(y * stride + x)], 1) << name << " tip " << x << "," << y;

        // Counted in 32-bit words: four of them fill a register, so side 5 gives a stride of 8.
        const int cstride = (side + 3) / 4 * 4;
        std::vector<uint32_t> ca(size_t(cstride * side), 0), cb = ca;
        p.transformPrePackedColor(ca.data(), side, side, cstride, 0, 0, grain.data(), 40, 30, t);
        v.transformPrePackedColor(cb.data(), side, side, cstride, 0, 0, grain.data(), 40, 30, t);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                ASSERT_EQ(ca[size_t(y * cstride + x)], cb[size_t(y * cstride + x)]) << name << " grain " << x << "," << y;
    }
}

// The SSE2 plain generator fills runs of rows without computing distances;
// every byte must still be the per-pixel form's.  Stamps placed as the
// renderer places them (random radius, phase in sixteenths, stretch,
// squish, turn), in bands at an offset column, over the renderer's own
// profiles at random hardness and over tables whose leading run of equal
// entries ends anywhere (none, short, the whole table).  The portable form
// over the padded width gives the bytes the SSE2 form writes past the width;
// nothing else in the buffer may change.
TEST(StampKernels, PlainMasksInRunsMatchThePerPixelForm)
{
    std::mt19937 rng(17);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const npc::StampKernels& p = npc::stampPortableKernels();
    const npc::StampKernels& v = npc::stampSSE2Kernels();
    StampRenderer renderer(nullptr, nullptr);
    for (int round = 0; round < 240; ++round) {
        const float r = float(1 + rng() % 1600) / 16;
        // Every third round is an undistorted disc; the others take 8/32 to 63/32, squeezed to a
        // quarter up to almost doubled. Turn is zero in even rounds, so axis-aligned and turned
        // shapes both occur.
        const float stretch = round % 3 == 0 ? 1 : float(8 + rng() % 56) / 32;
        const float squish = round % 3 == 0 ? 1 : float(8 + rng() % 56) / 32;
        const float turn = round % 2 == 0 ? 0 : float(rng() % 360) / 180.0f * -3.14159265358979f;
        const float fx = float(rng() % 16) / 16, fy = float(rng() % 16) / 16;
        // The wider of the two extents plus two pixels of margin for the phase and the soft edge.
        // Radius 5 without distortion gives 10 + 2 = 12.
        const int side = std::max(int(std::ceil(stretch * 2 * r)), int(std::ceil(squish * 2 * r))) + 2;
        const int half = (side - 1) >> 1;
        qoLinear::AffineMatrix2Flt m;
        m.scale(1 / stretch, 1 / squish);
        m.rotate(turn);
        // Maps a pixel's centre into the brush's space, hence the 0.5. With phase 0.5, pixel half
        // lands exactly on the origin: half + 0.5 - (0.5 + half) = 0.
        m.translate(0.5f - (fx + float(half)), 0.5f - (fy + float(half)));

        const int limit = int(16 * r);
        // Exactly the entries 0 to 16 r and nothing behind them, so a kernel that looks further
        // reads outside the vector. The smallest radius, 1/16, leaves two entries.
        std::vector<uint8_t> table(size_t(limit) + 1);
        std::string kind;
        switch (round % 4) {
        case 0: case 1: {
            BrushParameters b;
            b.profile.type = BrushProfile::eCustom;
            // Every eighth round uses a fully hard brush, whose long run of 255 is the main case
            // for filling without distances.
            b.hardness = round % 8 == 0 ? 1.0f : unit(rng);
            renderer.setParameters(&b);
            renderer.generateCurrentProfile(r);
            std::copy_n(renderer.currentProfile().begin(), table.size(), table.begin());
            kind = "profile of hardness " + std::to_string(b.hardness);
            break;
        }
        case 2: {
            // The range includes both 0 and the table's full size, so the run may be missing or
            // leave no tail. The random bytes after it may happen to be 200 as well and lengthen
            // it.
            const int run = int(rng() % (table.size() + 1));
            for (size_t i = 0; i < table.size(); ++i)
                table[i] = int(i) < run ? 200 : uint8_t(rng());
            kind = "leading run " + std::to_string(run);
            break;
        }
        default:
            // With one value throughout, the table does not fall to zero at the rim, so where the
            // disc ends must come from the distance and not from the entries.
            std::fill(table.begin(), table.end(), uint8_t(90));
            kind = "one value";
        }
        // There is no slack after the padded width: a write beyond it hits the next row. Side 5
        // from column 3 gives padded 8 and stride 11.
        const int x0 = int(rng() % 5), padded = (side + 3) / 4 * 4, stride = x0 + padded;
        // At least one row, and never past the mask's last one, since rows is at most side - y0.
        const int y0 = int(rng() % unsigned(side)), rows = 1 + int(rng() % unsigned(side - y0));
        const std::string name = "round " + std::to_string(round) + " radius " + std::to_string(r) + " side " +
                                 std::to_string(side) + ", " + kind;

        // The filler 7 marks bytes that should stay as they were. Both buffers begin the same, so
        // a stray write by either form shows up as a difference.
        std::vector<uint8_t> expected(size_t(stride) * size_t(side), 7), got = expected;
        p.generate(expected.data(), padded, rows, stride, x0, y0, r, m, table.data());
        v.generate(got.data(), side, rows, stride, x0, y0, r, m, table.data());
        // The whole buffer is compared, with the columns left of x0 and the rows outside the band,
        // not just the mask's own pixels.
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < stride; ++x)
                ASSERT_EQ(expected[size_t(y * stride + x)], got[size_t(y * stride + x)])
                    << name << ", at " << x << "," << y << " of rows " << y0 << " + " << rows << " from column " << x0;
    }
}

} // namespace
