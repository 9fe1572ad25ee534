#pragma once

#include "GenericFunction.h"

// A falloff made of straight pieces between points in order of x; beyond the
// points it keeps the last point's y.
class LinearProfile : public GenericFunction
{
public:
    static constexpr int kMaxPoints = 31;

    // points holds n (x, y) pairs; n is kept within 0 .. kMaxPoints (0 without points).
    LinearProfile(int n, const float* points);

    static int ClassID();

    int count() const { return m_count; }

    using GenericFunction::operator();
    float operator()(float x) const override;
    qo::Reference<GenericFunction> copy() const override;
    bool operator==(const GenericFunction& other) const override;

private:
    int m_count;
    float m_points[2 * kMaxPoints];
};
