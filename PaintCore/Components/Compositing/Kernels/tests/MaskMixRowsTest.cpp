#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "MaskMixRows.h"
#include "RandomPixelRows.h"

namespace {

// The mix written out per channel: (a (256 - m) + b m) >> 8 where the
// channel mask lets the channel change, and b itself where m is 255.
uint32_t expectedMix(uint32_t a, uint32_t b, uint32_t m, uint32_t channelMask)
{
    if (m == 255)
        m = 256;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t mixed = (((a >> shift) & 0xFF) * (256 - m) + ((b >> shift) & 0xFF) * m) >> 8;
        const uint32_t kept = (channelMask >> shift) & 0xFF ? mixed : (a >> shift) & 0xFF;
        out |= kept << shift;
    }
    return out;
}

TEST(MaskMixRows, TablesAreTheFormsOfTheFamily)
{
    const MaskMixRowsKernels& chosen = maskMixRowsKernels();
    const MaskMixRowsKernels& portable = maskMixRowsPortableKernels();
    const MaskMixRowsKernels& sse2 = maskMixRowsSSE2Kernels();
    EXPECT_TRUE(&chosen == &portable || &chosen == &sse2);
    ASSERT_NE(portable.mixRow, nullptr);
#if defined(__SSE2__)
    EXPECT_EQ(&chosen, &sse2);
    EXPECT_NE(sse2.mixRow, portable.mixRow);
#else
    EXPECT_EQ(sse2.mixRow, portable.mixRow);
#endif
}

constexpr uint32_t kGuard = 0xA5A5A5A5u;

// Both forms on one row agree bit for bit, with each other and with the
// per-channel formula, and write count pixels only.
void expectFormsAgree(const std::vector<uint32_t>& target, const std::vector<uint32_t>& copy,
                      const std::vector<uint8_t>& mask, uint32_t channelMask, int trial)
{
    const unsigned count = unsigned(target.size());
    std::vector<uint32_t> portable(target), sse2(target);
    portable.push_back(kGuard);
    sse2.push_back(kGuard);
    maskMixRowsPortableKernels().mixRow(portable.data(), copy.data(), mask.data(), channelMask, count);
    maskMixRowsSSE2Kernels().mixRow(sse2.data(), copy.data(), mask.data(), channelMask, count);
    ASSERT_EQ(portable, sse2) << "trial " << trial;
    ASSERT_EQ(portable[count], kGuard) << "trial " << trial;
    for (unsigned i = 0; i < count; ++i)
        ASSERT_EQ(portable[i], expectedMix(target[i], copy[i], mask[i], channelMask))
            << "trial " << trial << ", pixel " << i;
}

// Random rows and weights (0 and 255 among them often) under every kind of
// channel mask.
TEST(MaskMixRows, FormsAgreeBitForBit)
{
    const uint32_t channelMasks[] = {0xFFFFFFFFu, 0x00FFFFFFu, 0xFF000000u, 0x00FF00FFu, 0u};
    std::mt19937 rng(20261228);
    for (int trial = 0; trial < 400; ++trial) {
        const unsigned count = rng() % 41;
        const uint32_t channelMask = channelMasks[trial % 5];
        const std::vector<uint32_t> target = randomRow(rng, count), copy = randomRow(rng, count);
        std::vector<uint8_t> mask(count);
        for (uint8_t& m : mask)
            m = uint8_t(rng() % 3 == 0 ? (rng() % 2) * 255 : rng() % 256);
        expectFormsAgree(target, copy, mask, channelMask, trial);
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

// A selection's edge gives rows of long runs of 0 and of 255 with a few
// weights between: runs of every length at every offset from the row's start,
// so that whole blocks of one weight and blocks that mix them both occur.
TEST(MaskMixRows, RunsOfOneWeightAgreeBitForBit)
{
    const uint32_t channelMasks[] = {0xFFFFFFFFu, 0x00FFFFFFu, 0xFF000000u};
    std::mt19937 rng(20261231);
    for (int trial = 0; trial < 600; ++trial) {
        const unsigned count = rng() % 140;
        const uint32_t channelMask = channelMasks[trial % 3];
        const std::vector<uint32_t> target = randomRow(rng, count), copy = randomRow(rng, count);
        std::vector<uint8_t> mask;
        while (mask.size() < count) {
            const unsigned kind = rng() % 3;
            const uint8_t weight = kind == 0 ? 0 : kind == 1 ? 255 : uint8_t(rng() % 256);
            mask.insert(mask.end(), 1 + rng() % 40, weight);
        }
        mask.resize(count);
        expectFormsAgree(target, copy, mask, channelMask, trial);
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

} // namespace
