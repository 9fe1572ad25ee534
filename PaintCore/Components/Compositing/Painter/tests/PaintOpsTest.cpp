/*
 * Checks PaintOps as an envelope that passes its work to an inner letter, and what each painter
 * answers with or without one. Most tests build a flat image from PainterTestSupport, wrap it in a
 * painter, change some state and read it back through getters. Colour scales and offsets are
 * instead read from a pixel the painter fills. Operation and stroke counts and the shared fast
 * painter are static, so tests that touch them have to give back what they took.
 */
#include <gtest/gtest.h>

#include <limits>

#include "BlendTestSupport.h"
#include "PainterTestSupport.h"
#include "PaintOps.h"
#include "ilConfig.h"

using BlendTestSupport::pack;
using PainterTestSupport::flatImage;
using PainterTestSupport::flatPixel;

namespace {

// The counters are static and outlive a test. Resetting them in a destructor also covers an early
// return, such as a failed ASSERT, so later tests start from 0.
struct Counts
{
    ~Counts()
    {
        PaintOpsCount::sm_count = 0;
        PaintOps::StrokeCount_ = 0;
    }
};

// The scale word (bytes from the low end) the painter applies, seen through
// an opaque white fill of pixel (0, 0): each channel becomes scale + offset.
uint32_t appliedColourWords(PaintOps& painter)
{
    // The caller's factor pair is saved here and put back after the read, so the probe leaves the
    // painter's blend state as it was. The target pixel must start at 0: the destination term then
    // adds nothing, and the pixel read back is the scaled source alone, even where its alpha is
    // below 255.
    BlendFactor src, dst;
    painter.get_blend_func(src, dst);
    painter.blend_func(kBlendOne, kBlendOneMinusSrcAlpha);
    uint32_t white = 0xFFFFFFFFu, out = 0;
    painter.rect_fill(0, 0, 1, 1, &white, nullptr);
    painter.rect_read(0, 0, 1, 1, &out, nullptr);
    painter.blend_func(src, dst);
    return out;
}

TEST(PaintOps, NewEnvelopeAnswersFromItsLetter)
{
    qo::Reference<ilVQMemoryImg> image = flatImage(4, 4, 4, 0u);
    qo::Reference<PaintOps> painter(new PaintOps(image.get(), 1));
    // Both start as the opposite of the expected pair, so the checks below pass only if
    // get_blend_func writes each of them.
    BlendFactor src = kBlendZero, dst = kBlendOne;
    EXPECT_EQ(painter->get_blend_func(src, dst), 0);
    EXPECT_EQ(src, kBlendOne);
    EXPECT_EQ(dst, kBlendZero);
    EXPECT_EQ(painter->GetStampBlendStyle(), StrokeParameters::eStampBlendNormal);
    EXPECT_EQ(painter->MarkerWetness(), 0.5f);
    EXPECT_EQ(painter->target_img(), image.get());
    EXPECT_EQ(painter->GetPSDBlendMode(), kPSDBlendNormal);
    int n = 0;
    const int* flags = painter->get_writable(n);
    ASSERT_NE(flags, nullptr);
    EXPECT_EQ(n, 4);
    // With flags of 0 or 1, a sum of 4 means that all four channels start writable.
    EXPECT_EQ(flags[0] + flags[1] + flags[2] + flags[3], 4);
}

// A painter without a letter does nothing and says so.
TEST(PaintOps, WithoutLetter)
{
    qo::Reference<PaintOps> painter(new PaintOps());
    uint32_t pixel = 0;
    BlendFactor src, dst;
    EXPECT_EQ(painter->blend_func(kBlendOne, kBlendZero), -1);
    EXPECT_EQ(painter->get_blend_func(src, dst), -1);
    EXPECT_EQ(painter->rect_fill(0, 0, 1, 1, &pixel, nullptr), -1);
    EXPECT_EQ(painter->rect_copy(0, 0, 1, 1, nullptr, 0, 0, nullptr, 1, 1), -1);
    EXPECT_EQ(painter->set_writable(1, 1, 1, 1), -1);
    // Without a letter the getters fall back to fixed answers; the wetness is the same 0.5 that a
    // new painter with a letter reports.
    EXPECT_EQ(painter->MarkerWetness(), 0.5f);
    EXPECT_EQ(painter->SmudgeStrength(), 0.5f);
    EXPECT_FALSE(painter->IsMaskBlend());
    EXPECT_EQ(painter->target_img(), nullptr);
    EXPECT_EQ(painter->get_writable(), nullptr);
    EXPECT_EQ(painter->getUnMaskedBounds(), ilTile(0, 0, 0, 0, 0, 1));
}

TEST(PaintOps, ApplicationModeSetsThePair)
{
    qo::Reference<ilVQMemoryImg> image = flatImage(2, 2, 4, 0u);
    qo::Reference<PaintOps> painter(new PaintOps(image.get(), 1));
    const struct
    {
        int mode;
        BlendFactor src, dst;
    } cases[] = {{0, kBlendOne, kBlendOneMinusSrcAlpha}, {2, kBlendZero, kBlendOneMinusSrcAlpha},
                 {1, kBlendZero, kBlendOneMinusSrcAlpha}};
    // One painter runs through the cases in order, so mode 2 has to replace the source factor that
    // mode 0 set. Modes 2 and 1 share one pair.
    for (const auto& c : cases) {
        painter->set_application_mode(c.mode, nullptr);
        BlendFactor src, dst;
        painter->get_blend_func(src, dst);
        EXPECT_EQ(src, c.src) << "mode " << c.mode;
        EXPECT_EQ(dst, c.dst) << "mode " << c.mode;
    }
}

// Each value is clamped to 0 .. 1 (NaN to 0) and packed as trunc(v * 255), the
// first channel in the low byte.
TEST(PaintOps, ScaleAndOffsetWords)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // White times a scale of 0 leaves just the offset: 0.2 gives 51, 3 is clamped to 1 and gives
    // 255, -1 gives 0. A scale of 0.5 is 127.5 before truncation, hence 127.
    const struct
    {
        const char* name;
        float s[4], o[4];
        uint32_t applied;
    } cases[] = {
        {"clamped scales", {-1, 2, 0.5f, 1}, {0, 0, 0, 0}, pack(0, 255, 127, 255)},
        {"offsets alone", {0, 0, 0, 0}, {0.2f, 1, 3, -1}, pack(51, 255, 255, 0)},
        {"NaN counts as 0", {nan, 1, 1, 1}, {nan, 0, 0, 0}, pack(0, 255, 255, 255)},
    };
    for (const auto& c : cases) {
        // Each case needs a fresh, zeroed image. The second case applies alpha 0, over which a
        // pixel left by the first would remain in full.
        qo::Reference<ilVQMemoryImg> image = flatImage(2, 2, 4, 0u);
        qo::Reference<PaintOps> painter(new PaintOps(image.get(), 1));
        painter->SetScaleAndOffset(c.s[0], c.s[1], c.s[2], c.s[3], c.o[0], c.o[1], c.o[2], c.o[3]);
        EXPECT_EQ(appliedColourWords(*painter), c.applied) << c.name;
    }
}

