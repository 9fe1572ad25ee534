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

constexpr uint32_t kGuard = 0xA5A5A5A5u;

TEST(MaskMixNormalRows, TablesAreTheFormsOfTheFamily)
{
    const npc::MaskMixNormalRowsKernels& chosen = npc::maskMixNormalRowsKernels();
    const npc::MaskMixNormalRowsKernels& portable = npc::maskMixNormalRowsPortableKernels();
    const npc::MaskMixNormalRowsKernels& sse2 = npc::maskMixNormalRowsSSE2Kernels();
    ASSERT_NE(portable.normalRow, nullptr);
    ASSERT_NE(portable.mixNormalRow, nullptr);
#if defined(__SSE2__)
    EXPECT_EQ(&chosen, &sse2);
    EXPECT_NE(sse2.normalRow, portable.normalRow);
    EXPECT_NE(sse2.mixNormalRow, portable.mixNormalRow);
#else
    EXPECT_EQ(&chosen, &portable);
    EXPECT_EQ(sse2.mixNormalRow, portable.mixNormalRow);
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
    buffers.stride[npc::GenericBlender::kInput] = count;
    blender->blendBuffers(buffers, count, 1);
}

void unfused(uint32_t* out, const uint32_t* target, const uint32_t* saved, const uint8_t* mask, unsigned count)
{
    std::vector<uint32_t> mixed(target, target + count);
    maskMixRowsKernels().mixRow(mixed.data(), saved, mask, 0xFFFFFFFFu, count);
    blendNormal(out, mixed.data(), count);
}

enum class Weights { kNone, kAll, kRandom, kEdge };
enum class Pixels { kPremultiplied, kTransparent, kOpaque };

struct Case
{
    const char* name;
    unsigned count;
    unsigned offset; // words before the output row, so that it starts unaligned
    Weights weights;
    Pixels pixels;
};

std::vector<uint8_t> weightsOf(Weights kind, std::mt19937& rng, unsigned count)
{
    std::vector<uint8_t> mask(count, kind == Weights::kAll ? 255 : 0);
    if (kind == Weights::kRandom)
        mask = randomMask(rng, count);
    if (kind == Weights::kEdge) {
        // Let through on the left, protected on the right, a soft edge of a
        // few weights between.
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
        if (kind == Pixels::kTransparent && rng() % 2)
            p = 0;
        if (kind == Pixels::kOpaque)
            p |= 0xFF000000u;
    }
    return row;
}

TEST(MaskMixNormalRows, FormsGiveTheBytesOfMixingThenBlending)
{
    const Case cases[] = {
        {"let through everywhere", 37, 0, Weights::kNone, Pixels::kPremultiplied},
        {"protected everywhere", 37, 1, Weights::kAll, Pixels::kPremultiplied},
        {"random weights", 41, 2, Weights::kRandom, Pixels::kPremultiplied},
        {"a soft edge across the row", 64, 0, Weights::kEdge, Pixels::kPremultiplied},
        {"a soft edge, the row unaligned and odd", 63, 3, Weights::kEdge, Pixels::kPremultiplied},
        {"random weights over transparent pixels", 29, 1, Weights::kRandom, Pixels::kTransparent},
        {"random weights over opaque pixels", 29, 2, Weights::kRandom, Pixels::kOpaque},
        {"a soft edge over opaque pixels", 33, 0, Weights::kEdge, Pixels::kOpaque},
        {"shorter than a block", 3, 1, Weights::kRandom, Pixels::kPremultiplied},
        {"one pixel", 1, 0, Weights::kRandom, Pixels::kPremultiplied},
        {"no pixel", 0, 0, Weights::kRandom, Pixels::kPremultiplied},
    };
    const struct { const char* name; const npc::MaskMixNormalRowsKernels& table; } forms[] = {
        {"portable", npc::maskMixNormalRowsPortableKernels()},
        {"SSE2", npc::maskMixNormalRowsSSE2Kernels()},
    };
    std::mt19937 rng(20270101);
    for (const Case& c : cases) {
        for (int trial = 0; trial < 20; ++trial) {
            const std::vector<uint32_t> target = pixelsOf(c.pixels, rng, c.count);
            const std::vector<uint32_t> saved = pixelsOf(c.pixels, rng, c.count);
            const std::vector<uint8_t> mask = weightsOf(c.weights, rng, c.count);
            std::vector<uint32_t> below(c.offset, kGuard);
            const std::vector<uint32_t> under = pixelsOf(c.pixels, rng, c.count);
            below.insert(below.end(), under.begin(), under.end());
            below.push_back(kGuard);
            std::vector<uint32_t> mixedExpected(below), plainExpected(below);
            unfused(mixedExpected.data() + c.offset, target.data(), saved.data(), mask.data(), c.count);
            blendNormal(plainExpected.data() + c.offset, target.data(), c.count);
            for (const auto& form : forms) {
                SCOPED_TRACE(std::string(c.name) + ", " + form.name + ", trial " + std::to_string(trial));
                std::vector<uint32_t> mixed(below), plain(below);
                form.table.mixNormalRow(mixed.data() + c.offset, target.data(), saved.data(), mask.data(), c.count);
                form.table.normalRow(plain.data() + c.offset, target.data(), c.count);
                ASSERT_EQ(mixed, mixedExpected);
                ASSERT_EQ(plain, plainExpected);
            }
        }
    }
}

} // namespace
