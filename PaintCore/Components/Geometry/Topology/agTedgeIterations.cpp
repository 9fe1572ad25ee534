/*
 * Refines rough starting parameters by Newton iteration to where a trimming edge comes nearest to
 * a point, another edge or a surface, or where it runs parallel to a surface's tangent plane. The
 * two edge-against-surface entry points share one loop, which hands over to a point projection
 * once a parameter settles on an end of its range. The search on an edge's parameter-space curve
 * instead brackets a sign change knot span by knot span and passes it to a root finder. These are
 * local methods: the starting parameters decide which solution is reached.
 */
#include "agTedgeIterations.h"

#include "agCpList.h"
#include "agCurve.h"
#include "agCurveSetters.h"
#include "agEval.h"
#include "agNormalFoot.h"
#include "agScalar.h"
#include "agSearch.h"
#include "agSolve.h"
#include "agSpline.h"
#include "agSurfaceEval.h"
#include "agSurfaceSetters.h"
#include "agTedgeEval.h"
#include "agTolerance.h"
#include "agTopologyRecords.h"
#include "agVector.h"
#include "agZeroin.h"

#include <cmath>

namespace {

// A trimming edge's point and first two derivatives at a 3-D edge parameter.
struct EdgePoint
{
    double D[3][3] = {};
    const double* Q() const { return D[0]; }
    const double* Q1() const { return D[1]; }
    const double* Q2() const { return D[2]; }
};

// The chain nodes live on this stack frame but point into out->D, so the results outlast them.
// Status 3 counts as a failure just as a set error cell does, and the caller must then not use
// out.
bool evalEdge(ag_tedge* te, double t, EdgePoint* out, int* err)
{
    ag_cpoint nodes[3];
    ag_cpoint* chain = ag_set_cpn(nodes, &out->D[0][0], 2, 3);
    int status = 0;
    ag_eval_te(2, te, 0, chain, nullptr, nullptr, t, nullptr, nullptr, &status, err);
    return *err == 0 && status != 3;
}

// A surface's point and derivatives to order 2.
struct SurfacePoint
{
    double S[3] = {}, Su[3] = {}, Sv[3] = {}, Suu[3] = {}, Suv[3] = {}, Svv[3] = {};
};

// The six nodes form the triangle of partial derivatives up to total order 2. A negative return
// from the evaluator is the failure signal.
bool evalSurface(ag_surface* srf, double u, double v, SurfacePoint* out)
{
    ag_spnode n[6];
    ag_spnode* grid = ag_set_sp2(&n[0], &n[1], &n[2], &n[3], &n[4], &n[5], out->S, out->Su, out->Sv, out->Suu,
                                 out->Suv, out->Svv);
    return ag_eval_srf(2, 2, srf, grid, u, v) >= 0;
}

// Clamps x into [lo, hi]: the clamp flag.  An inclusive clamp flags a value
// landing on an end too (t and v of the surface iterations; u is strict).
int clampInto(double* x, double lo, double hi, bool inclusive = true)
{
    // With the range [0, 1], x = 0 gives -1 when inclusive and 0 when strict; x = -0.2 is moved to
    // 0 and gives -1 either way.
    if (inclusive ? *x <= lo : *x < lo) {
        *x = lo;
        return -1;
    }
    if (inclusive ? *x >= hi : *x > hi) {
        *x = hi;
        return 1;
    }
    return 0;
}

bool domainOf(ag_tedge* te, double range[2])
{
    ag_curve* edge = ag_edge_of_te(te);
    return edge && ag_domain_crv(edge, range) == 0;
}

// The common loop of the trimming-edge against surface iterations.
int teSurfaceIteration(bool extreme, ag_tedge* te, ag_surface* srf, int max_iter, const double* trange,
                       const double* urange, const double* vrange, double* t, double* u, double* v, double* Q,
                       double* S, int* err)
{
    // The parameters are updated in place, so after a return of 0 they hold the last iterate, not
    // the starting values. The result is 1 for a solution free of the range ends, -1 for one
    // settled on an end, and 0 for a failed evaluation, a singular system or too many passes.
    double stepOld = 1, step = 1, Qprev[3] = {}, Sprev[3] = {};
    int clamp[3] = {}, clampPrev[3] = {};
    for (int i = 0; i < max_iter; ++i) {
        EdgePoint e;
        SurfacePoint s;
        if (!evalEdge(te, *t, &e, err))
            return 0;
        if (!evalSurface(srf, *u, *v, &s))
            return 0;
        ag_V_copy(e.Q(), Q, 3);
        ag_V_copy(s.S, S, 3);
        const bool clamped = clamp[0] || clamp[1] || clamp[2];
        // Small movement alone does not stop the loop: while a step is less than a quarter of the
        // one before, iteration still gains digits and goes on. Steps of 1e-4 then 1e-8 continue;
        // two equal steps, even two zeros, satisfy the test.
        if (i >= 2 && !clamped && ag_v_dist2(Q, Qprev, 3) <= AG_tol_dist2 && ag_v_dist2(S, Sprev, 3) <= AG_tol_dist2 &&
            stepOld <= 4 * step)
            return 1;
        ag_V_copy(Q, Qprev, 3);
        ag_V_copy(S, Sprev, 3);

        double W[3];
        // W runs from the surface point to the edge point. Rows 1 and 2 of the system demand that
        // it be perpendicular to Su and Sv, so that S is the foot of Q; Ct, Cu and Cv are the
        // columns of derivatives by t, u and v.
        ag_V_AmB(e.Q(), s.S, W, 3);
        const double* Q1 = e.Q1();
        double Ct[3], Cu[3], Cv[3], F[3];
        const double suSv = ag_v_dot(s.Su, s.Sv, 3);
        F[1] = ag_v_dot(W, s.Su, 3);
        F[2] = ag_v_dot(W, s.Sv, 3);
        Ct[1] = ag_v_dot(Q1, s.Su, 3);
        Ct[2] = ag_v_dot(Q1, s.Sv, 3);
        Cu[1] = ag_v_dot(W, s.Suu, 3) - ag_v_len2(s.Su, 3);
        Cu[2] = ag_v_dot(W, s.Suv, 3) - suSv;
        Cv[1] = ag_v_dot(W, s.Suv, 3) - suSv;
        Cv[2] = ag_v_dot(W, s.Svv, 3) - ag_v_len2(s.Sv, 3);
        // Row 0 is what tells the two modes apart. The extreme mode wants the edge tangent
        // perpendicular to the surface normal, a zero triple product of Q1, Su and Sv; the other
        // wants W perpendicular to the edge tangent, as at a nearest pair.
        if (extreme) {
            F[0] = ag_v_trip(Q1, s.Su, s.Sv);
            Ct[0] = ag_v_trip(e.Q2(), s.Su, s.Sv);
            Cu[0] = ag_v_trip(Q1, s.Suu, s.Sv) + ag_v_trip(Q1, s.Su, s.Suv);
            Cv[0] = ag_v_trip(Q1, s.Suv, s.Sv) + ag_v_trip(Q1, s.Su, s.Svv);
        } else {
            F[0] = ag_v_dot(W, Q1, 3);
            Ct[0] = ag_v_len2(Q1, 3) + ag_v_dot(W, e.Q2(), 3);
            Cu[0] = -Ct[1];
            Cv[0] = -Ct[2];
        }
        double R[3], X[3], det = 0;
        ag_V_neg(F, R, 3);
        if (ag_slv_eqn3(Ct, Cu, Cv, R, X, &det) != 0)
            return 0;
        const double t0 = *t, u0 = *u, v0 = *v;
        *t += X[0];
        *u += X[1];
        *v += X[2];
        // The old flags must be saved before the clamps overwrite them, since the end test below
        // asks for the same flags in two successive passes.
        for (int k = 0; k < 3; ++k)
            clampPrev[k] = clamp[k];
        clamp[0] = clampInto(t, trange[0], trange[1]);
        clamp[1] = clampInto(u, urange[0], urange[1], false);
        clamp[2] = clampInto(v, vrange[0], vrange[1]);
        stepOld = step;
        // Measured after clamping, so a parameter held at its end adds nothing and the step can
        // shrink to zero although Newton still pushes outward.
        step = std::fabs(*t - t0) + std::fabs(*u - u0) + std::fabs(*v - v0);
        if (i >= 2 && (clamp[0] || clamp[1] || clamp[2]) && step < 100 * AG_tol_knot && clamp[0] == clampPrev[0] &&
            clamp[1] == clampPrev[1] && clamp[2] == clampPrev[2]) {
            // With t held at an end the edge point is fixed, and it is projected onto the surface
            // to settle u and v. Otherwise u or v is held, the surface point is taken as fixed,
            // and the edge parameter is refined against it.
            if (clamp[0]) {
                if (!evalEdge(te, *t, &e, err))
                    return 0;
                ag_V_copy(e.Q(), Q, 3);
                double residual = 0;
                ag_pt_nrm_srf_it2(srf, Q, u, v, &residual);
                ag_fn_rtrim(u, urange[0], urange[1]);
                ag_fn_rtrim(v, vrange[0], vrange[1]);
                ag_eval_srf_0(srf, S, *u, *v);
            } else {
                ag_eval_srf_0(srf, S, *u, *v);
                ag_md_pt_te_it(S, te, 10, trange, t, Q, err);
            }
            return -1;
        }
    }
    return 0;
}

// The pedge search's function: the component of P - S along the curve's
// tangent on the surface, over the tangent's squared length.
struct PedgeSearch
{
    const double* P;
    ag_curve* pedge;
    ag_surface* srf;
    bool failed = false;
};

// The value is also the first-order parameter step towards the foot of P: with a tangent of length
// 2 and P lying 0.3 ahead along it, 0.6 / 4 = 0.15. A failed evaluation returns 0, which would
// pass for a root, so callers must check the failed flag before trusting the value.
double alongTangent(void* data, double x)
{
    auto* s = static_cast<PedgeSearch*>(data);
    double uv[2], duv[2], S[3], Su[3], Sv[3];
    if (ag_eval_crv_1(s->pedge, uv, duv, x) < 0 || ag_eval_srf_1(s->srf, S, Su, Sv, uv[0], uv[1]) < 0) {
        s->failed = true;
        return 0;
    }
    double T[3], D[3];
    ag_V_aApbB(Su, Sv, T, 3, duv[0], duv[1]);
    ag_V_AmB(s->P, S, D, 3);
    // Where the curve on the surface stands still the tangent vanishes and so
    // does the numerator; the floor keeps the quotient finite there.
    const double T2 = std::max(ag_v_len2(T, 3), AG_tol_knot2);
    return ag_v_dot(D, T, 3) / T2;
}

// The knots that bound the span of the pedge holding x, and of the spans
// before and after it (across the pedge's splines); a missing neighbour is
// marked by a flag.
struct SpanKnots
{
    double a = 0, b = 0;
    bool hasPrev = false, hasNext = false;
    double prevA = 0, nextB = 0;
};

// Steps over repeated knots. With no smaller knot it returns the knot itself, which makes an empty
// bracket that the search skips.
double knotBefore(ag_cnode* n)
{
    const double k = *n->t;
    for (ag_cnode* m = n->prev; m; m = m->prev)
        if (*m->t < k)
            return *m->t;
    return k;
}

double knotAfter(ag_cnode* n)
{
    const double k = *n->t;
    for (ag_cnode* m = n->next; m; m = m->next)
        if (*m->t > k)
            return *m->t;
    return k;
}

bool spanKnots(ag_curve* pedge, double x, SpanKnots* out)
{
    if (ag_find_bs(pedge, x) != 1)
        return false;
    // The find calls select the current spline and node that are read here, so this changes the
    // pedge's state; the entry point puts the spline back.
    ag_spline* bs = pedge->bs;
    if (ag_find_cnode(bs, x) != 1)
        return false;
    out->a = *bs->node->t;
    out->b = knotAfter(bs->node);
    const double start = *bs->node0->t, end = *bs->noden->t;
    if (out->a > start) {
        out->hasPrev = true;
        out->prevA = knotBefore(bs->node);
    } else if (bs != pedge->bs0) {
        out->hasPrev = true;
        out->prevA = knotBefore(bs->prev->noden);
    }
    if (out->b < end) {
        out->hasNext = true;
        ag_cnode* n = bs->node;
        // Moves to the first node at b so that the next distinct knot can be sought from there.
        // For knots 0 0 1 1 2 2 and x = 0.5, a = 0, b = 1 and nextB = 2.
        while (*n->t < out->b)
            n = n->next;
        out->nextB = knotAfter(n);
    } else if (bs->next != pedge->bs0) {
        out->hasNext = true;
        out->nextB = knotAfter(bs->next->node0);
    }
    return true;
}

// One pass of the pedge search from x: true with the answer in *x.
bool searchPedge(PedgeSearch* s, double* x, bool retry)
{
    const double tol = AG_tol_knot;
    SpanKnots k;
    if (!spanKnots(s->pedge, *x, &k))
        return false;
    const double fx = alongTangent(s, *x);
    if (s->failed)
        return false;
    if (std::fabs(fx) <= tol)
        return true;
    // The order matters, for the first bracket with a sign change wins: the two parts of the span
    // holding x come before the neighbouring spans.
    struct Bracket
    {
        bool use;
        double lo, hi;
    } brackets[] = {{true, k.a, *x}, {true, *x, k.b}, {k.hasPrev, k.prevA, k.a}, {k.hasNext, k.b, k.nextB}};
    for (const Bracket& br : brackets) {
        if (!br.use || br.lo >= br.hi)
            continue;
        const double flo = br.lo == *x ? fx : alongTangent(s, br.lo);
        const double fhi = br.hi == *x ? fx : alongTangent(s, br.hi);
        if (s->failed)
            return false;
        if (flo * fhi <= 0) {
            *x = ag_zeroin2(alongTangent, s, br.lo, br.hi, flo, fhi, tol);
            return !s->failed;
        }
    }
    if (!retry)
        return false;
    double range[2];
    if (ag_domain_crv(s->pedge, range) != 0)
        return false;
    // With no bracket found, ten tangent steps carry x to another place, wrapped round a closed
    // pedge or held within the ends of an open one. The search then runs once more with retry off,
    // which bounds the recursion to one level.
    const bool closed = s->pedge->form > 0;
    for (int i = 0; i < 10; ++i) {
        const double y = *x + alongTangent(s, *x);
        if (s->failed)
            return false;
        *x = closed ? ag_fn_rmod(y, range[0], range[1]) : ag_fn_rlimit(y, range[0], range[1]);
    }
    return searchPedge(s, x, false);
}

} // namespace

