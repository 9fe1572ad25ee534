/*
 * Prepares data that evaluators and searches read from or beside a surface: boxes of its control
 * net, linked derivative grids, form codes, the planar type and the record of an iteration. Both
 * box walks pass their control points through AGI_srf_box_point, which can end them early with an
 * unbounded box. The grid setters and buffer initialisers share linkGrid and so one node order.
 * ag_set_formuv finishes with ag_set_stype, because the type test reads the form codes just
 * stored.
 */
#include "agSurfaceSetters.h"

#include "agBox.h"
#include "agCurveQueries.h"
#include "agDispatch.h"
#include "agEvalEntries.h"
#include "agIsoCurves.h"
#include "agLimits.h"
#include "agSurfaceProcedural.h"
#include "agSpanForm.h"
#include "agSpline.h"
#include "agSubStructure.h"
#include "agNetWalk.h"
#include "agSurfaceQueries.h"
#include "agTolerance.h"
#include "agVector.h"
#include "agVectorQuery.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// The fallback for a point that cannot be placed: no finite box would be certain to contain the
// surface, so each coordinate gets the widest range of a double.
void holdEverything(ag_mmbox* box, int dim)
{
    std::fill(box->min, box->min + dim, -DBL_MAX);
    std::fill(box->max, box->max + dim, DBL_MAX);
}

// Links nodes[k] (vectors[k] its point) as a triangular grid of the order; the
// nodes come in the order (0,0), (1,0), (0,1), (2,0), (1,1), (0,2), ...
ag_spnode* linkGrid(ag_spnode* const* nodes, double* const* vectors, int order)
{
    // Nodes lie diagonal by diagonal: those of total order k = i + j start at k(k + 1) / 2, and j
    // counts within the diagonal. The mixed derivative (1, 1) is at 2 * 3 / 2 + 1 = 4.
    auto index = [](int i, int j) { return (i + j) * (i + j + 1) / 2 + j; };
    for (int k = 0; k <= order; ++k)
        for (int j = 0; j <= k; ++j) {
            const int i = k - j;
            ag_spnode* n = nodes[index(i, j)];
            n->P = vectors[index(i, j)];
            n->unext = k < order ? nodes[index(i + 1, j)] : nullptr;
            n->vnext = k < order ? nodes[index(i, j + 1)] : nullptr;
            n->uprev = i > 0 ? nodes[index(i - 1, j)] : nullptr;
            n->vprev = j > 0 ? nodes[index(i, j - 1)] : nullptr;
        }
    return nodes[0];
}

ag_spnode* bufferGrid(void* buffer, int order)
{
    const int count = (order + 1) * (order + 2) / 2;
    double* vectors = static_cast<double*>(buffer);
    // The nodes start right after the vectors, at double 9, 18 or 30 for orders 1, 2 and 3, so the
    // buffer must be aligned for doubles and pointers and must outlive the grid.
    ag_spnode* nodes = reinterpret_cast<ag_spnode*>(vectors + 3 * count);
    // Ten entries suffice up to order 3, since 4 * 5 / 2 = 10; a higher order would overrun both
    // arrays.
    ag_spnode* n[10];
    double* P[10];
    for (int k = 0; k < count; ++k) {
        n[k] = nodes + k;
        P[k] = vectors + 3 * k;
    }
    return linkGrid(n, P, order);
}

// Whether the surface's boundary curves across direction d (at its two ends)
// are one curve.
bool sameBoundaries(ag_surface* srf, int d, double lo, double hi)
{
    ag_spline* a = d == 1 ? ag_bs_srf_v(srf, nullptr, lo) : ag_bs_srf_u(srf, nullptr, lo);
    ag_spline* b = d == 1 ? ag_bs_srf_v(srf, nullptr, hi) : ag_bs_srf_u(srf, nullptr, hi);
    // Along u the curves are rational when u is, and the other way round.
    const bool rational = (d == 1 ? srf->ratu : srf->ratv) != 0;
    // Scaling all weights of a rational curve keeps its shape but changes its control data, so
    // equal curves could compare as different without common end weights.
    if (a && b && rational) {
        ag_bs_wtab(a, 1.0, 1.0);
        ag_bs_wtab(b, 1.0, 1.0);
    }
    const bool same = a && b && ag_q_bs_same(a, b, nullptr, AG_tol_dist) == 1;
    ag_delete(&a);
    ag_delete(&b);
    return same;
}

} // namespace

