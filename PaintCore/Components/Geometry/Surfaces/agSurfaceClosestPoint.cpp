/*
 * Finds the point of a 3-D surface nearest a given point. ag_cls_pt_srf runs ag_cls_srf over the
 * patches with ag_cls_pt_Bezs as the solver for each patch, polishes the winner by one
 * tangent-plane walk on the whole surface and snaps it to the domain's ends. ag_cls_pt_srf_uv and
 * ag_cls_pt_srf_pbox skip the search and walk from the caller's (u, v); ag_dm_pt_srf_uv builds on
 * the former. The patch search selects the span to box or convert through srf->node, so it changes
 * the surface while it runs, and two searches must not share one surface at the same time.
 */
#include "agSurfaceClosestPoint.h"

#include "agBezStore.h"
#include "agBox.h"
#include "agClosestPoint.h"
#include "agCpList.h"
#include "agEvalPower.h"
#include "agEvalEntries.h"
#include "agHeapSort.h"
#include "agIsoCurves.h"
#include "agMemory.h"
#include "agNetWalk.h"
#include "agSpline.h"
#include "agSubStructure.h"
#include "agSurfaceConversions.h"
#include "agSurfaceDistance.h"
#include "agSurfaceEval.h"
#include "agSurfaceKnots.h"
#include "agSurfaceNormal.h"
#include "agSurfaceQueries.h"
#include "agSurfaceRecords.h"
#include "agSurfaceSetters.h"
#include "agTangentsNormals.h"
#include "agTolerance.h"
#include "agVector.h"

#include <cmath>

namespace {

bool finite3(const double* P)
{
    return P && std::isfinite(P[0]) && std::isfinite(P[1]) && std::isfinite(P[2]);
}

// The domain is read by dereferencing the knots of the two end nodes, so the entry points that
// take a whole surface test this before they build a Walk.
bool usable(const ag_surface* srf)
{
    return srf && srf->dim == 3 && srf->node0 && srf->noden && srf->node0->u && srf->noden->u && srf->node0->v &&
           srf->noden->v;
}

// The tangent-plane walk's record with its own buffers, bounded by [lo, hi]
// (the surface's domain when not given).
struct Walk
{
    // run hands over sd alone, and the results are read back from uv and P, so the record refers
    // to these members. A copied Walk would still work on the buffers of the first one.
    double uv[2];
    double P[3] = {}, Su[3] = {}, Sv[3] = {}, N[3] = {};
    double lo[2], hi[2];
    ag_mmbox box{lo, hi};
    ag_spnode grid[3] = {};
    ag_srfdat sd;

    Walk(ag_surface* srf, double u, double v, const double* blo = nullptr, const double* bhi = nullptr)
        : uv{u, v}
    {
        lo[0] = blo ? blo[0] : *srf->node0->u;
        lo[1] = blo ? blo[1] : *srf->node0->v;
        hi[0] = bhi ? bhi[0] : *srf->noden->u;
        hi[1] = bhi ? bhi[1] : *srf->noden->v;
        ag_set_sp1(&grid[0], &grid[1], &grid[2], P, Su, Sv);
        ag_set_srfdat(srf, uv, P, Su, Sv, N, &grid[0], &box, &sd);
    }
    int run(const double* T, double* F, double tol) { return ag_d_pt_srf_it(T, &sd, F, tol); }
};

// The point of a power-form iso-curve nearest P: its parameter and squared
// distance; false when the curve cannot be made.
bool nearestOn(ag_spline* curve, const double* P, double* w, double* d2, double* Q)
{
    // The squared distance is taken from the evaluated point, which is left in Q so that the
    // alternating walk can compare it with the previous round's.
    ag_cpoint at{nullptr, nullptr, Q};
    if (!curve || ag_cls_pt_pow(curve, P, w) != 1 || ag_eval_pow(*w, 0, curve, &at) < 0)
        return false;
    *d2 = ag_v_dist2(P, Q, 3);
    return true;
}

// The parameter of the next (previous) distinct knot after (before) n's.
double nextKnot(ag_snode* n, int direction)
{
    // Going to the last node of the knot's run first skips repeated knots: from the first node of
    // 0, 0, 0, 0.25 the answer is 0.25. Without a further knot the node's own is returned, which
    // makes the caller's span width 0.
    ag_snode* m = AGI_snode_next(AGI_snode_run_last(n, direction), direction);
    return m ? *AGI_snode_knot(m, direction) : *AGI_snode_knot(n, direction);
}
double prevKnot(ag_snode* n, int direction)
{
    ag_snode* m = AGI_snode_prev(AGI_snode_run_first(n, direction), direction);
    return m ? *AGI_snode_knot(m, direction) : *AGI_snode_knot(n, direction);
}

constexpr int kStackPatches = 25;

}  // namespace