int ag_md_pt_te_it(const double* P, ag_tedge* te, int max_iter, const double* range, double* t, double* Q, int* err)
{
    double stepOld = 1, step = 1, Qprev[3] = {};
    int clamp = 0, clampPrev = 0;
    for (int i = 0; i < max_iter; ++i) {
        EdgePoint e;
        if (!evalEdge(te, *t, &e, err))
            return 0;
        ag_V_copy(e.Q(), Q, 3);
        if (i >= 2 && clamp == 0 && ag_v_dist2(Q, Qprev, 3) <= AG_tol_dist2 && stepOld <= 4 * step)
            return 1;
        ag_V_copy(Q, Qprev, 3);
        double W[3];
        ag_V_AmB(Q, P, W, 3);
        const double len = ag_v_len(e.Q1(), 3);
        const double divisor = std::max(0.5 * len, len + ag_v_dot(W, e.Q2(), 3));
        if (divisor == 0)
            return 0;
        double tNew = *t - ag_v_dot(W, e.Q1(), 3) / divisor;
        clampPrev = clamp;
        clamp = clampInto(&tNew, range[0], range[1]);
        stepOld = step;
        step = std::fabs(*t - tNew);
        *t = tNew;
        // Resting on the same end twice with a tiny step also returns 1, so the caller must
        // compare t with the range to tell an end from a true foot.
        if (i >= 2 && clamp != 0 && step < 100 * AG_tol_knot && clamp == clampPrev)
            return 1;
    }
    return 0;
}

