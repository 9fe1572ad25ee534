#pragma once

#include "ResampleFilter.h"

// The cubic convolution kernel (a = -0.75) of the distance t >= 0, shared by
// the bicubic and the stretched cubic filter.
double CubicKernel(double t);

// The texel that holds the position.
class NearestFilter : public ResampleFilter {
public:
    NearestFilter() : ResampleFilter(kResampleNearest, 1, 1) {}
    bool setFilterSize(int, int) override { return false; }
    void sample(double u, double v, unsigned char* out) override;
    void sample(double u, double v, unsigned int* out) override;
    // Texels inside the readable rectangle are read without the wrap mode's
    // check or a call per pixel.
    void sampleRow(double u, double v, double du, double dv, int count, unsigned char* out) override;
    void sampleRow(double u, double v, double du, double dv, int count, unsigned int* out) override;
};

// The four texels around the position, weighted in 8-bit steps: the fraction
// is truncate(f * 255), so a pixel centre gives its pixel exactly and halfway
// between two centres weighs 127.
class BilinearFilter : public ResampleFilter {
public:
    BilinearFilter() : ResampleFilter(kResampleBilinear, 2, 2) {}
    bool setFilterSize(int, int) override { return false; }
    void sample(double u, double v, unsigned char* out) override;
    void sample(double u, double v, unsigned int* out) override;
};

// The 4 x 4 texels around the position under the cubic kernel; results are
// clamped to 0 .. 255.
class BicubicFilter : public ResampleFilter {
public:
    BicubicFilter() : ResampleFilter(kResampleBicubic, 4, 4) {}
    bool setFilterSize(int, int) override { return false; }
    void sample(double u, double v, unsigned char* out) override;
    void sample(double u, double v, unsigned int* out) override;
};

// Opaque green (0xff for masks) wherever it is asked.
class SolidFilter : public ResampleFilter {
public:
    SolidFilter() : ResampleFilter(kResampleSolid, 1, 1) {}
    void sample(double u, double v, unsigned char* out) override;
    void sample(double u, double v, unsigned int* out) override;

private:
    unsigned int m_colour = 0xff00ff00u;
};
