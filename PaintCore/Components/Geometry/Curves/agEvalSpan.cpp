#include "agEvalSpan.h"

#include "agBezierFixed.h"
#include "agBinomial.h"
#include "agCpList.h"
#include "agDimension.h"
#include "agPrecisionForm.h"
#include "agScratch.h"
#include "agKeptSpanForms.h"
#include "agSpline.h"
#include "agTolerance.h"

#include <algorithm>
#include <cmath>

namespace {

// Work space of the span core, in doubles: up to 64 KiB on the stack.
constexpr std::size_t kStackDoubles = 65536 / sizeof(double);
// Orders up to which the spans' Bezier forms serve: position, tangent and
// curvature.  Higher differences of the Bezier points lose more to rounding
// than de Boor's, which evaluates those.
constexpr int kFormOrders = 2;
// Output pointers on the stack: position and up to 63 derivatives.
constexpr std::size_t kStackOutputs = 64;

// Copies a point, multiplied by its weight for a spline that keeps weights apart
// (rat 1), into the homogeneous form the recurrence works in.
template <int PS>
inline void loadPoint(const double* Pw, double* to, int pointSize, int dim, bool weigh)
{
    if (PS)
        pointSize = PS;
    agForEach(pointSize, [&](int i) { to[i] = Pw[i]; });
    if (weigh) {
        const double w = Pw[dim];
        agForEach(dim, [&](int i) { to[i] *= w; });
    }
}

// The span of degree m starting at node: knots w[1-m..m] into w (2m values,
// w[0] first being w[1-m]) and points into r (m + 1 vectors of pointSize), in
// parameter order or, when mirrored, both reversed.  False when the nodes or
// their data run short.
template <int PS>
bool loadSpan(const ag_spline* bs, const ag_cnode* node, bool mirrored, double* w, double* r, int pointSize)
{
    if (PS)
        pointSize = PS;
    const int m = bs->degree;
    const ag_cnode* n = node;
    for (int j = 1; j < m; ++j)
        if (!(n = n->prev))
            return false;
    const bool weigh = bs->rat == 1;
    const int dim = bs->dim;
    // Knots from m - 1 nodes before the span to m after its start, the points
    // from its start on; stored from the far end when mirrored.
    const int last = 2 * m - 1;
    const int step = mirrored ? -1 : 1;
    double* knot = mirrored ? w + last : w;
    for (int idx = 0; idx < m - 1; ++idx, n = n->next, knot += step) {
        if (!n || !n->t)
            return false;
        *knot = *n->t;
    }
    double* point = mirrored ? r + m * pointSize : r;
    const int pointStep = step * pointSize;
    for (int k = 0; k <= m; ++k, n = n->next, point += pointStep) {
        if (!n || !n->t || !n->Pw)
            return false;
        *knot = *n->t;
        knot += step;
        loadPoint<PS>(n->Pw, point, pointSize, dim, weigh);
    }
    return true;
}

// De Boor's triangle for the span at bs->node, from its knots and points: the
// results of orders 0..nd in r (homogeneous), which holds nd + 1 vectors and
// then 2m + m(m + 1) / 2 doubles of work space.  False when the nodes or their
// data run short.
template <int PS>
bool deBoorCore(ag_spline* bs, int nd, double t, double* r, int pointSize)
{
    if (PS)
        pointSize = PS;
    const ag_cnode* node = bs->node;
    const int m = bs->degree;
    const double ti = *node->t, ti1 = *node->next->t;
    const int top = std::max(m, nd);
    double* w = r + std::size_t(top + 1) * std::size_t(pointSize); // w[j] of the recurrence is w[j + m - 1] here
    double* alphas = w + 2 * m;
    auto R = [r, pointSize](int k) { return r + k * pointSize; };
    auto W = [w, m](int j) { return w[j + m - 1]; };

    // Loaded from the end nearer to t, so that the differences below never divide
    // by less than half the span.
    const bool mirrored = t - ti > ti1 - t;
    if (!loadSpan<PS>(bs, node, mirrored, w, r, pointSize))
        return false;

    // De Boor's triangle.  Its factors depend on t and the knots alone, so they
    // are all formed first; afterwards R(k) holds the level m - k value.
    const double tiny = AG_tol_mach;
    double* alpha = alphas;
    for (int j = 1; j <= m; ++j)
        for (int k = 0; k <= m - j; ++k) {
            const double left = W(k + j - m), span = W(k + 1) - left;
            *alpha++ = std::fabs(span) <= tiny ? 1.0 : (t - left) / span;
        }
    alpha = alphas;
    for (int j = 1; j <= m; ++j)
        for (int k = 0; k <= m - j; ++k) {
            const double a1 = *alpha++, a0 = 1.0 - a1;
            double* a = R(k);
            const double* b = R(k + 1);
            agForEach(pointSize, [&](int i) { a[i] = a1 * b[i] + a0 * a[i]; });
        }

    // Derivatives by differencing the triangle's last column.
    const int orders = std::min(nd, m);
    for (int l = 1; l <= orders; ++l)
        for (int k = orders; k >= l; --k) {
            const double d = W(k - l + 1) - t;
            const double factor = std::fabs(d) <= tiny ? 0.0 : double(m - l + 1) / d;
            double* a = R(k);
            const double* b = R(k - 1);
            agForEach(pointSize, [&](int i) { a[i] = factor * (a[i] - b[i]); });
        }
    return true;
}

// The same from the span's Bezier form over [start, start + 1 / inverse]: de
// Casteljau's triangle down to the q + 1 points of level m - q (q = min(nd,
// m)); order l is then the triangle of their l-th differences, times
// m! / (m - l)! / h^l.  r holds nd + 1 vectors and then 2(q + 1) of work space.
template <int PS>
void bezierCore(const double* bezier, int m, int nd, double t, double start, double inverse, double* r,
                int pointSize)
{
    if (PS)
        pointSize = PS;
    const int top = std::max(m, nd), q = std::min(nd, m);
    auto R = [r, pointSize](int k) { return r + k * pointSize; };
    const double u = (t - start) * inverse, v = 1.0 - u;
    std::copy(bezier, bezier + (m + 1) * pointSize, r);
    for (int level = 1; level <= m - q; ++level)
        for (int k = 0; k <= m - level; ++k) {
            double* a = R(k);
            const double* b = R(k + 1);
            agForEach(pointSize, [&](int i) { a[i] = v * a[i] + u * b[i]; });
        }
    if (q == 0)
        return;
    if (q == 1) {
        double* a = R(0);
        double* b = R(1);
        const double factor = m * inverse;
        agForEach(pointSize, [&](int i) {
            const double p = v * a[i] + u * b[i];
            b[i] = factor * (b[i] - a[i]);
            a[i] = p;
        });
        return;
    }
    double* c = r + std::size_t(top + 1) * std::size_t(pointSize);
    double* s = c + std::size_t(q + 1) * std::size_t(pointSize);
    std::copy(r, r + (q + 1) * pointSize, c);
    double factor = 1.0;
    for (int l = 0; l <= q; ++l) {
        std::copy(c, c + (q + 1) * pointSize, s);
        for (int d = 1; d <= l; ++d)
            for (int k = 0; k <= q - d; ++k) {
                double* a = s + k * pointSize;
                const double* b = a + pointSize;
                agForEach(pointSize, [&](int i) { a[i] = b[i] - a[i]; });
            }
        for (int level = 1; level <= q - l; ++level)
            for (int k = 0; k <= q - l - level; ++k) {
                double* a = s + k * pointSize;
                const double* b = a + pointSize;
                agForEach(pointSize, [&](int i) { a[i] = v * a[i] + u * b[i]; });
            }
        double* to = R(l);
        agForEach(pointSize, [&](int i) { to[i] = factor * s[i]; });
        factor *= double(m - l) * inverse;
    }
}

// The Bezier core by degree: written out for degrees 1 to 3 with at most the
// first derivative.
template <int PS>
void bezierAny(const double* bezier, int m, int nd, double t, double start, double inverse, double* r,
               int pointSize)
{
    if (PS && nd <= 1) {
        switch (m) {
        case 1: return agBezierFixed<1, PS ? PS : 1>(bezier, nd, t, start, inverse, r);
        case 2: return agBezierFixed<2, PS ? PS : 1>(bezier, nd, t, start, inverse, r);
        case 3: return agBezierFixed<3, PS ? PS : 1>(bezier, nd, t, start, inverse, r);
        default: break;
        }
    }
    bezierCore<PS>(bezier, m, nd, t, start, inverse, r, pointSize);
}

// The core for points of PS doubles (any number for PS 0): results of orders
// 0..nd in r (nd + 1 vectors of pointSize), in homogeneous form when
// `homogeneous`, else Euclidean (the first dim values).  The point size is a
// constant for the common ones, so that the loops over coordinates unroll.
// The span's kept Bezier form serves where the spline has one, de Boor's
// triangle elsewhere.
template <int PS>
int spanCoreFor(ag_spline* bs, int nd, double** out, double t, bool homogeneous, int pointSize,
                const double* bezier, double start, double inverse)
{
    if (PS)
        pointSize = PS;
    const int m = bs->degree;
    if (PS && bezier && !homogeneous && nd <= 1) {
        switch (m) {
        case 1: return agBezierFixedCore<1, PS ? PS : 1>(bs, nd, out, t, bezier, start, inverse);
        case 2: return agBezierFixedCore<2, PS ? PS : 1>(bs, nd, out, t, bezier, start, inverse);
        case 3: return agBezierFixedCore<3, PS ? PS : 1>(bs, nd, out, t, bezier, start, inverse);
        default: break;
        }
    }
    const bool rational = bs->rat != 0;
    const int dim = bs->dim;
    const int top = std::max(m, nd);
    const std::size_t vectors = std::size_t(top + 1) * std::size_t(pointSize);
    const std::size_t space = bezier ? 2 * std::size_t(std::min(nd, m) + 1) * std::size_t(pointSize)
                                     : std::size_t(2 * m) + std::size_t(m) * std::size_t(m + 1) / 2;
    agScratch<double, kStackDoubles> work(vectors + space + std::size_t(nd + 1));
    if (!work.ok())
        return -1;
    double* r = work.data();
    double* weights = r + vectors + space;
    auto R = [r, pointSize](int k) { return r + k * pointSize; };
    if (bezier)
        bezierAny<PS>(bezier, m, nd, t, start, inverse, r, pointSize);
    else if (!deBoorCore<PS>(bs, nd, t, r, pointSize))
        return -1;
    for (int k = m + 1; k <= nd; ++k)
        std::fill(R(k), R(k) + pointSize, 0.0);

    if (rational && !homogeneous) {
        for (int k = 0; k <= nd; ++k)
            weights[k] = R(k)[dim];
        if (weights[0] == 0.0)
            return -1;
        AGI_quotient_rule(r, pointSize, weights, nd, dim, 1.0 / weights[0]);
    }
    const int width = homogeneous ? pointSize : dim;
    for (int k = 0; k <= nd; ++k)
        if (double* to = out[k]) {
            const double* from = R(k);
            agForEach(width, [&](int i) { to[i] = from[i]; });
        }
    return 0;
}

// spanCoreFor by the spline's point size.
int spanCoreOfSize(ag_spline* bs, int nd, double** out, double t, bool homogeneous, const double* bezier,
                   double start, double inverse)
{
    const int pointSize = AGI_bs_point_size(bs);
    switch (pointSize) {
    case 1: return spanCoreFor<1>(bs, nd, out, t, homogeneous, pointSize, bezier, start, inverse);
    case 2: return spanCoreFor<2>(bs, nd, out, t, homogeneous, pointSize, bezier, start, inverse);
    case 3: return spanCoreFor<3>(bs, nd, out, t, homogeneous, pointSize, bezier, start, inverse);
    case 4: return spanCoreFor<4>(bs, nd, out, t, homogeneous, pointSize, bezier, start, inverse);
    case 5: return spanCoreFor<5>(bs, nd, out, t, homogeneous, pointSize, bezier, start, inverse);
    default: return spanCoreFor<0>(bs, nd, out, t, homogeneous, pointSize, bezier, start, inverse);
    }
}

// The span's kept Bezier form where the spline has one (never beside a precise
// form) and `forms` allows it, else the precise form, else de Boor's triangle.
int spanCore(ag_spline* bs, int nd, double** out, double t, bool homogeneous, bool forms = true)
{
    if (!bs)
        return -4;
    if (!std::isfinite(t))
        return -1;
    nd = std::max(nd, 0);
    double start = 0.0, inverse = 0.0;
    const double* bezier = forms && nd <= kFormOrders ? AGI_span_form(bs, t, &start, &inverse) : nullptr;
    if (!bezier) {
        if (!homogeneous && ag_q_bs_prc(bs))
            return ag_eval_bs_prc(nd, bs, out, t) == 0 ? 0 : -3;
        const ag_cnode* node = bs->node;
        if (!node || !node->next || !node->t || !node->next->t || bs->degree < 1 || bs->dim < 1)
            return -1;
        if (node->t == node->next->t || *node->t == *node->next->t)
            return -1;
    }
    return spanCoreOfSize(bs, nd, out, t, homogeneous, bezier, start, inverse);
}

// The span core on a span AGI_find_kept_span found: its form at once where it
// serves the orders asked for, else the span core's own choice.
int keptSpanCore(ag_spline* bs, int nd, double** out, double t, const AGI_kept_span& kept)
{
    if (kept.bezier && nd >= 0 && nd <= kFormOrders && std::isfinite(t)) {
        // The common forms at once: cubics in the plane and in space.
        if (nd <= 1 && bs->degree == 3 && (bs->dim == 2 || bs->dim == 3)) {
            const double* b = kept.bezier;
            if (bs->rat == 0)
                return bs->dim == 2 ? agBezierFixedCore<3, 2, 2>(bs, nd, out, t, b, kept.start, kept.inverse)
                                    : agBezierFixedCore<3, 3, 3>(bs, nd, out, t, b, kept.start, kept.inverse);
            return bs->dim == 2 ? agBezierFixedCore<3, 3, 2>(bs, nd, out, t, b, kept.start, kept.inverse)
                                : agBezierFixedCore<3, 4, 3>(bs, nd, out, t, b, kept.start, kept.inverse);
        }
        return spanCoreOfSize(bs, nd, out, t, false, kept.bezier, kept.start, kept.inverse);
    }
    return spanCore(bs, nd, out, t, false);
}

// The chain from out on as an array of nd + 1 vectors (null where it ends).
class ChainOutputs
{
public:
    ChainOutputs(ag_cpoint* out, int nd) : m_pointers(std::size_t(std::max(nd, 0) + 1))
    {
        if (!m_pointers.ok())
            return;
        for (int k = 0; k <= std::max(nd, 0); ++k) {
            m_pointers.data()[k] = out ? out->point : nullptr;
            out = out ? out->next : nullptr;
        }
    }
    bool ok() { return m_pointers.ok(); }
    double** data() { return m_pointers.data(); }

private:
    agScratch<double*, kStackOutputs> m_pointers;
};

} // namespace

