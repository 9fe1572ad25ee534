/*
 * Runs the portable and SSE2 quarter-turn kernels on the same blocks, in both directions, and
 * compares each destination pixel with one computed from its position. Each test passes a pointer
 * to a kernel member, so one template serves both 32-bit and 8-bit pixels. The source needs no
 * second copy, because valueAt both fills it and gives the expected result.
 */
#include "ilVQQuarterTurn.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

struct Form { const char* name; const ilVQQuarterTurnKernels& kernels; };

std::vector<Form> forms()
{
    return {{"portable", ilVQQuarterTurnPortableKernels()}, {"SSE2", ilVQQuarterTurnSSE2Kernels()}};
}

template <class Pixel>
Pixel valueAt(int64_t x, int64_t y)
{
    // Both multipliers are odd, so even when cut to a byte the values along a row or column do not
    // repeat within 256 positions, and a misplaced pixel shows.
    return Pixel(uint32_t(x * 2654435761u) ^ uint32_t(y * 40503u + 7));
}

// Every size of block around the kernels' block and tile sides, each inside
// wider rows on both sides, against the per-pixel rule; the destination rows'
// padding, and the guard rows before and after, stay untouched.
template <class Pixel, class Entry>
void checkEveryBlock(Entry entry)
{
    constexpr Pixel kGuard = Pixel(0xA5A5A5A5u);
    const int64_t sizes[] = {1, 2, 3, 4, 5, 7, 15, 16, 17, 20, 31, 33, 40};
    for (const Form& form : forms()) {
        for (bool left : {true, false}) {
            for (int64_t w : sizes) {
                for (int64_t h : sizes) {
                    SCOPED_TRACE(testing::Message() << form.name << (left ? " left " : " right ") << w << " x " << h);
                    const int64_t fromStride = w + 3, toStride = h + 5;
                    std::vector<Pixel> from(size_t(fromStride * h));
                    for (int64_t y = 0; y < h; ++y)
                        for (int64_t x = 0; x < fromStride; ++x)
                            from[size_t(y * fromStride + x)] = valueAt<Pixel>(x, y);
                    // One guard row before the block and one after it.
                    std::vector<Pixel> to(size_t(toStride * (w + 2)), kGuard);
                    (form.kernels.*entry)(from.data(), fromStride, to.data() + toStride, toStride, w, h, left);
                    for (int64_t row = 0; row < w + 2; ++row) {
                        for (int64_t col = 0; col < toStride; ++col) {
                            const int64_t r = row - 1;
                            Pixel want = kGuard;
                            // The result has w rows of h pixels. For w = 3 and h = 2, its first
                            // pixel is source (0, 1) after a left turn and (2, 0) after a right
                            // turn.
                            if (r >= 0 && r < w && col < h)
                                want = left ? valueAt<Pixel>(r, h - 1 - col) : valueAt<Pixel>(w - 1 - r, col);
                            ASSERT_EQ(to[size_t(row * toStride + col)], want) << "row " << r << " column " << col;
                        }
                    }
                }
            }
        }
    }
}

TEST(ilVQQuarterTurn, FourChannelPixels)
{
    checkEveryBlock<uint32_t>(&ilVQQuarterTurnKernels::turn32);
}

TEST(ilVQQuarterTurn, OneChannelPixels)
{
    checkEveryBlock<uint8_t>(&ilVQQuarterTurnKernels::turn8);
}

} // namespace
