/*
 * Keeps eight coefficients together with their degree, so that evaluation starts at the highest
 * non-zero one.
 */
#include "Poly1D.h"

Poly1D::Poly1D(float c0, float c1, float c2, float c3, float c4, float c5, float c6, float c7)
    : GenericFunction(ClassID())
{
    set_coeff(c0, c1, c2, c3, c4, c5, c6, c7);
}

int Poly1D::ClassID()
{
    static const GenericFunctionClassID id;
    return id.id();
}

void Poly1D::set_coeff(float c0, float c1, float c2, float c3, float c4, float c5, float c6, float c7)
{
    const float c[kCoefficients] = {c0, c1, c2, c3, c4, c5, c6, c7};
    // Starts at -1 and moves up with each non-zero coefficient: (1, 2, 0, 4) ends at degree 3, in
    // spite of the gap.
    m_degree = -1;
    for (int i = 0; i < kCoefficients; ++i) {
        m_coeff[i] = c[i];
        if (c[i] != 0)
            m_degree = i;
    }
}

float Poly1D::operator()(float x) const
{
    if (x == 0)
        return m_coeff[0];
    // Without this test the zero polynomial would read the coefficient at index -1.
    if (m_degree < 0)
        return 0;
    float v = m_coeff[m_degree];
    // Horner's scheme: 1 + 2x + 4x^3 at 0.5 runs 4, 2, 3, 2.5.
    for (int i = m_degree - 1; i >= 0; --i)
        v = v * x + m_coeff[i];
    return v;
}

qo::Reference<GenericFunction> Poly1D::copy() const
{
    return qo::Reference<GenericFunction>(new Poly1D(*this));
}

bool Poly1D::operator==(const GenericFunction& other) const
{
    if (!sameClass(other))
        return false;
    const Poly1D& o = static_cast<const Poly1D&>(other);
    for (int i = 0; i < kCoefficients; ++i)
        if (m_coeff[i] != o.m_coeff[i])
            return false;
    return true;
}
