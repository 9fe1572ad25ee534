// Deformed reads of the flat memory image: the whole image mapped onto a
// quadrilateral of the destination through a quadrilateral solver.  Pixels the
// solver cannot place, and samples outside the image, are left as they were.

#include "ilVQMemoryImg.h"

#include <cmath>
#include <memory>

#include "CornerWarpSolver.h"
#include "PerspectiveWarpSolver.h"
#include "Rect8f.h"
#include "ilVQResampleKernels.h"

namespace {

// A source position of a deformed read, floored (so a position just left of
// or below the image does not become pixel 0 with a negative fraction) with
// its 8-bit fractions taken as 255ths.
struct SourcePoint
{
    int ix, iy;
    uint32_t fx, fy;
};

// Runs sample(out, X, Y) for every destination pixel the solver places, at the
// source position (X, Y) = (W u^eu, H v^ev).  NaN and positions far outside
// the image (which the integer conversions could not hold) are dropped here.
template <class Pixel, class Sample>
void walkDeformed(const QuadSolver& solver, int width, int height, Pixel* dst, int dstW, int dstH, Sample sample)
{
    for (int i = 0; i < dstH; ++i) {
        Pixel* out = dst + int64_t(i) * dstW;
        for (int j = 0; j < dstW; ++j) {
            float X = float(j), Y = float(i);
            if (!solver.getTargetUVForXY(X, Y))
                continue;
            if (!(X > -2.0f && X < float(width) + 1.0f && Y > -2.0f && Y < float(height) + 1.0f))
                continue;
            sample(out[j], X, Y);
        }
    }
}

SourcePoint floored(float X, float Y)
{
    const float fx = std::floor(X), fy = std::floor(Y);
    return {int(fx), int(fy), uint32_t((X - fx) * 255.0f), uint32_t((Y - fy) * 255.0f)};
}

bool isParallelogram(const Rect8f& q)
{
    return std::fabs(double(q.x2) - q.x1 + q.x0 - q.x3) < 1e-9 && std::fabs(double(q.y2) - q.y1 + q.y0 - q.y3) < 1e-9;
}

} // namespace

ilStatus ilVQMemoryImg::getDeformTile(const Rect8f& quad, void* dst, int dstW, int dstH, int perspective,
                                      double uExponent, double vExponent)
{
    const ilStatus own = resetCheck();
    if (own != ilOKAY)
        return own;
    if (!dst)
        return ilBAD_INPUT;
    if (dstW <= 0 || dstH <= 0 || !movablePixels())
        return ilOKAY;
    const float corners[8] = {quad.x0, quad.y0, quad.x1, quad.y1, quad.x2, quad.y2, quad.x3, quad.y3};
    const float width = float(m_size.x), height = float(m_size.y);
    std::unique_ptr<QuadSolver> solver;
    if (perspective || isParallelogram(quad)) {
        auto projective = std::make_unique<PerspectiveWarpSolver>(corners, width, height, uExponent, vExponent);
        projective->init();
        solver = std::move(projective);
    } else {
        solver = std::make_unique<CornerWarpSolver>(corners, width, height, uExponent, vExponent);
    }

    if (m_size.c == 4)
        deformWith(solver.get(), static_cast<unsigned int*>(dst), dstW, dstH);
    else
        deformWith(solver.get(), static_cast<unsigned char*>(dst), dstW, dstH);
    return ilOKAY;
}

template <class Pixel>
void ilVQMemoryImg::deformWith(QuadSolver* solver, Pixel* dst, int dstW, int dstH)
{
    switch (m_minFilter) {
    case kBicubic:
        deformTileBicubic(solver, dst, dstW, dstH);
        break;
    case kBilinear:
        deformTileBilinear(solver, dst, dstW, dstH);
        break;
    case kNearest:
        deformTilePoint(solver, dst, dstW, dstH);
        break;
    default:
        break; // no such filter: nothing is written
    }
}