void AGI_quotient_rule(double* r, int pointSize, const double* weights, int nd, int dim, double inverse)
{
    for (int i = 0; i < dim; ++i)
        r[i] *= inverse;
    for (int k = 1; k <= nd; ++k) {
        double* rk = r + k * pointSize;
        for (int j = 1; j <= k; ++j) {
            const double c = ag_binom(k, j) * weights[j];
            const double* lower = r + (k - j) * pointSize;
            for (int i = 0; i < dim; ++i)
                rk[i] -= c * lower[i];
        }
        for (int i = 0; i < dim; ++i)
            rk[i] *= inverse;
    }
}

int ag_eval_span_n(int nd, ag_spline* bs, double** P, double t)
{
    return P ? spanCore(bs, nd, P, t, false) : -1;
}

int AGI_eval_span_de_boor(int nd, ag_spline* bs, double** P, double t, int homogeneous)
{
    return P ? spanCore(bs, nd, P, t, homogeneous != 0 && bs && bs->rat != 0, false) : -1;
}

int AGI_eval_kept_span_n(int nd, ag_spline* bs, double** P, double t, const AGI_kept_span& kept)
{
    return P && bs ? keptSpanCore(bs, nd, P, t, kept) : ag_eval_span_n(nd, bs, P, t);
}