int ag_md_te_te_it(ag_tedge* te1, ag_tedge* te2, double* t1, double* t2, double* Q1, double* Q2, int* err)
{
    double r1[2], r2[2];
    if (!domainOf(te1, r1) || !domainOf(te2, r2))
        return 0;
    // Works on copies, so a failed evaluation leaves the caller's parameters as they came. The
    // large starting steps keep the shrink test from passing after the first update unless that
    // update was itself huge.
    double t = *t1, s = *t2, step = 1000, stepOld = 5000;
    double prev1[3] = {}, prev2[3] = {};
    for (int pass = 0; pass < 10; ++pass) {
        EdgePoint a, b;
        if (!evalEdge(te1, t, &a, err) || !evalEdge(te2, s, &b, err))
            return 0;
        if (pass > 0 && ag_v_dist2(a.Q(), prev1, 3) <= AG_tol_dist2 / 4 &&
            ag_v_dist2(b.Q(), prev2, 3) <= AG_tol_dist2 / 4 && stepOld <= 4 * step) {
            *t1 = t;
            *t2 = s;
            if (Q1)
                ag_V_copy(a.Q(), Q1, 3);
            if (Q2)
                ag_V_copy(b.Q(), Q2, 3);
            return 0;
        }
        ag_V_copy(a.Q(), prev1, 3);
        ag_V_copy(b.Q(), prev2, 3);
        double W[3];
        ag_V_AmB(a.Q(), b.Q(), W, 3);
        const double D = ag_v_len2(a.Q1(), 3) + ag_v_dot(W, a.Q2(), 3);
        const double K = ag_v_dot(a.Q1(), b.Q1(), 3);
        const double E = ag_v_dot(W, b.Q2(), 3) - ag_v_len2(b.Q1(), 3);
        const double f1 = ag_v_dot(W, a.Q1(), 3), f2 = ag_v_dot(W, b.Q1(), 3);
        // Determinant of the 2 by 2 Newton system for W perpendicular to both tangents. For
        // parallel straight edges with tangent lengths 2 and 3, K = 6, D = 4 and E = -9, so it is
        // 36 - 36 = 0; the loop then ends and the current pair is reported.
        const double det = K * K + D * E;
        if (std::fabs(det) <= (K * K + std::fabs(D * E)) * AG_tol_mach)
            break;
        const double tNew = ag_fn_rlimit(t + (-E * f1 - K * f2) / det, r1[0], r1[1]);
        const double sNew = ag_fn_rlimit(s + (K * f1 - D * f2) / det, r2[0], r2[1]);
        stepOld = step;
        step = std::fabs(sNew - s) + std::fabs(tNew - t);
        t = tNew;
        s = sNew;
    }
    EdgePoint a, b;
    if (!evalEdge(te1, t, &a, err) || !evalEdge(te2, s, &b, err))
        return 0;
    if (Q1)
        ag_V_copy(a.Q(), Q1, 3);
    if (Q2)
        ag_V_copy(b.Q(), Q2, 3);
    *t1 = t;
    *t2 = s;
    return 0;
}

