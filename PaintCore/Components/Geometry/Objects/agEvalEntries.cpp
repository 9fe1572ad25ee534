#include "agEvalEntries.h"

#include "agBreakPoints.h"
#include "agDispatch.h"
#include "agObject.h"
#include "agTolerance.h"

#include <cmath>

namespace {

// The record of an object of a class at or below `level`, or null.
ag_class_record* recordOf(ag_ob* ob, int level)
{
    if (!ob)
        return nullptr;
    ag_class_record* r = ag_get_class_record(unsigned(ob->id));
    // A class right below `level`, as every curve and surface class is, needs
    // no walk up its ancestors.
    if (r && r->parent == level && level != 0 && ag_get_class_record(unsigned(level)))
        return r;
    return ag_child(unsigned(ob->id), level) ? r : nullptr;
}

int domainOf(ag_ob* ob, double range[2])
{
    ag_class_record* r = recordOf(ob, AG_POB_ID);
    return r && r->domain ? r->domain(ob, range) : -1;
}

// ag_eval1_n's work.
template <class Record>
[[gnu::always_inline]] inline int evalCurveOf(ag_ob* ob, int side, int n, double** P, double t, Record record)
{
    ag_class_record* r = record();
    if (!r || !r->eval || n < 0 || !P || !std::isfinite(t))
        return -1;
    int order = n;
    while (order >= 0 && !P[order])
        --order;
    if (order < 0)
        return 0;
    return r->eval(ob, side, order, P, t);
}

// ag_eval1_n's work for any object: out of line, so that the entries keep
// nothing for the walk up a class's ancestors that a class right below the
// curves' does not take.
[[gnu::noinline]] int evalAnyCurve(ag_ob* ob, int side, int n, double** P, double t)
{
    return evalCurveOf(ob, side, n, P, t, [ob] { return recordOf(ob, AG_POB1_ID); });
}

// ag_eval1_n's work, written into each entry of a fixed order, where the
// order's checks fold away and no second call is made.
[[gnu::always_inline]] inline int evalCurve(ag_ob* ob, int side, int n, double** P, double t)
{
    ag_class_record* r = ob ? ag_get_class_record(unsigned(ob->id)) : nullptr;
    if (!r || r->parent != AG_POB1_ID || !ag_get_class_record(AG_POB1_ID))
        return evalAnyCurve(ob, side, n, P, t);
    return evalCurveOf(ob, side, n, P, t, [r] { return r; });
}

// The record of a curve class right below the curves' that evaluates from
// above by its own slot (eval_above), else null.
[[gnu::always_inline]] inline ag_class_record* aboveRecord(ag_ob* ob)
{
    ag_class_record* r = ob ? ag_get_class_record(unsigned(ob->id)) : nullptr;
    return r && r->eval_above && r->parent == AG_POB1_ID && ag_get_class_record(AG_POB1_ID) ? r : nullptr;
}

// ag_eval1_0's and ag_eval1_1's work (n 0 or 1) through eval, where the class
// has no slot of its own: out of line, so that the entries keep no frame for
// the slot's call.
[[gnu::noinline]] int evalAboveThroughEval(ag_ob* ob, int n, double* P, double* D1, double t)
{
    double* D[2] = {P, D1};
    return evalCurve(ob, 1, n, D, t);
}

} // namespace

int ag_eval1_n(ag_ob* ob, int side, int n, double** P, double t)
{
    return evalCurve(ob, side, n, P, t);
}

int ag_eval1_0(ag_ob* ob, double* P, double t)
{
    if (ag_class_record* r = aboveRecord(ob))
        return P ? r->eval_above(ob, P, nullptr, t) : std::isfinite(t) ? 0 : -1;
    return evalAboveThroughEval(ob, 0, P, nullptr, t);
}

int ag_eval1_1(ag_ob* ob, double* P, double* D1, double t)
{
    if (ag_class_record* r = aboveRecord(ob))
        return P || D1 ? r->eval_above(ob, P, D1, t) : std::isfinite(t) ? 0 : -1;
    return evalAboveThroughEval(ob, 1, P, D1, t);
}

int ag_eval1_2(ag_ob* ob, double* P, double* D1, double* D2, double t)
{
    double* D[3] = {P, D1, D2};
    return evalCurve(ob, 1, 2, D, t);
}

int ag_evalb1_0(ag_ob* ob, double* P, double t)
{
    double* D[1] = {P};
    return evalCurve(ob, -1, 0, D, t);
}

int ag_evalb1_1(ag_ob* ob, double* P, double* D1, double t)
{
    double* D[2] = {P, D1};
    return evalCurve(ob, -1, 1, D, t);
}

int ag_span_count(ag_ob* ob)
{
    ag_class_record* r = recordOf(ob, AG_POB1_ID);
    return r && r->span_count ? r->span_count(ob) : -1;
}

int ag_span_vector(ag_ob* ob, double* T)
{
    ag_class_record* r = recordOf(ob, AG_POB1_ID);
    return r && r->span_vector && T ? r->span_vector(ob, T) : -1;
}

ag_ob* ag_divide1(ag_ob* ob, double t)
{
    ag_class_record* r = recordOf(ob, AG_POB1_ID);
    double range[2];
    if (!r || !r->divide || !std::isfinite(t) || domainOf(ob, range) != 0)
        return nullptr;
    const double tol = std::fabs((range[1] - range[0]) * AG_tol_knot);
    if (t <= range[0] + tol)
        return nullptr;
    if (t >= range[1] - tol)
        return ob;
    return r->divide(ob, t);
}

