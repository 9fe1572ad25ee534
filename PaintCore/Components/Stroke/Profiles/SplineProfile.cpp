/*
 * Evaluates a Bernstein sum whose binomial factors are computed once, in the constructor, and
 * reused for each x.
 */
#include "SplineProfile.h"

#include <algorithm>

SplineProfile::SplineProfile(int n, const float* points)
    : GenericFunction(ClassID()), m_count(points ? std::clamp(n, 0, kMaxPoints) : 0), m_points{}, m_binomial{}
{
    std::copy(points, points + 2 * m_count, m_points);
    // K(n, i) = (i+1)(i+2)...n / (n-i)!, in floats.
    for (int i = 0; i < m_count; ++i) {
        // For n = 2 the factors are 2 / 2 = 1 and 2 / 1 = 2. The largest product is n!, and 31!
        // still fits a float; from 35 points on it would overflow.
        float numerator = 1;
        for (int j = i + 1; j <= m_count; ++j)
            numerator *= static_cast<float>(j);
        float denominator = 1;
        for (int j = 1; j <= m_count - i; ++j)
            denominator *= static_cast<float>(j);
        m_binomial[i] = numerator / denominator;
    }
}

int SplineProfile::ClassID()
{
    static const GenericFunctionClassID id;
    return id.id();
}

float SplineProfile::operator()(float x) const
{
    // Powers of x count up with i and powers of 1 - x count down, so the
    // latter are formed once up front.
    float oneMinus[kMaxPoints + 1];
    oneMinus[0] = 1;
    for (int k = 1; k <= m_count; ++k)
        oneMinus[k] = oneMinus[k - 1] * (1 - x);
    float sum = 0;
    float xPower = 1;
    // Two points with y = 1 give (1 - x)^2 + 2x(1 - x) = 1 - x^2, which is 0.75 at 0.5. The power
    // of 1 - x is at least 1 in each term, so the sum is 0 at x = 1. No points give 0.
    for (int i = 0; i < m_count; ++i) {
        sum += m_binomial[i] * xPower * oneMinus[m_count - i] * m_points[2 * i + 1];
        xPower *= x;
    }
    return sum;
}

qo::Reference<GenericFunction> SplineProfile::copy() const
{
    return qo::Reference<GenericFunction>(new SplineProfile(*this));
}

// Curves that evaluate alike still differ here when their x values differ.
bool SplineProfile::operator==(const GenericFunction& other) const
{
    if (!sameClass(other))
        return false;
    const SplineProfile& o = static_cast<const SplineProfile&>(other);
    return m_count == o.m_count && std::equal(m_points, m_points + 2 * m_count, o.m_points);
}