int ag_md_te_srf_it(ag_tedge* te, ag_surface* srf, int max_iter, const double* trange, const double* urange,
                    const double* vrange, double* t, double* u, double* v, double* Q, double* S, int* err)
{
    return teSurfaceIteration(false, te, srf, max_iter, trange, urange, vrange, t, u, v, Q, S, err);
}

int ag_ext_te_srf_it(ag_tedge* te, ag_surface* srf, int max_iter, const double* trange, const double* urange,
                     const double* vrange, double* t, double* u, double* v, double* Q, double* S, int* err)
{
    return teSurfaceIteration(true, te, srf, max_iter, trange, urange, vrange, t, u, v, Q, S, err);
}

int ag_md_pebs_pt_it(const double* P, ag_tedge* te, double* tp, double* uv, int given_on_pedge)
{
    if (!te || !te->pedge || !te->owner || !te->owner->owner || !te->owner->owner->srf)
        return 0;
    PedgeSearch s{P, te->pedge, te->owner->owner->srf};
    ag_spline* entry = te->pedge->bs;
    // A reversed edge runs against its pedge with the parameter negated: an edge parameter of -0.7
    // starts the search at 0.7. On success *tp receives the pedge parameter, whichever kind was
    // passed in.
    double x = !given_on_pedge && te->revedge ? -*tp : *tp;
    const bool found = searchPedge(&s, &x, true) && ag_eval_crv_0(te->pedge, uv, x) >= 0;
    // Restored on success and failure alike, because the search moves the pedge's current spline.
    te->pedge->bs = entry;
    if (found)
        *tp = x;
    return found ? 1 : 0;
}
