/*
 * Turns a point and an optional guess into a curve parameter. rma_clspt_crv sorts the object by
 * class, runs a LocalSearch from the guess, and turns to the exact search when the local one fails
 * or does not apply. Inside LocalSearch, newton either settles the result or yields two parameters
 * with their squared distances, bracket looks for a nearer point between them, and minimise
 * shrinks the interval round it. A last step moves a result at the seam to the end on the guess's
 * side.
 */
#include "agClosestPointDriver.h"

#include "agClosestPoint.h"
#include "agCurve.h"
#include "agCurveSetters.h"
#include "agDispatch.h"
#include "agEvalEntries.h"
#include "agMemory.h"
#include "agSpline.h"
#include "agTolerance.h"
#include "agTopologyRecords.h"
#include "agVector.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kLocalDimMin = 2;
// Probe and distance keep points in arrays of this size, so the dimension must be checked before a
// LocalSearch runs; rma_clspt_crv does this.
constexpr int kLocalDimMax = 16;
constexpr int kStackBreaks = 64;
// (3 - sqrt 5) / 2, the smaller part of a golden section.
constexpr double kGolden = 0.381966;
// A result farther than this share of the domain from the guess has crossed
// the seam of a closed curve.
constexpr double kSeamShare = 0.6;

enum class Kind
{
    Spline,
    Curve,
    Edge,
    Other
};

bool finite(const double* P, int dim)
{
    for (int i = 0; i < dim; ++i)
        if (!std::isfinite(P[i]))
            return false;
    return true;
}

// Point, derivative and squared distance of the curve at one parameter.
struct Probe
{
    double X[kLocalDimMax];
    double D[kLocalDimMax];
    double d2;
    double slope;  // (pt - X).D: its sign says on which side the foot lies
};

// Borrows the object and the point, which must outlive it, and owns only the heap array of break
// points; a copy would free that array twice, hence the deleted copy operations.
class LocalSearch
{
public:
    LocalSearch(ag_ob* ob, const double* pt, int dim, int limit) : m_ob(ob), m_pt(pt), m_dim(dim), m_limit(limit)
    {
    }
    ~LocalSearch()
    {
        if (m_heap)
            ag_dal_dbl(&m_heap, m_count + 1);
    }
    LocalSearch(const LocalSearch&) = delete;
    LocalSearch& operator=(const LocalSearch&) = delete;

    // True with *t at the foot found; otherwise *t may hold the last try.
    bool run(double* t)
    {
        if (!loadBreaks())
            return false;
        double lo = 0.0, dlo = 0.0, hi = 0.0, dhi = 0.0;
        switch (newton(t, &lo, &dlo, &hi, &dhi)) {
        case Phase::Found:
            return true;
        case Phase::Failed:
            return false;
        case Phase::Passed:
            break;
        }
        double tm = 0.0, dm = 0.0;
        if (!bracket(lo, dlo, hi, dhi, &tm, &dm))
            return false;
        *t = tm;
        return minimise(lo, hi, tm, dm, t);
    }

private:
    enum class Phase
    {
        Found,
        Failed,
        Passed  // the minimum lies between the last two steps
    };

    // The break points k[0 .. spans]: on the stack for fewer than 64 spans.
    bool loadBreaks()
    {
        const int count = ag_span_count(m_ob);
        if (count < 1)
            return false;
        // 63 spans need 64 break points and just fit m_local; 64 spans need 65 and go to the heap.
        if (count >= kStackBreaks && !(m_heap = ag_al_dbl(count + 1)))
            return false;
        m_count = count;
        m_k = m_heap ? m_heap : m_local;
        const int written = ag_span_vector(m_ob, m_k);
        if (written < 2 || written > count + 1)
            return false;
        m_spans = written - 1;
        return true;
    }

    bool evaluate(double t, int side, Probe* p) const
    {
        double* out[2] = {p->X, p->D};
        if (ag_eval1_n(m_ob, side, 1, out, t) < 0)
            return false;
        p->d2 = ag_v_dist2(p->X, m_pt, m_dim);
        p->slope = ag_v_difdot(m_pt, p->X, p->D, m_dim);
        return true;
    }

    bool distance(double t, double* d2) const
    {
        double X[kLocalDimMax];
        if (ag_eval1_0(m_ob, X, t) < 0)
            return false;
        *d2 = ag_v_dist2(X, m_pt, m_dim);
        return true;
    }

    bool empty(int i) const { return !(m_k[i + 1] > m_k[i]); }

    // The span of positive length holding f; the last one from its end on.
    int spanOf(double f) const
    {
        // With breaks 0, 0, 1, 2 the value 0 gives span 1, and the values 1 and 2 give span 2. The
        // second loop steps back over empty spans at the end of the vector.
        int i = 0;
        while (i < m_spans - 1 && (f >= m_k[i + 1] || empty(i)))
            ++i;
        while (i > 0 && empty(i))
            --i;
        return i;
    }

