/*
 * Adds up the signed area under a 2-D curve, spline by spline, along either the control polygon or
 * sampled points. Both ways feed their points in order to a Sum, which is halved at the end.
 */
#include "agTedgeDeltaArea.h"

#include "agControlPoint.h"
#include "agCurve.h"
#include "agEval.h"
#include "agSpline.h"

#include <algorithm>

namespace {

// Round the unit square from (0, 0) counter-clockwise, only the top edge adds: (1 + 1)(1 - 0) = 2,
// halved to 1.
struct Sum
{
    double s = 0.0;
    bool started = false;
    double x = 0.0, y = 0.0;

    void to(const double* P)
    {
        if (started)
            s += (y + P[1]) * (x - P[0]);
        x = P[0];
        y = P[1];
        started = true;
    }
};

bool polygonPoints(ag_spline* bs, Sum& sum)
{
    double P[2];
    if (ag_eval_bs_0(bs, P, *bs->node0->t) < 0)
        return false;
    sum.to(P);
    // This is the number of control points; the loop takes only the inner ones, since both ends
    // are evaluated.
    const int points = bs->degree + bs->span_count;
    ag_cnode* node = bs->node0->next;
    for (int i = 1; i < points - 1 && node; ++i, node = node->next) {
        if (ag_cp_cartesian(node->Pw, 2, bs->rat, P) <= 0.0 && bs->rat != 0)
            return false;
        sum.to(P);
    }
    if (ag_eval_bs_0(bs, P, *bs->noden->t) < 0)
        return false;
    sum.to(P);
    return true;
}

// The control polygon leaves the spline's evaluation cursor where it was.
bool polygon(ag_spline* bs, Sum& sum)
{
    ag_cnode* cursor = bs->node;
    const bool done = polygonPoints(bs, sum);
    bs->node = cursor;
    return done;
}

bool sampled(ag_spline* bs, int steps, Sum& sum)
{
    double P[2];
    if (ag_eval_bs_0(bs, P, *bs->node0->t) < 0)
        return false;
    sum.to(P);
    for (ag_cnode* node = bs->node0; node != bs->noden; node = node->next) {
        const double a = *node->t, b = *node->next->t;
        // A repeated knot makes an empty span.
        if (a == b)
            continue;
        for (int k = 1; k <= steps; ++k) {
            // The last step takes b itself, so rounding cannot miss the knot.
            const double t = k == steps ? b : a + (b - a) * k / steps;
            if (ag_eval_bs_0(bs, P, t) < 0)
                return false;
            sum.to(P);
        }
    }
    return true;
}

} // namespace

int ag_get_te_delta_area(ag_curve* curve, double* area, int n)
{
    if (!curve || !curve->bs0 || curve->dim != 2)
        return -1;
    int spans = 0;
    ag_spline* bs = curve->bs0;
    do {
        spans += bs->span_count;
        bs = bs->next;
    } while (bs && bs != curve->bs0);
    // With n 10 and 4 spans, each gets 10 / 4 + 1 = 3 steps.
    const int steps = n > 0 ? std::min(n, n / std::max(spans, 1) + 1) : 0;
    double total = 0.0;
    bs = curve->bs0;
    do {
        Sum sum;
        if (!(n > 0 ? sampled(bs, steps, sum) : polygon(bs, sum)))
            return -1;
        total += sum.s;
        bs = bs->next;
    } while (bs && bs != curve->bs0);
    *area = 0.5 * total;
    return 0;
}
