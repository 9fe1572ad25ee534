#pragma once

#include "PntHost.h"

// The engine's calls to the geometry library's curve functions, through
// PaintCore's copy of the callback table.  A slot the host left null answers
// empty (no copy, no curve, length 0, not closed, no point), so that a stroke
// along a guide without a geometry host paints nothing along it.
namespace PntHost {

inline ag_spline* AgBSplineCopy(ag_spline* spline)
{
    return table().m_agBSplineCopy && spline ? table().m_agBSplineCopy(spline, nullptr, nullptr) : nullptr;
}

inline ag_curve* AgCurveFromBSpline(ag_spline* spline)
{
    return table().m_agCurveFromBSpline && spline ? table().m_agCurveFromBSpline(spline) : nullptr;
}

inline bool AgCurveClosed(ag_curve* curve)
{
    return table().m_agCurveClosed && curve && table().m_agCurveClosed(curve) != 0;
}

inline double AgCurveLength(ag_curve* curve, double tolerance)
{
    return table().m_agCurveLength && curve ? table().m_agCurveLength(curve, nullptr, tolerance) : 0;
}

// The arc length from the start of the curve (given as an object) to its point
// nearest point (three doubles); 0 when the host cannot tell.
inline double AgCurveLengthToPoint(ag_ob* curve, const double* point)
{
    double length = 0;
    if (table().m_agCurveLengthToPoint && curve)
        table().m_agCurveLengthToPoint(curve, point, nullptr, &length);
    return length;
}

// The point (three doubles) and parameter at arc length s; false without one.
inline bool AgCurvePointAtDistance(ag_curve* curve, double s, double tolerance, double* point, double& t)
{
    return table().m_agCurvePointAtDistance && curve &&
           table().m_agCurvePointAtDistance(curve, point, &t, nullptr, s, tolerance) > 0;
}

// The first derivative (three doubles) at t; false when there is none.
inline bool AgCurveTangent(ag_curve* curve, double t, double* tangent)
{
    return table().m_agEvaluateCurveTangent && curve && table().m_agEvaluateCurveTangent(curve, tangent, t) == 0;
}

} // namespace PntHost
