/*
 * Surfaces whose shape comes from a definition record in their sub-structure list are evaluated,
 * boxed, copied, split and given poles here. Each entry looks the record up through definitionOf,
 * so a surface without one is turned away early. Where the record has its own operation for the
 * job, that decides; otherwise the work goes through ag_eval_srf_prc, sampled over the domain.
 * Copied records share one counter, started by ag_srf_copy_prc and run down by ag_srf_db_prc. An
 * iso-curve keeps a bare pointer to its surface and reads the surface again at each evaluation.
 */
#include "agSurfaceProcedural.h"

#include "agBox.h"
#include "agCake.h"
#include "agDispatch.h"
#include "agIsoCurves.h"
#include "agLimits.h"
#include "agMemory.h"
#include "agNetWalk.h"
#include "agObject.h"
#include "agPrecisionForm.h"
#include "agSpline.h"
#include "agSubStructure.h"
#include "agSurface.h"
#include "agSurfaceEval.h"
#include "agSurfaceKnots.h"
#include "agSurfaceRecords.h"
#include "agSurfaceSampling.h"
#include "agSurfaceSetters.h"
#include "agTolerance.h"
#include "agVector.h"

#include <algorithm>
#include <new>

namespace {

// Bounds the derivative grid ag_srf_prc_bs_ev keeps on the stack: orders 0 to 32 need 33 nodes.
constexpr int kMaxIsoOrder = 32;

ag_srf_prc* definitionOf(ag_surface* srf)
{
    return srf ? static_cast<ag_srf_prc*>(ag_sub_str_get(&srf->sub_str, AG_SUB_SURFACE_PRECISE)) : nullptr;
}

// The pointer comes by value, so the caller's own copy still holds the old address and must be
// cleared wherever it lives on, as ag_srf_prc_bs_db does.
void release(void* memory, std::size_t bytes)
{
    ag_dal_mem(&memory, bytes);
}

// The largest extent of the surface's box, 0 without one.
double largestExtent(ag_surface* srf)
{
    const ag_mmbox* box = ag_box(srf);
    double extent = 0.0;
    if (box && ag_q_box_valid(box))
        for (int i = 0; i < srf->dim; ++i)
            extent = std::max(extent, box->max[i] - box->min[i]);
    return extent;
}

// Every control point of the net onto the surface at its knots, a rational
// point keeping its weight.
void moveOntoSurface(ag_surface* srf)
{
    const int dim = srf->dim;
    // S below has a fixed size, so a larger dimension would write past it.
    if (dim < 1 || dim > AG_MAX_DIM)
        return;
    double S[AG_MAX_DIM];
    ag_spnode node{nullptr, nullptr, nullptr, nullptr, S};
    for (ag_snode* row = srf->node0; row; row = row->vnext)
        for (ag_snode* n = row; n; n = n->unext) {
            // A node that cannot be evaluated keeps its former position; the walk goes on with the
            // next.
            if (!n->Pw || !n->u || !n->v || ag_eval_srf_prc(0, 0, srf, &node, *n->u, *n->v) < 0)
                continue;
            // Homogeneous points store coordinates times weight: with w = 0.5 the surface point
            // (2, 4, 6) is stored as (1, 2, 3), and Pw[dim] is not touched.
            const double w = AGI_srf_homogeneous(srf) ? n->Pw[dim] : 1.0;
            ag_V_aA(S, n->Pw, dim, w);
        }
    // A box kept from before the move describes the old points.
    ag_boxdel(srf);
}

} // namespace

int ag_eval_srf_prc(int nu, int nv, ag_surface* srf, ag_spnode* grid, double u, double v)
{
    const ag_srf_prc* definition = definitionOf(srf);
    if (!definition)
        return 0;
    return definition->ops.eval ? definition->ops.eval(nu, nv, srf, grid, u, v) : -1;
}

