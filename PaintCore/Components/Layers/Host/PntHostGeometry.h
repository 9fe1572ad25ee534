#pragma once

#include "PntHost.h"

// The engine's calls to the geometry library's curve functions, through
// PaintCore's copy of the callback table.  A slot the host left null answers
// empty (no copy, no curve, length 0, not closed, no point, no box, no
// segments), so that a stroke along a guide or a vector shape without a
// geometry host paints nothing.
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

// ---- the vector shapes' curves ------------------------------------------------

// A new copy of the curve; null without a copy function.
inline ag_curve* AgCurveCopy(ag_curve* curve)
{
    return table().m_agCurveCopy && curve ? table().m_agCurveCopy(curve, nullptr) : nullptr;
}

// Deletes a geometry object and nulls the caller's pointer; without a delete
// function the object is left to the host.
inline void AgDelete(ag_ob*& object)
{
    if (table().m_agDelete && object)
        table().m_agDelete(&object);
    object = nullptr;
}

// The curve's own box, or null.
inline ag_mmbox* AgBox(ag_curve* curve)
{
    return table().m_agBox && curve ? table().m_agBox(curve) : nullptr;
}

// The outline's line segments over a box (new[], the caller's), or null with
// count 0.
inline LineSeg* AgCurveLines(ag_curve* curve, const ilTile& box, int& count)
{
    count = 0;
    LineSeg* lines = table().m_agCurveLines && curve ? table().m_agCurveLines(curve, box, &count) : nullptr;
    if (!lines)
        count = 0;
    return lines;
}

// Walks one span with stamps spacing pixels apart; false when the host cannot.
inline bool AgStrokeSpan(ag_spline* span, double spacing, PntHostSpanStampFunction stamp, void* context,
                         int& stamps)
{
    stamps = 0;
    return table().m_agStrokeSpan && span && table().m_agStrokeSpan(span, spacing, stamp, context, &stamps) == 0;
}

} // namespace PntHost
