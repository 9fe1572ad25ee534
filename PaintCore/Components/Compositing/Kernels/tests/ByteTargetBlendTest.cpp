#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "BlendFactor.h"
#include "BlendTestSupport.h"
#include "ByteTargetBlend.h"

using namespace BlendTestSupport;

namespace {

struct Form
{
    const char* name;
    const ByteTargetBlendKernels& (*table)();
};

const Form kForms[] = {
    {"portable", byteTargetBlendPortableKernels},
    {"SSE2", byteTargetBlendSSE2Kernels},
};

// The new target byte from target t, source value v, coverage a and dither D.
uint32_t reference(int k, int l, uint32_t t, uint32_t v, uint32_t a, uint32_t dither)
{
    const auto sat = [](uint32_t x) { return std::min<uint32_t>(x, 255); };
    const auto pair = [&](int kk, int ll) { return k == kk && l == ll; };
    if (pair(1, 7))
        return a ? sat(v + (((256 - a) * t) >> 8)) : t;
    if (pair(9, 1))
        return sat(t + (((256 - t) * v) >> 8));
    if (pair(6, 7))
        return a ? sat((v * a + (256 - a) * t + dither) >> 8) : t;
    if (pair(1, 0))
        return v;
    if (pair(0, 6))
        return (a * t) >> 8;
    if (pair(8, 0))
        return (t * v) >> 8;
    if (pair(9, 0))
        return ((256 - t) * v) >> 8;
    if (pair(0, 7))
        return a ? ((256 - a) * t) >> 8 : t;
    if (pair(9, 6))
        return a ? sat((a * t + (256 - t) * v) >> 8) : 0;
    if (pair(1, 1))
        return sat(t + v);
    const auto factor = [&](int code, uint32_t x) -> uint32_t {
        switch (code) {
        case 1: return x;
        case 6: return (a * x) >> 8;
        case 7: return ((256 - a) * x) >> 8;
        case 8: return (t * x) >> 8;
        case 9: return ((256 - t) * x) >> 8;
        default: return 0;
        }
    };
    return sat(factor(k, v) + factor(l, t));
}

std::vector<uint8_t> run(const ByteTargetBlendKernels& table, int k, int l, std::vector<uint8_t> dst,
                         const uint8_t* src, int srcStep, const uint8_t* alpha, int alphaStep, uint32_t dither)
{
    ByteBlendRow row{};
    row.dst = dst.data();
    row.src = src;
    row.srcStep = srcStep;
    row.alpha = alpha;
    row.alphaStep = alphaStep;
    row.count = int(dst.size());
    row.dither = dither;
    row.srcFactor = k;
    row.dstFactor = l;
    table.blend[colourBlendPath(k, l)](row);
    return dst;
}

// Exact results on the worked examples, in both forms.
TEST(ByteTargetBlend, ExampleBytes)
{
    struct Case
    {
        const char* name;
        int k, l;
        uint8_t t, v;
        int alpha; // -1: the coverage is v
        uint32_t dither;
        uint8_t expected;
    };
    const Case cases[] = {
        {"blend, full coverage over 0 at dither 0", 6, 7, 0, 255, -1, 0, 254},
        {"blend, full coverage over 0 at dither 128", 6, 7, 0, 255, -1, 128, 254},
        {"blend, half coverage of 255 over 255", 6, 7, 255, 255, 128, 0, 255},
        {"blend, no coverage leaves the byte", 6, 7, 77, 255, 0, 255, 77},
        {"mask in, full coverage of full target", 0, 6, 255, 255, -1, 0, 254},
        {"atop writes 0 where there is no coverage", 9, 6, 200, 255, 0, 0, 0},
        {"atop", 9, 6, 100, 200, 128, 0, 171},
        {"over keeps the byte at coverage 0", 1, 7, 90, 60, 0, 0, 90},
        {"(8, 7) at coverage 0 adds the weighted source", 8, 7, 100, 60, 0, 0, 123},
        {"over saturates", 1, 7, 250, 200, 10, 0, 255},
        {"behind", 9, 1, 128, 200, -1, 0, 228},
        {"copy ignores the coverage", 1, 0, 5, 200, 0, 0, 200},
        {"add saturates", 1, 1, 200, 100, -1, 0, 255},
        {"erase", 0, 7, 200, 64, -1, 0, 150},
        {"codes 2 to 5 contribute nothing", 4, 1, 33, 200, -1, 0, 33},
    };
    for (const Form& form : kForms) {
        for (const Case& c : cases) {
            const uint8_t a = uint8_t(c.alpha);
            // Nineteen bytes: the vector form's block and its tail.
            const std::vector<uint8_t> out = run(form.table(), c.k, c.l, std::vector<uint8_t>(19, c.t), &c.v, 0,
                                                 c.alpha < 0 ? nullptr : &a, 0, c.dither);
            EXPECT_EQ(out, std::vector<uint8_t>(19, c.expected)) << form.name << ": " << c.name;
        }
    }
}

// A 32-bit source counts only by its alpha byte: sources that differ only in
// their colour bytes give the same bytes, with and without an alpha plane.
TEST(ByteTargetBlend, ColourSourceCountsByItsAlpha)
{
    std::mt19937 rng(31);
    const std::vector<uint8_t> target = randomBytes(rng, 21);
    const std::vector<uint8_t> plane = randomBytes(rng, 21);
    std::vector<uint32_t> first(21), second(21);
    std::vector<uint8_t> alphas(21);
    for (size_t i = 0; i < first.size(); ++i) {
        alphas[i] = uint8_t(rng());
        first[i] = uint32_t(alphas[i]) << 24 | (rng() & 0xFFFFFF);
        second[i] = uint32_t(alphas[i]) << 24 | (rng() & 0xFFFFFF);
    }
    for (const Form& form : kForms) {
        for (const uint8_t* alpha : {static_cast<const uint8_t*>(nullptr), plane.data()}) {
            const auto alphaBytes = [](const std::vector<uint32_t>& words) {
                return reinterpret_cast<const uint8_t*>(words.data()) + 3;
            };
            const std::vector<uint8_t> a = run(form.table(), 6, 7, target, alphaBytes(first), 4, alpha, 1, 17);
            const std::vector<uint8_t> b = run(form.table(), 6, 7, target, alphaBytes(second), 4, alpha, 1, 17);
            const std::vector<uint8_t> bytes = run(form.table(), 6, 7, target, alphas.data(), 1, alpha, 1, 17);
            EXPECT_EQ(a, b) << form.name;
            EXPECT_EQ(a, bytes) << form.name;
        }
    }
}

// Both forms agree bit for bit with each other and with the formula, for
// every factor pair, over byte and word sources, per-pixel and constant, with
// and without an alpha plane, over rows that leave every tail.
TEST(ByteTargetBlend, FormsAgreeForEveryPair)
{
    const int codes[] = {0, 1, 3, 6, 7, 8, 9};
    std::mt19937 rng(1304);
    for (int k : codes) {
        for (int l : codes) {
            for (int trial = 0; trial < 120; ++trial) {
                SCOPED_TRACE(testing::Message() << "pair (" << k << ", " << l << ") trial " << trial);
                const size_t n = rng() % 70;
                const std::vector<uint8_t> dst = randomBytes(rng, n);
                const std::vector<uint8_t> values = randomBytes(rng, std::max<size_t>(n, 1));
                std::vector<uint32_t> words(std::max<size_t>(n, 1));
                for (size_t i = 0; i < words.size(); ++i)
                    words[i] = uint32_t(values[i]) << 24 | (rng() & 0xFFFFFF);
                const std::vector<uint8_t> plane = randomBytes(rng, std::max<size_t>(n, 1));
                const int sourceKind = trial % 3; // 0: one byte; 1: bytes; 2: words
                const int srcStep = sourceKind == 0 ? 0 : sourceKind == 1 ? 1 : 4;
                const uint8_t* src = sourceKind == 2 ? reinterpret_cast<const uint8_t*>(words.data()) + 3 : values.data();
                const int alphaKind = (trial / 3) % 3; // 0: none; 1: per pixel; 2: one byte
                const uint8_t* alpha = alphaKind == 0 ? nullptr : plane.data();
                const int alphaStep = alphaKind == 1 ? 1 : 0;
                const uint32_t dither = rng() % 256;

                const std::vector<uint8_t> portable =
                    run(byteTargetBlendPortableKernels(), k, l, dst, src, srcStep, alpha, alphaStep, dither);
                const std::vector<uint8_t> vector =
                    run(byteTargetBlendSSE2Kernels(), k, l, dst, src, srcStep, alpha, alphaStep, dither);
                ASSERT_EQ(vector, portable);
                for (size_t i = 0; i < n; ++i) {
                    const uint32_t v = srcStep ? values[i] : values[0];
                    const uint32_t a = alpha ? alpha[i * size_t(alphaStep)] : v;
                    ASSERT_EQ(portable[i], reference(k, l, dst[i], v, a, dither)) << "byte " << i;
                }
            }
        }
    }
}

// A source row inside the target row is read as each byte is reached.
TEST(ByteTargetBlend, SourceInsideTheTarget)
{
    std::mt19937 rng(9);
    for (int shift : {-3, 0, 1, 5, 20}) {
        SCOPED_TRACE(testing::Message() << "source shifted by " << shift);
        const std::vector<uint8_t> start = randomBytes(rng, 96);
        std::vector<uint8_t> results[2];
        for (int f = 0; f < 2; ++f) {
            std::vector<uint8_t> buffer = start;
            ByteBlendRow row{};
            row.dst = buffer.data() + 32;
            row.src = buffer.data() + 32 + shift;
            row.srcStep = 1;
            row.count = 40;
            row.srcFactor = 1;
            row.dstFactor = 7;
            kForms[f].table().blend[kColourOver](row);
            results[f] = buffer;
        }
        EXPECT_EQ(results[1], results[0]);
    }
}

} // namespace
