#pragma once

#include <cstdint>

// A square kernel of the unsharp-mask family, built from a bell curve G
// normalised to sum 1: (1 + amount) x identity - amount x G.  Amount -1 is a
// pure blur, between -1 and 0 a partial blur, 0 the identity, above 0 a
// sharpen.  The side is n = 2 trunc(radius) + 1; the curve's width is radius
// x spread.
class ConvolutionKernel {
public:
    // The radius is taken as at least 0 (and at most kMaxRadius), the spread
    // as at least 0.00001.
    ConvolutionKernel(float amount, float radius, float spread);
    ~ConvolutionKernel();
    ConvolutionKernel(const ConvolutionKernel&) = delete;
    ConvolutionKernel& operator=(const ConvolutionKernel&) = delete;

    // (Re)builds both arrays from amount, radius and spread.
    void Generate();

    int size() const { return m_size; }
    float amount() const { return m_amount; }
    float radius() const { return m_radius; }
    float spread() const { return m_spread; }
    // size x size weights, row by row; null when they could not be allocated.
    const float* weights() const { return m_weights; }
    // The weights x 2048, rounded (11 fraction bits); null when a weight
    // reaches 16 in magnitude.
    const int16_t* fixedWeights() const { return m_fixedWeights; }

    // A larger kernel would not fit the integers that index it.
    static constexpr float kMaxRadius = 16383;

private:
    float* m_weights = nullptr;       // from qoMemAllocator
    int16_t* m_fixedWeights = nullptr; // from qoMemAllocator
    int m_size = 0;
    float m_amount;
    float m_radius;
    float m_spread;
};