ag_spline* ag_srf_prc_bs(ag_surface* srf, ag_spline* bs, int fixedV, double parameter)
{
    const ag_srf_prc* definition = definitionOf(srf);
    if (!definition)
        return nullptr;
    if (definition->ops.iso_curve)
        return definition->ops.iso_curve(srf, bs, fixedV, parameter);
    const bool made = !bs;
    if (bs)
        ag_sub_str_clr(&bs->sub);
    else if (!(bs = fixedV ? ag_bs_srf_v(srf, nullptr, parameter) : ag_bs_srf_u(srf, nullptr, parameter)))
        return nullptr;
    // A curve made here is deleted, while the caller's curve survives with its sub-structures
    // cleared, so no half-built form stays on it.
    auto fail = [&]() -> ag_spline* {
        if (made)
            ag_delete(&bs);
        else
            ag_sub_str_clr(&bs->sub);
        return nullptr;
    };

    void* memory = ag_al_mem(sizeof(ag_srf_prc_iso));
    if (!memory)
        return fail();
    auto* iso = new (memory) ag_srf_prc_iso{fixedV, parameter, srf};
    void* form = ag_prc_bs_bld(bs, 1, nullptr, iso, ag_srf_prc_bs_ev, ag_srf_prc_bs_db, 0.0);
    if (!form) {
        // No form holds iso yet, so it has to be released by hand.
        release(iso, sizeof(ag_srf_prc_iso));
        return fail();
    }
    if (ag_sub_str_add(&bs->sub, form, AG_SUB_SPLINE_PRECISE, sizeof(ag_prc_bs), 1) != 1) {
        // The form was built with ag_srf_prc_bs_db as its release, so iso goes with it; releasing
        // iso here as well would free it twice.
        ag_bs_db_prc(&form);
        return fail();
    }
    if (ag_bs_prc_lin(bs) != 0)
        return fail();
    ag_boxdel(bs);
    ag_box(bs);
    return bs;
}

int ag_srf_prc_bs_ev(int nd, ag_spline* bs, double** P, double t)
{
    const ag_prc_bs* form = ag_get_bs_prc(bs);
    const auto* iso = form ? static_cast<const ag_srf_prc_iso*>(form->data) : nullptr;
    // The surface is asked again because without a definition ag_eval_srf_prc answers 0, which
    // would pass for success with P unwritten.
    if (!iso || !ag_q_srf_prc(iso->srf))
        return 2;
    if (nd < 0 || nd > kMaxIsoOrder || !P)
        return -1;
    // Derivatives along the curve are those across the fixed direction.
    ag_spnode grid[kMaxIsoOrder + 1];
    // A nonzero dir fixes v, so t runs along u and param is passed as v; with dir 0 the two change
    // places.
    const bool alongU = iso->dir != 0;
    for (int k = 0; k <= nd; ++k) {
        ag_spnode* next = k < nd ? &grid[k + 1] : nullptr;
        ag_spnode* prev = k > 0 ? &grid[k - 1] : nullptr;
        // The nodes form one chain in the direction of the curve: for nd = 2 it is grid[0],
        // grid[1], grid[2], each writing into its own P[k], with the links across left null.
        grid[k] = alongU ? ag_spnode{next, prev, nullptr, nullptr, P[k]} : ag_spnode{nullptr, nullptr, next, prev, P[k]};
    }
    const int result = alongU ? ag_eval_srf_prc(nd, 0, iso->srf, grid, t, iso->param)
                              : ag_eval_srf_prc(0, nd, iso->srf, grid, iso->param, t);
    return result < 0 ? -1 : 0;
}

void ag_srf_prc_bs_db(ag_prc_bs* form)
{
    if (form && form->data) {
        release(form->data, sizeof(ag_srf_prc_iso));
        // Nulling the pointer lets a second call pass without freeing again.
        form->data = nullptr;
    }
}

int ag_srf_box_prc(ag_surface* srf, int mode, ag_mmbox* box)
{
    const ag_srf_prc* definition = definitionOf(srf);
    if (!definition)
        return 1;
    return definition->ops.box ? definition->ops.box(srf, mode, box) : ag_srf_box_gen(srf, mode, box);
}

int ag_srf_copy_prc(ag_surface* source, ag_surface* target, int mode)
{
    ag_srf_prc* from = definitionOf(source);
    if (!from)
        return 1;
    // This test must precede the clearing below, which would otherwise destroy the very definition
    // to be copied.
    if (!target || target == source)
        return -1;
    ag_sub_str_clr(&target->sub_str);
    if (from->ops.copy)
        return from->ops.copy(source, target, mode);

    // The first copy starts the count of the records holding the user's data.
    if (!from->shares) {
        void* memory = ag_al_mem(sizeof(ag_srf_prc_shares));
        if (!memory)
            return -1;
        // Ownership is settled now because it shows only in the first record: a copy's data2 still
        // holds the source's address, not the copy's own.
        from->shares = new (memory) ag_srf_prc_shares{1, from->data2 == from ? 1 : 0};
    }
    void* memory = ag_al_mem(sizeof(ag_srf_prc));
    if (!memory)
        return -1;
    auto* copy = new (memory) ag_srf_prc(*from);
    copy->owner = target;
    // The copied words include the shares pointer, so both records see one count: 2 after the
    // first copy, 1 when either goes, 0 with the last.
    ++copy->shares->count;
    if (ag_sub_str_add(&target->sub_str, copy, AG_SUB_SURFACE_PRECISE, sizeof(ag_srf_prc), 1) != 1) {
        void* orphan = copy;
        // Releasing through ag_srf_db_prc takes the new record off the count again; the source
        // still counts, so the user's data survives.
        ag_srf_db_prc(&orphan);
        return -1;
    }
    return 0;
}

