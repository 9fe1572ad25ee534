/*
 * Finds the zeros of a scalar spline by reducing it to a polynomial spline with the same sign and
 * walking its spans of positive length from left to right. The signs of a span's control values
 * decide whether it is an interval of zeros, can vanish at its knots alone, or has to go through
 * its Bezier coefficients and the root finder. Zeros collects the records in that order, which
 * both the merging of a knot's two reports and the joining of adjacent intervals rely on. A last
 * pass sets the orders of contact.
 */
#include "agBsZeros.h"

#include "agAllocate.h"
#include "agBezRoots.h"
#include "agBezStore.h"
#include "agEvalSpan.h"
#include "agLimits.h"
#include "agSpanForm.h"
#include "agSpline.h"
#include "agSplineAlgebra.h"
#include "agTolerance.h"

#include <algorithm>
#include <cmath>
#include <vector>

int ag_db_bspt(ag_bspt** list)
{
    if (!list || !*list)
        return 1;
    ag_bspt* p = *list;
    // The caller may hold any record of the list, so go back to the head first.
    while (p->prev)
        p = p->prev;
    while (p) {
        // Read before the record is freed, as the link goes with it.
        ag_bspt* next = p->next;
        AGI_free_record(&p);
        p = next;
    }
    *list = nullptr;
    return 0;
}

namespace {

// The list being built, with its tail.
struct Zeros
{
    ag_bspt* head = nullptr;
    ag_bspt* tail = nullptr;
    // Set once a record or a conversion is refused; ag_zeros_bs_tol then frees the partial list
    // and returns null.
    bool failed = false;

    void add(double t, int order, int side0, int side1, int pos, int pt)
    {
        ag_bspt* p = AGI_alloc_record<ag_bspt>();
        if (!p) {
            failed = true;
            return;
        }
        *p = ag_bspt{nullptr, tail, t, order, side0, side1, pos, pt};
        (tail ? tail->next : head) = p;
        tail = p;
    }
    // Exact comparison works because callers snap a zero at a knot to the knot's own value. The
    // earlier span's record wins, so such a zero keeps pos 1 and that span's sides.
    void addZero(double t, int side0, int side1, int pos)
    {
        // A knot reached from both of its spans is one zero.
        if (tail && tail->pt == 1 && tail->t == t)
            return;
        add(t, 0, side0, side1, pos, 1);
    }
    void remove(ag_bspt* p)
    {
        (p->prev ? p->prev->next : head) = p->next;
        (p->next ? p->next->prev : tail) = p->prev;
        AGI_free_record(&p);
    }
};

// The sign of f beside a zero, from the first nonzero term of its Taylor series. With d1 = 3 f is
// negative before t and positive after; with d1 = 0 and d2 = 3 it is positive on both sides.
int sideFrom(double d1, double d2, int before)
{
    // Before t a rising f is negative; after t positive.
    const int s = before ? -1 : 1;
    if (d1 != 0)
        return d1 > 0 ? s : -s;
    if (d2 != 0)
        return d2 > 0 ? 1 : -1;
    return -99;
}

// The scalar spline whose sign is f's, its spans and their control values.
struct Scalar
{
    ag_spline* F = nullptr;
    std::vector<ag_cnode*> starts;   // the node that starts each span, node0 on
    std::vector<double> values;      // the control values from node0 on
    int degree = 0;
    double eps = 0;

