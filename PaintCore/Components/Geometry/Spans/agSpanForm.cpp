/*
 * Rewrites spans between B-spline, Bezier and power form, and changes knots and weights while
 * keeping the shape. A span is extracted by evaluating its blossom at the span's two ends; the
 * power form then follows in place by differences and binomial factors. Rational points are
 * brought to homogeneous form before such linear work and divided out again where the result calls
 * for it, with the rat field recording the current state. The weight adjustment rests on the
 * fractional linear parameter change, which in turn works on the domain mapped to [0, 1] and maps
 * it back. Records taken from the span store are given back on failure, and cached boxes are
 * dropped once points have changed.
 */
#include "agSpanForm.h"

#include "agBezStore.h"
#include "agBinomial.h"
#include "agCurve.h"
#include "agDispatch.h"
#include "agKeptSpanForms.h"
#include "agKnotInsert.h"
#include "agLimits.h"
#include "agCurveSetters.h"
#include "agSplineEdit.h"
#include "agSubStructure.h"
#include "agSearch.h"
#include "agSpline.h"
#include "agSurfaceRecords.h"
#include "agTolerance.h"

#include <algorithm>
#include <cmath>

namespace {

// The m + 1 point arrays of a one-span spline, from node0 along next; false
// when the chain is short of them.
bool spanPoints(const ag_spline* bs, double** P)
{
    const ag_cnode* n = bs->node0;
    for (int i = 0; i <= bs->degree; ++i, n = n->next) {
        if (!n || !n->Pw)
            return false;
        P[i] = n->Pw;
    }
    return true;
}

// The upper limit keeps the local arrays of AG_MAX_DEGREE + 1 point pointers from overflowing.
bool usableSpan(const ag_spline* bs)
{
    return bs && bs->degree >= 1 && bs->degree <= AG_MAX_DEGREE && bs->node0;
}

// Multiplies (divides) the coordinates of every point from node0 on by its
// weight; division skips weights of exactly 1 and 0.
void scaleByWeights(ag_spline* bs, bool divide)
{
    for (ag_cnode* n = bs->node0; n; n = n->next) {
        if (!n->Pw)
            continue;
        // The weight itself is not scaled, since the loop below stops before index dim, so the
        // step can be undone. The point (2, 3) of weight 2 becomes (4, 6) and comes back on
        // division. The rat field is left to the caller.
        const double w = n->Pw[bs->dim];
        if (divide && (w == 1.0 || w == 0.0))
            continue;
        for (int i = 0; i < bs->dim; ++i)
            n->Pw[i] = divide ? n->Pw[i] / w : n->Pw[i] * w;
    }
    AGI_bs_edited(bs);
}

// Applies f to every distinct knot double of the chain (a node sharing its
// predecessor's double is skipped).
template <typename F>
void mapKnots(ag_spline* bs, F f)
{
    // Neighbouring nodes of a multiple knot may share one double, and mapping it once per node
    // would move it several times. Sharing is recognised by address, so equal values held in
    // separate doubles are each mapped.
    const double* previous = nullptr;
    for (ag_cnode* n = AGI_getFirstSplineNode(bs); n; n = n->next) {
        if (n->t && n->t != previous)
            *n->t = f(*n->t);
        previous = n->t;
    }
    AGI_bs_edited(bs);
}

// The same for the knots strictly inside the domain: from the node after node0
// to the node before noden, the ends' own doubles left alone.
template <typename F>
void mapInnerKnots(ag_spline* bs, F f)
{
    // Starting with node0's double protects the domain start when the nodes after it share that
    // double; the test against noden's double does the same at the end.
    const double* previous = bs->node0->t;
    for (ag_cnode* n = bs->node0->next; n && n != bs->noden; n = n->next) {
        if (n->t && n->t != previous && n->t != bs->noden->t)
            *n->t = f(*n->t);
        previous = n->t;
    }
    AGI_bs_edited(bs);
}

// Callers read both end knots right after this test, so nodes and knot pointers are all checked.
bool hasDomain(const ag_spline* bs)
{
    return bs && bs->node0 && bs->noden && bs->node0->t && bs->noden->t;
}

// The blossom of the span with local knots tau[0 .. 2m-1] (the span is
// [tau[m-1], tau[m]]) and points Q[0 .. m] at the m arguments x: de Boor's
// triangle with a different parameter on each level.
void blossom(const double* tau, double* const* Q, int m, int size, const double* x, double* out, double* work)
{
    for (int j = 0; j <= m; ++j)
        std::copy(Q[j], Q[j] + size, work + j * size);
    for (int l = 1; l <= m; ++l) {
        // Descending j reads point j - 1 as the previous level left it; ascending order would mix
        // in values already advanced.
        for (int j = m; j >= l; --j) {
            // For m = 2, tau = 0, 0, 1, 1 and x = (0, 1), level 1 has alpha 0 and moves Q[1] into
            // slot 2; level 2 has alpha 1 there and keeps it. The result is Q[1], the middle
            // Bezier point, as it must be for a span that is already Bezier.
            const double lo = tau[j - 1], hi = tau[j + m - l];
            // Coincident knots would divide by zero; alpha 0 takes the earlier point instead.
            const double alpha = hi != lo ? (x[l - 1] - lo) / (hi - lo) : 0.0;
            double* to = work + j * size;
            const double* before = work + (j - 1) * size;
            for (int i = 0; i < size; ++i)
                to[i] = (1.0 - alpha) * before[i] + alpha * to[i];
        }
    }
    std::copy(work + m * size, work + (m + 1) * size, out);
}

} // namespace

