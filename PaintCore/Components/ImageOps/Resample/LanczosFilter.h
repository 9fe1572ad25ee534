#pragma once

#include <memory>

#include "ResampleFilter.h"

// The cubic kernel stretched over a window of w x h texels: distances are
// scaled by 5 / (w | 1) (and h), so that a reduction by s sampled with a size of
// about 5 / s - 1 takes every source texel it covers into account, and the sum
// is normalised by the product of the scales.  At its initial 4 x 4 it gives
// exactly the bicubic filter's results.
//
// The 32-bit sampling works in buffers of the filter: one filter per thread
// (clone() copies it).
class LanczosFilter : public ResampleFilter {
public:
    LanczosFilter();
    LanczosFilter(const LanczosFilter& other);
    ~LanczosFilter() override;

    ResampleFilter* clone() const override;
    // Each size at least 4.
    bool setFilterSize(int width, int height) override;
    void sample(double u, double v, unsigned char* out) override;
    void sample(double u, double v, unsigned int* out) override;

private:
    // The window's first and one-past-last tap offsets from floor(u - 0.5).
    int m_loX = -1, m_loY = -1, m_hiX = 3, m_hiY = 3;
    int m_oddX = 5, m_oddY = 5;
    double m_scaleX = 1.0, m_scaleY = 1.0, m_normalisation = 1.0;
    // Scratch of the 32-bit sampling, at the size they were made for.
    std::unique_ptr<unsigned int[]> m_texels;
    std::unique_ptr<double[]> m_weightsX, m_weightsY;
    int m_bufferWidth = 0, m_bufferHeight = 0;
};
