/*
 * Exercises npc::GenericBlender with the layer mode and alpha lock kernels behind it, partly by
 * recording which kernel runs and partly by comparing pixels. Small helpers turn vectors of 32-bit
 * pixels into flat or smart images and back, so a test sets the output, input, mask, opacity or
 * colour it needs, calls blend and compares the words it reads back. SpyBlender stands in for a
 * real mode where the choice of kernel and the cut into runs matter. Several random tests, drawn
 * from fixed seeds, compare two routes to one result: flat against smart images, a box against its
 * rows, one worker against many.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "AlphaLock.h"
#include "BlenderFactory.h"
#include "CPUFeatures.h"
#include "LayerModeBlenders.h"
#include "LayerModeTestSupport.h"
#include "ThreadPool.h"
#include "ilSmartImage.h"
#include "ilVQMemoryImg.h"

namespace {

using namespace LayerModeTestSupport;

// Builds a w x h image from one word per pixel, row after row. The loop runs over words and not
// over the image, so words must not hold more than w * h entries; with fewer, the pixels left over
// keep what the constructor gave them.
qo::Reference<ilVQMemoryImg> flatImage(int w, int h, int channels, const std::vector<uint32_t>& words)
{
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(w, h, 1, channels), ilUChar, ilInterleaved));
    uint8_t* data = image->getData();
    for (size_t i = 0; i < words.size(); ++i) {
        // With 4 channels the whole word is copied, so the top byte of 0xFF336699 becomes the last
        // byte of the pixel, its alpha, on a little-endian CPU. Otherwise a word gives one byte,
        // its lowest, which is how masks are made: 7 gives the mask byte 7.
        if (channels == 4)
            std::memcpy(data + 4 * i, &words[i], 4);
        else
            data[i] = uint8_t(words[i]);
    }
    return image;
}

// The way back from flatImage for 4-channel images only: it copies 4 bytes for each pixel, so a
// 1-channel mask passed here would be read past its end. The rows are taken to lie one behind the
// other without padding.
std::vector<uint32_t> words(ilVQMemoryImg* image)
{
    const size_t n = size_t(image->getSize().x) * size_t(image->getSize().y);
    std::vector<uint32_t> v(n);
    std::memcpy(v.data(), image->getData(), 4 * n);
    return v;
}

// Installs kernels that only record how they were called.
class SpyBlender : public npc::GenericBlender
{
public:
    // One kernel call as the spy saw it. A mask of -1 cannot be mistaken for a real mask byte,
    // which lies in 0 to 255, so a masked call with mask 0 still differs from an unmasked one.
    struct Call
    {
        std::string kernel;
        unsigned long count;
        int mask; // the first mask byte, -1 without
        // How far the mask pointer moves per pixel: 0 when one constant byte serves the whole run,
        // 1 when the mask comes from an image. The unmasked kernels record 0 without asking the
        // blender.
        int maskStep;
        bool operator==(const Call& o) const
        {
            return kernel == o.kernel && count == o.count && mask == o.mask && maskStep == o.maskStep;
        }
    };

    // Fills all eight slots, so whichever kernel the blender picks leaves a record. The kernels
    // take plain function pointers without captures and reach the spy through the blender passed
    // as their first argument. They write no pixels, so the output of a spied blend stays as it
    // was.
    SpyBlender()
    {
        npc::BlendKernelSet k;
        k.blend_8 = [](npc::GenericBlender* b, unsigned int*, unsigned int*, unsigned long n) {
            spy(b).record({"8", n, -1, 0});
        };
        k.blend_chunk_8 = [](npc::GenericBlender* b, unsigned int*, unsigned int*, unsigned long n) {
            spy(b).record({"chunk 8", n, -1, 0});
        };
        k.blend_8_m = [](npc::GenericBlender* b, unsigned int*, unsigned int*, unsigned char* m, unsigned long n) {
            // Reading *m is valid because a masked kernel is given at least one mask byte, even
            // below opacity 1 without a mask image, where the byte is a constant 255.
            spy(b).record({"8 masked", n, *m, b->maskStep()});
        };
        k.blend_chunk_8_m = [](npc::GenericBlender* b, unsigned int*, unsigned int*, unsigned char* m,
                               unsigned long n) { spy(b).record({"chunk 8 masked", n, *m, b->maskStep()}); };
        k.blend_16 = [](npc::GenericBlender* b, unsigned int*, unsigned int*, unsigned int*, unsigned int*,
                        unsigned long n) { spy(b).record({"16", n, -1, 0}); };
        k.blend_chunk_16 = [](npc::GenericBlender* b, unsigned int*, unsigned int*, unsigned int*, unsigned int*,
                              unsigned long n) { spy(b).record({"chunk 16", n, -1, 0}); };
        k.blend_16_m = [](npc::GenericBlender* b, unsigned int*, unsigned int*, unsigned int*, unsigned int*,
                          unsigned char* m, unsigned long n) { spy(b).record({"16 masked", n, *m, b->maskStep()}); };
        k.blend_chunk_16_m = [](npc::GenericBlender* b, unsigned int*, unsigned int*, unsigned int*, unsigned int*,
                                unsigned char* m, unsigned long n) {
            spy(b).record({"chunk 16 masked", n, *m, b->maskStep()});
        };
        installKernels(k);
    }

    // Filled by record during blend and read by the tests without the lock, which is fine only
    // after blend has returned.
    std::vector<Call> calls;

private:
    // The downcast holds because these kernels are installed nowhere but in the constructor of
    // SpyBlender, so the blender that calls them is always a SpyBlender.
    static SpyBlender& spy(npc::GenericBlender* b) { return *static_cast<SpyBlender*>(b); }
    void record(const Call& c)
    {
        // Pieces of one blend can run on several workers, and push_back from two threads at once
        // would corrupt the vector. The lock does not order the pieces, so tests that compare the
        // order of calls use a small single tile.
        std::lock_guard<std::mutex> lock(m_mutex);
        calls.push_back(c);
    }
    std::mutex m_mutex;
};

// The factory must give a blender that reports the mode it was asked for, and a null pointer for a
// number that is no mode. Callers that pass a mode from outside therefore have to test the result.
TEST(GenericBlender, FactoryMakesEveryLayerMode)
{
    // ASSERT_TRUE and not EXPECT_TRUE, since the lines after it dereference the pointer.
    for (int mode = 0; mode < npc::kLayerModeCount; ++mode) {
        std::shared_ptr<npc::GenericBlender> b = npc::createGenericBlender(npc::BlendMode(mode));
        ASSERT_TRUE(b) << modeName(mode);
        EXPECT_EQ(b->getBlendMode(), mode) << modeName(mode);
        EXPECT_EQ(b->getImageCount(), int(npc::GenericBlender::kSlotCount));
        EXPECT_TRUE(b->skipsWhenIneffective());
    }
    // getBlendMode alone would not show that the right class was made, so two modes are checked by
    // their dynamic type as well.
    EXPECT_TRUE(dynamic_cast<npc::SoftGlowBlender*>(npc::createGenericBlender(npc::eBlendSoftGlow).get()));
    EXPECT_TRUE(dynamic_cast<npc::ExclusionBlender*>(npc::createGenericBlender(npc::eBlendExclusion).get()));
    for (int mode : {-1, 31, 33, 0xffff})
        EXPECT_FALSE(npc::createGenericBlender(npc::BlendMode(mode))) << mode;
    // A blender that was not built for a layer mode reports -1, which no mode in 0 to
    // kLayerModeCount - 1 can equal.
    EXPECT_EQ(SpyBlender().getBlendMode(), -1);
}

TEST(GenericBlender, OpacityIsClampedAndHeldIn16Bits)
{
    struct Case
    {
        const char* name;
        float opacity, stored;
        int opacity16;
    };
    const Case cases[] = {
        {"above 1", 1.5f, 1.0f, 65535},
        {"below 0", -1.0f, 0.0f, 0},
        {"half", 0.5f, 0.5f, 32767},
        {"just below 1", 0.999f, 0.999f, 65469},
        {"NaN counts as 0", std::numeric_limits<float>::quiet_NaN(), 0.0f, 0},
        {"infinity", std::numeric_limits<float>::infinity(), 1.0f, 65535},
    };
    npc::NormalBlender b;
    // A new blender starts fully opaque, before any call to setOpacity.
    EXPECT_EQ(b.opacity16(), 65535);
    for (const Case& c : cases) {
        b.setOpacity(c.opacity);
        EXPECT_EQ(b.getOpacity(), c.stored) << c.name;
        EXPECT_EQ(b.opacity16(), c.opacity16) << c.name;
    }
}

// Two choices make the kernel. An output image for the low-order bytes selects the 16-bit family,
// and a mask image or an opacity below 1 selects the masked form. Without a mask image the masked
// form gets the byte 255 with a step of 0, so opacity needs no kernels of its own.
TEST(GenericBlender, KernelFamilyFollowsMaskOpacityAndLowOrderImage)
{
    struct Case
    {
        const char* name;
        float opacity;
        bool maskImage, lowImage;
        SpyBlender::Call expected;
    };
    const Case cases[] = {
        {"opacity 1, no mask: unmasked", 1.0f, false, false, {"chunk 8", 64, -1, 0}},
        {"opacity below 1: a constant mask of 255", 0.999f, false, false, {"chunk 8 masked", 64, 255, 0}},
        {"a mask image", 1.0f, true, false, {"chunk 8 masked", 64, 7, 1}},
        {"a low-order output: 16 bits", 1.0f, false, true, {"chunk 16", 64, -1, 0}},
        {"16 bits below opacity 1", 0.5f, false, true, {"chunk 16 masked", 64, 255, 0}},
    };
    for (const Case& c : cases) {
        SpyBlender b;
        qo::Reference<ilVQMemoryImg> out = flatImage(16, 4, 4, std::vector<uint32_t>(64, 0xFF102030u));
        // If the buffer did not start on a 16-byte boundary, the run would be cut into head,
        // blocks and tail, and the single expected call of 64 pixels would not come.
        ASSERT_EQ(reinterpret_cast<uintptr_t>(out->getData()) % 16, 0u);
        b.setOutputImage(out, 0, 0);
        // The Reference passed here is a temporary that is gone after this statement, so the
        // blender has to keep the image alive itself until blend has read it.
        b.setInputImage(flatImage(16, 4, 4, std::vector<uint32_t>(64, 0x80808080u)), 0, 0, false);
        if (c.maskImage)
            b.setMaskImage(flatImage(16, 4, 1, std::vector<uint32_t>(64, 7)), 0, 0, false);
        if (c.lowImage)
            b.setOutputLowerBitImage(flatImage(16, 4, 4, std::vector<uint32_t>(64, 0)), 0, 0);
        b.setOpacity(c.opacity);
        b.blend(ilTile(0, 0, 0, 16, 4, 1));
        // Every stride is the piece width: the rows are one.
        EXPECT_EQ(b.calls, std::vector<SpyBlender::Call>{c.expected}) << c.name;
    }
}

// A boundary comes every 4 pixels, as a pixel has 4 bytes. The plain kernel takes the pixels up to
// the first boundary, the chunk kernel whole groups of 4, and the plain kernel the rest. From x =
// 1 with width 10 that is pixels 1 to 3, then 4 to 7, then 8 to 10. Parts without pixels cause no
// call.
TEST(GenericBlender, RowsAreCutAtSixteenByteBoundaries)
{
    struct Case
    {
        const char* name;
        int x, width;
        std::vector<SpyBlender::Call> expected;
    };
    const Case cases[] = {
        {"10 pixels from 1 past a boundary", 1, 10, {{"8", 3, -1, 0}, {"chunk 8", 4, -1, 0}, {"8", 3, -1, 0}}},
        {"12 pixels from a boundary", 0, 12, {{"chunk 8", 12, -1, 0}}},
        {"2 pixels from 3 before a boundary", 13, 2, {{"8", 2, -1, 0}}},
        {"6 pixels from 2 past", 6, 6, {{"8", 2, -1, 0}, {"chunk 8", 4, -1, 0}}},
    };
    for (const Case& c : cases) {
        SpyBlender b;
        qo::Reference<ilVQMemoryImg> out = flatImage(16, 2, 4, std::vector<uint32_t>(32, 0xFF000000u));
        ASSERT_EQ(reinterpret_cast<uintptr_t>(out->getData()) % 16, 0u);
        b.setOutputImage(out, 0, 0);
        b.setDefaultInputColor(0xFF0000FFu);
        b.blend(ilTile(c.x, 0, 0, c.width, 1, 1));
        EXPECT_EQ(b.calls, c.expected) << c.name;
    }
}

// Nothing is blended at opacity 0, or when there is no input image and the default colour is 0,
// transparent black. The colour counts only without an input image: the last case has colour 0 and
// still blends.
TEST(GenericBlender, PiecesThatCannotChangeAnythingAreSkipped)
{
    struct Case
    {
        const char* name;
        float opacity;
        bool inputImage;
        uint32_t colour;
        bool blends;
    };
    const Case cases[] = {
        {"opacity 0", 0.0f, true, 0xFF000000u, false},
        {"no input, colour 0", 1.0f, false, 0, false},
        {"no input, a colour", 1.0f, false, 0x80000080u, true},
        {"an input image", 0.5f, true, 0, true},
    };
    for (const Case& c : cases) {
        SpyBlender b;
        b.setOutputImage(flatImage(8, 8, 4, std::vector<uint32_t>(64, 0xFF336699u)), 0, 0);
        if (c.inputImage)
            b.setInputImage(flatImage(8, 8, 4, std::vector<uint32_t>(64, 0x80808080u)), 0, 0, false);
        b.setDefaultInputColor(c.colour);
        b.setOpacity(c.opacity);
        b.blend(ilTile(0, 0, 0, 8, 8, 1));
        // Only whether a kernel ran is compared, as the number of calls depends on how the tile is
        // cut.
        EXPECT_EQ(!b.calls.empty(), c.blends) << c.name;
    }
}

// A layer blended with alpha lock keeps every output alpha, in every mode,
// whatever the opacity, mask and kernel form.
TEST(GenericBlender, AlphaLockKeepsTheOutputAlphaInEveryMode)
{
    constexpr int kSide = 37; // rows that do not start on 16-byte boundaries
    std::mt19937 rng(11);
    for (int mode = 0; mode < npc::kLayerModeCount; ++mode) {
        for (bool simd : {false, true}) {
            for (float opacity : {1.0f, 0.6f}) {
                for (bool masked : {false, true}) {
                    std::vector<uint32_t> before = randomRow(rng, kSide * kSide);
                    qo::Reference<ilVQMemoryImg> out = flatImage(kSide, kSide, 4, before);
                    std::shared_ptr<npc::GenericBlender> b = npc::createGenericBlender(npc::BlendMode(mode));
                    b->useSIMDBlend(simd);
                    b->useAlphaLock(true);
                    b->setOutputImage(out, 0, 0);
                    b->setInputImage(flatImage(kSide, kSide, 4, randomRow(rng, kSide * kSide)), 0, 0, false);
                    if (masked) {
                        std::vector<uint32_t> mask(kSide * kSide);
                        for (uint32_t& m : mask)
                            m = rng() % 256;
                        b->setMaskImage(flatImage(kSide, kSide, 1, mask), 0, 0, false);
                    }
                    b->setOpacity(opacity);
                    b->blend(ilTile(0, 0, 0, kSide, kSide, 1));
                    const std::vector<uint32_t> after = words(out.get());
                    // Faults are counted over the whole image, so a broken kernel gives one
                    // message per combination and not one per channel.
                    int wrong = 0;
                    for (size_t i = 0; i < after.size(); ++i) {
                        const int a = channel(after[i], 3);
                        wrong += a != channel(before[i], 3);
                        // Pixels are premultiplied: no colour channel may exceed alpha, and a
                        // pixel with alpha 0 must be 0 altogether. Restoring the old alpha without
                        // scaling the colours down would break this, for example when alpha goes
                        // from 200 back to 100 and a channel stays at 150.
                        wrong += a == 0 && after[i] != 0;
                        for (int c = 0; c < 3; ++c)
                            wrong += channel(after[i], c) > a;
                    }
                    EXPECT_EQ(wrong, 0) << modeName(mode) << (simd ? " SSE2" : " portable") << " opacity "
                                        << opacity << (masked ? " masked" : "");
                }
            }
        }
    }
}

// With 16 bits per channel the alpha is split over two images, its high byte in the top byte of
// the main word and its low byte in the top byte of the low-order word. Saving just the main byte
// would let the low one drift.
TEST(GenericBlender, AlphaLockOnSixteenBitsKeepsBothAlphaBytes)
{
    std::mt19937 rng(12);
    for (bool simd : {false, true}) {
        std::vector<uint32_t> main = randomRow(rng, 40 * 40), low(40 * 40);
        // The low-order words are raw random bits: a low byte says nothing by itself, so colour
        // may be greater than alpha here.
        for (uint32_t& w : low)
            w = rng();
        qo::Reference<ilVQMemoryImg> out = flatImage(40, 40, 4, main), outLow = flatImage(40, 40, 4, low);
        npc::NormalBlender b;
        b.useSIMDBlend(simd);
        b.useAlphaLock(true);
        b.setOutputImage(out, 0, 0);
        b.setOutputLowerBitImage(outLow, 0, 0);
        b.setDefaultInputColor(0xC0406080u);
        b.setOpacity(0.7f);
        b.blend(ilTile(0, 0, 0, 40, 40, 1));
        const std::vector<uint32_t> m = words(out.get()), l = words(outLow.get());
        int wrong = 0;
        for (size_t i = 0; i < m.size(); ++i)
            wrong += (m[i] >> 24) != (main[i] >> 24) || (l[i] >> 24) != (low[i] >> 24);
        EXPECT_EQ(wrong, 0) << (simd ? "SSE2" : "portable");
    }
}

// A mode that has only 8-bit kernels must still blend the main image when a low-order image is
// set, and must not touch the low-order one. The loop starts at 1, so mode 0 is not held to this.
TEST(GenericBlender, ModesWithoutSixteenBitKernelsLeaveTheLowOrderImage)
{
    std::mt19937 rng(13);
    for (int mode = 1; mode < npc::kLayerModeCount; ++mode) {
        const std::vector<uint32_t> main = randomRow(rng, 256), low = randomRow(rng, 256);
        qo::Reference<ilVQMemoryImg> out = flatImage(16, 16, 4, main), outLow = flatImage(16, 16, 4, low);
        std::shared_ptr<npc::GenericBlender> b = npc::createGenericBlender(npc::BlendMode(mode));
        b->setOutputImage(out, 0, 0);
        b->setOutputLowerBitImage(outLow, 0, 0);
        b->setInputImage(flatImage(16, 16, 4, randomRow(rng, 256)), 0, 0, false);
        b->blend(ilTile(0, 0, 0, 16, 16, 1));
        EXPECT_EQ(words(outLow.get()), low) << modeName(mode);
        // Without this check a blend that did nothing at all would pass.
        EXPECT_NE(words(out.get()), main) << modeName(mode);
    }
}

// reset empties the image slots but keeps their number, sets opacity to 1, both steps to 0 and the
// default colour to opaque black. Alpha lock survives, so whoever reuses a blender for unlocked
// drawing has to turn it off with useAlphaLock(false).
TEST(GenericBlender, ResetKeepsAlphaLockAndRestoresOpaqueBlack)
{
    npc::MultiplyBlender b;
    b.useAlphaLock(true);
    b.setInputImage(flatImage(4, 4, 4, std::vector<uint32_t>(16, 0x80808080u)), 0, 0, false);
    b.setMaskImage(flatImage(4, 4, 1, std::vector<uint32_t>(16, 9)), 0, 0, false);
    b.setDefaultInputColor(0);
    b.setOpacity(0.25f);
    b.reset();
    EXPECT_TRUE(b.alphaLock());
    EXPECT_EQ(b.getOpacity(), 1.0f);
    EXPECT_EQ(b.inputStep(), 0);
    EXPECT_EQ(b.maskStep(), 0);
    EXPECT_EQ(b.getImageCount(), int(npc::GenericBlender::kSlotCount));
    EXPECT_FALSE(b.getImage(npc::GenericBlender::kInput).image);

    // The default colour is opaque black again: Normal paints black.
    npc::NormalBlender n;
    n.setDefaultInputColor(0x80808080u);
    n.reset();
    qo::Reference<ilVQMemoryImg> out = flatImage(4, 4, 4, std::vector<uint32_t>(16, 0xFF336699u));
    n.setOutputImage(out, 0, 0);
    // There is neither input image nor mask, and the opacity is 1, so Normal covers each pixel
    // with the default colour. Any of the grey set before reset would show up in the result.
    n.blend(ilTile(0, 0, 0, 4, 4, 1));
    EXPECT_EQ(words(out.get()), std::vector<uint32_t>(16, 0xFF000000u));
}

// The kernels are compared by address. A new blender already has the form chosen for this CPU;
// false switches to the portable set and true goes back to the chosen one, which on a CPU without
// SSE2 is the portable set again.
TEST(GenericBlender, UseSIMDBlendChoosesTheForm)
{
    for (int mode = 0; mode < npc::kLayerModeCount; ++mode) {
        std::shared_ptr<npc::GenericBlender> b = npc::createGenericBlender(npc::BlendMode(mode));
        const npc::BlendKernelSet& portable = npc::layerModePortableKernels().modes[mode];
        const npc::BlendKernelSet& chosen = npc::layerModeKernels().modes[mode];
        EXPECT_EQ(b->kernels().blend_8, chosen.blend_8) << modeName(mode);
        b->useSIMDBlend(false);
        EXPECT_EQ(b->kernels().blend_8, portable.blend_8) << modeName(mode);
        EXPECT_EQ(b->kernels().blend_chunk_8_m, portable.blend_chunk_8_m) << modeName(mode);
        b->useSIMDBlend(true);
        EXPECT_EQ(b->kernels().blend_8_m, chosen.blend_8_m) << modeName(mode);
    }
    EXPECT_EQ(&npc::layerModeKernels(), npc::CPUFeatures::inst().sse2 ? &npc::layerModeSSE2Kernels()
                                                                       : &npc::layerModePortableKernels());
}

// Checks the step that ends an alpha-locked blend: give each pixel its saved alpha back and scale
// the colours to match. Alpha has to be exact in all forms, while colours may differ by 1 between
// the portable and the SSE2 arithmetic.
TEST(AlphaLockKernels, BothFormsGiveTheSavedAlphaBack)
{
    std::mt19937 rng(14);
    // 16384 is a multiple of 4, so the block forms work on whole groups of four pixels with
    // nothing left over.
    const size_t n = 1 << 14;
    std::vector<uint32_t> blended = randomRow(rng, n);
    std::vector<uint8_t> saved(n);
    for (size_t i = 0; i < n; ++i) {
        // A layer mode never lowers alpha: the saved one is at most the blended.
        const uint32_t a = blended[i] >> 24;
        saved[i] = uint8_t(a ? rng() % (a + 1) : 0);
    }
    struct Form
    {
        const char* name;
        void (*restore)(unsigned int*, const unsigned char*, unsigned long);
    };
    const Form forms[] = {
        {"portable", npc::alphaLockPortableKernels().replaceAlpha},
        {"SSE2", npc::alphaLockSSE2Kernels().replaceAlpha},
        {"SSE2 block", npc::alphaLockSSE2Kernels().replaceAlphaChunk},
    };
    // The portable result is the yardstick for the colours, so the distance check means something
    // for the SSE2 forms only; the portable form is compared with itself.
    std::vector<uint32_t> reference = blended;
    forms[0].restore(reference.data(), saved.data(), n);
    for (const Form& f : forms) {
        std::vector<uint32_t> w = blended;
        f.restore(w.data(), saved.data(), n);
        int wrong = 0, far = 0;
        for (size_t i = 0; i < n; ++i) {
            wrong += channel(w[i], 3) != saved[i];
            for (int c = 0; c < 3; ++c) {
                wrong += channel(w[i], c) > saved[i];
                far += std::abs(channel(w[i], c) - channel(reference[i], c)) > 1;
            }
            // With a blended alpha of 0 there is nothing to scale by, so this pixel would divide
            // by zero in a plain ratio. Its saved alpha is 0 too, so the result must be 0.
            if (blended[i] == 0)
                wrong += w[i] != uint32_t(saved[i]) << 24;
        }
        EXPECT_EQ(wrong, 0) << f.name;
        EXPECT_EQ(far, 0) << f.name << ": colours more than 1 from the portable form";
    }
    // Nothing happens without saved alphas.
    std::vector<uint32_t> w = blended;
    // A caller without alpha lock has saved nothing and can pass a null pointer.
    npc::GenericBlender::replaceAlpha(w.data(), nullptr, n);
    EXPECT_EQ(w, blended);

    std::vector<uint8_t> portableAlpha(n), vectorAlpha(n);
    npc::alphaLockPortableKernels().extractAlpha(blended.data(), portableAlpha.data(), n);
    npc::alphaLockSSE2Kernels().extractAlphaChunk(blended.data(), vectorAlpha.data(), n);
    EXPECT_EQ(portableAlpha, vectorAlpha);
    // Two forms that agree could still both take the wrong byte, so one pixel is checked against
    // the top byte of its word.
    EXPECT_EQ(portableAlpha[5], blended[5] >> 24);
}

// A smart image of 4 or 1 channels holding pixels over box.
qo::Reference<ilSmartImage> smartImage(int channels, const ilTile& box, const std::vector<uint32_t>& pixels)
{
    // The fill value is four zero bytes, enough for either channel count.
    const uint32_t none = 0;
    qo::Reference<ilSmartImage> image(new ilSmartImage(ilPixel(ilUChar, channels, &none)));
    if (channels == 4) {
        // The checks here use EXPECT because ASSERT returns without a value and does not compile
        // in a function that returns one. A failed write is reported, and the image is still
        // returned.
        EXPECT_EQ(image->setSubTile3D(box.x, box.y, 0, box.nx, box.ny, 1, pixels.data(), box.x, box.y, 0, box.nx,
                                      box.ny, 1, nullptr),
                  ilOKAY);
    } else {
        // Narrows each word to its low byte, as flatImage does for a mask, so both kinds of image
        // can be made from one vector.
        std::vector<uint8_t> bytes(pixels.begin(), pixels.end());
        EXPECT_EQ(image->setSubTile3D(box.x, box.y, 0, box.nx, box.ny, 1, bytes.data(), box.x, box.y, 0, box.nx,
                                      box.ny, 1, nullptr),
                  ilOKAY);
    }
    return image;
}

// For 4-channel images only, since the buffer has one 32-bit word for each pixel of box.
std::vector<uint32_t> smartPixels(ilSmartImage* image, const ilTile& box)
{
    std::vector<uint32_t> pixels(size_t(box.nx) * size_t(box.ny));
    EXPECT_EQ(image->getSubTile3D(box.x, box.y, 0, box.nx, box.ny, 1, pixels.data(), box.x, box.y, 0, box.nx, box.ny,
                                  1, nullptr),
              ilOKAY);
    return pixels;
}

// A layer composited over smart images (pages of 128 x 128, the layer at an
// offset off the page grid, a mask and an opacity) gives the pixels the same
// blend gives over flat images, in every mode.
TEST(GenericBlender, SmartImagesBlendLikeFlatImages)
{
    constexpr int kW = 300, kH = 200;
    const ilTile box(0, 0, 0, kW, kH, 1);
    std::mt19937 rng(16);
    for (int mode = 0; mode < npc::kLayerModeCount; ++mode) {
        const std::vector<uint32_t> start = randomRow(rng, kW * kH), layer = randomRow(rng, kW * kH);
        std::vector<uint32_t> maskBytes(kW * kH);
        for (uint32_t& m : maskBytes)
            m = rng() % 256;
        std::vector<uint32_t> flatResult;
        // The flat pass has to come first: it fills flatResult, which the smart pass compares
        // with. The box spans 3 x 2 pages, so the smart blend crosses page borders in both
        // directions, and with the offset the layer covers only a part of it.
        for (bool smart : {false, true}) {
            std::shared_ptr<npc::GenericBlender> b = npc::createGenericBlender(npc::BlendMode(mode));
            qo::Reference<ilSmartImage> smartOut;
            qo::Reference<ilVQMemoryImg> flatOut;
            if (smart) {
                smartOut = smartImage(4, box, start);
                b->setOutputImage(smartOut, 0, 0);
                b->setInputImage(smartImage(4, box, layer), 37, -45, false);
                b->setMaskImage(smartImage(1, box, maskBytes), 37, -45, false);
            } else {
                flatOut = flatImage(kW, kH, 4, start);
                b->setOutputImage(flatOut, 0, 0);
                b->setInputImage(flatImage(kW, kH, 4, layer), 37, -45, false);
                b->setMaskImage(flatImage(kW, kH, 1, maskBytes), 37, -45, false);
            }
            b->setOpacity(0.8f);
            b->blend(ilTile(0, 0, 0, kW, kH, 1));
            if (!smart) {
                flatResult = words(flatOut.get());
                EXPECT_NE(flatResult, start) << modeName(mode);
            } else {
                EXPECT_TRUE(smartPixels(smartOut.get(), box) == flatResult) << modeName(mode);
            }
        }
    }
}

// One image blended into itself at another offset reads the pixels as they
// were before the blend, as a separate copy of it would give them, however
// the pieces run.
TEST(GenericBlender, AnImageBlendedIntoItselfReadsItsPixelsAsTheyWere)
{
    constexpr int kW = 300, kH = 260;
    const ilTile box(0, 0, 0, kW, kH, 1);
    std::mt19937 rng(17);
    const std::vector<uint32_t> pixels = randomRow(rng, kW * kH);
    for (npc::BlendMode mode : {npc::eBlendNormal, npc::eBlendMultiply, npc::eBlendDifference}) {
        for (bool smart : {true, false}) {
            std::shared_ptr<npc::GenericBlender> reference = npc::createGenericBlender(mode);
            std::shared_ptr<npc::GenericBlender> self = npc::createGenericBlender(mode);
            std::vector<uint32_t> expected, got;
            if (smart) {
                qo::Reference<ilSmartImage> image = smartImage(4, box, pixels), other = smartImage(4, box, pixels);
                reference->setOutputImage(other, 0, 0);
                // The reference reads from a third image with the same pixels, so its input cannot
                // change while its output is written. The shift of 130 is wider than a page of
                // 128, so the source of a pixel always lies in another page than the pixel, one
                // that a different piece may already have written.
                reference->setInputImage(smartImage(4, box, pixels), 130, -70, false);
                reference->blend(box);
                self->setOutputImage(image, 0, 0);
                self->setInputImage(image, 130, -70, false);
                self->blend(box);
                expected = smartPixels(other.get(), box);
                got = smartPixels(image.get(), box);
            } else {
                qo::Reference<ilVQMemoryImg> image = flatImage(kW, kH, 4, pixels), other = flatImage(kW, kH, 4, pixels);
                reference->setOutputImage(other, 0, 0);
                reference->setInputImage(flatImage(kW, kH, 4, pixels), 130, -70, false);
                reference->blend(box);
                self->setOutputImage(image, 0, 0);
                self->setInputImage(image, 130, -70, false);
                self->blend(box);
                expected = words(other.get());
                got = words(image.get());
            }
            // If the blend changed nothing, the comparison after it would prove nothing.
            EXPECT_NE(expected, pixels) << modeName(mode);
            EXPECT_TRUE(got == expected) << modeName(mode) << (smart ? " smart" : " flat");
            // The input slot is the image again once the blend is over.
            EXPECT_EQ(self->getImage(npc::GenericBlender::kInput).image.get(),
                      self->getImage(npc::GenericBlender::kOutput).image.get());
        }
    }
}

// The same blend over smart images gives the same bits every time, with one
// worker or many: pieces never race.
// A box of short rows in the brush colour is blended as one gathered run of
// pixels: it must give, in every mode and form, in 8 and 16 bits, what
// blending its rows one by one gives, and leave the pixels around the box
// alone.
TEST(GenericBlender, ShortRowsBlendAsTheirRowsOneByOne)
{
    constexpr int kStride = 128, kRows = 40, kMaskStride = 24;
    std::mt19937 rng(23);
    std::vector<int> modes;
    for (int mode = 0; mode <= npc::eBlendSolidColorPaint; ++mode)
        if (mode != npc::eBlendSolidColorPaint - 1)
            modes.push_back(mode);
    for (int mode : modes)
        for (bool simd : {false, true})
            for (int trial = 0; trial < 24; ++trial) {
                // Every other trial with the low-order bytes of 16 bits.
                const bool sixteen = trial % 2 == 1;
                // Widths up to and past the short rows, boxes up to and past the
                // gathered run, at every alignment.
                const unsigned long width = 1 + rng() % 17, height = 2 + rng() % (kRows - 3);
                const unsigned long x = rng() % 16, y = rng() % 2;
                const std::vector<uint32_t> start = randomRow(rng, kStride * kRows);
                std::vector<uint8_t> mask(kMaskStride * kRows);
                // About a quarter of the mask bytes are forced to 0 or 255, so the ends of the
                // range, which plain random bytes seldom hit, turn up in most boxes.
                for (uint8_t& m : mask)
                    m = uint8_t(rng() % 4 == 0 ? 255 * (rng() % 2) : rng());
                std::vector<uint32_t> gathered = start, rowByRow = start;
                const std::vector<uint32_t> startLow = randomRow(rng, kStride * kRows);
                std::vector<uint32_t> gatheredLow = startLow, rowByRowLow = startLow;

                std::shared_ptr<npc::GenericBlender> b = npc::createGenericBlender(npc::BlendMode(mode));
                b->useSIMDBlend(simd);
                // These images only fill the slots. The pixels that are blended and compared are
                // the vectors handed to blendBuffers, so the zeros of this mask image are not the
                // mask in use.
                b->setOutputImage(flatImage(kStride, kRows, 4, start), 0, 0);
                b->setMaskImage(flatImage(kMaskStride, kRows, 1, std::vector<uint32_t>(kMaskStride * kRows)), 0, 0,
                                false);
                b->setDefaultInputColor(randomRow(rng, 1)[0]);
                b->setOpacity(float(rng() % 101) / 100.0f);
                // Blends rows rows of the box, beginning at its row number row, straight from
                // memory. The output starts at (x, y) in its buffer but the mask at its own
                // corner, so both must advance by the same row. No input buffer is given: the
                // colour comes from setDefaultInputColor.
                const auto blend = [&](std::vector<uint32_t>& pixels, std::vector<uint32_t>& low, unsigned long row,
                                       unsigned long rows) {
                    npc::GenericBlender::Buffers buffers;
                    buffers.data[npc::GenericBlender::kOutput] =
                        reinterpret_cast<uint8_t*>(pixels.data() + (y + row) * kStride + x);
                    // Strides count pixels although data points to bytes: 128 here stands for 512
                    // bytes of output.
                    buffers.stride[npc::GenericBlender::kOutput] = kStride;
                    if (sixteen) {
                        buffers.data[npc::GenericBlender::kOutputLow] =
                            reinterpret_cast<uint8_t*>(low.data() + (y + row) * kStride + x);
                        buffers.stride[npc::GenericBlender::kOutputLow] = kStride;
                    }
                    buffers.data[npc::GenericBlender::kMask] = mask.data() + row * kMaskStride;
                    buffers.stride[npc::GenericBlender::kMask] = kMaskStride;
                    b->blendBuffers(buffers, width, rows);
                };
                blend(gathered, gatheredLow, 0, height);
                for (unsigned long row = 0; row < height; ++row)
                    blend(rowByRow, rowByRowLow, row, 1);
                // The whole buffers are compared, not just the box, so a write beside it by the
                // gathered run shows up as well.
                ASSERT_TRUE(gathered == rowByRow && gatheredLow == rowByRowLow)
                    << "mode " << mode << " " << modeName(mode) << (simd ? ", SSE2" : ", portable")
                    << (sixteen ? ", 16 bits, " : ", ") << width << " x " << height << " at " << x;
            }
}

TEST(GenericBlender, ResultsAreBitIdenticalWithOneAndManyWorkers)
{
    constexpr int kW = 700, kH = 500;
    const ilTile box(0, 0, 0, kW, kH, 1);
    std::mt19937 rng(15);
    const std::vector<uint32_t> start = randomRow(rng, kW * kH), layer = randomRow(rng, kW * kH);
    std::vector<uint32_t> maskBytes(kW * kH);
    for (uint32_t& m : maskBytes)
        m = rng() % 256;
    // At least 4 threads even on a small machine, so that pieces really can overlap in time. Both
    // pools are declared before the blenders that use them and so outlive them.
    npc::ThreadPool one(1), many(std::max<unsigned long>(4, npc::ThreadPool::inst().getNumberOfThreads()));
    for (int mode = 0; mode < npc::kLayerModeCount; ++mode) {
        std::vector<std::vector<uint32_t>> results;
        // The single worker runs first and sets the result the others are compared with. The large
        // pool runs twice because its scheduling can differ from run to run. The cast gives all
        // four entries one type, without which the list would not compile.
        for (npc::ThreadPool* pool : {&one, &many, &many, static_cast<npc::ThreadPool*>(nullptr)}) {
            // Each run needs a fresh output, as blend writes into it and a second layer on top
            // would give other pixels.
            qo::Reference<ilSmartImage> out = smartImage(4, box, start);
            std::shared_ptr<npc::GenericBlender> b = npc::createGenericBlender(npc::BlendMode(mode));
            b->setThreadPool(pool);
            b->setOutputImage(out, 0, 0);
            b->setInputImage(smartImage(4, box, layer), -5, 3, false);
            b->setMaskImage(smartImage(1, box, maskBytes), 0, 0, false);
            b->setOpacity(0.7f);
            b->blend(box);
            results.push_back(smartPixels(out.get(), box));
        }
        EXPECT_NE(results[0], start) << modeName(mode);
        for (size_t k = 1; k < results.size(); ++k)
            EXPECT_TRUE(results[k] == results[0]) << modeName(mode) << ", run " << k;
    }
}

} // namespace