ag_spline* ag_bs_sp_to_Bez(ag_spline* bs, ag_spline* bez)
{
    if (!bs || !bs->node || bs->span_count <= 0 || bs->degree < 1 || bs->degree > AG_MAX_DEGREE)
        return nullptr;
    ag_cnode* r = bs->node;
    // Two nodes sharing one knot double enclose an empty span. Equal values in separate doubles
    // are caught further down by b > a, which also refuses decreasing and NaN knots.
    if (!r->next || !r->t || !r->next->t || r->t == r->next->t)
        return nullptr;
    const int m = bs->degree;
    const int size = AGI_bs_point_size(bs);
    // The stack arrays below have room for AG_MAX_DIM values per point, the weight included.
    if (size > AG_MAX_DIM)
        return nullptr;

    // The span's 2m knots and m + 1 points, homogeneous.
    double tau[2 * AG_MAX_DEGREE];
    double* Q[AG_MAX_DEGREE + 1];
    double points[(AG_MAX_DEGREE + 1) * AG_MAX_DIM];
    const ag_cnode* n = r;
    // The span's own knots must land at tau[m - 1] and tau[m], so the walk starts m - 1 nodes
    // before it. For m = 3 it goes back two nodes and reads six knots, the span being [tau[2],
    // tau[3]].
    for (int i = 0; i < m - 1; ++i)
        if (!(n = n->prev))
            return nullptr;
    for (int i = 0; i < 2 * m; ++i, n = n->next) {
        if (!n || !n->t)
            return nullptr;
        tau[i] = *n->t;
    }
    n = r;
    for (int j = 0; j <= m; ++j, n = n->next) {
        if (!n || !n->Pw)
            return nullptr;
        Q[j] = points + j * size;
        std::copy(n->Pw, n->Pw + size, Q[j]);
        // The weights are multiplied into the local copy, so the source spline keeps its stored
        // form.
        if (bs->rat == 1)
            for (int i = 0; i < bs->dim; ++i)
                Q[j][i] *= n->Pw[bs->dim];
    }
    const double a = tau[m - 1], b = tau[m];
    if (!(b > a))
        return nullptr;

    // The record is taken after the checks on the spline, so the returns above have nothing to
    // give back.
    const bool taken = !bez;
    if (taken && !(bez = ag_Bez_get(m, bs->rat, bs->ctype, bs->dim)))
        return nullptr;
    double* B[AG_MAX_DEGREE + 1];
    if (bez->degree != m || AGI_bs_point_size(bez) != size || !spanPoints(bez, B) || !hasDomain(bez)) {
        if (taken)
            ag_Bez_ret(&bez);
        return nullptr;
    }
    // The points written next are homogeneous whatever the source's storage, so a rational result
    // is marked -1 for now. It becomes 1 below if the source was non-homogeneous.
    bez->rat = bs->rat != 0 ? -1 : 0;
    *bez->node0->t = a;
    *bez->noden->t = b;

    // Bezier point i is the blossom at a (m - i times) and b (i times).
    double x[AG_MAX_DEGREE];
    double work[(AG_MAX_DEGREE + 1) * AG_MAX_DIM];
    // For m = 3 the arguments run (a, a, a), (a, a, b), (a, b, b), (b, b, b), giving the four
    // Bezier points in order.
    for (int i = 0; i <= m; ++i) {
        std::fill(x, x + m - i, a);
        std::fill(x + m - i, x + m, b);
        blossom(tau, Q, m, size, x, B[i], work);
    }
    if (bs->rat == 1) {
        scaleByWeights(bez, true);
        bez->rat = 1;
    }
    if (bez->box)
        ag_boxdel(bez);
    return bez;
}