    // f, f' and f'' at t on span i.
    bool derivatives(int i, double t, double* f, double* d1, double* d2)
    {
        // The node chooses the span to evaluate. At a knot this decides which side's derivatives
        // come back.
        F->node = starts[i];
        return ag_eval_span_2(F, f, d1, d2, t) == 0;
    }
    double start(int i) const { return *starts[i]->t; }
    double end(int i) const { return *starts[i]->next->t; }
};

// A zero at the knot of span i's start (atStart) or end, where the span's values
// keep one sign.
void knotZero(Scalar& s, Zeros& zeros, int i, bool atStart, int spanSign, int spans)
{
    const double t = atStart ? s.start(i) : s.end(i);
    double f = 0, d1 = 0, d2 = 0;
    // Written as a negated <= so that a NaN value is turned away as well.
    if (!s.derivatives(i, t, &f, &d1, &d2) || !(std::abs(f) <= s.eps))
        return;
    if (atStart)
        zeros.addZero(t, sideFrom(d1, d2, 1), spanSign, i == 0 ? -2 : -1);
    else
        zeros.addZero(t, spanSign, sideFrom(d1, d2, 0), i == spans - 1 ? 2 : 1);
}

void interval(Zeros& zeros, const Scalar& s, int i, int spans)
{
    zeros.add(s.start(i), 2, 0, 0, i == 0 ? -2 : -1, 0);
    zeros.add(s.end(i), 2, 0, 0, i == spans - 1 ? 2 : 1, 0);
}

// The zeros of span i, whose values change sign, from its Bezier coefficients.
void spanRoots(Scalar& s, Zeros& zeros, int i, int spans, ag_spline* bez)
{
    // The conversion works on the span at F->node, so it must be set first.
    s.F->node = s.starts[i];
    if (!ag_bs_sp_to_Bez(s.F, bez)) {
        zeros.failed = true;
        return;
    }
    double c[AG_MAX_DEGREE + 1];
    int n = 0;
    for (const ag_cnode* p = bez->node0; p && n <= s.degree; p = p->next)
        c[n++] = p->Pw[0];
    const double lo = *std::min_element(c, c + n), hi = *std::max_element(c, c + n);
    if (-s.eps <= lo && hi <= s.eps) {
        interval(zeros, s, i, spans);
        return;
    }
    // The values on the span lie between the smallest and the largest coefficient, so a range that
    // misses the band has no zero.
    if (lo > s.eps || hi < -s.eps)
        return;
    const int m = s.degree;
    double roots[AG_MAX_DEGREE + 1];
    int count = 0;
    bool innerNear = false;
    for (int k = 1; k < m; ++k)
        innerNear = innerNear || std::abs(c[k]) <= s.eps;
    // An extreme coefficient is near 0 and no inner one is, so it sits at an end and the rest keep
    // one sign: 0, 2, 3 vanish at 0 alone, and no solving is needed.
    if ((std::abs(lo) <= s.eps || std::abs(hi) <= s.eps) && !innerNear) {
        if (std::abs(c[0]) <= s.eps)
            roots[count++] = 0;
        if (std::abs(c[m]) <= s.eps)
            roots[count++] = 1;
    } else {
        // The solver works on copies, because c[0], c[m] and the degree are still needed for the
        // signs below.
        double work[AG_MAX_DEGREE + 1];
        std::copy(c, c + m + 1, work);
        int degree = m;
        count = AGI_Bez_roots(work, &degree, roots, nullptr);
    }
    const double a = s.start(i), b = s.end(i), tau = (b - a) * AG_tol_mach;
    int previousSide = 0;
    for (int k = 0; k < count; ++k) {
        double t = a + (b - a) * roots[k];
        int pos = 0;
        // Roots within rounding of a knot become that knot, so that addZero can recognise the
        // neighbouring span's report of it.
        if (roots[k] == 0 || t - a <= tau) {
            t = a;
            pos = i == 0 ? -2 : -1;
        } else if (roots[k] == 1 || b - t <= tau) {
            t = b;
            pos = i == spans - 1 ? 2 : 1;
        }
        double f = 0, d1 = 0, d2 = 0;
        int side0 = previousSide;
        // Before the first root f has the sign of c[0], its value at the span's start. If the root
        // is the start itself, the sign comes from the derivatives there.
        if (k == 0)
            side0 = pos < 0 && s.derivatives(i, a, &f, &d1, &d2) ? sideFrom(d1, d2, 1) : (c[0] > 0 ? 1 : -1);
        int side1;
        if (k == count - 1) {
            side1 = pos > 0 && s.derivatives(i, b, &f, &d1, &d2) ? sideFrom(d1, d2, 0) : (c[m] > 0 ? 1 : -1);
        } else {
            // Between neighbouring roots the sign is constant, so one value halfway tells it: on
            // [2, 4] roots 0.2 and 0.6 are tested at 2.8. It serves this root's right side and the
            // next one's left.
            const double middle = a + (b - a) * (roots[k] + roots[k + 1]) / 2;
            s.derivatives(i, middle, &f, &d1, &d2);
            side1 = f > 0 ? 1 : (f < 0 ? -1 : -99);
        }
        zeros.addZero(t, side0, side1, pos);
        previousSide = side1;
    }
}

} // namespace