bool AGI_srf_box_point(const ag_surface* srf, const double* Pw, ag_mmbox* box, bool first)
{
    double P[AG_MAX_DIM];
    if (!AGI_srf_real_point(srf, Pw, P)) {
        holdEverything(box, srf->dim);
        return false;
    }
    // For the first point the old contents of the box are dropped; later points are joined to it
    // in place.
    ag_box_V_join(first ? nullptr : box, P, box, srf->dim);
    return true;
}

void ag_set_box_srf(ag_surface* srf)
{
    if (!srf || srf->dim < 1 || srf->dim > AG_MAX_DIM)
        return;
    if (!srf->box && !(srf->box = ag_bld_mmbox(srf->dim)))
        return;
    AGI_srf_box(srf, srf->box);
}

void AGI_srf_box(ag_surface* srf, ag_mmbox* box)
{
    if (!srf || !box || srf->dim < 1 || srf->dim > AG_MAX_DIM)
        return;
    if (ag_q_srf_prc(srf)) {
        ag_srf_box_prc(srf, 0, box);
        return;
    }
    bool first = true;
    for (ag_snode* row = srf->node0; row; row = row->vnext)
        for (ag_snode* n = row; n; n = n->unext) {
            if (!n->Pw)
                continue;
            // Once the box is unbounded no further point can enlarge it, so the walk stops.
            if (!AGI_srf_box_point(srf, n->Pw, box, first))
                return;
            first = false;
        }
    // No node carried a point: a minimum above the maximum marks the box as invalid.
    if (first) {
        box->min[0] = 1.0;
        box->max[0] = -1.0;
    }
}

ag_mmbox* ag_box_spsp(ag_surface* srf, ag_mmbox* box)
{
    if (!srf || srf->dim < 1 || srf->dim > AG_MAX_DIM || !srf->node)
        return nullptr;
    // Set only when the box is allocated here, so the failure paths free that one and leave the
    // caller's alone, which may by then hold some of the span's points.
    ag_mmbox* made = box ? nullptr : ag_bld_mmbox(srf->dim);
    ag_mmbox* target = box ? box : made;
    if (!target)
        return nullptr;
    if (ag_q_srf_prc(srf)) {
        ag_srf_box_prc(srf, 1, target);
        return target;
    }
    ag_snode* row = srf->node;
    bool first = true;
    // A span is governed by (mu + 1) x (mv + 1) points starting at its node: 4 for a bilinear
    // patch, 16 for a bicubic one.
    for (int j = 0; j <= srf->mv; ++j, row = row->vnext) {
        ag_snode* n = row;
        for (int i = 0; i <= srf->mu; ++i, n = n->unext) {
            if (!n || !n->Pw) {
                ag_db_mmbox(&made, srf->dim);
                return nullptr;
            }
            if (!AGI_srf_box_point(srf, n->Pw, target, first))
                return target;
            first = false;
        }
        if (j < srf->mv && !row->vnext) {
            ag_db_mmbox(&made, srf->dim);
            return nullptr;
        }
    }
    return target;
}

ag_spnode* ag_set_sp1(ag_spnode* S, ag_spnode* Su, ag_spnode* Sv, double* PS, double* PSu, double* PSv)
{
    ag_spnode* const nodes[3] = {S, Su, Sv};
    double* const vectors[3] = {PS, PSu, PSv};
    return linkGrid(nodes, vectors, 1);
}

ag_spnode* ag_set_sp2(ag_spnode* S, ag_spnode* Su, ag_spnode* Sv, ag_spnode* Suu, ag_spnode* Suv, ag_spnode* Svv,
                      double* PS, double* PSu, double* PSv, double* PSuu, double* PSuv, double* PSvv)
{
    ag_spnode* const nodes[6] = {S, Su, Sv, Suu, Suv, Svv};
    double* const vectors[6] = {PS, PSu, PSv, PSuu, PSuv, PSvv};
    return linkGrid(nodes, vectors, 2);
}

ag_spnode* ag_init_spts1(void* buffer)
{
    return bufferGrid(buffer, 1);
}

ag_spnode* ag_init_spts2(void* buffer)
{
    return bufferGrid(buffer, 2);
}

ag_spnode* ag_init_spts3(void* buffer)
{
    return bufferGrid(buffer, 3);
}