ag_spline* ag_bs_sp_to_pow(ag_spline* bs, ag_spline* bez, int* flag)
{
    if (flag)
        *flag = 0;
    // The record is taken here and passed on, so the extraction takes none of its own and a
    // failure of either step is cleaned up in one place. With no spline and no bez given, nothing
    // is taken and the result is null.
    const bool taken = !bez;
    if (taken && bs && !(bez = ag_Bez_get(bs->degree, bs->rat, bs->ctype, bs->dim)))
        return nullptr;
    if (!bez)
        return nullptr;
    if (!ag_bs_sp_to_Bez(bs, bez) || !ag_bs_Bez_to_pow(bez)) {
        if (taken)
            ag_Bez_ret(&bez);
        return nullptr;
    }
    return bez;
}

ag_spline* ag_bs_Bez_to_pow(ag_spline* bez)
{
    double* P[AG_MAX_DEGREE + 1];
    if (!usableSpan(bez) || !spanPoints(bez, P))
        return nullptr;
    const int m = bez->degree;
    const int size = AGI_bs_point_size(bez);
    bez->ctype = bez->ctype == AG_BEZIER01 ? AG_POWER01 : AG_POWER;
    // Differences of Cartesian points would not give the numerator of a rational span, so the
    // weights go in first.
    if (bez->rat == 1) {
        scaleByWeights(bez, false);
        bez->rat = -1;
    }
    // Pass i leaves P[i - 1] final as a difference, and it gets its binomial factor once P[i] has
    // used it unscaled. The first and last coefficients have factor 1 and are skipped. Points 1,
    // 2, 4 become 1, 1, 2, then 1, 2, 1, which is 1 + 2s + s^2.
    for (int i = 1; i <= m; ++i) {
        for (int k = m; k >= i; --k)
            for (int c = 0; c < size; ++c)
                P[k][c] -= P[k - 1][c];
        if (i >= 2)
            for (int c = 0; c < size; ++c)
                P[i - 1][c] *= AG_binom[m][i - 1];
    }
    ag_boxdel(bez);
    return bez;
}

