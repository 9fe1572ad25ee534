// The portable stamp kernels, and the portable table.

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "StampKernels.h"

namespace npc {

namespace {

using qoLinear::AffineMatrix2Flt;

// Where pixel (x0, row) lies, and the step along the row.
struct Walk
{
    // The third matrix row is the translation. Callers form column i as start plus i times the
    // step instead of adding steps up, so rounding error does not accumulate along a row.
    Walk(const AffineMatrix2Flt& m, int x0, int row)
        : u(float(x0) * m.m[0][0] + float(row) * m.m[1][0] + m.m[2][0]),
          v(float(x0) * m.m[0][1] + float(row) * m.m[1][1] + m.m[2][1]), du(m.m[0][0]), dv(m.m[0][1])
    {
    }
    float u, v, du, dv;
};

// 16 x the distance, as a table index no larger than limit.
inline unsigned indexOf(float u, float v, unsigned limit)
{
    const float d = 16.0f * std::sqrt(u * u + v * v);
    // The comparison comes before the conversion because turning a float too large for unsigned
    // into one is undefined. With limit 160, the point (3, 4) gives index 80 and a point 12 pixels
    // out gives 160.
    return d >= float(limit) ? limit : unsigned(d);
}

void generatePortable(uint8_t* mask, int width, int rows, int stride, int x0, int y0, float radius,
                      const AffineMatrix2Flt& m, const uint8_t* profile)
{
    // A radius of 10 gives limit 160, so the profile must hold 161 entries, the last being what
    // every pixel beyond the radius receives.
    const unsigned limit = unsigned(16.0f * radius);
    for (int j = y0; j < y0 + rows; ++j) {
        // Rows and columns are absolute within the image, so bands of one stamp all pass the same
        // base pointer.
        uint8_t* out = mask + std::ptrdiff_t(j) * stride;
        const Walk w(m, x0, j);
        for (int i = 0; i < width; ++i)
            out[x0 + i] = profile[indexOf(w.u + float(i) * w.du, w.v + float(i) * w.dv, limit)];
    }
}

// The radius is not needed: distances from 8.9375 pixels outward all land on the last entry, 143.
void generateFinePortable(uint8_t* mask, int width, int rows, int stride, int x0, int y0, float,
                          const AffineMatrix2Flt& m, const uint8_t* reranged)
{
    for (int j = y0; j < y0 + rows; ++j) {
        uint8_t* out = mask + std::ptrdiff_t(j) * stride;
        const Walk w(m, x0, j);
        for (int i = 0; i < width; ++i)
            out[x0 + i] = reranged[indexOf(w.u + float(i) * w.du, w.v + float(i) * w.dv, kRerangedEntries - 1)];
    }
}

// A position clamped into [0, size - 1], split into its whole part and
// its fraction in 1/256.
inline void sampleAt(float p, int size, int& whole, uint32_t& frac)
{
    // At the upper end the fraction is 0, so the neighbour past the edge gets no weight. In a size
    // of 10, position 3.75 splits into 3 and 192, and position 12 into 9 and 0.
    p = p > 0.0f ? (p < float(size - 1) ? p : float(size - 1)) : 0.0f;
    whole = int(p);
    frac = uint32_t((p - float(whole)) * 256.0f);
}

void multiplyPrePackedMaskPortable(uint8_t* mask, int width, int rows, int stride, int x0, int y0,
                                   const uint32_t* tip, int tw, int th, const AffineMatrix2Flt& t)
{
    for (int j = y0; j < y0 + rows; ++j) {
        uint8_t* out = mask + std::ptrdiff_t(j) * stride;
        const Walk w(t, x0, j);
        for (int i = 0; i < width; ++i) {
            const uint32_t m = out[x0 + i];
            if (m == 0)
                continue;
            int x, y;
            uint32_t A, B;
            sampleAt(w.u + float(i) * w.du, tw, x, A);
            sampleAt(w.v + float(i) * w.dv, th, y, B);
            const uint32_t q = tip[std::ptrdiff_t(y) * tw + x];
            const uint32_t q0 = q & 0xFF, q1 = (q >> 8) & 0xFF, q2 = (q >> 16) & 0xFF, q3 = q >> 24;
            // The four weights add up to 65536, so the shift by 16 brings the sum back to 0 ..
            // 255. The product below shifts by 8, so full coverage under a full tip gives 255 *
            // 255 >> 8 = 254.
            const uint32_t s = ((256 - B) * (q0 * (256 - A) + q1 * A) + (q2 * (256 - A) + q3 * A) * B) >> 16;
            out[x0 + i] = uint8_t((m * s) >> 8);
        }
    }
}

void transformPrePackedColorPortable(uint32_t* color, int width, int rows, int stride, int x0, int y0,
                                     const uint32_t* grain, int gw, int gh, const AffineMatrix2Flt& g)
{
    for (int j = y0; j < y0 + rows; ++j) {
        uint32_t* out = color + std::ptrdiff_t(j) * stride;
        const Walk w(g, x0, j);
        for (int i = 0; i < width; ++i) {
            int x, y;
            uint32_t A, B;
            sampleAt(w.u + float(i) * w.du, gw, x, A);
            sampleAt(w.v + float(i) * w.dv, gh, y, B);
            const uint32_t* c = grain + 4 * (std::ptrdiff_t(y) * gw + x); // c00 c10 c01 c11
            uint32_t r = 0;
            for (int ch = 0; ch < 4; ++ch) {
                const auto at = [ch](uint32_t word) { return (word >> (8 * ch)) & 0xFF; };
                // Blends vertically and then horizontally, dropping the low bits after each pass;
                // the SSE2 form uses the same order, and swapping the passes could change the
                // rounding.
                const uint32_t left = (at(c[0]) * (256 - B) + at(c[2]) * B) >> 8;
                const uint32_t right = (at(c[1]) * (256 - B) + at(c[3]) * B) >> 8;
                const uint32_t v = (left * (256 - A) + right * A) >> 8;
                r |= (v > 255 ? 255 : v) << (8 * ch);
            }
            out[x0 + i] = r;
        }
    }
}

} // namespace

const StampKernels& stampPortableKernels()
{
    // The entries follow the field order of StampKernels. The first two share one signature, so
    // the compiler would accept them swapped.
    static const StampKernels table = {generatePortable, generateFinePortable, multiplyPrePackedMaskPortable,
                                       transformPrePackedColorPortable};
    return table;
}

} // namespace npc