template <class Pixel>
static void deformPoint(const QuadSolver& solver, const Pixel* src, int width, int height, Pixel* dst, int dstW,
                        int dstH)
{
    walkDeformed(solver, width, height, dst, dstW, dstH, [=](Pixel& out, float X, float Y) {
        const int ix = int(X + 0.5f), iy = int(Y + 0.5f);
        if (ix >= 0 && ix < width && iy >= 0 && iy < height)
            out = src[int64_t(iy) * width + ix];
    });
}

void ilVQMemoryImg::deformTilePoint(QuadSolver* solver, unsigned char* dst, int dstW, int dstH)
{
    deformPoint(*solver, m_data, m_size.x, m_size.y, dst, dstW, dstH);
}

void ilVQMemoryImg::deformTilePoint(QuadSolver* solver, unsigned int* dst, int dstW, int dstH)
{
    deformPoint(*solver, reinterpret_cast<const uint32_t*>(m_data), m_size.x, m_size.y, dst, dstW, dstH);
}

void ilVQMemoryImg::deformTileBilinear(QuadSolver* solver, unsigned char* dst, int dstW, int dstH)
{
    const uint8_t* src = m_data;
    const int width = m_size.x, height = m_size.y;
    walkDeformed(*solver, width, height, dst, dstW, dstH, [=](unsigned char& out, float X, float Y) {
        const SourcePoint p = floored(X, Y);
        if (p.ix < 0 || p.iy < 0 || p.ix >= width - 1 || p.iy >= height - 1)
            return;
        const uint8_t* a = src + int64_t(p.iy) * width + p.ix;
        out = ilVQKernels::bilinearByte(a[0], a[1], a[width], a[width + 1], p.fx, p.fy);
    });
}

void ilVQMemoryImg::deformTileBilinear(QuadSolver* solver, unsigned int* dst, int dstW, int dstH)
{
    const uint32_t* src = reinterpret_cast<const uint32_t*>(m_data);
    const int width = m_size.x, height = m_size.y;
    walkDeformed(*solver, width, height, dst, dstW, dstH, [=](unsigned int& out, float X, float Y) {
        const SourcePoint p = floored(X, Y);
        if (p.ix < 0 || p.iy < 0 || p.ix >= width || p.iy >= height)
            return;
        // At the last column or row the missing neighbours weigh nothing.
        const uint32_t* a = src + int64_t(p.iy) * width + p.ix;
        const bool right = p.ix + 1 < width, up = p.iy + 1 < height;
        out = ilVQKernels::bilinear(a[0], right ? a[1] : 0, up ? a[width] : 0, right && up ? a[width + 1] : 0, p.fx,
                                    p.fy);
    });
}

template <class Pixel>
static void deformBicubic(const QuadSolver& solver, const Pixel* src, int width, int height,
                          const uint32_t* weights, Pixel* dst, int dstW, int dstH)
{
    walkDeformed(solver, width, height, dst, dstW, dstH, [=](Pixel& out, float X, float Y) {
        const SourcePoint p = floored(X, Y);
        if (p.ix < 1 || p.iy < 1 || p.ix >= width - 2 || p.iy >= height - 2)
            return;
        out = ilVQKernels::bicubicAt(src, width, height, p.ix, p.iy, weights[p.fx], weights[p.fy]);
    });
}

void ilVQMemoryImg::deformTileBicubic(QuadSolver* solver, unsigned char* dst, int dstW, int dstH)
{
    deformBicubic(*solver, static_cast<const uint8_t*>(m_data), m_size.x, m_size.y, bicubicWeights(), dst, dstW,
                  dstH);
}

void ilVQMemoryImg::deformTileBicubic(QuadSolver* solver, unsigned int* dst, int dstW, int dstH)
{
    deformBicubic(*solver, reinterpret_cast<const uint32_t*>(m_data), m_size.x, m_size.y, bicubicWeights(), dst,
                  dstW, dstH);
}
