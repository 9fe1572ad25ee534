#pragma once

#include "Interpolate2D.h"
#include "Smooth.h"
#include "qoReferenceCount.h"

// The smoothing filter on its own, for the paint manager's point smoother:
// each point added makes n smoothed sub-points to be read back in order.
class Smooth2D : public qo::ReferenceCount
{
public:
    using point = Interpolate2D::point;

    Smooth2D(float lag, float damping, int n);

    // The first point only starts the filters and makes no sub-points.
    void add_point(const point& p);
    // The next sub-point; false when none is left.
    bool interpolate(point& out);

private:
    Smooth m_smoothX;
    Smooth m_smoothY;
    SmoothBuffer m_bufferX;
    SmoothBuffer m_bufferY;
    int m_n;
    int m_read = 0;
    int m_count = 0;
};
