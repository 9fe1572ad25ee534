// Rotated reads of the flat memory image: a rectangle scaled and rotated about
// the pivot, and the rotated canvas view over the background colour.  The four
// corners are transformed once; each pixel is a fixed-point step along edges
// interpolated between them, never a sine or cosine.

#include "ilVQMemoryImg.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "PaintManager.h"
#include "ilNumeric.h"
#include "ilVQResampleGeometry.h"
#include "ilVQResampleKernels.h"

namespace {

// Offsets this far out sample nothing but fill; keeping them here keeps the
// 16.16 arithmetic inside 64 bits.
constexpr double kFarOut = 1e12;

// 16.16 fixed point, converted with 65535 rather than 65536: the rotated reads
// have always placed their samples that way.
int64_t toFixed(double v)
{
    return int64_t(std::clamp(v, -kFarOut, kFarOut) * 65535.0 + 0.5);
}

unsigned boxExtent(double low, double high)
{
    const double extent = std::ceil(high) - std::floor(low);
    return extent > 0.0 ? ilFloatToInt<unsigned>(std::min(extent, 4294967295.0)) : 0u;
}

unsigned char colourByte(float c)
{
    const float v = c * 255.0f + 0.5f;
    if (!(v >= 0.0f)) // negative and NaN
        return 0;
    return v >= 255.0f ? 255 : (unsigned char)(v);
}

uint32_t backgroundPixel()
{
    const PaintColor* colour = PaintCore.GetBackgroundColor(-2);
    if (!colour)
        return 0;
    return uint32_t(colourByte(colour->r)) | uint32_t(colourByte(colour->g)) << 8 |
           uint32_t(colourByte(colour->b)) << 16 | uint32_t(colourByte(colour->a)) << 24;
}

// The fixed-point walk of a rotated read: destination pixel i of row r samples
// at left(r) + (i + 1) step(r), the edges running from c1 to c3 and c2 to c4.
struct EdgeWalk
{
    int64_t c1x, c1y, c2x, c2y, c3x, c3y, c4x, c4y;
    int64_t rows, count;

    // (r + 1) of rows of the way from a to b; 128-bit so that huge boxes cannot overflow.
    int64_t along(int64_t a, int64_t b, int64_t r) const
    {
        return a + int64_t(__int128(r + 1) * (b - a) / rows);
    }

    void row(int64_t r, int64_t& x, int64_t& y, int64_t& stepX, int64_t& stepY) const
    {
        x = along(c1x, c3x, r);
        y = along(c1y, c3y, r);
        const int64_t rightX = along(c2x, c4x, r);
        const int64_t rightY = along(c2y, c4y, r);
        stepX = int64_t(double(rightX - x) / double(count) * 65535.0 / 65536.0);
        stepY = int64_t(double(rightY - y) / double(count) * 65535.0 / 65536.0);
    }
};

} // namespace

void ilVQMemoryImg::calculateDestRect(float x, float y, float w, float h, int, int, int, int, float& c1x,
                                      float& c1y, float& c2x, float& c2y, float& c3x, float& c3y, float& c4x,
                                      float& c4y, int& dstX, int& dstY, unsigned& count, unsigned& rows)
{
    const float sx = m_xScaleMap.m_scale, sy = m_yScaleMap.m_scale;
    const ilVQGeometry::Transform forward(sx, sy, m_pivotX, m_pivotY, m_rotation);
    const ilVQGeometry::LandedBox box(forward, x, y, w, h);
    count = boxExtent(box.minX, box.maxX);
    rows = boxExtent(box.minY, box.maxY);
    dstX = 0;
    dstY = 0;

    // Box corners back into the source, relative to the rectangle's origin.
    const double cosB = std::cos(-m_rotation * ilVQGeometry::kRadiansPerDegree);
    const double sinB = std::sin(-m_rotation * ilVQGeometry::kRadiansPerDegree);
    auto back = [&](double bx, double by, float& ox, float& oy) {
        const double dx = bx - box.firstX, dy = by - box.firstY;
        ox = float((cosB * dx - sinB * dy) / sx);
        oy = float((sinB * dx + cosB * dy) / sy);
    };
    back(box.minX, box.minY, c1x, c1y);
    back(box.maxX, box.minY, c2x, c2y);
    back(box.minX, box.maxY, c3x, c3y);
    back(box.maxX, box.maxY, c4x, c4y);
}

