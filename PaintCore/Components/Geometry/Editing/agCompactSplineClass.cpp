#include "agCompactSplineClass.h"

#include "agCompactSpline.h"
#include "agCompactSplineObject.h"
#include "agDispatch.h"
#include "agEvalEntries.h"
#include "agSpline.h"
#include "agSplineClass.h"

namespace {

// Answers a query on a spline made from the object's compact spline; 0 for an
// empty object, -1 when the spline cannot be made.
template <typename Query>
int onSpline(ag_ob* ob, Query query)
{
    const qoAG::agCompactSpline* cs = static_cast<ag_compact_spline*>(ob)->compact;
    if (!cs)
        return 0;
    ag_spline* full = cs->toAG();
    if (!full)
        return -1;
    const int result = query(full);
    ag_delete(&full);
    return result;
}

int closePoint(ag_ob* ob, const double* P, double* t)
{
    return onSpline(ob, [&](ag_spline* bs) { return ag_close_point(bs, P, t); });
}

int pointOn(ag_ob* ob, const double* P, double* t, double tol)
{
    return onSpline(ob, [&](ag_spline* bs) { return ag_point_on(bs, P, t, tol); });
}

int display(ag_ob* ob)
{
    return onSpline(ob, [](ag_spline* bs) { return ag_display_bs(bs); });
}

} // namespace

void AGI_compact_spline_class_methods(ag_class_record* r)
{
    r->close_point = closePoint;
    r->point_on = pointOn;
    r->display = display;
}