// Branch and bound: the spans are sorted by the distance to their control points' box, and each
// better answer lowers the bound that later spans have to beat.
int ag_cls_srf(ag_surface* srf, agClsPatchFn fn, void* data, const double* P, double* uv, double* d2, int* error)
{
    int local = 0;
    int* err = error ? error : &local;
    *err = 0;
    if (!usable(srf) || !fn || !finite3(P) || !uv || !d2)
        return 0;
    const int n = ag_n_spu_in_srf(srf) * ag_n_spv_in_srf(srf);
    if (n <= 0)
        return 0;
    // A value above -1 is a squared distance to beat. ag_cls_pt_srf passes -2 and so starts
    // without a bound, which the first answer then sets.
    bool bounded = *d2 > -1.0;
    double bound = *d2;

    ag_snode* nodesStack[kStackPatches];
    double distStack[kStackPatches];
    int indexStack[kStackPatches];
    ag_snode** nodes = nodesStack;
    double* dist = distStack;
    int* index = indexStack;
    const bool heap = n > kStackPatches;
    const std::size_t nodeBytes = sizeof(ag_snode*) * std::size_t(n), distBytes = sizeof(double) * std::size_t(n),
                      indexBytes = sizeof(int) * std::size_t(n);
    // The blocks go back with the byte counts they were allocated with, so the three sizes have to
    // stay in step with the allocations below.
    const auto freeLists = [&] {
        if (!heap)
            return;
        void* blocks[3] = {nodes, dist, index};
        ag_dal_mem(&blocks[0], nodeBytes);
        ag_dal_mem(&blocks[1], distBytes);
        ag_dal_mem(&blocks[2], indexBytes);
    };
    if (heap) {
        nodes = static_cast<ag_snode**>(ag_al_mem(nodeBytes));
        dist = static_cast<double*>(ag_al_mem(distBytes));
        index = static_cast<int*>(ag_al_mem(indexBytes));
        if (!nodes || !dist || !index) {
            freeLists();
            *err = 3;
            return 0;
        }
    }
    ag_surface* patch = ag_get_bi_Bez(srf->mu, srf->mv, srf->ratu, srf->ratv, srf->dim);
    if (!patch) {
        freeLists();
        *err = 3;
        return 0;
    }

    // The node doubles as the selector of the current span, so the caller's value is kept for the
    // case that no patch gives an answer.
    ag_snode* const saved = srf->node;
    double bmin[3], bmax[3];
    ag_mmbox box{bmin, bmax};
    int count = 0;
    // The ends are recognised by comparing knot pointers, not values, which relies on the nodes of
    // a net line sharing one knot. Stepping to the last node of a run avoids spans of zero width,
    // and the test on count keeps the lists within their n entries.
    for (ag_snode* row = srf->node0; row && row->v != srf->noden->v && count < n;
         row = AGI_snode_run_last(row->vnext, 1))
        for (ag_snode* m = row; m && m->u != srf->noden->u && count < n; m = AGI_snode_run_last(m->unext, 0)) {
            srf->node = m;
            nodes[count] = m;
            // A span whose points cannot be boxed is visited first rather than lost.
            dist[count] = ag_box_spsp(srf, &box) ? ag_box_Vld2(&box, P, 3) : 0.0;
            ++count;
        }
    // The sort delivers the order in index; dist and nodes stay in place and are both read through
    // it.
    ag_heap_sort_dk(dist, index, count);

    ag_snode* best = nullptr;
    for (int k = 0; k < count; ++k) {
        const int i = index[k];
        // The boxes come in ascending order, so the first one beyond the bound ends the search:
        // with a bound of 4 and box distances 1, 3 and 9 the third is not opened, nor is anything
        // after it.
        if (bounded && dist[i] > bound)
            break;
        srf->node = nodes[i];
        int e = 0;
        // A failed conversion loses just this patch. Its code stays in *err, so the search can
        // return 1 with an error set.
        if (!ag_srf_sp_to_Bez(srf, patch, &e) || e != 0) {
            if (e != 0)
                *err = e;
            continue;
        }
        // The box of the patch's own Bezier points is tighter than that of the spline's control
        // points and can drop a patch that passed the first test. These distances are not sorted,
        // hence continue and not break.
        patch->node = patch->node0;
        const double near2 = ag_box_spsp(patch, &box) ? ag_box_Vld2(&box, P, 3) : 0.0;
        if (bounded && near2 > bound)
            continue;
        double st[2], d = 0.0;
        // The comparison is strict, so of two equally near patches the one visited first stays,
        // and a caller's bound must really be beaten.
        if (!fn(patch, data, P, st, &d) || (bounded && !(d < bound)))
            continue;
        // The patch carries its span's knots: s = 0.25 on a span from 2 to 4 gives u = 2.5.
        const double u0 = *patch->node0->u, u1 = *patch->noden->u, v0 = *patch->node0->v, v1 = *patch->noden->v;
        uv[0] = u0 + st[0] * (u1 - u0);
        uv[1] = v0 + st[1] * (v1 - v0);
        best = nodes[i];
        bound = d;
        bounded = true;
    }
    freeLists();
    ag_ret_bi_Bez(&patch);
    srf->node = best ? best : saved;
    if (best)
        *d2 = bound;
    return best ? 1 : 0;
}

