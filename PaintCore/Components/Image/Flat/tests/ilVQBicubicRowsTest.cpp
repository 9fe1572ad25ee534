/*
 * Checks the portable and SSE2 bicubic row kernels against a plain byte-by-byte sum. checkForms
 * reaches the entries through member pointers, so one body serves 32-bit and 8-bit pixels, and
 * expectedFilter supplies the wanted value. The weight words come from the image class's own
 * table, opened by Weights.
 */
#include "ilVQBicubicRows.h"
#include "ilVQMemoryImg.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Opens the bicubic weight table to the tests.
struct Weights : ilVQMemoryImg
{
    using ilVQMemoryImg::bicubicWeights;
};

uint32_t byteOf(uint32_t word, int k)
{
    return (word >> (8 * k)) & 0xFF;
}

// (p0 w0 + p1 w1 + p2 w2 + p3 w3) >> 8 per byte of 32-bit pixels, on the one
// value of 8-bit ones.
template <class Pixel>
Pixel expectedFilter(const Pixel p[4], uint32_t weights)
{
    uint32_t out = 0;
    for (int channel = 0; channel < int(sizeof(Pixel)); ++channel) {
        // Weights adding up to 256 keep the sum at 255 * 256 = 65280 or less, so sum >> 8 fits its
        // byte and cannot spill into the next channel.
        uint32_t sum = 0;
        for (int k = 0; k < 4; ++k)
            sum += byteOf(p[k], channel) * byteOf(weights, k);
        out |= (sum >> 8) << (8 * channel);
    }
    return Pixel(out);
}

template <class Pixel>
std::vector<Pixel> randomPixels(std::mt19937& rng, size_t n)
{
    std::vector<Pixel> pixels(n);
    for (Pixel& p : pixels)
        p = Pixel(rng());
    return pixels;
}

struct Form { const char* name; const ilVQBicubicRowsKernels& kernels; };

// Both forms of each entry on the same random pixels and table weights agree
// bit for bit with the per-channel formula and write count pixels only.
template <class Pixel, class Columns, class Rows>
void checkForms(Columns columns, Rows rows)
{
    // Narrowed to 0xA5 for 8-bit pixels.
    const Pixel kGuard = Pixel(0xA5A5A5A5u);
    const uint32_t* table = Weights::bicubicWeights();
    const Form forms[] = {{"portable", ilVQBicubicRowsPortableKernels()}, {"SSE2", ilVQBicubicRowsSSE2Kernels()}};
    // The generator runs on from one form to the next, so each form is held to the formula, not to
    // the other's output.
    std::mt19937 rng(2111);
    for (const Form& form : forms) {
        SCOPED_TRACE(form.name);
        for (int trial = 0; trial < 200; ++trial) {
            // 0 to 39 pixels: the empty run and lengths that leave a remainder after whole vectors
            // are both drawn.
            const unsigned count = rng() % 40;
            // Along a row: first taps anywhere, in any order.
            const std::vector<Pixel> row = randomPixels<Pixel>(rng, 64);
            std::vector<int32_t> first(count);
            std::vector<uint32_t> weights(count);
            for (unsigned i = 0; i < count; ++i) {
                // At most 60, so the fourth tap is at 63, the last pixel of the row.
                first[i] = int32_t(rng() % 61);
                weights[i] = table[rng() % 256];
            }
            std::vector<Pixel> out(count + 2, kGuard);
            (form.kernels.*columns)(out.data(), row.data(), first.data(), weights.data(), count);
            for (unsigned i = 0; i < count; ++i)
                ASSERT_EQ(out[i], expectedFilter(&row[size_t(first[i])], weights[i])) << "trial " << trial << " pixel " << i;
            ASSERT_EQ(out[count], kGuard);

            // Across rows.
            std::vector<Pixel> r[4];
            for (auto& line : r)
                line = randomPixels<Pixel>(rng, count);
            // A third of the trials each take the table's first and last entries, the rest a
            // random one.
            const uint32_t w = table[trial % 3 == 0 ? 0 : trial % 3 == 1 ? 255 : rng() % 256];
            std::vector<Pixel> across(count + 2, kGuard);
            (form.kernels.*rows)(across.data(), r[0].data(), r[1].data(), r[2].data(), r[3].data(), w, count);
            for (unsigned i = 0; i < count; ++i) {
                const Pixel p[4] = {r[0][i], r[1][i], r[2][i], r[3][i]};
                ASSERT_EQ(across[i], expectedFilter(p, w)) << "trial " << trial << " pixel " << i;
            }
            ASSERT_EQ(across[count], kGuard);
        }
    }
}

TEST(ilVQBicubicRows, FourChannelFormsAgreeBitForBit)
{
    checkForms<uint32_t>(&ilVQBicubicRowsKernels::filterColumns32, &ilVQBicubicRowsKernels::filterRows32);
#if defined(__SSE2__)
    // Were the entries the same function, the comparison above would run the portable code twice.
    EXPECT_NE(ilVQBicubicRowsSSE2Kernels().filterColumns32, ilVQBicubicRowsPortableKernels().filterColumns32);
    EXPECT_NE(ilVQBicubicRowsSSE2Kernels().filterRows32, ilVQBicubicRowsPortableKernels().filterRows32);
    EXPECT_EQ(&ilVQBicubicRowsChosenKernels(), &ilVQBicubicRowsSSE2Kernels());
#endif
}

TEST(ilVQBicubicRows, OneChannelFormsAgreeBitForBit)
{
    checkForms<uint8_t>(&ilVQBicubicRowsKernels::filterColumns8, &ilVQBicubicRowsKernels::filterRows8);
}

} // namespace