namespace {

// Runs sample(out, x, y) over every destination pixel of a rotated read's box
// (corners c: c1x, c1y .. c4x, c4y) that the buffer holds, x and y being 16.16
// source positions relative to the rectangle's origin.
template <class Pixel, class Sample>
void walkRotated(const float* c, unsigned count, unsigned rows, Pixel* dst, int dstX, int dstY, int dstW, int dstH,
                 Sample sample)
{
    if (!rows || !count)
        return;
    const EdgeWalk walk{toFixed(c[0]), toFixed(c[1]), toFixed(c[2]), toFixed(c[3]), toFixed(c[4]),
                        toFixed(c[5]), toFixed(c[6]), toFixed(c[7]), int64_t(rows), int64_t(count)};
    // Only the part of the box that lands inside the buffer is visited.
    const int64_t firstRow = std::max<int64_t>(0, -int64_t(dstY));
    const int64_t lastRow = std::min<int64_t>(rows, int64_t(dstH) - dstY);
    const int64_t firstCol = std::max<int64_t>(0, -int64_t(dstX));
    const int64_t lastCol = std::min<int64_t>(count, int64_t(dstW) - dstX);
    for (int64_t r = firstRow; r < lastRow; ++r) {
        int64_t px, py, stepX, stepY;
        walk.row(r, px, py, stepX, stepY);
        Pixel* out = dst + (dstY + r) * int64_t(dstW) + dstX;
        for (int64_t i = firstCol; i < lastCol; ++i)
            sample(out[i], px + (i + 1) * stepX, py + (i + 1) * stepY);
    }
}

// The fill value as a pixel: its first byte, or its first four bytes as one word.
template <class Pixel>
Pixel fillPixel(const ilPixel& fill)
{
    Pixel value;
    std::memcpy(&value, fill.getData(), sizeof value);
    return value;
}

// 4-channel bilinear at (ix, iy): neighbours beyond the last column or row count as 0.
inline uint32_t bilinearWord(const uint32_t* src, int width, int height, int ix, int iy, uint32_t fx, uint32_t fy)
{
    const uint32_t* p = src + int64_t(iy) * width + ix;
    const bool right = ix + 1 < width, up = iy + 1 < height;
    const uint32_t b = right ? p[1] : 0;
    const uint32_t c = up ? p[width] : 0;
    const uint32_t d = right && up ? p[width + 1] : 0;
    return ilVQKernels::bilinear(p[0], b, c, d, fx, fy);
}

} // namespace

template <class Pixel, class Sample>
void ilVQMemoryImg::rotatedWalk(float x, float y, float w, float h, Pixel* dst, int dstX, int dstY, int dstW,
                                int dstH, Sample sample)
{
    float c[8];
    int boxX, boxY;
    unsigned count, rows;
    calculateDestRect(x, y, w, h, 0, 0, 0, 0, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], boxX, boxY, count,
                      rows);
    walkRotated(c, count, rows, dst, dstX, dstY, dstW, dstH, sample);
}

template <class Pixel, class Kernel>
void ilVQMemoryImg::rotatedRead(float x, float y, float w, float h, Pixel* dst, int dstX, int dstY, int dstW,
                                int dstH, Kernel kernel)
{
    const int64_t originX = toFixed(x), originY = toFixed(y);
    const int64_t width = m_size.x, height = m_size.y;
    const Pixel fill = fillPixel<Pixel>(getFill());
    rotatedWalk(x, y, w, h, dst, dstX, dstY, dstW, dstH, [&](Pixel& out, int64_t relX, int64_t relY) {
        const int64_t px = originX + relX, py = originY + relY;
        if (px < 0 || py < 0 || (px >> 16) >= width || (py >> 16) >= height) {
            out = fill;
            return;
        }
        out = kernel(int(px >> 16), int(py >> 16), uint32_t(px >> 8) & 0xFF, uint32_t(py >> 8) & 0xFF);
    });
}

template <class Pixel>
void ilVQMemoryImg::rotatedPointOrCubic(bool cubic, float x, float y, float w, float h, Pixel* dst, int dstX,
                                        int dstY, int dstW, int dstH)
{
    const Pixel* src = reinterpret_cast<const Pixel*>(m_data);
    const int width = m_size.x, height = m_size.y;
    if (!cubic) {
        rotatedRead(x, y, w, h, dst, dstX, dstY, dstW, dstH,
                    [src, width](int ix, int iy, uint32_t, uint32_t) { return src[int64_t(iy) * width + ix]; });
        return;
    }
    const uint32_t* weights = bicubicWeights();
    rotatedRead(x, y, w, h, dst, dstX, dstY, dstW, dstH,
                [src, width, height, weights](int ix, int iy, uint32_t fx, uint32_t fy) {
                    return ilVQKernels::bicubicAt(src, width, height, ix, iy, weights[fx], weights[fy]);
                });
}

void ilVQMemoryImg::rotateTilePoint(float x, float y, float w, float h, unsigned char* dst, int dstX, int dstY,
                                    int dstW, int dstH)
{
    rotatedPointOrCubic(false, x, y, w, h, dst, dstX, dstY, dstW, dstH);
}

void ilVQMemoryImg::rotateTilePoint(float x, float y, float w, float h, unsigned int* dst, int dstX, int dstY,
                                    int dstW, int dstH)
{
    rotatedPointOrCubic(false, x, y, w, h, dst, dstX, dstY, dstW, dstH);
}

void ilVQMemoryImg::rotateTileBicubic(float x, float y, float w, float h, unsigned char* dst, int dstX, int dstY,
                                      int dstW, int dstH)
{
    rotatedPointOrCubic(true, x, y, w, h, dst, dstX, dstY, dstW, dstH);
}