ag_spline* ag_bs_pow_to_Bez(ag_spline* pow)
{
    double* N[AG_MAX_DEGREE + 1];
    if (!usableSpan(pow) || !spanPoints(pow, N))
        return nullptr;
    const int m = pow->degree;
    const int size = AGI_bs_point_size(pow);
    pow->ctype = pow->ctype == AG_POWER01 ? AG_BEZIER01 : AG_BEZIER;
    // Bezier point i is the sum of C(i, j) / C(m, j) a_j for j up to i. Going down from m leaves
    // the lower coefficients unchanged while they are still needed. Coefficients 1, 2, 1 give 1 +
    // 2 + 1 = 4, then 1 + 1 = 2, then 1.
    for (int i = m; i >= 0; --i) {
        for (int c = 0; c < size; ++c)
            N[i][c] /= AG_binom[m][i];
        for (int j = 0; j < i; ++j) {
            const double f = AG_binom[i][j] / AG_binom[m][j];
            for (int c = 0; c < size; ++c)
                N[i][c] += f * N[j][c];
        }
    }
    if (pow->rat == -1) {
        scaleByWeights(pow, true);
        pow->rat = 1;
    }
    ag_boxdel(pow);
    ag_set_form_bs_invalid(pow);
    ag_set_type_bs(pow);
    return pow;
}

void ag_bs_to_hom(ag_spline* bs)
{
    // The test on rat makes a repeated call harmless; otherwise the weights would be multiplied in
    // twice.
    if (!bs || bs->rat != 1)
        return;
    scaleByWeights(bs, false);
    bs->rat = -1;
}

void ag_bs_to_real(ag_spline* bs)
{
    if (!bs || bs->rat != -1)
        return;
    scaleByWeights(bs, true);
    bs->rat = 1;
}

void ag_bs_chv_ln01(ag_spline* bs)
{
    if (!hasDomain(bs))
        return;
    // The ends are held by value because the mapping overwrites the doubles they come from.
    const double t0 = *bs->node0->t, t1 = *bs->noden->t;
    // A tiny or negative length is replaced by 1, so the knots are shifted and not blown up by the
    // division. Knots 2, 3, 6 have length 4 and become 0, 0.25, 1.
    const double s = t1 - t0 < AG_tol_mach ? 1.0 : t1 - t0;
    mapKnots(bs, [=](double t) { return (t - t0) / s; });
    *bs->node0->t = 0.0;
    *bs->noden->t = 1.0;
}

void ag_bs_chv_ln(ag_spline* bs, double a, double b)
{
    if (!hasDomain(bs))
        return;
    const double t0 = *bs->node0->t, t1 = *bs->noden->t;
    if (!(std::fabs(t1 - t0) > 0.0))
        return;
    mapKnots(bs, [=](double t) {
        const double e = (t - t0) / (t1 - t0);
        return e * b + (1.0 - e) * a;
    });
    *bs->node0->t = a;
    *bs->noden->t = b;
}

void ag_crv_chv_ln(ag_curve* crv, double a, double b)
{
    if (!crv || !crv->bs0)
        return;
    ag_spline* first = crv->bs0;
    // The splines form a ring when first has a prev, which is then the last one; without it the
    // curve is taken to end where it starts.
    ag_spline* last = first->prev ? first->prev : first;
    if (!hasDomain(first) || !hasDomain(last))
        return;
    const double t0 = *first->node0->t, t1 = *last->noden->t;
    if (!(std::fabs(t1 - t0) > 0.0))
        return;
    ag_spline* bs = first;
    do {
        // All splines use the same t0 and t1, which keeps their relative lengths. Pieces over [0,
        // 1] and [1, 3] mapped onto [0, 6] become [0, 2] and [2, 6].
        mapKnots(bs, [=](double t) { return (t - t0) / (t1 - t0) * (b - a) + a; });
        bs = bs->next;
    } while (bs && bs != first);
    *first->node0->t = a;
    *last->noden->t = b;
    AGI_bs_edited(first);
    AGI_bs_edited(last);
}