int ag_srf_db_prc(void** handle)
{
    if (!handle || !*handle)
        return 0;
    auto* record = static_cast<ag_srf_prc*>(*handle);
    // A record that was never copied has no counter and answers for itself.
    bool owned = record->data2 == record;
    bool last = true;
    if (ag_srf_prc_shares* shares = record->shares) {
        owned = shares->owned != 0;
        last = --shares->count <= 0;
        if (last)
            release(shares, sizeof(ag_srf_prc_shares));
        record->shares = nullptr;
    }
    if (last && owned && record->ops.destroy) {
        // The entry gets a local pointer, so even if it nulls its argument the handle still leads
        // to the record freed below.
        ag_srf_prc* given = record;
        record->ops.destroy(&given);
    }
    ag_dal_mem(handle, sizeof(ag_srf_prc));
    return 0;
}

int ag_cake_prc_Bez(ag_surface* patch, ag_cake* cake)
{
    const ag_srf_prc* definition = definitionOf(patch);
    if (!definition || !cake)
        return -1;
    if (definition->ops.cake)
        return definition->ops.cake(patch, cake);
    if (patch->dim != 3)
        return -1;
    double u0, u1, v0, v1;
    if (AGI_srf_range(patch, 0, &u0, &u1) != 0 || AGI_srf_range(patch, 1, &v0, &v1) != 0)
        return -1;

    const double tol = AG_tol_dist * 0.001;
    double Su[3], Sv[3];
    // The origin holds the middle point for now, as the frame is built around it; the slab's
    // corner replaces it at the end.
    if (ag_eval_srf_1(patch, cake->origin, Su, Sv, 0.5 * (u0 + u1), 0.5 * (v0 + v1)) < 0)
        return -1;
    const double lu = ag_v_len(Su, 3), lv = ag_v_len(Sv, 3);
    if (lu < tol || lv < tol)
        return 2;
    ag_V_aA(Su, cake->axis1, 3, 1.0 / lu);
    ag_V_aA(Sv, cake->axis2, 3, 1.0 / lv);
    ag_V_AxB(cake->axis1, cake->axis2, cake->normal);
    const double ln = ag_v_len(cake->normal, 3);
    if (ln < tol)
        return 2;
    ag_V_aA(cake->normal, cake->normal, 3, 1.0 / ln);
    ag_cake_frame frame;
    ag_V_copy(cake->origin, frame.origin, 3);
    ag_V_copy(cake->axis1, frame.axis1, 3);
    ag_V_copy(cake->axis2, frame.axis2, 3);
    ag_V_copy(cake->normal, frame.normal, 3);
    ag_cake_reciprocals(frame.axis1, frame.axis2, frame.normal, frame.r1, frame.r2);

    double lo[3], hi[3];
    ag_mmbox box{lo, hi};
    // Sampling accuracy follows the patch: an extent of 50 gives 5, a tiny patch gets AG_tol_dist.
    const double tolerance = std::max(AG_tol_dist, 0.1 * largestExtent(patch));
    if (ag_srf_sub_boxf(patch, 3, ag_eval_srf_cake, &frame, &box, 0, u0, v0, u1, v1, tolerance, nullptr, nullptr,
                        nullptr, nullptr) != 0)
        return -1;

    // The turning: the cosine against the middle normal may not fall below
    // cos 30 degrees, nor the squared sine rise above 1/4.
    double clo[2], chi[2];
    ag_mmbox turn{clo, chi};
    // The cosine is limited only from below and the squared sine only from above, so the zeros
    // among the limits belong to unflagged sides.
    const int lowFlags[2] = {1, 0}, highFlags[2] = {0, 1};
    const double lowLimits[2] = {0.8660254037844386, 0.0}, highLimits[2] = {0.0, 0.25};
    const int turned = ag_srf_sub_boxf(patch, 2, ag_eval_srf_ang, frame.normal, &turn, 1, u0, v0, u1, v1, 0.001,
                                       lowFlags, highFlags, lowLimits, highLimits);
    if (turned < 0)
        return -1;

    // The box is in frame coordinates. With lo = (-2, -1, -0.1) and hi = (2, 3, 0.3) the origin
    // moves by -2, -1 and 0.1 along the axes, giving extents 4 and 4 and half thickness 0.2.
    ag_V_aA_4sum(cake->axis1, cake->axis2, cake->normal, cake->origin, cake->origin, 3, lo[0], lo[1],
                 0.5 * (lo[2] + hi[2]), 1.0);
    cake->extent1 = hi[0] - lo[0];
    cake->extent2 = hi[1] - lo[1];
    cake->half_thickness = 0.5 * (hi[2] - lo[2]);
    cake->cone_measure = turned == 1 ? 1.0 : chi[1];
    return 0;
}

