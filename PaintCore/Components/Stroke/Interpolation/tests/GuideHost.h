#pragma once

#include <utility>
#include <vector>

#include "PntCallBackTable.h"
#include "agShared.h"

// Acts as the geometry host of the engine for its lifetime: the geometry slots
// of the callback table point at the curve library's own functions, as the
// application's table does.
class GuideHost
{
public:
    GuideHost();

private:
    PntScopedCallBacks m_scope;
};

// Guides as the guide tools hand them over, in screen coordinates.
// The segment from (x0, y0) to (x1, y1).
qo::Reference<AgSplineRef> straightGuide(double x0, double y0, double x1, double y1);
// The polyline through the points, closed when the last is the first.
qo::Reference<AgSplineRef> polylineGuide(const std::vector<std::pair<double, double>>& points);
// A circle of four rational quadratic arcs round (cx, cy), its seam at angle 0,
// running counter-clockwise.
qo::Reference<AgSplineRef> circleGuide(double cx, double cy, double r);
// A closed rational cubic of eight spans round (cx, cy), radius about r, its
// last control point repeating the first, as the French-curve templates are.
qo::Reference<AgSplineRef> closedCubicGuide(double cx, double cy, double r);

// The arc length along the guide from its start to its point nearest (x, y),
// and its whole length.
double lengthAlong(const qo::Reference<AgSplineRef>& guide, double x, double y);
double guideLength(const qo::Reference<AgSplineRef>& guide);
