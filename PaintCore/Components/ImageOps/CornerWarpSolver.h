#pragma once

#include "QuadSolver.h"

// Inverts the bilinear mapping of the unit square onto the quadrilateral
//   (x, y) = (1-s)(1-t) P0 + s(1-t) P1 + s t P2 + (1-s) t P3.
// Queries use only P0 .. P3, which are in the bilinear square's order.
class CornerWarpSolver : public QuadSolver
{
public:
    CornerWarpSolver() = default;
    // Fills the base corners from quad (x0, y0 .. x3, y3) and P0 .. P3 from the
    // same corners in the order Q0, Q3, Q2, Q1, so that both solvers give each
    // corner the same unit coordinates.
    CornerWarpSolver(const float quad[8], float width, float height, double exponentU, double exponentV);

    // False, leaving the point unchanged, when a linear denominator is exactly 0
    // or a discriminant is negative.
    bool getUnitUVForXY(float& x, float& y) const override;

    Corner m_p0, m_p1, m_p2, m_p3;
};
