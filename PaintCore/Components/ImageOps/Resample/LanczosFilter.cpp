/*
 * Resamples 8-bit and 32-bit pixels with a separable kernel of adjustable size. setFilterSize()
 * derives the tap offsets, scales and normalisation that both sample() overloads use. Each
 * overload computes one weight per column and per row, sums the weighted texels along the rows,
 * then combines the rows and clamps. The 32-bit overload keeps its working buffers in the filter,
 * so threads must not share one instance for it.
 */
#include "LanczosFilter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "ResampleFilters.h"

namespace {

// Truncates before clamping, so 254.9 gives 254 and -0.3 gives 0.
unsigned char clampByte(double sum)
{
    const double t = std::trunc(sum);
    return t <= 0 ? 0 : t >= 255 ? 255 : static_cast<unsigned char>(t);
}

} // namespace

LanczosFilter::LanczosFilter() : ResampleFilter(kResampleLanczos, 4, 4) {}

// The working buffers are not copied; a copy allocates its own on its first 32-bit sample.
LanczosFilter::LanczosFilter(const LanczosFilter& other)
    : ResampleFilter(other), m_loX(other.m_loX), m_loY(other.m_loY), m_hiX(other.m_hiX), m_hiY(other.m_hiY),
      m_oddX(other.m_oddX), m_oddY(other.m_oddY), m_scaleX(other.m_scaleX), m_scaleY(other.m_scaleY),
      m_normalisation(other.m_normalisation)
{
}

LanczosFilter::~LanczosFilter() = default;

ResampleFilter* LanczosFilter::clone() const
{
    return new LanczosFilter(*this);
}

// Sizes below 4 are raised to 4. The low offset is inclusive and the high one exclusive: width 4
// gives -1 and 3, so taps -1 to 2, while width 5 gives taps -2 to 2. Both use the odd size 5 and a
// scale of 1. A larger size stretches the kernel over more taps, and the product of the scales
// brings the sum back down.
bool LanczosFilter::setFilterSize(int width, int height)
{
    m_width = std::max(width, 4);
    m_height = std::max(height, 4);
    m_loX = 1 - ((m_width + 1) >> 1);
    m_hiX = m_loX + m_width;
    m_loY = 1 - ((m_height + 1) >> 1);
    m_hiY = m_loY + m_height;
    m_oddX = m_width | 1;
    m_oddY = m_height | 1;
    m_scaleX = 5.0 / m_oddX;
    m_scaleY = 5.0 / m_oddY;
    m_normalisation = m_scaleX * m_scaleY;
    return true;
}

void LanczosFilter::sample(double u, double v, unsigned char* out)
{
    // Texel centres lie at half coordinates. For u = 10.75 the base texel is 10 and the fraction
    // 0.25, so the tap at offset -1 is 1.25 away.
    const int x0 = floorToInt(u - 0.5), y0 = floorToInt(v - 0.5);
    const double fx = u - 0.5 - x0, fy = v - 0.5 - y0;
    // Per call: the mask sampling may run on several threads with one filter.
    std::vector<double> wx(static_cast<size_t>(m_width)), wy(static_cast<size_t>(m_height));
    for (int j = 0; j < m_width; ++j)
        wx[size_t(j)] = CubicKernel(std::fabs(m_loX + j - fx) * m_scaleX);
    for (int i = 0; i < m_height; ++i)
        wy[size_t(i)] = CubicKernel(std::fabs(m_loY + i - fy) * m_scaleY);
    double sum = 0;
    for (int i = 0; i < m_height; ++i) {
        double row = 0;
        for (int j = 0; j < m_width; ++j)
            row += wx[size_t(j)] * texel8(x0 + m_loX + j, y0 + m_loY + i);
        sum += wy[size_t(i)] * row;
    }
    *out = clampByte(sum * m_normalisation);
}

void LanczosFilter::sample(double u, double v, unsigned int* out)
{
    // Buffers are reallocated only when the filter size has changed, which spares an allocation
    // per sampled pixel.
    if (!m_texels || m_bufferWidth != m_width || m_bufferHeight != m_height) {
        m_texels.reset(new unsigned int[size_t(m_width) * size_t(m_height)]);
        m_weightsX.reset(new double[size_t(m_width)]);
        m_weightsY.reset(new double[size_t(m_height)]);
        m_bufferWidth = m_width;
        m_bufferHeight = m_height;
    }
    const int x0 = floorToInt(u - 0.5), y0 = floorToInt(v - 0.5);
    const double fx = u - 0.5 - x0, fy = v - 0.5 - y0;
    for (int j = 0; j < m_width; ++j)
        m_weightsX[size_t(j)] = CubicKernel(std::fabs(m_loX + j - fx) * m_scaleX);
    for (int i = 0; i < m_height; ++i)
        m_weightsY[size_t(i)] = CubicKernel(std::fabs(m_loY + i - fy) * m_scaleY);
    // Away from the edges no texel needs the wrap mode.
    const int left = x0 + m_loX, bottom = y0 + m_loY;
    // The test covers the whole footprint once, with minus one because the high offsets are
    // exclusive. Without a reader, or near an edge, each texel goes through texel32().
    const bool direct = m_reader32 && inside(left, bottom, x0 + m_hiX - 1, y0 + m_hiY - 1);
    unsigned int* texel = m_texels.get();
    for (int i = 0; i < m_height; ++i)
        for (int j = 0; j < m_width; ++j)
            *texel++ = direct ? *m_reader32->getPixel(left + j, bottom + i) : texel32(left + j, bottom + i);
    // The four channels side by side, each summed in the same order as alone.
    double sum[4] = {0, 0, 0, 0};
    // The fetch loop left the pointer past the end; this pass reads the texels in the same row
    // order.
    texel = m_texels.get();
    for (int i = 0; i < m_height; ++i) {
        double row[4] = {0, 0, 0, 0};
        for (int j = 0; j < m_width; ++j, ++texel) {
            const double w = m_weightsX[size_t(j)];
            const unsigned int t = *texel;
            row[0] += w * (t & 0xffu);
            row[1] += w * ((t >> 8) & 0xffu);
            row[2] += w * ((t >> 16) & 0xffu);
            row[3] += w * (t >> 24);
        }
        const double w = m_weightsY[size_t(i)];
        for (int ch = 0; ch < 4; ++ch)
            sum[ch] += w * row[ch];
    }
    unsigned int result = 0;
    // The small bias offsets rounding errors before truncation: a sum of 199.999999999 becomes
    // 200, not 199.
    for (int ch = 0; ch < 4; ++ch)
        result |= unsigned(clampByte(sum[ch] * m_normalisation + 1e-8)) << (8 * ch);
    *out = result;
}