int ag_Bezs_prc_spl(ag_surface* patch, int direction, ag_surface* second, double value)
{
    if (!definitionOf(patch))
        return 1;
    if (second)
        ag_sub_str_clr(&second->sub_str);
    // The net splits as a plain patch's would.
    ag_sub_str* held = patch->sub_str;
    patch->sub_str = nullptr;
    if (direction == 0)
        ag_Bezs_spl_u(patch, second, value);
    else
        ag_Bezs_spl_v(patch, second, value);
    // The definition must be back before the copy and the sampling below, which find it through
    // the patch.
    patch->sub_str = held;
    if (second)
        ag_srf_copy_prc(patch, second, 0);

    for (ag_surface* part : {patch, second}) {
        if (!part)
            continue;
        // Moving the points also drops the kept box, so ag_set_pole_prc takes its tolerance from a
        // fresh one.
        moveOntoSurface(part);
        ag_set_formuv(part);
        ag_set_pole_prc(part);
        part->stype = 0;
    }
    return 0;
}

void ag_set_pole_prc(ag_surface* srf)
{
    const ag_srf_prc* definition = definitionOf(srf);
    double u0, u1, v0, v1;
    if (!definition || srf->dim < 1 || srf->dim > AG_MAX_DIM || AGI_srf_range(srf, 0, &u0, &u1) != 0 ||
        AGI_srf_range(srf, 1, &v0, &v1) != 0)
        return;
    const double extent = largestExtent(srf);
    // The two rules meet at an extent of 10, so the tolerance does not jump: 50 gives 50 times
    // AG_tol_dist, 3 gives 10 times.
    const double tol = extent > 10.0 ? extent * AG_tol_dist : AG_tol_dist * 10.0;
    srf->poleu = srf->polev = 0;

    // A side is collapsed when no sample along it lies farther than tol from
    // the corner it starts at.
    const double corners[4][2] = {{u0, v0}, {u1, v0}, {u0, v1}, {u0, v0}};
    const int lowFlags[1] = {0}, highFlags[1] = {1};
    const double lowLimits[1] = {0.0}, highLimits[1] = {tol};
    for (int side = AG_EDGE_VMIN; side <= AG_EDGE_UMIN; ++side) {
        double corner[AG_MAX_DIM];
        ag_spnode node{nullptr, nullptr, nullptr, nullptr, corner};
        if (ag_eval_srf_prc(0, 0, srf, &node, corners[side][0], corners[side][1]) < 0)
            continue;
        // The interval starts inverted, low above high, so it holds no distance yet.
        double lo[1] = {1.0}, hi[1] = {-1.0};
        ag_mmbox box{lo, hi};
        if (ag_srf_box_ini_e(srf, side, 10, AG_ENDS_LAST, 1, ag_eval_srf_dist, u0, v0, u1, v1, corner, &box, 1,
                             lowFlags, highFlags, lowLimits, highLimits) != 0)
            continue;
        // The loop's order matters: VMIN comes before VMAX and UMAX before UMIN, so the later side
        // of each pair finds the earlier one's flag and turns it into 3 when both are collapsed.
        switch (side) {
        case AG_EDGE_VMIN: srf->polev = 1; break;
        case AG_EDGE_UMAX: srf->poleu = 2; break;
        case AG_EDGE_VMAX: srf->polev = srf->polev == 1 ? 3 : 2; break;
        default: srf->poleu = srf->poleu == 2 ? 3 : 1; break;
        }
    }
}
