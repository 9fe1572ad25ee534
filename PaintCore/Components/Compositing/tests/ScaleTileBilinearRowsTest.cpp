#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "ScaleTileBilinearRows.h"

namespace {

// Premultiplied pixels: every colour byte at most its alpha.
std::vector<uint32_t> randomRow(std::mt19937& rng, size_t width)
{
    std::vector<uint32_t> row(width);
    for (uint32_t& p : row) {
        const uint32_t a = rng() % 256;
        const auto colour = [&] { return a ? uint32_t(rng() % (a + 1)) : 0u; };
        p = colour() | colour() << 8 | colour() << 16 | a << 24;
    }
    return row;
}

// The blend written out per channel: vertical with fy, then horizontal with fx.
uint32_t expectedPixel(const uint32_t* line, const uint32_t* next, uint64_t xPos, uint32_t fy)
{
    const uint64_t col = xPos >> 16;
    const uint32_t fx = uint32_t(xPos >> 8) & 0xFF;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const auto at = [&](const uint32_t* row, uint64_t c) { return (row[c] >> shift) & 0xFF; };
        const uint32_t left = (at(line, col) * (256 - fy) + at(next, col) * fy) >> 8;
        const uint32_t right = (at(line, col + 1) * (256 - fy) + at(next, col + 1) * fy) >> 8;
        out |= ((left * (256 - fx) + right * fx) >> 8) << shift;
    }
    return out;
}

// The chosen table is one of the two forms, and on a build with SSE2 the SSE2
// table holds its own entry: otherwise the comparison below compares the
// portable form with itself.
TEST(ScaleTileBilinearRows, TablesAreTheFormsOfTheFamily)
{
    const ScaleTileBilinearRowsKernels& chosen = scaleTileBilinearRowsKernels();
    const ScaleTileBilinearRowsKernels& portable = scaleTileBilinearRowsPortableKernels();
    const ScaleTileBilinearRowsKernels& sse2 = scaleTileBilinearRowsSSE2Kernels();
    EXPECT_TRUE(&chosen == &portable || &chosen == &sse2);
    ASSERT_NE(portable.bilinearRow, nullptr);
#if defined(__SSE2__)
    EXPECT_EQ(&chosen, &sse2);
    EXPECT_NE(sse2.bilinearRow, portable.bilinearRow);
#else
    EXPECT_EQ(sse2.bilinearRow, portable.bilinearRow);
#endif
}

// Both forms on the same random rows, steps and fractions agree bit for bit,
// with each other and with the per-channel formula, and write count pixels only.
TEST(ScaleTileBilinearRows, FormsAgreeBitForBit)
{
    struct Case
    {
        const char* name;
        uint64_t minStep, maxStep;
    };
    const Case cases[] = {
        {"enlarging (steps below one pixel)", 1, 65535},
        {"reducing (steps of one to three pixels)", 65536, 3 * 65536},
        {"unscaled", 65536, 65536},
    };
    constexpr uint32_t kGuard = 0xA5A5A5A5u;
    std::mt19937 rng(20240611);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int trial = 0; trial < 200; ++trial) {
            const unsigned count = rng() % 40;
            const uint64_t step = c.minStep + rng() % (c.maxStep - c.minStep + 1);
            const uint64_t start = rng() % (4 * 65536);
            const uint32_t fy = trial % 4 == 0 ? 0 : trial % 4 == 1 ? 255 : rng() % 256;
            // Room for the last position's column and the one after it.
            const size_t width = size_t(((start + step * (count ? count - 1 : 0)) >> 16) + 2);
            const std::vector<uint32_t> line = randomRow(rng, width), next = randomRow(rng, width);

            std::vector<uint32_t> portable(count + 2, kGuard), vector(count + 2, kGuard);
            scaleTileBilinearRowsPortableKernels().bilinearRow(portable.data(), line.data(), next.data(), fy, start,
                                                               step, count);
            scaleTileBilinearRowsSSE2Kernels().bilinearRow(vector.data(), line.data(), next.data(), fy, start, step,
                                                           count);
            ASSERT_EQ(vector, portable) << "trial " << trial;
            for (unsigned i = 0; i < count; ++i)
                ASSERT_EQ(portable[i], expectedPixel(line.data(), next.data(), start + i * step, fy))
                    << "trial " << trial << " pixel " << i;
            ASSERT_EQ(portable[count], kGuard) << "trial " << trial;
        }
    }
}

} // namespace
