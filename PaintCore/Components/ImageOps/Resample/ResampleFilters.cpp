/*
 * Computes output pixels from the texels around a source position, by nearest, bilinear and
 * bicubic filtering, or from a fixed colour. The filters that read find their texels with
 * floorToInt and fetch them through texel8 or texel32, or straight from the typed reader where the
 * rectangle holds them. Working values are locals, so sampling changes no member.
 */
#include "ResampleFilters.h"

#include <cmath>
#include <cstring>

#include "PixelInterp.h"

namespace {

// Cuts the fraction off before clamping: 254.9 gives 254 and -0.4 gives 0. Bicubic sums can leave
// 0 .. 255 because the kernel is negative between 1 and 2.
unsigned char clampByte(double sum)
{
    const double t = std::trunc(sum);
    return t <= 0 ? 0 : t >= 255 ? 255 : static_cast<unsigned char>(t);
}

// The 8-bit weight of the fraction t - e of a bilinear sample, 0 .. 254 (the
// factor is 255); 0 where e stands for a position beyond any image.
unsigned char fraction255(double t, int e)
{
    const double f = t - e;
    return f >= 0 && f < 1 ? static_cast<unsigned char>(f * 255) : 0;
}

unsigned int channel(unsigned int word, int c)
{
    return (word >> (8 * c)) & 0xffu;
}

} // namespace

// The two pieces meet at t = 1, where both are 0, and the second falls to 0 at t = 2. Halfway
// between two texels the distances 0.5 and 1.5 weigh 0.59375 and -0.09375, and the four weights
// add up to 1.
double CubicKernel(double t)
{
    if (t <= 1)
        return 1.25 * t * t * t - 2.25 * t * t + 1;
    if (t < 2)
        return -0.75 * (t * t * t - 5 * t * t + 8 * t - 4);
    return 0;
}

// ---- nearest ---------------------------------------------------------------

void NearestFilter::sample(double u, double v, unsigned char* out)
{
    *out = texel8(floorToInt(u), floorToInt(v));
}

void NearestFilter::sample(double u, double v, unsigned int* out)
{
    *out = texel32(floorToInt(u), floorToInt(v));
}

namespace {

// The nearest texel of every position of the row: from the typed reader where
// the texel lies in the readable rectangle, else through texel().
template <class T, class Reader, class Floor, class Inside, class Texel>
void nearestRow(double u, double v, double du, double dv, int count, T* out, const Reader* reader, Floor floor,
                Inside inside, Texel texel)
{
    // The positions are stepped as in ResampleFilter::sampleRow, so that a row equals the pixels
    // sample gives one by one.
    for (int k = 0; k < count; ++k, u += du, v += dv) {
        const int x = floor(u), y = floor(v);
        if (reader && inside(x, y))
            std::memcpy(out + k, reader->getPixel(x, y), sizeof(T));
        else
            out[k] = texel(x, y);
    }
}

} // namespace

void NearestFilter::sampleRow(double u, double v, double du, double dv, int count, unsigned char* out)
{
    nearestRow(
        u, v, du, dv, count, out, m_reader8, [](double d) { return floorToInt(d); },
        [this](int x, int y) { return inside(x, y, x, y); },
        [this](int x, int y) { return texel8(x, y); });
}

void NearestFilter::sampleRow(double u, double v, double du, double dv, int count, unsigned int* out)
{
    nearestRow(
        u, v, du, dv, count, out, m_reader32, [](double d) { return floorToInt(d); },
        [this](int x, int y) { return inside(x, y, x, y); },
        [this](int x, int y) { return texel32(x, y); });
}

// ---- bilinear --------------------------------------------------------------