int ag_bs_chv_fln(ag_spline* bs, double x)
{
    if (!hasDomain(bs) || !(x > 0.0) || !std::isfinite(x))
        return 0;
    const int m = bs->degree;
    const double t0 = *bs->node0->t, t1 = *bs->noden->t;
    ag_bs_chv_ln01(bs);
    // The storage form is noted before the spline is made rational, so that a homogeneous one can
    // be turned back at the end. The work in between needs Cartesian points, since it changes
    // weights alone.
    const int rat = bs->rat;
    ag_bs_make_rat(bs);
    ag_bs_to_real(bs);

    int result = 0;
    ag_spline* weights = bs->rat == 1 ? ag_Bez_get(m, 0, 0, 1) : nullptr;
    double* W[AG_MAX_DEGREE + 1];
    if (weights && spanPoints(weights, W)) {
        // With x = 2 a knot at 0.5 moves to 0.5 / (-0.5 + 2) = 1/3. The knots move first because
        // the weight spline below gets its knots at the new values.
        mapInnerKnots(bs, [=](double s) { return s / ((1.0 - x) * s + x); });
        double power = 1.0;
        // The weight factors start as the Bezier ordinates 1, x, .., x^m, so the first weight is
        // kept and the last is multiplied by x^m.
        for (int i = 0; i <= m; ++i, power *= x)
            W[i][0] = power;
        // Every distinct inner knot with its multiplicity, by value.
        for (ag_cnode* n = bs->node0->next; n && n != bs->noden && n->t;) {
            const double value = *n->t;
            int k = 0;
            for (; n && n != bs->noden && n->t && *n->t == value; n = n->next)
                ++k;
            // Inserting the same knots with the same multiplicities gives the weight spline a node
            // for each point of bs, so that the two chains can be walked in step.
            ag_bs_add_knot(k, weights, value, 0.0);
        }
        // Unequal span counts would pair factors with the wrong points, so nothing is multiplied
        // then.
        if (weights->span_count == bs->span_count) {
            const ag_cnode* w = weights->node0;
            for (ag_cnode* n = bs->node0; n && w && n->Pw && w->Pw; n = n->next, w = w->next)
                n->Pw[bs->dim] *= w->Pw[0];
            result = 1;
        } else {
            // The weights stay, so the inner knots go back where they were.
            mapInnerKnots(bs, [=](double u) { return u * x / (1.0 - (1.0 - x) * u); });
        }
    }
    ag_Bez_ret(&weights);
    if (rat == -1)
        ag_bs_to_hom(bs);
    // The knots return to the old domain on success and on refusal alike, and the two ends are
    // then restored exactly.
    mapKnots(bs, [=](double t) { return t * t1 + (1.0 - t) * t0; });
    *bs->node0->t = t0;
    *bs->noden->t = t1;
    AGI_bs_edited(bs);
    if (result)
        ag_boxdel(bs);
    return result;
}

int ag_bs_wtab(ag_spline* bs, double w0, double w1)
{
    if (!hasDomain(bs))
        return 0;
    ag_cnode* last = ag_f_bs_cnd_k(bs);
    if (bs->rat != 0 && (!bs->node0->Pw || !last || !last->Pw))
        return 0;
    const double c = bs->rat != 0 ? bs->node0->Pw[bs->dim] : 1.0;
    const double d = bs->rat != 0 ? last->Pw[bs->dim] : 1.0;
    if (w0 == 1.0 && w1 == 1.0 && c == 1.0 && d == 1.0)
        return 1;
    // The parameter change multiplies the last weight by x^m and the common scaling by w0 / c, so
    // x is the m-th root of what is still lacking. With c = d = w0 = 1, w1 = 4 and degree 2, x is
    // 2. Weights that are not positive are refused by the next test, before the spline is touched.
    const double x = std::exp(std::log(w1 / (d * (w0 / c))) / bs->degree);
    if (!(w0 > 0.0 && w1 > 0.0 && c > 0.0 && d > 0.0) || !std::isfinite(x))
        return 0;
    const int rat = bs->rat;
    ag_bs_to_real(bs);
    if (!ag_bs_chv_fln(bs, x)) {
        if (rat == -1)
            ag_bs_to_hom(bs);
        return 0;
    }
    const double scale = w0 / c;
    // A common factor on all weights leaves the shape alone. The end weights are assigned outright
    // so that rounding cannot shift them.
    for (ag_cnode* n = bs->node0; n; n = n->next)
        if (n->Pw)
            n->Pw[bs->dim] = n == bs->node0 ? w0 : n == last ? w1 : n->Pw[bs->dim] * scale;
    if (rat == -1)
        ag_bs_to_hom(bs);
    ag_boxdel(bs);
    return 1;
}