ag_bspt* ag_zeros_bs_tol(ag_spline* S, double eps)
{
    AGI_bs_arrays in;
    // !(eps >= 0) refuses a NaN band together with a negative one.
    if (!S || S->dim != 1 || !(eps >= 0) || !AGI_bs_to_arrays(S, &in))
        return nullptr;
    // f's sign is the sign of its homogeneous values (weights positive), and the
    // curve stays within the range of its Euclidean control values.
    const int size = in.pointSize();
    AGI_bs_arrays scalar;
    scalar.degree = in.degree;
    scalar.dim = 1;
    scalar.knots = in.knots;
    double lo = INFINITY, hi = -INFINITY;
    for (size_t k = 0; k < in.points.size(); k += size) {
        const double v = in.points[k];
        const double w = in.rat != 0 ? in.points[k + 1] : 1;
        // Positive weights are what lets the homogeneous value stand in for f: dividing by w then
        // never changes the sign.
        if (!std::isfinite(v) || !std::isfinite(w) || !(w > 0))
            return nullptr;
        // A negative rat means the stored value already includes the weight, a positive one that
        // it does not. So 6 with weight 3 and 2 with weight 3 both give the Euclidean value 2 and
        // the homogeneous value 6.
        const double euclidean = in.rat < 0 ? v / w : v;
        lo = std::min(lo, euclidean);
        hi = std::max(hi, euclidean);
        scalar.points.push_back(in.rat > 0 ? v * w : v);
    }
    for (double t : in.knots)
        if (!std::isfinite(t))
            return nullptr;
    if (lo > eps || hi < -eps)
        return nullptr;
    Zeros zeros;
    double range[2];
    ag_domain_bs(S, range);
    // The whole curve stays in the band: a single interval over the domain, with no scalar spline
    // built.
    if (-eps <= lo && hi <= eps) {
        zeros.add(range[0], 2, 0, 0, -2, 0);
        zeros.add(range[1], 2, 0, 0, 2, 0);
        if (zeros.failed)
            ag_db_bspt(&zeros.head);
        return zeros.head;
    }

    Scalar s;
    s.F = AGI_bs_from_arrays(scalar);
    s.degree = in.degree;
    s.eps = eps;
    s.values = scalar.points;
    ag_spline* bez = s.F ? ag_Bez_get(s.degree, 0, 0, 1) : nullptr;
    if (!bez) {
        if (s.F)
            ag_db_bs(&s.F);
        return nullptr;
    }
    // Needed because empty spans are skipped while values counts every node. For knots 0, 1, 1, 2
    // from node0 on, the spans start at nodes 0 and 2, and the second one's control values begin
    // at values[2].
    std::vector<int> index;   // the index of each span of positive length
    int k = 0;
    for (ag_cnode* n = s.F->node0; n && n != s.F->noden; n = n->next, ++k)
        if (*n->next->t > *n->t) {
            s.starts.push_back(n);
            index.push_back(k);
        }
    const int spans = int(s.starts.size());
    const int m = s.degree;
    for (int i = 0; i < spans && !zeros.failed; ++i) {
        const double* v = s.values.data() + index[i];
        bool near = true, nonNegative = true, nonPositive = true;
        for (int j = 0; j <= m; ++j) {
            near = near && std::abs(v[j]) <= eps;
            nonNegative = nonNegative && v[j] >= 0;
            nonPositive = nonPositive && v[j] <= 0;
        }
        if (near) {
            interval(zeros, s, i, spans);
        } else if (nonNegative || nonPositive) {
            // Only the knots can be zeros, and only where their values come near 0.
            const int spanSign = nonNegative ? 1 : -1;
            if (std::abs(v[0]) <= eps)
                knotZero(s, zeros, i, true, spanSign, spans);
            if (std::abs(v[m]) <= eps)
                knotZero(s, zeros, i, false, spanSign, spans);
        } else {
            spanRoots(s, zeros, i, spans, bez);
        }
    }
    ag_Bez_ret(&bez);

    // Adjacent intervals of zeros become one.
    for (ag_bspt* p = zeros.head; p && p->next;) {
        ag_bspt* next = p->next;
        // The end of one interval directly before the start of the next: 0, 1, 1, 2 becomes 0, 2.
        if (p->pt == 0 && p->pos == 1 && next->pt == 0 && next->pos < 0) {
            ag_bspt* after = next->next;
            zeros.remove(p);
            zeros.remove(next);
            // Go on at the second interval's end, which may in turn meet a third interval.
            p = after;
        } else {
            p = next;
        }
    }
    // Orders from the derivatives on the span holding each zero.
    for (ag_bspt* p = zeros.head; p; p = p->next) {
        if (p->pt != 1)
            continue;
        int i = 0;
        // A zero recorded as a span's end stays with that span, any other moves on to the span
        // starting there. For t = 1 between [0, 1] and [1, 2], pos 1 gives i = 0 and pos -1 gives
        // i = 1.
        while (i + 1 < spans && (p->pos >= 1 ? s.end(i) < p->t : s.end(i) <= p->t))
            ++i;
        double f = 0, d1 = 0, d2 = 0;
        if (s.derivatives(i, p->t, &f, &d1, &d2) && std::abs(d1) <= AG_tol_machsqrt)
            p->order = std::abs(d2) <= AG_tol_machsqrt ? 2 : 1;
    }
    ag_db_bs(&s.F);
    if (zeros.failed)
        ag_db_bspt(&zeros.head);
    return zeros.head;
}

ag_bspt* ag_zeros_bs(ag_spline* S)
{
    AGI_bs_arrays in;
    if (!S || !AGI_bs_to_arrays(S, &in))
        return nullptr;
    double lo = INFINITY, hi = -INFINITY;
    const int size = in.pointSize();
    for (size_t k = 0; k < in.points.size(); k += size) {
        const double v = in.rat < 0 ? in.points[k] / in.points[k + 1] : in.points[k];
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // The band grows with f: values ranging over 250 widen it 250 times, while a range below 1
    // leaves it at sqrt(AG_tol_mach).
    return ag_zeros_bs_tol(S, std::sqrt(AG_tol_mach) * std::max(1.0, hi - lo));
}