void ag_dm_pows_pt_grd(ag_surface* pow, const double* P, int nu, int nv, double* st, double* d2)
{
    double best = 999.9;
    st[0] = st[1] = 0.0;
    bool first = true;
    ag_spline* cu = nullptr;
    ag_spline* cv = nullptr;
    // Three curves lie at 0, 0.5 and 1. The test for i == 0 comes first, so a single curve lies at
    // 0 and 0 / 0 is not reached.
    const auto level = [](int i, int n) { return i == 0 ? 0.0 : (i == n - 1 ? 1.0 : double(i) / double(n - 1)); };
    for (int i = 0; i < nu; ++i) {
        const double value = level(i, nu);
        double w = 0.0, d = 0.0, Q[3];
        cu = ag_bs_pow_u(pow, cu, value);
        // The flag lets the first curve's answer in even when it is farther than the 999.9 that
        // best starts with. On a curve of constant u the parameter found is v, and in the second
        // loop the other way round.
        if (nearestOn(cu, P, &w, &d, Q) && (first || d < best)) {
            first = false;
            best = d;
            st[0] = value;
            st[1] = w;
        }
    }
    for (int j = 0; j < nv; ++j) {
        const double value = level(j, nv);
        double w = 0.0, d = 0.0, Q[3];
        cv = ag_bs_pow_v(pow, cv, value);
        if (nearestOn(cv, P, &w, &d, Q) && (first || d < best)) {
            first = false;
            best = d;
            st[0] = w;
            st[1] = value;
        }
    }
    ag_Bez_ret(&cu);
    ag_Bez_ret(&cv);
    *d2 = best;
}

int ag_dm_pows_pt_it(ag_surface* pow, const double* P, int limit, double* uv, double* d2, double tol)
{
    if (!pow || !P || !uv || !d2)
        return 0;
    // Squared distances are compared, so half the tolerance is squared too: tol = 0.001 gives
    // 2.5e-7, a move of 0.0005.
    const double threshold = tol * tol / 4.0;
    const bool unit = pow->stype == AG_POWER01;
    double st[2] = {uv[0], uv[1]};
    // The iterations run in [0, 1]. The type is switched after uv has been converted and restored
    // before the way back, so that both conversions see the patch in its own form.
    if (!unit) {
        if (ag_uv_to_uv01(st, pow, uv) < 0)
            return 0;
        pow->stype = AG_POWER01;
    }
    ag_spline* cu = ag_bs_pow_u(pow, nullptr, st[0]);
    ag_spline* cv = nullptr;
    double prev[3] = {0.0, 0.0, 0.0}, Q[3] = {0.0, 0.0, 0.0}, d = 0.0;
    int converged = 0;
    ag_cpoint start{nullptr, nullptr, prev};
    if (cu && ag_eval_pow(st[1], 0, cu, &start) >= 0) {
        ag_V_copy(prev, Q, 3);
        // Each half round projects P onto an iso-curve through the current point, so the distance
        // does not grow. A curve that fails ends the rounds with the last values kept.
        for (int k = 0; k < limit; ++k) {
            cu = ag_bs_pow_u(pow, cu, st[0]);
            if (!nearestOn(cu, P, &st[1], &d, Q))
                break;
            cv = ag_bs_pow_v(pow, cv, st[1]);
            if (!nearestOn(cv, P, &st[0], &d, Q))
                break;
            if (ag_v_dist2(Q, prev, 3) <= threshold) {
                converged = 1;
                break;
            }
            ag_V_copy(Q, prev, 3);
        }
    }
    ag_Bez_ret(&cu);
    ag_Bez_ret(&cv);
    *d2 = ag_v_dist2(P, Q, 3);
    if (!unit) {
        pow->stype = AG_POWER;
        ag_uv01_to_uv(st, pow, uv);
    } else {
        uv[0] = st[0];
        uv[1] = st[1];
    }
    return converged;
}