void ilVQMemoryImg::rotateTileBicubic(float x, float y, float w, float h, unsigned int* dst, int dstX, int dstY,
                                      int dstW, int dstH)
{
    rotatedPointOrCubic(true, x, y, w, h, dst, dstX, dstY, dstW, dstH);
}

void ilVQMemoryImg::rotateTileBilinear(float x, float y, float w, float h, unsigned char* dst, int dstX, int dstY,
                                       int dstW, int dstH)
{
    const uint8_t* src = m_data;
    const int width = m_size.x, height = m_size.y;
    const uint8_t fill = fillPixel<uint8_t>(getFill());
    // Neighbours beyond the last column or row count as the fill byte.
    rotatedRead(x, y, w, h, dst, dstX, dstY, dstW, dstH,
                [src, width, height, fill](int ix, int iy, uint32_t fx, uint32_t fy) {
                    const uint8_t* p = src + int64_t(iy) * width + ix;
                    const bool right = ix + 1 < width, up = iy + 1 < height;
                    return ilVQKernels::bilinearByte(p[0], right ? p[1] : fill, up ? p[width] : fill,
                                                     right && up ? p[width + 1] : fill, fx, fy);
                });
}

void ilVQMemoryImg::rotateTileBilinear(float x, float y, float w, float h, unsigned int* dst, int dstX, int dstY,
                                       int dstW, int dstH)
{
    const uint32_t* src = reinterpret_cast<const uint32_t*>(m_data);
    const int width = m_size.x, height = m_size.y;
    rotatedRead(x, y, w, h, dst, dstX, dstY, dstW, dstH,
                [src, width, height](int ix, int iy, uint32_t fx, uint32_t fy) {
                    return bilinearWord(src, width, height, ix, iy, fx, fy);
                });
}

ilStatus ilVQMemoryImg::getCanvasRotateScaleTile(float x, float y, float w, float h, void* dst, int dstX, int dstY,
                                                 int dstW, int dstH, bool outside)
{
    const ilStatus own = resetCheck();
    if (own != ilOKAY)
        return own;
    if (!dst)
        return ilBAD_INPUT;
    const float sx = m_xScaleMap.m_scale, sy = m_yScaleMap.m_scale;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(w) || !std::isfinite(h) || !std::isfinite(sx) ||
        !std::isfinite(sy) || sx <= 0.0f || sy <= 0.0f)
        return ilBAD_INPUT;
    if (w <= 0.0f || h <= 0.0f || int64_t(dstW) * dstH <= 0)
        return ilOKAY;
    // The destination holds 32-bit pixels: only a 4-channel image can fill it.
    if (!movablePixels() || m_size.c != 4)
        return ilNOT_ALLOWED;
    rotateCanvasRotateTileBilinear(static_cast<unsigned int*>(dst), dstX, dstY, dstW, dstH, x, y, w, h, outside);
    return ilOKAY;
}

void ilVQMemoryImg::rotateCanvasRotateTileBilinear(unsigned int* dst, int dstX, int dstY, int dstW, int dstH,
                                                   float x, float y, float w, float h, bool outside)
{
    const uint32_t* src = reinterpret_cast<const uint32_t*>(m_data);
    const int64_t width = m_size.x, height = m_size.y;
    const uint32_t background = backgroundPixel();
    const int64_t truncX = ilFloatToInt<int>(x), truncY = ilFloatToInt<int>(y);
    const int64_t roundX = ilFloatToInt<int>(std::round(x)), roundY = ilFloatToInt<int>(std::round(y));
    // The outermost row and column are never sampled: they show as background.
    auto inner = [width, height](int64_t col, int64_t row) {
        return row >= 1 && row <= height - 2 && col >= 1 && col <= width - 2;
    };

    auto sample = [&](unsigned int& out, int64_t relX, int64_t relY) {
        const int64_t rx = relX >> 16, ry = relY >> 16;
        if (relX < 0 || relY < 0 || rx >= width || ry >= height) {
            // Beyond the rotated rectangle: the unrotated image, if asked for.
            const int64_t col = rx + roundX, row = ry + roundY;
            if (outside && inner(rx + truncX, ry + truncY) && col >= 0 && col < width && row >= 0 && row < height)
                out = src[row * width + col];
            else
                out = background;
            return;
        }
        if (!inner(ilFloatToInt<int64_t>(double(rx) + x), ilFloatToInt<int64_t>(double(ry) + y))) {
            out = background;
            return;
        }
        const int64_t ix = truncX + rx, iy = truncY + ry;
        if (ix < 0 || ix >= width || iy < 0 || iy >= height) {
            out = background;
            return;
        }
        out = bilinearWord(src, int(width), int(height), int(ix), int(iy), uint32_t(relX >> 8) & 0xFF,
                           uint32_t(relY >> 8) & 0xFF);
    };
    rotatedWalk(x, y, w, h, dst, dstX, dstY, dstW, dstH, sample);
}
