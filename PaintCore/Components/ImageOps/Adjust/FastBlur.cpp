#include "FastBlur.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "qoMemAllocator.h"

namespace {

// How many (box, pixel) pairs the four boxes hold around position p of a line
// of length n.
unsigned countAt(const int radii[4], int p, int n)
{
    unsigned count = 0;
    for (int k = 0; k < 4; ++k)
        count += unsigned(std::min(p + radii[k], n - 1) - std::max(p - radii[k], 0) + 1);
    return count;
}

// sum / count, truncating, exactly: (sum + 1/2) / count lies at least 1 /
// (2 count) away from any integer, far beyond the rounding of one product.
struct Divider {
    unsigned count = 0;
    double reciprocal = 0;

    void set(unsigned c)
    {
        if (c != count) {
            count = c;
            reciprocal = 1.0 / double(c);
        }
    }
    uint8_t operator()(uint32_t sum) const { return uint8_t((double(sum) + 0.5) * reciprocal); }
};

// The running sums of one line of C-channel byte pixels (stride C between
// pixels) into out: the four windows move one pixel per step, adding the
// pixel that enters each and taking away the one that leaves.
template <int C>
void blurLine(uint8_t* out, const uint8_t* in, int n, const int radii[4])
{
    uint32_t sum[C] = {};
    for (int k = 0; k < 4; ++k)
        for (int q = 0; q <= std::min(radii[k], n - 1); ++q)
            for (int c = 0; c < C; ++c)
                sum[c] += in[q * C + c];
    Divider divide;
    for (int p = 0;; ++p) {
        divide.set(countAt(radii, p, n));
        for (int c = 0; c < C; ++c)
            out[p * C + c] = divide(sum[c]);
        if (p + 1 == n)
            break;
        for (int k = 0; k < 4; ++k) {
            const int enter = p + 1 + radii[k], leave = p - radii[k];
            if (enter < n)
                for (int c = 0; c < C; ++c)
                    sum[c] += in[enter * C + c];
            if (leave >= 0)
                for (int c = 0; c < C; ++c)
                    sum[c] -= in[leave * C + c];
        }
    }
}

// The column pass, row by row over whole rows of lanes bytes: one running
// sum per lane, so that memory is read in order.
void blurColumns(uint8_t* out, const uint8_t* in, size_t lanes, int height, const int radii[4])
{
    std::vector<uint32_t> sums(lanes, 0);
    const auto row = [&](int y) { return in + size_t(y) * lanes; };
    for (int k = 0; k < 4; ++k)
        for (int q = 0; q <= std::min(radii[k], height - 1); ++q) {
            const uint8_t* r = row(q);
            for (size_t i = 0; i < lanes; ++i)
                sums[i] += r[i];
        }
    Divider divide;
    for (int y = 0;; ++y) {
        divide.set(countAt(radii, y, height));
        uint8_t* o = out + size_t(y) * lanes;
        for (size_t i = 0; i < lanes; ++i)
            o[i] = divide(sums[i]);
        if (y + 1 == height)
            break;
        for (int k = 0; k < 4; ++k) {
            const int enter = y + 1 + radii[k], leave = y - radii[k];
            if (enter < height) {
                const uint8_t* r = row(enter);
                for (size_t i = 0; i < lanes; ++i)
                    sums[i] += r[i];
            }
            if (leave >= 0) {
                const uint8_t* r = row(leave);
                for (size_t i = 0; i < lanes; ++i)
                    sums[i] -= r[i];
            }
        }
    }
}

template <int C>
void fastBlur(uint8_t* dst, const uint8_t* src, int n, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    int radii[4];
    FastBlurRadii(n, radii);
    const size_t lanes = size_t(width) * C;
    const size_t bytes = lanes * size_t(height);
    uint8_t* rows = static_cast<uint8_t*>(qoMemAllocator::alloc(bytes));
    if (!rows) {
        // Without room for the row pass the image stays as it was.
        std::memcpy(dst, src, bytes);
        return;
    }
    for (int y = 0; y < height; ++y)
        blurLine<C>(rows + size_t(y) * lanes, src + size_t(y) * lanes, width, radii);
    blurColumns(dst, rows, lanes, height, radii);
    qoMemAllocator::free(rows, bytes);
}

} // namespace

void FastBlurRadii(int n, int radii[4])
{
    const int c = std::max(n, 0) / 2;
    radii[0] = c;
    radii[1] = int((176 * int64_t(c) + 128) >> 8);
    radii[2] = int((122 * int64_t(c) + 128) >> 8);
    radii[3] = int((65 * int64_t(c) + 128) >> 8);
}

void FastBlurImage4(unsigned int* dst, const unsigned int* src, int n, int width, int height, int)
{
    fastBlur<4>(reinterpret_cast<uint8_t*>(dst), reinterpret_cast<const uint8_t*>(src), n, width, height);
}

void FastBlurImage1(unsigned char* dst, const unsigned char* src, int n, int width, int height, int)
{
    fastBlur<1>(dst, src, n, width, height);
}