int ag_cls_pt_Bezs(ag_surface* patch, void*, const double* P, double* st, double* d2)
{
    const double u0 = *patch->node0->u, u1 = *patch->noden->u, v0 = *patch->node0->v, v1 = *patch->noden->v;
    const auto toUv = [&](const double* at, double* uv) {
        uv[0] = u0 + at[0] * (u1 - u0);
        uv[1] = v0 + at[1] * (v1 - v0);
    };
    // Every candidate is judged by the distance to the patch's own point at
    // it, so that the answer is the nearest of them whichever way it came.
    const auto offerNearer = [&](const double* uv) {
        double S[3];
        if (ag_eval_srf_0(patch, S, uv[0], uv[1]) < 0)
            return;
        const double d = ag_v_dist2(P, S, 3);
        if (d < *d2) {
            *d2 = d;
            st[0] = (uv[0] - u0) / (u1 - u0);
            st[1] = (uv[1] - v0) / (v1 - v0);
        }
    };
    // The conversion to power form overwrites its surface, so it gets a copy; the patch itself is
    // still needed to judge the candidates.
    ag_surface* work = ag_get_bi_Bez(patch->mu, patch->mv, patch->ratu, patch->ratv, patch->dim);
    ag_surface* pow = work ? ag_srf_copy(patch, work) : nullptr;
    if (pow)
        pow = ag_srf_Bez_to_pow(pow);
    // The middle of the patch serves as the start when there is no power form.
    double start[2] = {0.5, 0.5}, startUv[2];
    if (pow) {
        pow->stype = AG_POWER01;
        const bool procedural = ag_q_srf_prc(patch) != 0;
        double grid = 0.0;
        // The counts are the patch's degrees, so a bicubic patch is cut at 0, 0.5 and 1 in both
        // directions.
        ag_dm_pows_pt_grd(pow, P, procedural ? 3 : patch->mu, procedural ? 3 : patch->mv, start, &grid);
    }
    st[0] = start[0];
    st[1] = start[1];
    *d2 = 1e300;
    toUv(start, startUv);
    // The start is offered first against 1e300, which is why the final answer cannot be farther
    // away than the start.
    offerNearer(startUv);

    Walk walk(patch, startUv[0], startUv[1]);
    double F[3];
    const int r = walk.run(P, F, -AG_tol_dist);
    offerNearer(walk.uv);
    if (r <= 0 && pow) {
        // The walk strays where P lies beyond the patch's curvature; the
        // alternating iso-curve walk from the start only ever comes nearer.
        double at[2] = {start[0], start[1]}, uv[2], ignored = 0.0;
        // The distance reported here belongs to the power form; offerNearer measures again on the
        // patch, so it is ignored.
        ag_dm_pows_pt_it(pow, P, 16, at, &ignored, AG_tol_dist);
        toUv(at, uv);
        offerNearer(uv);
    }
    ag_ret_bi_Bez(&work);
    return 1;
}

