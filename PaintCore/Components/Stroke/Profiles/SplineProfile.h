#pragma once

#include "GenericFunction.h"

// A Bernstein polynomial of degree n over the y values of n points, the
// (n+1)th control value being 0, so the falloff always ends at 0 on the rim.
// The x values are kept (they take part in equality) but not evaluated.
class SplineProfile : public GenericFunction
{
public:
    static constexpr int kMaxPoints = 31;

    // points holds n (x, y) pairs; n is kept within 0 .. kMaxPoints (0 without points).
    SplineProfile(int n, const float* points);

    static int ClassID();

    int count() const { return m_count; }

    using GenericFunction::operator();
    float operator()(float x) const override;
    qo::Reference<GenericFunction> copy() const override;
    bool operator==(const GenericFunction& other) const override;

private:
    int m_count;
    float m_points[2 * kMaxPoints];
    float m_binomial[kMaxPoints]; // K(n, i)
};