int AGI_eval_kept_span(double t, int nd, ag_spline* bs, ag_cpoint* out, const AGI_kept_span& kept)
{
    if (!bs)
        return -4;
    ChainOutputs outputs(out, nd);
    return outputs.ok() ? keptSpanCore(bs, nd, outputs.data(), t, kept) : -1;
}

int ag_eval_span_0(ag_spline* bs, double* P, double t)
{
    double* out[1] = {P};
    return ag_eval_span_n(0, bs, out, t);
}

int ag_eval_span_1(ag_spline* bs, double* P, double* D1, double t)
{
    double* out[2] = {P, D1};
    return ag_eval_span_n(1, bs, out, t);
}

int ag_eval_span_2(ag_spline* bs, double* P, double* D1, double* D2, double t)
{
    double* out[3] = {P, D1, D2};
    return ag_eval_span_n(2, bs, out, t);
}

int ag_eval_span(double t, int nd, ag_spline* bs, ag_cpoint* out)
{
    if (!bs)
        return -4;
    ChainOutputs outputs(out, nd);
    return outputs.ok() ? spanCore(bs, nd, outputs.data(), t, false) : -1;
}

int ag_eval_hspan(double t, int nd, ag_spline* bs, ag_cpoint* out)
{
    if (!bs)
        return -4;
    ChainOutputs outputs(out, nd);
    return outputs.ok() ? spanCore(bs, nd, outputs.data(), t, bs->rat != 0) : -1;
}

int ag_eval_Bez(double t, int nd, ag_spline* bs, ag_cpoint* out)
{
    if (!bs)
        return -2;
    const ag_cnode* node = bs->node;
    if (!node || !node->next || !node->t || !node->next->t)
        return -1;
    double* start = node->t;
    double* end = node->next->t;
    const double a = *start, b = *end;
    const bool unit = bs->ctype == AG_BEZIER01;
    if (unit) {
        *start = 0.0;
        *end = 1.0;
        AGI_bs_edited(bs);
    }
    const int result = ag_eval_span(t, nd, bs, out);
    if (unit) {
        *end = b;
        *start = a;
        AGI_bs_edited(bs);
    }
    if (result != 0)
        return -1;
    const double lo = unit ? 0.0 : a, hi = unit ? 1.0 : b;
    return t >= lo && t <= hi ? 1 : 0;
}
