#pragma once

#include <functional>

#include "qoReference.h"
#include "qoReferenceCount.h"

// What a stroke along a guide needs of the curve geometry: the guide tools
// hand over a spline, and the stroke measures and walks the curve made of it.
// The geometry library supplies the implementation; strokes see only these
// calls.
namespace npc {

class GuideCurve;

// A guide's spline, shared between the guide tool and the stroke parameters.
class GuideSpline : public qo::ReferenceCount
{
public:
    ~GuideSpline() override;

    // An independent copy (ag_bs_copy).
    virtual qo::Reference<GuideSpline> copy() const = 0;
    // A new curve made of the spline (ag_crv_bs).
    virtual qo::Reference<GuideCurve> makeCurve() const = 0;
    // Calls map on the (x, y) of every control point, in order, which it may change.
    virtual void mapControlPoints(const std::function<void(double& x, double& y)>& map) = 0;
};

// A curve measured by arc length from its start.  Evaluation keeps state in
// the curve (like the geometry library's current span), so a curve is used by
// one stroke at a time.
class GuideCurve : public qo::ReferenceCount
{
public:
    ~GuideCurve() override;

    // Whether its ends meet (ag_q_crv_clsd).
    virtual bool isClosed() = 0;
    // Its whole arc length (ag_len_crv).
    virtual double length() = 0;
    // The arc length up to the curve point nearest (x, y) (Ag_get_crv_length_to_pt).
    virtual double lengthToPoint(double x, double y) = 0;
    // The point at arc length s, and the curve parameter there, which the
    // caller keeps for the tangent (ag_crvp_fs_crv).
    virtual void pointAtLength(double s, double& x, double& y, double& parameter) = 0;
    // The tangent at a curve parameter, not normalised (Ag_evaluate_crv_tangent).
    virtual void tangent(double parameter, double& dx, double& dy) = 0;
};

} // namespace npc
