#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "ScaleTileBilinearRows.h"
#include "RandomPixelRows.h"

namespace {

// The blend written out per channel: (a (256 - f) + b f) >> 8.
uint32_t expectedBlend(uint32_t a, uint32_t b, uint32_t f)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= ((((a >> shift) & 0xFF) * (256 - f) + ((b >> shift) & 0xFF) * f) >> 8) << shift;
    return out;
}

// The chosen table is one of the two forms, and on a build with SSE2 the SSE2
// table holds its own entries: otherwise the comparisons below compare the
// portable form with itself.
TEST(ScaleTileBilinearRows, TablesAreTheFormsOfTheFamily)
{
    const ScaleTileBilinearRowsKernels& chosen = scaleTileBilinearRowsKernels();
    const ScaleTileBilinearRowsKernels& portable = scaleTileBilinearRowsPortableKernels();
    const ScaleTileBilinearRowsKernels& sse2 = scaleTileBilinearRowsSSE2Kernels();
    EXPECT_TRUE(&chosen == &portable || &chosen == &sse2);
    ASSERT_NE(portable.blendRows, nullptr);
    ASSERT_NE(portable.blendColumns, nullptr);
#if defined(__SSE2__)
    EXPECT_EQ(&chosen, &sse2);
    EXPECT_NE(sse2.blendRows, portable.blendRows);
    EXPECT_NE(sse2.blendColumns, portable.blendColumns);
#else
    EXPECT_EQ(sse2.blendRows, portable.blendRows);
    EXPECT_EQ(sse2.blendColumns, portable.blendColumns);
#endif
}

constexpr uint32_t kGuard = 0xA5A5A5A5u;

// Both forms on the same random rows and fractions agree bit for bit, with
// each other and with the per-channel formula, and write count pixels only.
TEST(ScaleTileBilinearRows, VerticalFormsAgreeBitForBit)
{
    std::mt19937 rng(20240611);
    for (int trial = 0; trial < 300; ++trial) {
        const unsigned count = rng() % 40;
        const uint32_t fy = trial % 4 == 0 ? 0 : trial % 4 == 1 ? 255 : rng() % 256;
        const std::vector<uint32_t> line = randomRow(rng, count), next = randomRow(rng, count);
        std::vector<uint32_t> portable(count + 2, kGuard), vector(count + 2, kGuard);
        scaleTileBilinearRowsPortableKernels().blendRows(portable.data(), line.data(), next.data(), fy, count);
        scaleTileBilinearRowsSSE2Kernels().blendRows(vector.data(), line.data(), next.data(), fy, count);
        ASSERT_EQ(vector, portable) << "trial " << trial;
        for (unsigned i = 0; i < count; ++i)
            ASSERT_EQ(portable[i], expectedBlend(line[i], next[i], fy)) << "trial " << trial << " pixel " << i;
        ASSERT_EQ(portable[count], kGuard) << "trial " << trial;
    }
}

TEST(ScaleTileBilinearRows, HorizontalFormsAgreeBitForBit)
{
    struct Case
    {
        const char* name;
        uint64_t minStep, maxStep; // 16.16 steps between destination pixels
    };
    const Case cases[] = {
        {"enlarging (steps below one pixel)", 1, 65535},
        {"reducing (steps of one to three pixels)", 65536, 3 * 65536},
        {"unscaled", 65536, 65536},
    };
    std::mt19937 rng(20240612);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int trial = 0; trial < 200; ++trial) {
            const unsigned count = rng() % 40;
            const uint64_t step = c.minStep + rng() % (c.maxStep - c.minStep + 1);
            uint64_t xPos = rng() % (4 * 65536);
            std::vector<uint32_t> column(count);
            std::vector<uint8_t> fraction(count);
            for (unsigned i = 0; i < count; ++i, xPos += step) {
                column[i] = uint32_t(xPos >> 16);
                fraction[i] = uint8_t(xPos >> 8);
            }
            // Room for the last column and the one after it.
            const std::vector<uint32_t> vertical = randomRow(rng, count ? column[count - 1] + 2 : 0);

            std::vector<uint32_t> portable(count + 2, kGuard), vector(count + 2, kGuard);
            scaleTileBilinearRowsPortableKernels().blendColumns(portable.data(), vertical.data(), column.data(),
                                                                fraction.data(), count);
            scaleTileBilinearRowsSSE2Kernels().blendColumns(vector.data(), vertical.data(), column.data(),
                                                            fraction.data(), count);
            ASSERT_EQ(vector, portable) << "trial " << trial;
            for (unsigned i = 0; i < count; ++i)
                ASSERT_EQ(portable[i], expectedBlend(vertical[column[i]], vertical[column[i] + 1], fraction[i]))
                    << "trial " << trial << " pixel " << i;
            ASSERT_EQ(portable[count], kGuard) << "trial " << trial;
        }
    }
}

} // namespace
