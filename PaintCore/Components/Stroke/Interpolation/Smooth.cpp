/*
 * Eases a scalar toward each input through n sub-steps that integrate acceleration into velocity
 * and velocity into value. SmoothBuffer supplies the output memory and reports size 0 when it has
 * none, which keeps the filter from writing.
 */
#include "Smooth.h"

#include <cstdint>

#include "qoMemAllocator.h"

Smooth::Smooth(float lag, float damping) : m_gain(lag != 0 ? 1 / lag : 0), m_damping(damping) {}

void Smooth::smooth(float x, int& n, float* out)
{
    if (!m_started || n <= 0) {
        m_value = x;
        m_started = true;
        n = 0;
        return;
    }
    // D = n(n+1)/2, the sum of the sub-step weights 1 .. n of the increment.
    const int64_t m = n;
    // For n = 6 this is 10 + 12 - 1 = 21, the same as 6 * 7 / 2.
    const int64_t d = (((m - 1) * (m - 2)) >> 1) + 2 * m - 1;
    const float target = (1 - m_damping) * ((x - m_value) * m_gain + m_velocity);
    // Over n sub-steps the velocity gains n * acceleration + d * increment; solving that for the
    // target gives the increment.
    const float increment = (target - m_velocity - static_cast<float>(n) * m_acceleration) / static_cast<float>(d);
    for (int i = 0; i < n; ++i) {
        m_acceleration += increment;
        m_velocity += m_acceleration;
        m_value += m_velocity;
        out[i] = m_value;
    }
}

SmoothBuffer::SmoothBuffer(int n) : m_data(nullptr), m_size(n > 0 ? static_cast<size_t>(n) : 0)
{
    if (m_size)
        m_data = static_cast<float*>(qoMemAllocator::alloc(bytes()));
    if (!m_data)
        m_size = 0;
}

SmoothBuffer::~SmoothBuffer()
{
    if (m_data)
        qoMemAllocator::free(m_data, bytes());
}