// What survives retarget with each pair of flags.
TEST(PaintOps, Retarget)
{
    struct Case
    {
        const char* name;
        bool keepLow, keepLetter;
        bool keepsLetterState; // PSD mode, scale and offset, channel lock, smudge
        bool keepsLowBits;
    };
    // The letter survives only when both flags are set, while the low-order bits depend on keepLow
    // alone.
    const Case cases[] = {
        {"both flags: the letter stays", true, true, true, true},
        {"neither: a new letter", false, false, false, false},
        {"low bits only: a new letter that keeps them", true, false, false, true},
        {"letter only: still a new letter", false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qo::Reference<ilVQMemoryImg> first = flatImage(4, 4, 4, 0u), second = flatImage(4, 4, 4, 0u);
        qo::Reference<ilSmartImage> low = PainterTestSupport::smartImage(4);
        qo::Reference<PaintOps> painter(new PaintOps(first.get(), 1));
        // The settings are moved away from what a new painter reports, so a value that was carried
        // over can be told from one that was reset.
        painter->blend_func(kBlendZero, kBlendOneMinusSrcAlpha);
        painter->SetStampBlendStyle(StrokeParameters::eStampBlendMarker);
        painter->SetMarkerWetness(0.25f);
        painter->SetMaskBlend(true);
        painter->set_scale(2, 3);
        painter->set_writable(1, 0, 1, 1);
        painter->SetPSDBlendMode(kPSDBlendMultiply);
        painter->SetChannelLock(1);
        painter->SetSmudgeStrength(0.9f);
        painter->SetScaleAndOffset(0.5f, 1, 1, 1, 0, 0, 0, 0);
        painter->SetLowOrderBitImage(low.get());
        // Must hold before retargeting; otherwise a null image afterwards would not show that
        // retarget dropped it.
        ASSERT_EQ(painter->GetLowOrderBitImage(), low.get());

        painter->retarget(second.get(), c.keepLow, c.keepLetter);

        // From here to the writable flags the expectations ignore the case: this state reaches the
        // new target even when the letter is replaced.
        EXPECT_EQ(painter->target_img(), second.get());
        BlendFactor src, dst;
        painter->get_blend_func(src, dst);
        EXPECT_EQ(src, kBlendZero);
        EXPECT_EQ(dst, kBlendOneMinusSrcAlpha);
        EXPECT_EQ(painter->GetStampBlendStyle(), StrokeParameters::eStampBlendMarker);
        EXPECT_EQ(painter->MarkerWetness(), 0.25f);
        EXPECT_TRUE(painter->IsMaskBlend());
        float sx, sy;
        painter->get_scale(sx, sy);
        EXPECT_EQ(sx, 2);
        EXPECT_EQ(sy, 3);
        const int* flags = painter->get_writable();
        EXPECT_EQ(flags[1], 0);
        EXPECT_EQ(painter->GetLowOrderBitImage(), c.keepsLowBits ? low.get() : nullptr);
        EXPECT_EQ(painter->GetPSDBlendMode(), c.keepsLetterState ? kPSDBlendMultiply : kPSDBlendNormal);
        EXPECT_EQ(painter->GetChannelLock(), c.keepsLetterState ? 1u : 0u);
        EXPECT_EQ(painter->SmudgeStrength(), c.keepsLetterState ? 0.9f : 0.5f);
        // The probe fill needs neutral state. A draw scale of 2 by 3 would enlarge the one-pixel
        // box, and the channel lock would hold the pixel to its old alpha of 0. The colour scale
        // is left alone, since it is what gets measured.
        painter->set_scale(1, 1);
        painter->SetMaskBlend(false);
        painter->SetChannelLock(0);
        painter->set_writable(1, 1, 1, 1);
        painter->SetPSDBlendMode(kPSDBlendNormal);
        // Only the first channel was scaled, so only the low byte is compared: 0.5 packs to 127 if
        // the letter stayed, and a new letter's identity scale gives 255.
        EXPECT_EQ(appliedColourWords(*painter) & 0xFF, c.keepsLetterState ? 127u : 255u);
    }
}

// A low-order-bit image of another channel count than the new target is
// dropped even when kept.
TEST(PaintOps, RetargetDropsMismatchedLowBits)
{
    qo::Reference<ilVQMemoryImg> first = flatImage(4, 4, 4, 0u), mask = flatImage(4, 4, 1, 0u);
    qo::Reference<ilSmartImage> low = PainterTestSupport::smartImage(4);
    qo::Reference<PaintOps> painter(new PaintOps(first.get(), 1));
    painter->SetLowOrderBitImage(low.get());
    // Both flags are set, which keeps the image when the formats agree, so the drop comes from 4
    // channels meeting a target of 1.
    painter->retarget(mask.get(), true, true);
    EXPECT_EQ(painter->GetLowOrderBitImage(), nullptr);
    EXPECT_EQ(painter->target_img(), mask.get());
}

TEST(PaintOps, OperationAndStrokeCounts)
{
    // Declared first so that it is destroyed last, after the painter.
    Counts restore;
    qo::Reference<ilVQMemoryImg> image = flatImage(2, 2, 4, 0u);
    qo::Reference<PaintOps> painter(new PaintOps(image.get(), 1));
    struct Watcher : Observer
    {
        int told = 0;
        void update(Observable*) override { ++told; }
    } watcher;
    // The observable is static and holds a pointer to this local watcher, so it must be detached
    // before the test ends.
    PaintOps::OperationObservable_.attach(&watcher);

    EXPECT_EQ(PaintOps::InOperation(), 0);
    painter->BeginOperation();
    EXPECT_EQ(PaintOps::InOperation(), 2); // the envelope and its letter
    painter->EndOperation();
    EXPECT_EQ(PaintOps::InOperation(), 0);
    EXPECT_EQ(watcher.told, 0);
    // The count stays at 0 instead of going negative, and the watcher is told once, although
    // envelope and letter both take part in an operation.
    painter->EndOperation(); // without a begin
    EXPECT_EQ(PaintOps::InOperation(), 0);
    EXPECT_EQ(watcher.told, 1);
    PaintOps::OperationObservable_.detach(&watcher);

    EXPECT_EQ(painter->EndStroke(), 0);
    painter->BeginStroke();
    painter->BeginStroke();
    // EndStroke returns the strokes still open: two begins and one end leave 1, and an end with
    // none open gave 0. The leftover stroke is cleared by the Counts object.
    EXPECT_EQ(painter->EndStroke(), 1);
    EXPECT_EQ(PaintOps::StrokeCount_, 1);
}

TEST(PaintOps, AddTile)
{
    // Boxes are origin then size, and each axis is joined by itself. In the union, x spans 0 to 5
    // + 3 = 8. In the last case x runs from -3 to 3, so 6 wide, while the box's zero height makes
    // y take the tile's 4 and 5 unchanged.
    const struct
    {
        const char* name;
        ilTile box, tile, expected;
    } cases[] = {
        {"an empty box takes the tile", {0, 0, 0, 0, 0, 1}, {5, 6, 0, 3, 4, 1}, {5, 6, 0, 3, 4, 1}},
        {"union", {0, 0, 0, 2, 2, 1}, {5, 6, 0, 3, 4, 1}, {0, 0, 0, 8, 10, 1}},
        {"inside", {0, 0, 0, 10, 10, 1}, {2, 2, 0, 3, 3, 1}, {0, 0, 0, 10, 10, 1}},
        {"an empty tile changes nothing", {1, 1, 0, 2, 2, 1}, {9, 9, 0, 0, -1, 1}, {1, 1, 0, 2, 2, 1}},
        {"per axis", {1, 0, 0, 2, 0, 1}, {-3, 4, 0, 1, 5, 1}, {-3, 4, 0, 6, 5, 1}},
    };
    qo::Reference<PaintOps> painter(new PaintOps());
    for (const auto& c : cases) {
        // add_tile grows its first argument in place, so it works on a copy of the constant case.
        ilTile box = c.box;
        painter->add_tile(box, c.tile);
        EXPECT_EQ(box, c.expected) << c.name;
    }
}

// The envelope records changes in its letter; reset_tile_modified clears
// only the record since the last reset.
TEST(PaintOps, ModifiedBoxesLiveInTheInnermostPainter)
{
    qo::Reference<ilVQMemoryImg> image = flatImage(8, 8, 4, 0u);
    qo::Reference<PaintOps> painter(new PaintOps(image.get(), 1));
    painter->tile_was_modified(ilTile(1, 1, 0, 2, 2, 1));
    painter->tile_was_modified(ilTile(4, 4, 0, 1, 1, 1));
    // The columns 1 to 2 and 4 join into 1 to 4, gap included, so the size is 4. The later tile at
    // 6 extends the full record to size 6, while the record since the reset holds that tile alone.
    EXPECT_EQ(painter->modified_tile(), ilTile(1, 1, 0, 4, 4, 1));
    painter->reset_tile_modified();
    EXPECT_EQ(painter->modified_tile_since_reset(), ilTile(0, 0, 0, 0, 0, 1));
    painter->tile_was_modified(ilTile(6, 6, 0, 1, 1, 1));
    EXPECT_EQ(painter->modified_tile_since_reset(), ilTile(6, 6, 0, 1, 1, 1));
    EXPECT_EQ(painter->modified_tile(), ilTile(1, 1, 0, 6, 6, 1));
}

TEST(PaintOps, TransformHandsOverTheLetter)
{
    qo::Reference<ilVQMemoryImg> image = flatImage(2, 2, 4, 0u);
    qo::Reference<PaintOps> painter(new PaintOps(image.get(), 1));
    qo::Reference<PaintOps> letter;
    PaintOps* handed = painter->transform();
    // The reference takes its own count before the handed one is released; in the reverse order
    // the letter could be destroyed in between.
    letter = handed;
    handed->unref(); // the count that came with it
    ASSERT_NE(letter.get(), nullptr);
    EXPECT_EQ(letter->blend_func(kBlendOne, kBlendOne), 0);
    // The envelope gave its letter away, so it now fails like a painter made without one.
    EXPECT_EQ(painter->blend_func(kBlendOne, kBlendOne), -1);
}

TEST(PaintOps, FastPainterIsMadeOnce)
{
    PaintOps* a = PaintOps::fast_painter();
    PaintOps* b = PaintOps::fast_painter();
    EXPECT_EQ(a, b);
    ilImage* target = a->target_img();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->getWidth(), 512);
    EXPECT_EQ(target->getHeight(), 512);
    EXPECT_EQ(target->getNumChans(), 4);
    EXPECT_EQ(target->getColorModel(), ilModelRaster);
    // Each fast_painter call comes with a count of its own, so two are given back although both
    // pointers name one object.
    a->unref();
    b->unref();
}

} // namespace