void ag_set_formuv(ag_surface* srf)
{
    double range[4];
    if (!srf || srf->dim < 1 || srf->dim > AG_MAX_DIM || ag_domain(srf, range) != 0)
        return;
    // The corners are all evaluated before any code is stored, so a failure leaves the old form
    // codes and type in place.
    const double u0 = range[0], v0 = range[1], u1 = range[2], v1 = range[3];
    double S00[AG_MAX_DIM], S01[AG_MAX_DIM], S10[AG_MAX_DIM], S11[AG_MAX_DIM];
    if (ag_eval2_0(srf, S00, u0, v0) < 0 || ag_eval2_0(srf, S01, u0, v1) < 0 || ag_eval2_0(srf, S10, u1, v0) < 0 ||
        ag_eval2_0(srf, S11, u1, v1) < 0)
        return;
    const int dim = srf->dim;
    if (srf->formv <= 1) {
        // Matching corners are necessary but not enough: two edges can meet at both ends and bulge
        // apart between them. The curves are built only when the corners agree.
        const bool corners = ag_q_dist2(S00, S01, dim, AG_tol_dist2) && ag_q_dist2(S10, S11, dim, AG_tol_dist2);
        srf->formv = corners && sameBoundaries(srf, 1, v0, v1) ? 1 : 0;
    }
    if (srf->formu <= 1) {
        const bool corners = ag_q_dist2(S00, S10, dim, AG_tol_dist2) && ag_q_dist2(S01, S11, dim, AG_tol_dist2);
        srf->formu = corners && sameBoundaries(srf, 0, u0, u1) ? 1 : 0;
    }
    ag_set_stype(srf);
}

void ag_set_stype(ag_surface* srf)
{
    if (!srf || srf->stype != 0 || srf->mu != 1 || srf->mv != 1 || srf->nu != 1 || srf->nv != 1 || srf->ratu != 0 ||
        srf->ratv != 0 || srf->formu != 0 || srf->formv != 0 || srf->dim < 2 || srf->dim > 3)
        return;
    const ag_snode* n = srf->node0;
    if (!n || !n->unext || !n->vnext || !n->vnext->unext)
        return;
    // The corners go round the patch, (0,0), (1,0), (1,1), (0,1), not row by row as the net stores
    // them.
    const double* corners[4] = {n->Pw, n->unext->Pw, n->vnext->unext->Pw, n->vnext->Pw};
    // The zero fill gives a two-dimensional patch z = 0, so its corners share a plane.
    double P[4][3] = {};
    for (int k = 0; k < 4; ++k) {
        if (!corners[k])
            return;
        std::copy(corners[k], corners[k] + srf->dim, P[k]);
    }
    if (ag_q_copln_4pt(P[0], P[1], P[2], P[3]))
        srf->stype = ag_q_pln_prll(srf) ? 1 : 21;
}

void ag_set_srfdat(ag_surface* srf, double* uv, double* P, double* Su, double* Sv, double* N, ag_spnode* der,
                   ag_mmbox* box, ag_srfdat* out)
{
    if (!out)
        return;
    *out = ag_srfdat{srf, uv, P, Su, Sv, N, der, box};
    // Sharing the vectors makes results written through the grid appear in the record's P, Su and
    // Sv without copying.
    if (der) {
        der->P = P;
        if (der->unext)
            der->unext->P = Su;
        if (der->vnext)
            der->vnext->P = Sv;
    }
}

int ag_srfd_init_pl(ag_srfdat* sd)
{
    if (!sd || !sd->srf || !sd->P || !sd->uv)
        return 0;
    const ag_surface* srf = sd->srf;
    const ag_snode* n = srf->node0;
    if (!n || !n->Pw || !n->u || !n->v || srf->dim != 3)
        return 0;
    std::copy(n->Pw, n->Pw + 3, sd->P);
    sd->uv[0] = *n->u;
    sd->uv[1] = *n->v;
    if (!n->unext || !n->vnext || !n->unext->u || !n->vnext->v || !n->unext->Pw || !n->vnext->Pw)
        return 0;
    const double du = *n->unext->u - *n->u, dv = *n->vnext->v - *n->v;
    if (std::fabs(du) < AG_tol_knot || std::fabs(dv) < AG_tol_knot || !sd->Su || !sd->Sv || !sd->N)
        return 0;
    // On a degree 1 span the point difference over the knot step is the derivative: points (0,0,0)
    // and (6,0,0) at knots 0 and 2 give Su = (3,0,0).
    for (int i = 0; i < 3; ++i) {
        sd->Su[i] = (n->unext->Pw[i] - n->Pw[i]) / du;
        sd->Sv[i] = (n->vnext->Pw[i] - n->Pw[i]) / dv;
    }
    ag_V_AxB(sd->Su, sd->Sv, sd->N);
    // Tested before normalising, since parallel or vanishing derivatives give no usable direction.
    if (ag_v_len(sd->N, 3) > AG_tol_mach10) {
        ag_V_norm(sd->N, 3);
        return 1;
    }
    ag_V_zero(sd->N, 3);
    return 0;
}
