/*
 * Turns a derived solver's unit coordinates into target coordinates, applying the exponents before
 * the size. It works on copies, so the caller's point stays unchanged when the solver returns
 * false.
 */
#include "QuadSolver.h"

#include <math.h>

QuadSolver::QuadSolver(const float quad[8], float width, float height, double exponentU, double exponentV)
    : m_q0{quad[0], quad[1]}, m_q1{quad[2], quad[3]}, m_q2{quad[4], quad[5]}, m_q3{quad[6], quad[7]},
      m_width(width), m_height(height), m_exponentU(exponentU), m_exponentV(exponentV)
{
}

QuadSolver::~QuadSolver() = default;

bool QuadSolver::getTargetUVForXY(float& x, float& y) const
{
    float u = x, v = y;
    if (!getUnitUVForXY(u, v))
        return false;
    if (m_exponentU != 1.0)
        u = powf(u, float(m_exponentU));
    if (m_exponentV != 1.0)
        v = powf(v, float(m_exponentV));
    x = u * m_width;
    y = v * m_height;
    return true;
}
