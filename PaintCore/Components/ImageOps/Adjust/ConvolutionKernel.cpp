/*
 * Builds a square blur or sharpen kernel as floats and, where the range allows, as 16-bit fixed
 * point. The constructor clamps the parameters and generates at once; generating again reuses the
 * float array while the side is unchanged. The side held in the object also gives the byte counts
 * for freeing, so it must match the arrays.
 */
#include "ConvolutionKernel.h"

#include <cmath>

#include "qoMemAllocator.h"

namespace {

// Weights strictly inside this bound fit 16-bit fixed point with 11 fraction bits.
constexpr float kFixedLimit = 15.999511f;

} // namespace

ConvolutionKernel::ConvolutionKernel(float amount, float radius, float spread)
    : m_amount(amount), m_radius(radius > 0 ? std::fmin(radius, kMaxRadius) : 0),
      m_spread(spread > 0.00001f ? spread : 0.00001f)
{
    Generate();
}

ConvolutionKernel::~ConvolutionKernel()
{
    qoMemAllocator::free(m_weights, size_t(m_size) * size_t(m_size) * sizeof(float));
    qoMemAllocator::free(m_fixedWeights, size_t(m_size) * size_t(m_size) * sizeof(int16_t));
}

void ConvolutionKernel::Generate()
{
    // Odd for any radius, so that a centre weight exists: radius 2.7 gives n = 5 and centre 25 / 2
    // = 12, row 2, column 2.
    const int n = 2 * int(m_radius) + 1;
    // Taken before m_size changes, because the old arrays are freed by their old size.
    const size_t oldCount = size_t(m_size) * size_t(m_size);
    qoMemAllocator::free(m_fixedWeights, oldCount * sizeof(int16_t));
    m_fixedWeights = nullptr;
    if (n != m_size || !m_weights) {
        qoMemAllocator::free(m_weights, oldCount * sizeof(float));
        m_weights = static_cast<float*>(qoMemAllocator::alloc(size_t(n) * size_t(n) * sizeof(float)));
        m_size = m_weights ? n : 0;
        if (!m_weights)
            return;
    }
    const size_t count = size_t(n) * size_t(n);
    const size_t centre = count / 2;
    if (m_amount == 0 || m_radius == 0) {
        for (size_t k = 0; k < count; ++k)
            m_weights[k] = 0;
        m_weights[centre] = 1;
    } else {
        const float sigma = m_radius * m_spread;
        const float factor = -0.5f / (sigma * sigma);
        const int h = n / 2;
        double sum = 0;
        for (int i = -h; i <= h; ++i) {
            for (int j = -h; j <= h; ++j) {
                const float g = float(std::exp(double(factor * float(i * i + j * j))));
                m_weights[size_t(i + h) * size_t(n) + size_t(j + h)] = g;
                sum += g;
            }
        }
        // The scaled curve sums to -amount; adding amount + 1 at the centre brings the total to 1,
        // which keeps flat areas at their level.
        const float scale = float(-m_amount / sum);
        for (size_t k = 0; k < count; ++k)
            m_weights[k] *= scale;
        m_weights[centre] += m_amount + 1;
    }

    // Written as a negated test so that a NaN weight also leaves the fixed-point array null.
    for (size_t k = 0; k < count; ++k)
        if (!(m_weights[k] > -kFixedLimit && m_weights[k] < kFixedLimit))
            return;
    m_fixedWeights = static_cast<int16_t*>(qoMemAllocator::alloc(count * sizeof(int16_t)));
    if (!m_fixedWeights)
        return;
    // Rounded, not truncated: truncating every small weight of a wide kernel
    // toward zero would shift the fixed-point result by several steps.
    for (size_t k = 0; k < count; ++k)
        m_fixedWeights[k] = int16_t(std::lround(m_weights[k] * 2048));
}