namespace {

// The boundary iso-curve along `along` (1: v, 0: u) at the start (side 0) or
// end of the other direction.
ag_spline* boundaryCurve(int side, ag_surface* srf, ag_spline* bez, int along)
{
    if (!srf || !srf->node0 || !srf->noden)
        return nullptr;
    const int across = 1 - along;
    if (ag_q_srf_prc(srf)) {
        // A precision surface is asked for its iso-curve at the end knot of the other direction
        // instead of having its net copied.
        const ag_snode* at = side == 0 ? srf->node0 : srf->noden;
        const double* knot = AGI_snode_knot(at, across);
        return knot ? AGI_srf_prc_iso(srf, bez, across, *knot) : nullptr;
    }
    const int m = along == 1 ? srf->mv : srf->mu;
    // The far boundary row lies as many nodes away as the degree across, so a patch cubic across
    // takes three steps.
    const int steps = along == 1 ? srf->mu : srf->mv;
    // The points carry a weight when the surface is rational in either direction,
    // and so does the iso-curve.
    const int rat = srf->ratv != 0 ? srf->ratv : srf->ratu;
    const int size = srf->dim + (rat != 0 ? 1 : 0);
    const bool taken = !bez;
    if (taken && !(bez = ag_Bez_get(m, rat, 0, srf->dim)))
        return nullptr;
    double* B[AG_MAX_DEGREE + 1];
    const ag_snode* next = AGI_snode_next(srf->node0, along);
    // The end knots are checked here along with the shape, because they are dereferenced after the
    // copy without further tests.
    bool ok = bez->degree == m && AGI_bs_point_size(bez) == size && spanPoints(bez, B) && hasDomain(bez) &&
              next && srf->node0->u && srf->node0->v && AGI_snode_knot(next, along);
    const ag_snode* n = srf->node0;
    for (int i = 0; ok && side != 0 && i < steps; ++i)
        ok = (n = AGI_snode_next(n, across)) != nullptr;
    for (int i = 0; ok && i <= m; ++i, n = AGI_snode_next(n, along)) {
        if (!(ok = n && n->Pw))
            break;
        std::copy(n->Pw, n->Pw + size, B[i]);
    }
    if (!ok) {
        if (taken)
            ag_Bez_ret(&bez);
        return nullptr;
    }
    bez->rat = rat;
    *bez->node0->t = *AGI_snode_knot(srf->node0, along);
    *bez->noden->t = *AGI_snode_knot(next, along);
    ag_boxdel(bez);
    return bez;
}

} // namespace

ag_spline* ag_bs_Bez_ukn(int side, ag_surface* srf, ag_spline* bez)
{
    return boundaryCurve(side, srf, bez, 1);
}

ag_spline* ag_bs_Bez_vkn(int side, ag_surface* srf, ag_spline* bez)
{
    return boundaryCurve(side, srf, bez, 0);
}

void ag_der1_to_pow_1(const double* in, double* out, int k)
{
    // 0! and 1! are both 1, so the running product starts at j = 2. Derivatives 5, 3, 8, 12 give
    // 5, 3, 4, 2.
    double factorial = 1.0;
    for (int j = 0; j <= k; ++j) {
        if (j >= 2)
            factorial *= j;
        out[j] = in[j] / factorial;
    }
}
