#pragma once

#include "GenericFunction.h"

// A polynomial of degree at most 7: a falloff, and the linear channels with
// which the stroke interpolator carries per-stamp values along a segment.
class Poly1D : public GenericFunction
{
public:
    static constexpr int kCoefficients = 8;

    explicit Poly1D(float c0 = 0, float c1 = 0, float c2 = 0, float c3 = 0, float c4 = 0, float c5 = 0,
                    float c6 = 0, float c7 = 0);

    static int ClassID();

    // Replaces the coefficients and recomputes the degree.
    void set_coeff(float c0, float c1 = 0, float c2 = 0, float c3 = 0, float c4 = 0, float c5 = 0,
                   float c6 = 0, float c7 = 0);
    float coeff(int i) const { return m_coeff[i]; }
    // The highest index with a non-zero coefficient; -1 when all are 0.
    int degree() const { return m_degree; }

    using GenericFunction::operator();
    float operator()(float x) const override;
    qo::Reference<GenericFunction> copy() const override;
    bool operator==(const GenericFunction& other) const override;

private:
    float m_coeff[kCoefficients];
    int m_degree;
};