void BilinearFilter::sample(double u, double v, unsigned char* out)
{
    // Adding 0.5 makes e the right texel of the pair and e - 1 the left one. At u = 2.5, the
    // centre of pixel 2, e is 3 and ax is 0, so only texel 2 counts; at u = 3, e is 3 and ax is
    // 127.
    const int e = floorToInt(u + 0.5), f = floorToInt(v + 0.5);
    const unsigned char ax = fraction255(u + 0.5, e), ay = fraction255(v + 0.5, f);
    const unsigned char top[2] = {texel8(e - 1, f - 1), texel8(e, f - 1)};
    const unsigned char bottom[2] = {texel8(e - 1, f), texel8(e, f)};
    BeginInterp();
    BilinearInterp(top, bottom, ax, ay, out);
    EndInterp();
}

void BilinearFilter::sample(double u, double v, unsigned int* out)
{
    const int e = floorToInt(u + 0.5), f = floorToInt(v + 0.5);
    const unsigned char ax = fraction255(u + 0.5, e), ay = fraction255(v + 0.5, f);
    unsigned int top[2], bottom[2];
    if (m_reader32 && inside(e - 1, f - 1, e, f)) {
        // The common case, away from the edges: no texel needs the wrap mode.
        m_reader32->getPair(e - 1, f - 1, top);
        m_reader32->getPair(e - 1, f, bottom);
    } else {
        top[0] = texel32(e - 1, f - 1), top[1] = texel32(e, f - 1);
        bottom[0] = texel32(e - 1, f), bottom[1] = texel32(e, f);
    }
    BeginInterp();
    BilinearInterp(top, bottom, ax, ay, out);
    EndInterp();
}

// ---- bicubic ---------------------------------------------------------------

void BicubicFilter::sample(double u, double v, unsigned char* out)
{
    // x0 is the last texel whose centre is not right of u, and the taps run from x0 - 1 to x0 + 2.
    // At u = 3, x0 is 2 and fx is 0.5: texels 1 to 4 lie at distances 1.5, 0.5, 0.5 and 1.5.
    const int x0 = floorToInt(u - 0.5), y0 = floorToInt(v - 0.5);
    const double fx = u - 0.5 - x0, fy = v - 0.5 - y0;
    double wx[4], wy[4];
    for (int k = 0; k < 4; ++k) {
        wx[k] = CubicKernel(std::fabs(k - 1 - fx));
        wy[k] = CubicKernel(std::fabs(k - 1 - fy));
    }
    double sum = 0;
    for (int r = 0; r < 4; ++r) {
        double row = 0;
        for (int c = 0; c < 4; ++c)
            row += wx[c] * texel8(x0 - 1 + c, y0 - 1 + r);
        sum += wy[r] * row;
    }
    *out = clampByte(sum);
}

void BicubicFilter::sample(double u, double v, unsigned int* out)
{
    // Far beyond floorToInt's range fx or fy is huge, so the kernel weighs every tap 0 and the
    // pixel is 0 in every wrap mode.
    const int x0 = floorToInt(u - 0.5), y0 = floorToInt(v - 0.5);
    const double fx = u - 0.5 - x0, fy = v - 0.5 - y0;
    double wx[4], wy[4];
    unsigned int texels[16];
    for (int k = 0; k < 4; ++k) {
        wx[k] = CubicKernel(std::fabs(k - 1 - fx));
        wy[k] = CubicKernel(std::fabs(k - 1 - fy));
    }
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            texels[r * 4 + c] = texel32(x0 - 1 + c, y0 - 1 + r);
    unsigned int result = 0;
    for (int ch = 0; ch < 4; ++ch) {
        double sum = 0;
        for (int r = 0; r < 4; ++r) {
            double row = 0;
            for (int c = 0; c < 4; ++c)
                row += wx[c] * channel(texels[r * 4 + c], ch);
            sum += wy[r] * row;
        }
        // clampByte truncates, so the small addend keeps a sum that rounding left just under a
        // whole number, such as 199.9999999999, from losing one.
        result |= unsigned(clampByte(sum + 1e-8)) << (8 * ch);
    }
    *out = result;
}

// ---- solid -----------------------------------------------------------------

void SolidFilter::sample(double, double, unsigned char* out)
{
    *out = static_cast<unsigned char>(m_colour >> 24);
}

void SolidFilter::sample(double, double, unsigned int* out)
{
    *out = m_colour;
}
