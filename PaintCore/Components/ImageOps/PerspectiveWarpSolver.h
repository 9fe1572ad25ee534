#pragma once

#include "QuadSolver.h"

// Inverts the projective mapping of the unit square onto the quadrilateral.
// init() must run after the corners are set and before the first query.
class PerspectiveWarpSolver : public QuadSolver
{
public:
    using QuadSolver::QuadSolver;

    // Computes the inverse mapping (the adjugate of the forward one).
    void init();

    // Never fails.  A u beyond width or below -width / 2 becomes width + 1 (v
    // likewise with height): far outside, or behind the horizon.
    bool getUnitUVForXY(float& x, float& y) const override;

    // Row-vector form: (u, v, w) = (x, y, 1) * M.
    float m_m11 = 1, m_m12 = 0, m_m13 = 0;
    float m_m21 = 0, m_m22 = 1, m_m23 = 0;
    float m_m31 = 0, m_m32 = 0, m_m33 = 1;
};
