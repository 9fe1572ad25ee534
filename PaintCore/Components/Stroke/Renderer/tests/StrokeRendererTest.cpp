/*
 * Drives a StrokeRenderer through short strokes on a 128 x 128 in-memory canvas and checks what
 * comes out at each stage. Samples enter through addStrokePoint, pass the interpolator and reach
 * the stamp renderer, which paints the canvas; a callback then receives the changed box.
 * RecordingInterpolator and RecordingStamps sit in that path, note what passes and hand it on to
 * their base classes, so the real drawing still happens. Ink bleed takes its timers from FakeHost,
 * so in these tests time passes when a test calls advance.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FakeHost.h"
#include "PntHost.h"
#include "StampRenderer.h"
#include "StrokeInterpolator.h"
#include "StrokeRenderer.h"
#include "ilVQMemoryImg.h"

namespace {

using npc::DrawStampParams;
using npc::StampRenderer;
using npc::StrokeRenderer;
using S = StrokeParameters;

qo::Reference<ilVQMemoryImg> flat(int w, int h, int channels)
{
    return qo::Reference<ilVQMemoryImg>(new ilVQMemoryImg(ilSize(w, h, 1, channels), ilUChar, ilInterleaved));
}

// The image must be an ilVQMemoryImg with four 8-bit channels, since neither the cast nor the
// offset checks it, and x and y must lie inside it. The word reads as 0xAABBGGRR on a
// little-endian machine, so opaque blue is 0xffff0000.
uint32_t pixel(ilImage* image, int x, int y)
{
    ilVQMemoryImg* f = static_cast<ilVQMemoryImg*>(image);
    uint32_t w;
    std::memcpy(&w, f->getData() + 4 * (size_t(y) * size_t(f->getSize().x) + size_t(x)), 4);
    return w;
}

// Minimum and maximum are equal for both radius and opacity, so the brush offers no range and the
// tests can predict the stamp size.
BrushParameters brush(PaintColor colour, float radius = 4)
{
    BrushParameters b;
    b.color = colour;
    b.profile.type = BrushProfile::eSharp;
    b.minRadius = radius;
    b.maxRadius = radius;
    b.minOpacity = 1;
    b.maxOpacity = 1;
    return b;
}

// Rotation is the sixth member here, but the fifth argument of the addStrokePoint overload that
// takes plain floats.
DrawStampParams sample(float x, float y, float radius = 4, float rotation = 0)
{
    return DrawStampParams{x, y, radius, 1, 1, rotation, 1, 1};
}

// A stamp renderer that records the quantised stamps it draws and counts
// its begins.
class RecordingStamps : public StampRenderer
{
public:
    using StampRenderer::StampRenderer;
    std::vector<DrawStampParams> drawn;
    int begins = 0;

protected:
    void doBegin() override { ++begins; }
    // Records first and then lets the base class draw, so tests can compare the count of stamps
    // with the pixels and the reported boxes.
    ilTile doDraw(const DrawStampParams& q) override
    {
        drawn.push_back(q);
        return StampRenderer::doDraw(q);
    }
};

// An interpolator that records the samples it is given.
class RecordingInterpolator : public npc::StrokeInterpolator
{
public:
    std::vector<DrawStampParams> samples;
    // Copies the sample before the base class gets its non-const reference, so the record shows
    // exactly what the renderer passed in.
    void addGuidePointParams(DrawStampParams& s) override
    {
        samples.push_back(s);
        npc::StrokeInterpolator::addGuidePointParams(s);
    }
};

class StrokeFixture : public ::testing::Test
{
protected:
    // The recorder is passed in as the stamp renderer, and both images stay reachable through the
    // fixture. A test that needs another brush calls setBrush again before it begins a stroke.
    void SetUp() override
    {
        target = flat(128, 128, 4);
        low = flat(128, 128, 4);
        stamps = std::make_shared<RecordingStamps>(target, low);
        renderer = std::make_shared<StrokeRenderer>(stamps);
        setBrush(brush(PaintColor(0, 0, 1, 1)));
        renderer->setOnDirtyRegionCallback([this](const ilTile& t) { reports.push_back(t); });
    }

    void setBrush(const BrushParameters& b, const StrokeParameters& s = StrokeParameters())
    {
        renderer->setParameters(&s, &b);
    }

    // Declared first so that it is destroyed last: the renderer stops its bleed timer on
    // destruction and needs the host until then.
    FakeHost host;
    qo::Reference<ilVQMemoryImg> target, low;
    std::shared_ptr<RecordingStamps> stamps;
    std::shared_ptr<StrokeRenderer> renderer;
    std::vector<ilTile> reports;
};

// Each row gives the settings and the mode that begin must choose from them. An opacity range or
// opacity jitter selects SolidColorPaint, and a texture together with a range selects Paint. A
// fully clear colour outranks the marker flag and gives Replace.
TEST_F(StrokeFixture, BlendModeChosenAtBegin)
{
    struct Case
    {
        const char* name;
        int style;
        bool marker;
        float minOpacity, jitter;
        bool textured;
        PaintColor colour;
        npc::BlendMode mode;
    };
    const PaintColor blue(0, 0, 1, 1), none(0, 0, 0, 0);
    const Case cases[] = {
        {"normal at constant opacity", S::eStampBlendNormal, false, 1, 0, false, blue, npc::eBlendNormal},
        {"normal with an opacity range", S::eStampBlendNormal, false, 0.5f, 0, false, blue,
         npc::eBlendSolidColorPaint},
        {"textured with an opacity range", S::eStampBlendNormal, false, 0.5f, 0, true, blue, npc::eBlendPaint},
        {"opacity jitter", S::eStampBlendOilPainting, false, 1, 2, false, blue, npc::eBlendSolidColorPaint},
        {"marker flag", S::eStampBlendNormal, true, 1, 0, false, blue, npc::eBlendMarker},
        {"smudge", S::eStampBlendSmudge, false, 1, 0, false, blue, npc::eBlendSmudge},
        {"acrylic", S::eStampBlendAcrylic, false, 1, 0, false, blue, npc::eBlendSmudge},
        {"colourless marker", S::eStampBlendMarkerColorless, false, 1, 0, false, blue, npc::eBlendMarkerColorless},
        {"pastel", S::eStampBlendPastel, false, 1, 0, false, blue, npc::eBlendPastel},
        {"replace", S::eStampBlendReplace, false, 1, 0, false, blue, npc::eBlendReplace},
        {"eraser", S::eStampBlendEraser, false, 1, 0, false, blue, npc::eBlendReplace},
        {"glow", S::eStampBlendGlowBrush, false, 1, 0, false, blue, npc::eBlendGlowBrush},
        {"clear colour as marker", S::eStampBlendNormal, true, 1, 0, false, none, npc::eBlendReplace},
    };
    // The brush receives a raw pointer, so this reference keeps the texture alive through all the
    // cases.
    qo::Reference<ImagePaintObj> texture(new ImagePaintObj(flat(8, 8, 4).get(), false));
    for (const Case& c : cases) {
        StrokeParameters s;
        s.stampBlendStyle = S::EStampBlendStyle(c.style);
        s.useMarkerBlend = c.marker;
        s.minStrokeOpacity = c.minOpacity;
        s.opacityJitter = c.jitter;
        BrushParameters b = brush(c.colour);
        if (c.textured)
            b.SetBrushTexture(texture.get());
        setBrush(b, s);
        renderer->begin(false);
        EXPECT_EQ(renderer->blendMode(), c.mode) << c.name;
        // Eraser and replace share one blend mode. What tells the eraser apart is its colour,
        // which must be cleared to 0 although the brush was set to opaque blue.
        if (c.style == S::eStampBlendEraser) {
            EXPECT_EQ(stamps->getParameters().color.GetABGR(), 0u) << c.name;
        }
        renderer->end();
    }
}

TEST_F(StrokeFixture, MarkerSpacingFollowsTheRadius)
{
    struct Case
    {
        float radius, factor;
    };
    // Up to radius 8 the factor is 0.3. The next points lie on straight lines, to 0.8 at radius 20
    // and on to 1.0 at 40, and above 40 it drops back to 0.8. For radius 14 that is 0.3 + 0.5 * 6
    // / 12 = 0.55, so a bias of 2 becomes 1.1.
    const Case cases[] = {{7.9f, 0.3f}, {8, 0.3f}, {14, 0.55f}, {20, 0.8f}, {30, 0.9f}, {40, 1.0f}, {41, 0.8f}};
    for (const Case& c : cases) {
        StrokeParameters s;
        s.useMarkerBlend = true;
        s.spacingBias = 2;
        setBrush(brush(PaintColor(0, 0, 1, 1), c.radius), s);
        renderer->begin(false);
        EXPECT_NEAR(renderer->getInterpolator()->spacingBias(), 2 * c.factor, 1e-5) << "radius " << c.radius;
        renderer->end();
    }
}

TEST_F(StrokeFixture, SamplesDrawStampsAndReportEach)
{
    auto interpolator = std::make_shared<RecordingInterpolator>();
    renderer->setInterpolator(interpolator);
    renderer->begin(true);
    // The differing argument makes the check below meaningful: had this call taken effect,
    // isDynamic would be false.
    renderer->begin(false); // already begun: nothing changes
    EXPECT_TRUE(renderer->isDynamic());
    // The smooth path draws up to the sample before the last.
    renderer->addStrokePoint(sample(20, 20, 4, 725));
    EXPECT_TRUE(renderer->addStrokePoint(30, 20, 4, 1, -30, 1, 1, 1));
    EXPECT_TRUE(renderer->addStrokePoint(sample(60, 20)));
    renderer->end();
    // A second end must be harmless, just like the second begin.
    renderer->end();
    EXPECT_FALSE(renderer->inStroke());
    ASSERT_EQ(interpolator->samples.size(), 3u);
    // Rotation is wrapped into one turn before the interpolator sees it: 725 - 720 = 5, and -30 +
    // 360 = 330.
    EXPECT_FLOAT_EQ(interpolator->samples[0].rotation, 5);
    EXPECT_FLOAT_EQ(interpolator->samples[1].rotation, 330);
    EXPECT_GT(stamps->drawn.size(), 5u);
    EXPECT_EQ(reports.size(), stamps->drawn.size()) << "one report per stamp";
    EXPECT_EQ(pixel(target.get(), 26, 20), 0xffff0000u) << "blue along the stroke";

    reports.clear();
    // The stroke has ended, yet a single stamp is still drawn at once and reported once.
    EXPECT_TRUE(renderer->drawIndividualStamp(100, 100, 3, 1, 0, 1, 1, 1));
    EXPECT_EQ(reports.size(), 1u);
    renderer->unsetOnDirtyRegionCallback();
    renderer->drawIndividualStamp(sample(100, 50));
    // The count stays at 1 because the callback was removed before the second stamp.
    EXPECT_EQ(reports.size(), 1u);
}

// Within a stroke the stamp renderer is begun once, at the first stamp, and
// ended with the stroke; a smear brush's change to Replace begins it anew
// only if it was begun in another mode.  Outside a stroke every call begins
// and ends it.
TEST_F(StrokeFixture, TheStampRendererIsBegunOncePerStroke)
{
    StrokeParameters s;
    s.useStrokeTimer = true;
    setBrush(brush(PaintColor(0, 0, 1, 1)), s);
    renderer->begin(false);
    EXPECT_FALSE(stamps->begun()) << "not before the first stamp";
    for (float x = 20; x <= 60; x += 4)
        renderer->addStrokePoint(sample(x, 64));
    // 40 ms of waiting leave 60 ms for bleed ticks, so bleed stamps are drawn within the same
    // begin of the stamp renderer.
    host.advance(100); // bleed stamps
    renderer->drawIndividualStamp(sample(90, 90));
    EXPECT_TRUE(stamps->begun());
    EXPECT_EQ(stamps->begins, 1);
    EXPECT_GT(stamps->drawn.size(), 10u);
    renderer->end();
    EXPECT_FALSE(stamps->begun());

    BrushParameters smear = brush(PaintColor(0, 0, 1, 1), 6);
    smear.smear = true;
    setBrush(smear);
    stamps->begins = 0;
    renderer->begin(false);
    for (float x = 20; x <= 60; x += 4)
        renderer->addStrokePoint(sample(x, 64, 6));
    // A count of 1 shows that the stamp renderer was not first begun in another mode and then
    // begun again for Replace.
    EXPECT_EQ(stamps->begins, 1);
    EXPECT_EQ(stamps->blendMode(), npc::eBlendReplace);
    renderer->end();

    setBrush(brush(PaintColor(0, 0, 1, 1)));
    stamps->begins = 0;
    renderer->addStrokePoint(sample(20, 20));
    renderer->addStrokePoint(sample(40, 20));
    renderer->drawIndividualStamp(sample(90, 90));
    EXPECT_FALSE(stamps->begun());
    // Two samples and one single stamp make three calls, each with its own begin and end.
    EXPECT_EQ(stamps->begins, 3) << "outside a stroke";
}

// With the stroke timer, a resting pen bleeds: the first stamp 40 ms after
// the last sample, then one every 10 ms, each a little larger.
TEST_F(StrokeFixture, InkBleedRunsOnTheEngineTimers)
{
    StrokeParameters s;
    s.useStrokeTimer = true;
    setBrush(brush(PaintColor(0, 0, 1, 1), 15.9f), s);
    renderer->begin(false);
    renderer->addStrokePoint(sample(60, 64, 15.9f));
    renderer->addStrokePoint(sample(64, 64, 15.9f));
    // This count is also the index in drawn of the first bleed stamp, which the growth check below
    // relies on.
    const size_t afterSample = stamps->drawn.size();
    // One timer serves both phases: it first runs as the 40 ms wait and is then set to the 10 ms
    // interval.
    EXPECT_EQ(host.runningTimerCount(), 1);
    host.advance(39);
    EXPECT_EQ(stamps->drawn.size(), afterSample);
    host.advance(1); // the wait is over: the interval timer starts
    EXPECT_EQ(stamps->drawn.size(), afterSample);
    EXPECT_EQ(host.timerInterval(renderer->bleedTimer()), 10);
    host.advance(10);
    EXPECT_EQ(stamps->drawn.size(), afterSample + 1);
    host.advance(30);
    EXPECT_EQ(stamps->drawn.size(), afterSample + 4);
    EXPECT_EQ(renderer->bleedTicks(), 4);
    // 15.9 + 3 x 0.005 stays below 16 but its quantised radius grows past
    // the first one's.
    host.advance(300);
    // Compares the latest bleed stamp with the first one. The long advance is needed because a few
    // ticks of growth may vanish when the radius is quantised.
    EXPECT_GT(stamps->drawn.back().radius, stamps->drawn[afterSample].radius);

    // A sample during the bleed puts the timer back to the 40 ms wait and the tick count to 0, so
    // the next rest starts from the pen's own radius again.
    ASSERT_TRUE(renderer->addStrokePoint(sample(100, 64, 15.9f)));
    EXPECT_EQ(renderer->bleedTicks(), 0) << "a new sample restarts the growth";
    EXPECT_EQ(host.timerInterval(renderer->bleedTimer()), 40);
    renderer->end();
    EXPECT_EQ(host.runningTimerCount(), 0);
    const size_t ended = stamps->drawn.size();
    // Long enough for the wait and many ticks, so a timer that survived end would show up as extra
    // stamps.
    host.advance(200);
    EXPECT_EQ(stamps->drawn.size(), ended);
}

TEST_F(StrokeFixture, NoBleedWhenEveryTimerIsTaken)
{
    // Takes every timer the host has. Their interval is far longer than the 200 ms advanced below,
    // so they stay occupied and do not fire.
    for (int i = 0; i < FakeHost::kTimerCount; ++i)
        ASSERT_GT(PntHost::StartTimer(1000000, [](void*) {}, nullptr), 0);
    StrokeParameters s;
    s.useStrokeTimer = true;
    setBrush(brush(PaintColor(0, 0, 1, 1)), s);
    renderer->begin(false);
    renderer->addStrokePoint(sample(60, 64));
    EXPECT_TRUE(renderer->addStrokePoint(sample(64, 64)));
    // -1 means that no timer is held. The sample before it still returned true: without a timer
    // the stroke goes on and just does not bleed.
    EXPECT_EQ(renderer->bleedTimer(), -1);
    const size_t drawn = stamps->drawn.size();
    host.advance(200);
    EXPECT_EQ(stamps->drawn.size(), drawn);
    renderer->end();
}

TEST_F(StrokeFixture, DestructionStopsTheBleedTimer)
{
    StrokeParameters s;
    s.useStrokeTimer = true;
    setBrush(brush(PaintColor(0, 0, 1, 1)), s);
    renderer->begin(false);
    renderer->addStrokePoint(sample(60, 64));
    renderer->addStrokePoint(sample(64, 64));
    ASSERT_EQ(host.runningTimerCount(), 1);
    // Drops the fixture's reference in the middle of a stroke, without calling end, so stopping
    // the timer is left to the destructor.
    renderer.reset();
    EXPECT_EQ(host.runningTimerCount(), 0);
    host.advance(200); // would reach a destroyed renderer
}

// A smear brush picks up the canvas just behind each stamp and lays it down
// with Replace: red drags into the empty half.
TEST_F(StrokeFixture, SmearDragsTheCanvasAlong)
{
    uint32_t* p = reinterpret_cast<uint32_t*>(target->getData());
    // Fills columns 0 to 63 with opaque red and leaves the rest empty, so paint found beyond x =
    // 64 must have been carried there.
    for (int y = 0; y < 128; ++y)
        std::fill(p + y * 128, p + y * 128 + 64, 0xff0000ffu);
    BrushParameters b = brush(PaintColor(0, 0, 1, 1), 6);
    b.smear = true;
    setBrush(b);
    renderer->begin(false);
    for (float x = 40; x <= 100; x += 3)
        renderer->addStrokePoint(sample(x, 64, 6));
    renderer->end();
    EXPECT_EQ(renderer->blendMode(), npc::eBlendReplace);
    // Four pixels past the red edge, where the brush still holds paint; x = 90 below is 26 pixels
    // past it.
    const uint32_t dragged = pixel(target.get(), 68, 64);
    EXPECT_GT(dragged & 0xff, 100u) << "red past the edge";
    // Bits 16 to 23 are the blue channel. A value of 0 shows that the paint came from the canvas
    // and not from the brush colour.
    EXPECT_EQ((dragged >> 16) & 0xff, 0u) << "not the brush's blue";
    EXPECT_EQ(pixel(target.get(), 90, 64), 0u) << "it fades as the brush runs dry";
    EXPECT_EQ(pixel(target.get(), 80, 20), 0u) << "away from the stroke nothing moved";
}

// The colourless marker's tip keeps what it picked up into the next stroke
// unless it cleans itself at each stroke start.
TEST_F(StrokeFixture, ColourlessMarkerTipAcrossStrokes)
{
    const uint32_t red = 0xff0000ffu;
    std::fill(reinterpret_cast<uint32_t*>(target->getData()), reinterpret_cast<uint32_t*>(target->getData()) + 128 * 128,
              red);
    // Both passes use the same renderer and stamp renderer and differ in autoCleanStrokeTip, which
    // is set before the first of their two strokes.
    for (bool autoClean : {false, true}) {
        StrokeParameters s;
        s.stampBlendStyle = S::eStampBlendMarkerColorless;
        s.autoCleanStrokeTip = autoClean;
        setBrush(brush(PaintColor(0, 0, 1, 1)), s);
        // Requested before begin, because the tip's image is read after the first stroke has
        // ended.
        renderer->preserveCustomColorImage(true);
        renderer->begin(false);
        renderer->addStrokePoint(sample(30, 30));
        renderer->addStrokePoint(sample(90, 30));
        renderer->end();
        ASSERT_TRUE(stamps->getCustomColorImage());
        const uint32_t picked = pixel(stamps->getCustomColorImage().get(), 3, 3);
        EXPECT_NE(picked, 0u) << "the tip took up red";
        renderer->begin(false);
        // One sample is enough: cleaning has to show at the start of the second stroke, before the
        // tip can fill up again.
        renderer->addStrokePoint(sample(30, 90));
        const uint32_t next = pixel(stamps->getCustomColorImage().get(), 0, 0);
        renderer->end();
        if (autoClean) {
            // The top byte is alpha, used here as the measure of how much paint the tip holds.
            EXPECT_LT(next >> 24, picked >> 24) << "cleaned at the first sample";
        } else {
            EXPECT_GE(next >> 24, picked >> 24) << "kept into the next stroke";
        }
    }
}

} // namespace
