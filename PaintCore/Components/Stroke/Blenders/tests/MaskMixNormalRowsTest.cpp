/*
 * Checks that the fused row kernels write the same bytes as mixing and blending done in two
 * separate passes. Each case builds target, saved, output and mask rows; unfused computes the
 * reference through maskMixRowsKernels and a Normal blender, and blendNormal alone gives the
 * reference for the kernel without a mask. The portable and SSE2 forms then run over fresh copies
 * of the same output and are compared as whole buffers, padding included. A separate test checks
 * which table is picked and whether the SSE2 table has entries of its own.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "BlendMode.h"
#include "BlenderFactory.h"
#include "GenericBlender.h"
#include "LayerModeTestSupport.h"
#include "MaskMixNormalRows.h"
#include "MaskMixRows.h"
#include "ilSize.h"
#include "ilVQMemoryImg.h"

namespace {

using namespace LayerModeTestSupport;

// Fills the words a kernel must not touch. The expected buffers carry the same words, so a write
// past a row's end or before the first row shows as a difference.
constexpr uint32_t kGuard = 0xA5A5A5A5u;

TEST(MaskMixNormalRows, TablesAreTheFormsOfTheFamily)
{
    const npc::MaskMixNormalRowsKernels& chosen = npc::maskMixNormalRowsKernels();
    const npc::MaskMixNormalRowsKernels& portable = npc::maskMixNormalRowsPortableKernels();
    const npc::MaskMixNormalRowsKernels& sse2 = npc::maskMixNormalRowsSSE2Kernels();
    ASSERT_NE(portable.normalRows, nullptr);
    ASSERT_NE(portable.mixNormalRows, nullptr);
#if defined(__SSE2__)
    // Compares addresses, so the picked table must be the SSE2 object itself and not an equal
    // copy.
    EXPECT_EQ(&chosen, &sse2);
    EXPECT_NE(sse2.normalRows, portable.normalRows);
    EXPECT_NE(sse2.mixNormalRows, portable.mixNormalRows);
#else
    EXPECT_EQ(&chosen, &portable);
    // Without SSE2 the table still exists, but its entry is the portable function, so calling
    // through it stays valid.
    EXPECT_EQ(sse2.mixNormalRows, portable.mixNormalRows);
#endif
}

// The two passes the kernels stand for: the target mixed with the saved
// pixels by the mask into a row of its own, then that row blended over the
// output by a Normal layer blender, as the screen update did them.
void blendNormal(uint32_t* out, const uint32_t* source, unsigned count)
{
    std::shared_ptr<npc::GenericBlender> blender = npc::createGenericBlender(npc::eBlendNormal);
    // The image only marks the input as one; the buffers are it.
    qo::Reference<ilVQMemoryImg> marker(new ilVQMemoryImg(ilSize(1, 1, 1, 4), ilUChar, ilInterleaved));
    blender->setInputImage(marker, 0, 0, false);
    npc::GenericBlender::Buffers buffers;
    buffers.data[npc::GenericBlender::kOutput] = reinterpret_cast<uint8_t*>(out);
    buffers.stride[npc::GenericBlender::kOutput] = count;
    buffers.data[npc::GenericBlender::kInput] = reinterpret_cast<uint8_t*>(const_cast<uint32_t*>(source));
    // With a height of 1 there is no second row to step to, so the stride is just the row's
    // length.
    buffers.stride[npc::GenericBlender::kInput] = count;
    blender->blendBuffers(buffers, count, 1);
}

void unfused(uint32_t* out, const uint32_t* target, const uint32_t* saved, const uint8_t* mask, unsigned count)
{
    // mixRow writes into its first argument, so it gets a copy and the caller's target stays as it
    // was for the kernels that run later.
    std::vector<uint32_t> mixed(target, target + count);
    maskMixRowsKernels().mixRow(mixed.data(), saved, mask, 0xFFFFFFFFu, count);
    blendNormal(out, mixed.data(), count);
}

// kNone is a weight of 0 throughout and kAll is 255 throughout; the other two vary along the row.
enum class Weights { kNone, kAll, kRandom, kEdge };
enum class Pixels { kPremultiplied, kTransparent, kOpaque };

struct Case
{
    const char* name;
    unsigned width;
    unsigned rows;
    // An offset of 1 to 3 words moves the rows off the start of the allocation by 4 to 12 bytes.
    unsigned offset; // words before the output's first row, so that it starts unaligned
    Weights weights;
    Pixels pixels;
};

// A row of weights: let through on the left and protected on the right
// across a soft edge of a few weights, for kEdge.
std::vector<uint8_t> weightsOf(Weights kind, std::mt19937& rng, unsigned count)
{
    // The fill is the final answer for kNone and kAll; the other kinds overwrite it.
    std::vector<uint8_t> mask(count, kind == Weights::kAll ? 255 : 0);
    if (kind == Weights::kRandom)
        mask = randomMask(rng, count);
    if (kind == Weights::kEdge) {
        // For a count of 66 the edge is at 33: weights 33, 34 and 35 are 60, 120 and 180, and from
        // 36 on they are 255. The unsigned i - edge cannot wrap, because smaller i take the first
        // branch.
        const unsigned edge = count / 2;
        for (unsigned i = 0; i < count; ++i)
            mask[i] = i < edge ? 0 : i >= edge + 3 ? 255 : uint8_t(60 * (i - edge + 1));
    }
    return mask;
}

std::vector<uint32_t> pixelsOf(Pixels kind, std::mt19937& rng, unsigned count)
{
    std::vector<uint32_t> row = randomRow(rng, count);
    for (uint32_t& p : row) {
        // Clears about half of the pixels whole, colour included, so that they stay valid
        // premultiplied pixels.
        if (kind == Pixels::kTransparent && rng() % 2)
            p = 0;
        // Raising only the alpha keeps the pixel premultiplied, since no colour byte can exceed
        // 255.
        if (kind == Pixels::kOpaque)
            p |= 0xFF000000u;
    }
    return row;
}

// Rows of the box one after the other, each a few words longer than the
// box, the words after it guards; outputs also start at an offset.
TEST(MaskMixNormalRows, FormsGiveTheBytesOfMixingThenBlending)
{
    // Most widths are not multiples of four, so a block loop has a remainder to handle: 37 leaves
    // one pixel and 63 leaves three. The last two cases have an empty box, where the output must
    // come back unchanged.
    const Case cases[] = {
        {"let through everywhere", 37, 3, 0, Weights::kNone, Pixels::kPremultiplied},
        {"protected everywhere", 37, 3, 1, Weights::kAll, Pixels::kPremultiplied},
        {"random weights", 41, 4, 2, Weights::kRandom, Pixels::kPremultiplied},
        {"a soft edge across the rows", 64, 4, 0, Weights::kEdge, Pixels::kPremultiplied},
        {"a soft edge, the rows unaligned and odd", 63, 5, 3, Weights::kEdge, Pixels::kPremultiplied},
        {"random weights over transparent pixels", 29, 3, 1, Weights::kRandom, Pixels::kTransparent},
        {"random weights over opaque pixels", 29, 3, 2, Weights::kRandom, Pixels::kOpaque},
        {"a soft edge over opaque pixels", 33, 2, 0, Weights::kEdge, Pixels::kOpaque},
        {"shorter than a block", 3, 3, 1, Weights::kRandom, Pixels::kPremultiplied},
        {"one pixel", 1, 1, 0, Weights::kRandom, Pixels::kPremultiplied},
        {"no row", 17, 0, 0, Weights::kRandom, Pixels::kPremultiplied},
        {"no column", 0, 2, 0, Weights::kRandom, Pixels::kPremultiplied},
    };
    const struct { const char* name; const npc::MaskMixNormalRowsKernels& table; } forms[] = {
        {"portable", npc::maskMixNormalRowsPortableKernels()},
        {"SSE2", npc::maskMixNormalRowsSSE2Kernels()},
    };
    // The fixed seed makes a failing trial repeatable, as long as the cases and the order of the
    // draws stay the same.
    std::mt19937 rng(20270101);
    for (const Case& c : cases) {
        // The three steps differ on purpose: for a width of 37 they are 40, 38 and 39, so a kernel
        // that used one in place of another would read or write the wrong words from the second
        // row on.
        const unsigned outStep = c.width + 3, sourceStep = c.width + 1, maskStep = c.width + 2;
        for (int trial = 0; trial < 20; ++trial) {
            const size_t sources = size_t(sourceStep) * c.rows;
            const std::vector<uint32_t> target = pixelsOf(c.pixels, rng, unsigned(sources));
            const std::vector<uint32_t> saved = pixelsOf(c.pixels, rng, unsigned(sources));
            std::vector<uint8_t> mask;
            for (unsigned r = 0; r < c.rows; ++r) {
                // Weights are made for the whole step, so the two bytes after each row are weights
                // too, and the soft edge sits at the middle of the padded row.
                const std::vector<uint8_t> row = weightsOf(c.weights, rng, maskStep);
                mask.insert(mask.end(), row.begin(), row.end());
            }
            std::vector<uint32_t> below(c.offset, kGuard);
            for (unsigned r = 0; r < c.rows; ++r) {
                const std::vector<uint32_t> row = pixelsOf(c.pixels, rng, c.width);
                below.insert(below.end(), row.begin(), row.end());
                below.insert(below.end(), outStep - c.width, kGuard);
            }
            // One more guard keeps the buffer from being empty when there are no rows and no
            // offset.
            below.push_back(kGuard);
            // Both references start from the same output as the kernels will, since blending
            // depends on what lies below.
            std::vector<uint32_t> mixedExpected(below), plainExpected(below);
            for (unsigned r = 0; r < c.rows; ++r) {
                // The reference goes row by row over the width alone, so it never relies on the
                // steps the kernels are given.
                unfused(mixedExpected.data() + c.offset + r * outStep, target.data() + r * sourceStep,
                        saved.data() + r * sourceStep, mask.data() + r * maskStep, c.width);
                blendNormal(plainExpected.data() + c.offset + r * outStep, target.data() + r * sourceStep, c.width);
            }
            for (const auto& form : forms) {
                SCOPED_TRACE(std::string(c.name) + ", " + form.name + ", trial " + std::to_string(trial));
                // The kernels write in place, so each form needs its own untouched copies.
                std::vector<uint32_t> mixed(below), plain(below);
                form.table.mixNormalRows(mixed.data() + c.offset, outStep, target.data(), saved.data(), sourceStep,
                                         mask.data(), maskStep, c.width, c.rows);
                form.table.normalRows(plain.data() + c.offset, outStep, target.data(), sourceStep, c.width, c.rows);
                ASSERT_EQ(mixed, mixedExpected);
                ASSERT_EQ(plain, plainExpected);
            }
        }
    }
}

} // namespace
