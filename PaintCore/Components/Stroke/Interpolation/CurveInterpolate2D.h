#pragma once

#include "Interpolate2D.h"
#include "agShared.h"
#include "qoReference.h"

// A path along a guide curve: each path point is taken to the arc length of
// the curve point nearest it, and steps walk the curve between consecutive
// arc lengths.  On a closed curve a walk of more than half the length goes
// the other way, across the curve's seam.  The curve geometry is reached
// through the host's callback table, on the main thread.
class CurveInterpolate2D : public Interpolate2D
{
public:
    // Follows a curve made of a copy of the spline; a null spline gives a path
    // that never yields a step.
    explicit CurveInterpolate2D(const qo::Reference<AgSplineRef>& spline);

    void add_point(const point& p) override;
    bool interpolate(float step, point& out, float* t) override;
    bool interpolate(point& out, float* t) override;
    bool dir(float& dx, float& dy) override;
    int kind() const override { return kCurve; }

private:
    // s brought onto the curve: wrapped round a closed one, clamped to an open one.
    double onCurve(double s) const;
    void evaluate(double s, point& out);

    int m_count = 0;
    double m_start = 0;   // arc lengths of the current segment's ends
    double m_end = 0;
    double m_current = 0; // arc length of the last position
    double m_parameter = 0; // curve parameter of the last evaluation
    double m_total = 0;
    qo::Reference<AgCurveRef> m_curve;
    bool m_started = false;
    bool m_closed = false;
};
