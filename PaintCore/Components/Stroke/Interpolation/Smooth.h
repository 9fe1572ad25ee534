#pragma once

#include <cstddef>

// One scalar smoothing filter: each new input is approached in n sub-steps
// with a constant change of acceleration, so that after the n-th sub-step the
// velocity is exactly the damped velocity toward the input.
class Smooth
{
public:
    // lag: the reciprocal of the gain (0: no gain); damping: the share of
    // velocity lost per input.
    Smooth(float lag, float damping);

    // Writes n sub-step values to out.  The first input only starts the
    // filter: n becomes 0 and nothing is written.
    void smooth(float x, int& n, float* out);

    bool started() const { return m_started; }
    float value() const { return m_value; }
    float velocity() const { return m_velocity; }
    float acceleration() const { return m_acceleration; }

private:
    float m_gain;
    float m_damping;
    float m_velocity = 0;
    float m_acceleration = 0;
    float m_value = 0;
    bool m_started = false;
};

// n floats from the foundation's allocator, for the sub-steps of a filter;
// none when n is not positive or the memory could not be had.
class SmoothBuffer
{
public:
    explicit SmoothBuffer(int n);
    ~SmoothBuffer();
    SmoothBuffer(const SmoothBuffer&) = delete;
    SmoothBuffer& operator=(const SmoothBuffer&) = delete;

    int size() const { return static_cast<int>(m_size); }
    float* data() { return m_data; }
    float operator[](int i) const { return m_data[i]; }

private:
    size_t bytes() const { return m_size * sizeof(float); }

    float* m_data;
    size_t m_size;
};