    Phase newton(double* t, double* lo, double* dlo, double* hi, double* dhi)
    {
        const double first = m_k[0], last = m_k[m_spans];
        double f = std::clamp(*t, first, last);
        int i = spanOf(f);
        double previous = 0.0, dPrevious = 0.0;
        bool firstSign = false;
        for (int step = 0; step < m_limit; ++step) {
            // The derivative from the side of the span's middle, so that a step
            // from a break point looks into the span it lies in.
            const double middle = (m_k[i] + m_k[i + 1]) / 2;
            const double eps = (m_k[i + 1] - m_k[i]) * std::sqrt(AG_tol_mach);
            Probe p;
            if (!evaluate(f, f > middle ? -1 : 1, &p))
                return Phase::Failed;
            const double dd = ag_v_len2(p.D, m_dim);
            if (dd == 0.0)
                return Phase::Failed;
            // The Newton step with the second derivative left out, exact on a line of constant
            // speed: for X = (2t, 0), the point (3, 1) and t = 0 the slope is 6, dd is 4 and v is
            // 1.5, the foot itself.
            const double v = p.slope / dd;
            // A step that would leave the domain from its first or last break point means that
            // this end is the nearest place locally, so it counts as found.
            if (std::fabs(v) <= eps || (f == first && v < 0.0) || (f == last && v > 0.0)) {
                *t = f;
                return Phase::Found;
            }
            // The first step fixes the direction of travel. A later rise in distance or turn of
            // direction shows that a minimum was stepped over, so the last two parameters become
            // the bracket.
            if (step == 0) {
                firstSign = v > 0.0;
            } else if (p.d2 > dPrevious || (v > 0.0) != firstSign) {
                *lo = previous;
                *dlo = dPrevious;
                *hi = f;
                *dhi = p.d2;
                if (*lo > *hi) {
                    std::swap(*lo, *hi);
                    std::swap(*dlo, *dhi);
                }
                return *lo < *hi ? Phase::Passed : Phase::Failed;
            }
            previous = f;
            dPrevious = p.d2;
            f += v;
            // A step goes no further than the far end of the next span that has length, which
            // keeps the search by the guess. With breaks 0, 1, 2, 3 a step from 0.5 to 2.5 is cut
            // to 2.
            if (f < m_k[i]) {
                if (i == 0) {
                    f = first;
                } else {
                    do
                        --i;
                    while (i > 0 && empty(i));
                    f = std::max(f, m_k[i]);
                }
            } else if (f > m_k[i + 1]) {
                int next = i + 1;
                while (next < m_spans && empty(next))
                    ++next;
                if (next >= m_spans) {
                    f = last;
                } else {
                    i = next;
                    f = std::min(f, m_k[i + 1]);
                }
            }
        }
        *t = f;
        return Phase::Failed;
    }

    // Halves towards the foot until a point inside [lo, hi] is nearer than
    // both ends.
    bool bracket(double lo, double dlo, double hi, double dhi, double* tm, double* dm) const
    {
        double x = (lo + hi) / 2;
        for (int n = 0; n < m_limit; ++n) {
            Probe p;
            if (!evaluate(x, 1, &p))
                return false;
            if (p.d2 < dlo && p.d2 < dhi) {
                *tm = x;
                *dm = p.d2;
                return true;
            }
            // lo and hi stay fixed and only x moves. From 0 and 1 a negative slope takes x from
            // 0.5 to 0.25, and a positive one there takes it to 0.625.
            x = p.slope < 0.0 ? (x + lo) / 2 : (x + hi) / 2;
        }
        return false;
    }