ag_ob* ag_trim1(ag_ob* ob, double a, double b)
{
    double range[2];
    if (!recordOf(ob, AG_POB1_ID) || !std::isfinite(a) || !std::isfinite(b) || domainOf(ob, range) != 0)
        return nullptr;
    const double t0 = range[0], t1 = range[1];
    const double tol = std::fabs((t1 - t0) * AG_tol_knot);
    // Nothing of the curve lies in an interval beyond either end of the domain.
    if (tol >= b - a || b <= t0 + tol || a >= t1 - tol)
        return nullptr;
    ag_ob* copy = ag_copy(ob);
    if (!copy)
        return nullptr;
    if (t0 + tol < a && a < t1 - tol && domainOf(copy, range) == 0) {
        const double tolA = std::fabs((range[1] - range[0]) * AG_tol_knot);
        if (a > range[0] + tolA && a < range[1] - tolA) {
            // A cut that fails must not pass the whole curve off as the piece.
            ag_ob* before = ag_divide1(copy, a);
            if (!before || before == copy) {
                ag_delete(&copy);
                return nullptr;
            }
            ag_delete(&before);
        }
    }
    if (t0 + tol < b && b < t1 - tol) {
        if (domainOf(copy, range) != 0) {
            ag_delete(&copy);
            return nullptr;
        }
        const double tolB = std::fabs((range[1] - range[0]) * AG_tol_knot);
        if (b <= range[0] + tolB) {
            ag_delete(&copy);
            return nullptr;
        }
        if (b < range[1] - tolB) {
            ag_ob* before = ag_divide1(copy, b);
            if (!before || before == copy) {
                ag_delete(&copy);
                return nullptr;
            }
            ag_delete(&copy);
            return before;
        }
    }
    return copy;
}

int ag_eval2_n(ag_ob* srf, int quadrant, int nd, double** out, double u, double v)
{
    ag_class_record* r = recordOf(srf, AG_POB2_ID);
    if (!r || !r->eval2 || nd < 0 || !out || !std::isfinite(u) || !std::isfinite(v))
        return -1;
    return r->eval2(srf, quadrant, nd, out, u, v);
}

int ag_eval2_0(ag_ob* ob, double* P, double u, double v)
{
    double* out[1] = {P};
    return ag_eval2_n(ob, 1, 0, out, u, v);
}

int ag_eval2_1(ag_ob* ob, double* P, double* Su, double* Sv, double u, double v)
{
    double* out[3] = {P, Su, Sv};
    return ag_eval2_n(ob, 1, 1, out, u, v);
}

int ag_eval2_2(ag_ob* ob, double* P, double* Su, double* Sv, double* Suu, double* Suv, double* Svv, double u,
               double v)
{
    double* out[6] = {P, Su, Sv, Suu, Suv, Svv};
    return ag_eval2_n(ob, 1, 2, out, u, v);
}

ag_ob* ag_onetwo(ag_ob* ob, int direction, double s)
{
    ag_class_record* r = recordOf(ob, AG_POB2_ID);
    double range[4];
    if (!r || !r->divide2 || (direction != 1 && direction != 2) || !std::isfinite(s) || domainOf(ob, range) != 0)
        return nullptr;
    const double lo = direction == 1 ? range[0] : range[1];
    const double hi = direction == 1 ? range[2] : range[3];
    const double tol = (hi - lo) * AG_tol_knot;
    if (s < lo - tol || s > hi + tol)
        return nullptr;
    return r->divide2(ob, direction, s);
}

int ag_span2_count(ag_ob* ob, int* nu, int* nv)
{
    ag_class_record* r = recordOf(ob, AG_POB2_ID);
    return r && r->span2_count && nu && nv ? r->span2_count(ob, nu, nv) : -1;
}

int ag_span2_vector(ag_ob* ob, double* U, double* V)
{
    ag_class_record* r = recordOf(ob, AG_POB2_ID);
    return r && r->span2_vector ? r->span2_vector(ob, U, V) : -1;
}

int ag_display_pob2(ag_ob* ob)
{
    int counts[2] = {0, 0};
    if (ag_span2_count(ob, &counts[0], &counts[1]) < 0)
        return -1;
    const int k = ag_display_density_get() + 1;
    int result = 0;
    for (int direction = 1; direction <= 2; ++direction) {
        const int spans = counts[direction - 1];
        if (spans <= 0)
            return result;
        agBreakPoints breaks(spans);
        double* T = breaks.values();
        if (!T || ag_span2_vector(ob, direction == 1 ? T : nullptr, direction == 2 ? T : nullptr) < 0)
            return -1;
        for (int s = 0; s < spans; ++s)
            for (int j = 0; j < k; ++j) {
                if (s == 0 && j == 0)
                    continue;
                ag_ob* iso = ag_onetwo(ob, direction, T[s] + j * (T[s + 1] - T[s]) / k);
                if (!iso || ag_display(iso) < 0)
                    result = -1;
                ag_delete(&iso);
            }
    }
    return result;
}

int ag_display_density_get()
{
    // No operation changes the density.
    return 0;
}

int ag_close_point(ag_ob* ob, const double* P, double* params)
{
    ag_class_record* r = recordOf(ob, AG_POB_ID);
    return r && r->close_point && P && params ? r->close_point(ob, P, params) : -1;
}

int ag_domain(ag_ob* ob, double* domain)
{
    ag_class_record* r = recordOf(ob, AG_POB_ID);
    return r && r->domain && domain ? r->domain(ob, domain) : -1;
}

int ag_domain_dim(ag_ob* ob)
{
    ag_class_record* r = recordOf(ob, AG_POB_ID);
    return r ? r->domain_dim : -1;
}

int ag_point_on(ag_ob* ob, const double* P, double* params, double tol)
{
    ag_class_record* r = recordOf(ob, AG_POB_ID);
    return r && r->point_on && P && params ? r->point_on(ob, P, params, tol) : -1;
}