int ag_cls_pt_srf(ag_surface* srf, const double* P, double* uv, int* error)
{
    int local = 0;
    int* err = error ? error : &local;
    *err = 0;
    if (!usable(srf) || !finite3(P) || !uv)
        return 0;
    double d2 = -2.0, found[2];
    if (ag_cls_srf(srf, ag_cls_pt_Bezs, nullptr, P, found, &d2, err) != 1)
        return 0;
    uv[0] = found[0];
    uv[1] = found[1];
    // This walk runs over the whole domain and can cross the border of the winning patch, which
    // the solver for one patch cannot do.
    Walk walk(srf, uv[0], uv[1]);
    double F[3], S0[3];
    if (walk.run(P, F, -1.0) > 0 && ag_eval2_0(srf, S0, found[0], found[1]) >= 0 &&
        ag_v_dist2(P, walk.P, 3) < ag_v_dist2(P, S0, 3)) {
        uv[0] = walk.uv[0];
        uv[1] = walk.uv[1];
    }
    const double umin = *srf->node0->u, umax = *srf->noden->u, vmin = *srf->node0->v, vmax = *srf->noden->v;
    // The snap is relative to the width of the first or last distinct span, so a short end span
    // gets a proportionally smaller zone.
    const double wu0 = nextKnot(srf->node0, 0) - umin, wu1 = umax - prevKnot(srf->noden, 0);
    const double wv0 = nextKnot(srf->node0, 1) - vmin, wv1 = vmax - prevKnot(srf->noden, 1);
    if (uv[0] < umin + AG_tol_mach10 * wu0)
        uv[0] = umin;
    else if (uv[0] > umax - AG_tol_mach10 * wu1)
        uv[0] = umax;
    if (uv[1] < vmin + AG_tol_mach10 * wv0)
        uv[1] = vmin;
    else if (uv[1] > vmax - AG_tol_mach10 * wv1)
        uv[1] = vmax;
    return 1;
}

int ag_cls_pt_srf_uv(ag_surface* srf, const double* P, double* u, double* v, double* F, double tol)
{
    if (!usable(srf) || !finite3(P) || !u || !v || !F)
        return 0;
    double S0[3];
    // When the start cannot be evaluated there is nothing to compare with, and the walk's end is
    // taken as it is.
    const bool started = ag_eval_srf_0(srf, S0, *u, *v) >= 0;
    Walk walk(srf, *u, *v);
    const int r = walk.run(P, F, tol);
    double S[3];
    if (started && (ag_eval_srf_0(srf, S, walk.uv[0], walk.uv[1]) < 0 || ag_v_dist2(P, S, 3) > ag_v_dist2(P, S0, 3))) {
        ag_V_copy(S0, F, 3);
        return r > 0 ? 1 : 0;
    }
    *u = walk.uv[0];
    *v = walk.uv[1];
    return r > 0 ? 1 : 0;
}

int ag_cls_pt_srf_pbox(ag_surface* srf, const double* P, double* u, double* v, const double* lo, const double* hi,
                       double tol, double* F)
{
    if (!usable(srf) || !finite3(P) || !u || !v || !lo || !hi || !F)
        return 0;
    // Unlike ag_cls_pt_srf_uv this does not compare with the start: the walk's last (u, v) is
    // written back even when it did not converge.
    Walk walk(srf, *u, *v, lo, hi);
    const int r = walk.run(P, F, tol);
    *u = walk.uv[0];
    *v = walk.uv[1];
    return r > 0 ? 1 : 0;
}

double ag_dm_pt_srf_uv(ag_surface* srf, const double* P, double* F, double* u, double* v, int* error, double tol)
{
    int local = 0;
    int* err = error ? error : &local;
    *err = 0;
    if (ag_cls_pt_srf_uv(srf, P, u, v, F, tol) != 1) {
        *err = 1;
        return 0.0;
    }
    double N[3];
    // F held the tangent-plane foot until here and now receives the surface point. By this time u
    // and v are already updated, also when the evaluation then fails.
    const int r = ag_eval_srf_0_n(srf, F, N, *u, *v);
    if (r == 1)
        *err = 3;
    else if (r != 0) {
        *err = 2;
        return 0.0;
    }
    return ag_v_difdot(P, F, N, 3);
}

double ag_pt_to_srf_error(const double* P, ag_ob* srf, const double* uv, double* S, double* N)
{
    double localS[3], localN[3];
    double* point = S ? S : localS;
    double* normal = N ? N : localN;
    if (!P || !srf || !uv)
        return -1.0;
    if (ag_eval2_0normal(srf, 1, point, normal, uv[0], uv[1]) >= 0) {
        // With a unit normal the length of the cross product is the distance to the normal line: w
        // = (3, 0, 4) and N = (0, 0, 1) give (0, -3, 0), so 3.
        double w[3], c[3];
        ag_V_AmB(P, point, w, 3);
        ag_V_AxB(w, normal, c);
        return std::sqrt(ag_v_dot(c, c, 3));
    }
    if (ag_eval2_0(srf, point, uv[0], uv[1]) < 0)
        return -1.0;
    return ag_v_dist(P, point, 3);
}