    // A minimum of the squared distance over [a, b] from x, by golden sections
    // and parabolic steps, with distances alone.
    bool minimise(double a, double b, double x, double fx, double* t) const
    {
        const double root = std::sqrt(AG_tol_mach);
        const double floor = (std::fabs(x) + std::fabs(b - a)) * root;
        // Brent's method: x is the best point so far, w the second best and v the previous w. d is
        // the latest step; e is the one before it or, after a golden section, the length of the
        // part divided.
        double w = x, v = x, fw = fx, fv = fx;
        double d = 0.0, e = 0.0;
        for (int n = 0;; ++n) {
            const double xm = (a + b) / 2;
            const double tol1 = std::fabs(x) * root + floor;
            const double tol2 = 2 * tol1;
            if (std::fabs(x - xm) <= tol2 - (b - a) / 2) {
                *t = x;
                return true;
            }
            if (n >= m_limit) {
                *t = x;
                return false;
            }
            bool golden = true;
            if (std::fabs(e) > tol1) {
                // The parabola through x, w and v.
                double r = (x - w) * (fx - fv);
                double q = (x - v) * (fx - fw);
                // p / q becomes the way from x to the vertex. For (u - 1) squared with x = 0, w =
                // 3, v = -1: r = 9, q = -3, p = 24, then q = -24, made positive 24, so d = 1.
                double p = (x - v) * q - (x - w) * r;
                q = 2 * (q - r);
                if (q > 0)
                    p = -p;
                q = std::fabs(q);
                const double previous = e;
                e = d;
                // The vertex counts only inside (a, b) and with a step below half the one before
                // last, which forces the steps to shrink; a zero q fails the test too. Otherwise a
                // golden section follows.
                if (std::fabs(p) < std::fabs(0.5 * q * previous) && p > q * (a - x) && p < q * (b - x)) {
                    d = p / q;
                    const double u = x + d;
                    if (u - a < tol2 || b - u < tol2)
                        d = std::copysign(tol1, xm - x);
                    golden = false;
                }
            }
            if (golden) {
                e = x >= xm ? a - x : b - x;
                d = kGolden * e;
            }
            const double u = std::fabs(d) >= tol1 ? x + d : x + std::copysign(tol1, d);
            double fu = 0.0;
            if (!distance(u, &fu))
                return false;
            // The worse of x and u becomes an end of the interval, so the best point stays within
            // it.
            if (fu <= fx) {
                (u >= x ? a : b) = x;
                v = w;
                fv = fw;
                w = x;
                fw = fx;
                x = u;
                fx = fu;
            } else {
                (u < x ? a : b) = u;
                if (fu <= fw || w == x) {
                    v = w;
                    fv = fw;
                    w = u;
                    fw = fu;
                } else if (fu <= fv || v == x || v == w) {
                    v = u;
                    fv = fu;
                }
            }
        }
    }

    ag_ob* m_ob;
    const double* m_pt;
    int m_dim;
    int m_limit;
    double m_local[kStackBreaks];
    double* m_heap = nullptr;
    double* m_k = nullptr;
    int m_count = 0;  // the span count asked for: the heap array holds one more
    int m_spans = 0;
};

// The failure code of a search that found nothing.
int failure(Kind kind, bool local)
{
    if (local)
        return kind == Kind::Spline ? -2 : kind == Kind::Other ? -4 : -3;
    return kind == Kind::Spline ? -5 : -6;
}

} // namespace

int rma_clspt_crv(ag_ob* ob, const double* pt, int max_iter, double* t)
{
    if (!ob || !pt || !t || !ag_get_class_record(unsigned(ob->id)))
        return -1;
    Kind kind = Kind::Other;
    ag_curve* curve = nullptr;
    bool reversed = false;
    int form = 0, dim = 0;
    switch (ob->id) {
    case AG_SPLINE_ID: {
        ag_spline* bs = static_cast<ag_spline*>(ob);
        kind = Kind::Spline;
        form = ag_get_form_bs(bs);
        dim = bs->dim;
        break;
    }
    case AG_CURVE_ID:
        kind = Kind::Curve;
        curve = static_cast<ag_curve*>(ob);
        break;
    case AG_TEDGE_ID: {
        ag_tedge* te = static_cast<ag_tedge*>(ob);
        if (!(curve = ag_edge_of_te(te)))
            return -1;
        kind = Kind::Edge;
        reversed = te->revedge > 0;
        break;
    }
    default:
        dim = ag_dim(ob);
        break;
    }
    if (curve) {
        form = ag_get_form_crv(curve);
        dim = curve->dim;
    }

    const bool local = max_iter > 0;
    if (dim < 1 || !finite(pt, dim) || (local && !std::isfinite(*t)))
        return failure(kind, local);
    // Kept because the local search overwrites *t and the seam test below still needs the guess.
    const double guess = local ? *t : 0.0;
    bool found = false;
    if (local && dim >= kLocalDimMin && dim <= kLocalDimMax) {
        LocalSearch search(ob, pt, dim, std::max(max_iter, 5));
        found = search.run(t);
    }

    int result = 0;
    if (!found) {
        double x = 0.0;
        int err = 0;
        int ok = 0;
        // The exact search sees the edge's curve and not the edge, so its parameter changes sign
        // for a reversed edge; the local search evaluated the edge itself and needs no change.
        if (kind == Kind::Spline)
            ok = ag_cls_pt_bs(static_cast<ag_spline*>(ob), pt, &x, &err);
        else if (curve)
            ok = ag_cls_pt_crv(curve, pt, &x, &err);
        if (!ok)
            return failure(kind, local);
        *t = reversed ? -x : x;
        result = err;
    }

    double range[2];
    // On the domain 0 to 1 with guess 0.9, a result of 0 is 0.9 away, more than 0.6, and becomes
    // 1. A far result that is not at an end is kept.
    if (form > 0 && local && ag_domain(ob, range) == 0) {
        const double length = range[1] - range[0];
        const double near = std::max(1.0, length) * AG_tol_knot;
        if (std::fabs(*t - guess) > kSeamShare * length) {
            if (std::fabs(*t - range[0]) <= near)
                *t = range[1];
            else if (std::fabs(*t - range[1]) <= near)
                *t = range[0];
        }
    }
    return result;
}
