/*
 * Runs a bounded Newton iteration on the signed distance from a curve point to a plane, held
 * inside one span. SpanPlane bundles the spline, the pinned node and the plane, so that the Newton
 * loop and, through the static callback, ag_zeroin2 measure the same function. Each evaluation
 * writes bs->node, so the entry function saves it first and restores it after the loop.
 */
#include "agSpanPlane.h"

#include "agCpList.h"
#include "agCurveRecords.h"
#include "agCurveSetters.h"
#include "agEvalPower.h"
#include "agEvalSpan.h"
#include "agLimits.h"
#include "agSpline.h"
#include "agTolerance.h"
#include "agVector.h"
#include "agZeroin.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kEvaluations = 17;
constexpr int kBracketFrom = 6;

struct SpanPlane
{
    ag_spline* bs;
    ag_cnode* node;
    const double* P0;
    const double* N;
    double D[AG_MAX_DIM];

    bool power() const { return bs->ctype == AG_POWER || bs->ctype == AG_POWER01; }

    // X and X' at t; false when the span cannot be evaluated.
    bool eval(double t, double* X, double* D1)
    {
        bs->node = node;
        if (power()) {
            ag_cpoint c[2];
            return ag_eval_pow(t, D1 ? 1 : 0, bs, ag_set_cp1(&c[0], &c[1], X, D1 ? D1 : D)) == 0;
        }
        return (D1 ? ag_eval_span_1(bs, X, D1, t) : ag_eval_span_0(bs, X, t)) == 0;
    }

    double distance(const double* X) const { return ag_v_difdot(P0, X, N, bs->dim); }

    static double at(void* data, double t)
    {
        SpanPlane* s = static_cast<SpanPlane*>(data);
        double X[AG_MAX_DIM];
        return s->eval(t, X, nullptr) ? s->distance(X) : NAN;
    }
};

bool finite(const double* v, int n)
{
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i]))
            return false;
    return true;
}

} // namespace

int ag_x_esp_pln_it(ag_spline* bs, double* t, const double* P0, const double* N, double* X, double tol)
{
    if (!bs || !t || !P0 || !N || !X || !bs->node || !bs->node->next || !bs->node->t || !bs->node->next->t ||
        bs->dim < 1 || bs->dim > AG_MAX_DIM || !std::isfinite(*t) || !finite(P0, bs->dim) || !finite(N, bs->dim))
        return 0;
    ag_cnode* saved = bs->node;
    SpanPlane span{bs, saved, P0, N, {}};
    double ta = *saved->t, tb = *saved->next->t;
    if (bs->ctype == AG_POWER01) {
        ta = 0.0;
        tb = 1.0;
    }
    const double guess = *t;
    double next = guess, previousT = guess, previousF = 0.0;
    int result = 0;
    bool parallel = false;
    for (int k = 1; k <= kEvaluations; ++k) {
        // Evaluations 15 and 16 sample the two ends whatever Newton proposed; a sign change
        // between them, or between the 14th point and tb, then brackets the root below.
        const double x = k == 15 ? tb : k == 16 ? ta : next;
        double D1[AG_MAX_DIM];
        if (!span.eval(x, X, D1))
            break;
        const double f = span.distance(X), slope = ag_v_dot(D1, N, bs->dim);
        // Written as a negated >= so that a NaN slope also stops here instead of reaching the
        // division.
        if (!(std::fabs(slope) >= AG_tol_machsqrt)) {
            parallel = true;
            break;
        }
        // f falls at the rate slope, so Newton's -f/f' becomes +f/slope: f = 0.2 with slope 0.4
        // moves t up by 0.5. A step leaving the span is halved and clamped, or goes to the other
        // end when x already sits on the end it would cross.
        const double step = f / slope, tn = x + step;
        if (tn < ta)
            next = x <= ta ? tb : std::max(x + 0.5 * step, ta);
        else if (tn > tb)
            next = x >= tb ? ta : std::min(x + 0.5 * step, tb);
        else
            next = tn;
        // The first five evaluations are left to Newton alone; from the sixth, a strict sign
        // change between consecutive points hands over to the bracketing finder.
        if (k >= kBracketFrom && std::fabs(f) >= tol && ((f < 0.0 && previousF > 0.0) || (f > 0.0 && previousF < 0.0))) {
            *t = ag_zeroin2(SpanPlane::at, &span, previousT, x, previousF, f, tol);
            span.eval(*t, X, nullptr);
            result = k;
            break;
        }
        if (std::fabs(f) < tol) {
            *t = next;
            span.eval(next, X, nullptr);
            result = k;
            break;
        }
        previousT = x;
        previousF = f;
    }
    if (result == 0 && !parallel)
        span.eval(guess, X, nullptr);
    bs->node = saved;
    return result;
}
