/*
 * Supplies the functions behind the surface class's record, through which generic object calls
 * such as ag_delete, ag_box and ag_domain reach a surface, and builds splines that copy a
 * surface's knot structure. The slots cast the generic object to the surface record and then walk
 * the net from node0, or from its lower left corner where the knot-only nodes count too. The
 * bounding box is kept in the record and computed on demand: boxdel marks it stale, box renews it,
 * and pointOn uses it as its first rejection test. Knots are shared doubles, so runs are
 * recognised by comparing pointers, not values.
 */
#include "agSurface.h"

#include "agBox.h"
#include "agCake.h"
#include "agDispatch.h"
#include "agEvalEntries.h"
#include "agIsoCurves.h"
#include "agKnotShare.h"
#include "agMemory.h"
#include "agObject.h"
#include "agPatchRecord.h"
#include "agSurfaceClosestPoint.h"
#include "agPointOnPatch.h"
#include "agSpline.h"
#include "agSubStructure.h"
#include "agSurfaceCheck.h"
#include "agSurfaceConversions.h"
#include "agSurfaceEval.h"
#include "agSurfaceKnots.h"
#include "agNetWalk.h"
#include "agSurfaceQueries.h"
#include "agSurfaceSetters.h"
#include "agSurfaceStream.h"
#include "agSurfaceTransforms.h"
#include "agTolerance.h"

#include <algorithm>
#include <cmath>

namespace {

// The cast is unchecked: the object must carry an ag_surface record. Null stays null.
ag_surface* asSurface(ag_ob* ob)
{
    return static_cast<ag_surface*>(ob);
}

// Frees the net from its lower left node: each u knot double once, at the end
// of its run of columns along the bottom row, each v double at the end of its
// run of rows along the left column, then every point and node.
void releaseNet(ag_surface* srf)
{
    ag_snode* corner = AGI_getFirstSurfaceNode(srf);
    const int size = AGI_srf_point_size(srf);
    // The knots have to go before the nodes, because the ends of the runs are found through the
    // nodes' links. For column pointers a, a, b the loop frees a at the second column and b at the
    // third.
    for (ag_snode* n = corner; n; n = n->unext)
        if (!n->unext || n->unext->u != n->u) {
            double* t = n->u;
            ag_dal_dbl(&t, 1);
        }
    for (ag_snode* n = corner; n; n = n->vnext)
        if (!n->vnext || n->vnext->v != n->v) {
            double* t = n->v;
            ag_dal_dbl(&t, 1);
        }
    while (corner) {
        ag_snode* row = corner;
        // Both loops step on before anything is freed: the first node released in a row is the old
        // corner itself, and its vnext and unext could not be read afterwards.
        corner = corner->vnext;
        while (row) {
            ag_snode* n = row;
            row = row->unext;
            ag_dal_dbl(&n->Pw, size);
            void* memory = n;
            ag_dal_mem(&memory, sizeof(ag_snode));
        }
    }
    srf->node0 = srf->noden = srf->node = nullptr;
}

int deleteSurface(ag_ob** ob)
{
    ag_surface* srf = asSurface(*ob);
    // The record goes last: the box is released with its dim, and releaseNet reads the net's
    // corner and point size from it.
    ag_db_mmbox(&srf->box, srf->dim);
    ag_sub_str_clr(&srf->sub_str);
    releaseNet(srf);
    void* memory = srf;
    ag_dal_mem(&memory, sizeof(ag_surface));
    *ob = nullptr;
    return 0;
}

// The record, and for every node 56 bytes, 8 more for each of its knots that
// differs from its predecessor's in that direction (or has none) and the bytes
// of its control point; then the box.
int sizeOf(ag_ob* ob)
{
    ag_surface* srf = asSurface(ob);
    long long bytes = static_cast<long long>(sizeof(ag_surface));
    const long long point = 8LL * AGI_srf_point_size(srf);
    for (ag_snode* row = AGI_getFirstSurfaceNode(srf); row; row = row->vnext)
        for (ag_snode* n = row; n; n = n->unext) {
            // A bilinear patch of one span each way, dim 3 and no weights, has 4 nodes with two
            // new knots each: 4 * 56 + 4 * 16 + 4 * 24 = 384 bytes beside the record and the box.
            bytes += 56;
            if (!n->uprev || n->uprev->u != n->u)
                bytes += 8;
            if (!n->vprev || n->vprev->v != n->v)
                bytes += 8;
            if (n->Pw)
                bytes += point;
        }
    bytes += ag_box_size(srf->box, srf->dim);
    // The sum is kept in 64 bits and capped at the largest int, so a huge net gives a large size
    // and not a negative one.
    return int(std::min<long long>(bytes, 0x7fffffff));
}

// A valid stored box is returned as it is, without a look at the control points. Code that moves
// points must therefore call boxdel first, or the old box is handed out again.
ag_mmbox* box(ag_ob* ob, int)
{
    ag_surface* srf = asSurface(ob);
    if (srf->dim < 1)
        return nullptr;
    if (ag_q_box_valid(srf->box))
        return srf->box;
    ag_set_box_srf(srf);
    return srf->box;
}

int boxdel(ag_ob* ob, int)
{
    ag_surface* srf = asSurface(ob);
    if (srf->box && srf->box->min && srf->box->max) {
        // An inside-out first interval, 1 down to -1, marks the box as stale while its arrays stay
        // allocated for the next computation.
        srf->box->min[0] = 1.0;
        srf->box->max[0] = -1.0;
    }
    return 0;
}

int boxGet(ag_ob* ob, double* min, double* max)
{
    ag_surface* srf = asSurface(ob);
    // Going through ag_box rather than srf->box lets a stale box be computed before it is copied.
    // Either output may be null.
    const ag_mmbox* b = ag_box(srf);
    if (!b)
        return -1;
    if (min)
        std::copy(b->min, b->min + srf->dim, min);
    if (max)
        std::copy(b->max, b->max + srf->dim, max);
    return 0;
}

int boxSet(ag_ob* ob, const double* min, const double* max)
{
    ag_surface* srf = asSurface(ob);
    // A surface without a box gets one first. A null min or max leaves that side of the box as it
    // was.
    if (!srf->box && !(srf->box = ag_bld_mmbox(srf->dim)))
        return -1;
    if (min)
        std::copy(min, min + srf->dim, srf->box->min);
    if (max)
        std::copy(max, max + srf->dim, srf->box->max);
    return 0;
}

int dim(ag_ob* ob)
{
    return asSurface(ob)->dim;
}

int domain(ag_ob* ob, double* range)
{
    ag_surface* srf = asSurface(ob);
    // Zeros go in first, so a failure leaves a defined range. The order umin, vmin, umax, vmax
    // matters to ag_display_srf, which pairs it with its directions by index.
    std::fill(range, range + 4, 0.0);
    double u0, u1, v0, v1;
    if (AGI_srf_range(srf, 0, &u0, &u1) != 0 || AGI_srf_range(srf, 1, &v0, &v1) != 0)
        return -1;
    range[0] = u0;
    range[1] = v0;
    range[2] = u1;
    range[3] = v1;
    return 0;
}

// Gives 1 with uv set when P lies on the surface within tol, 0 when it does not and -1 on an
// error; uv is written for 1 alone. A bi-Bezier surface is searched directly, while another one is
// cut into span patches that are passed back to this function.
int pointOn(ag_ob* ob, const double* P, double* uv, double tol)
{
    ag_surface* srf = asSurface(ob);
    // Written as a negation so that a NaN tolerance is refused along with a negative one.
    if (!(tol >= 0.0))
        return -1;
    const ag_mmbox* b = ag_box(srf);
    if (!b)
        return -1;
    if (!ag_box_pt_eps2(b, P, srf->dim, tol * tol))
        return 0;
    if (ag_q_biBez(srf)) {
        // The patch's slab is the cheap test before the search; a procedural
        // patch without a frame has none.
        ag_cake cake;
        if (ag_cake_Bez(srf, &cake) == 0 && !ag_q_pt_on_cake(&cake, P, nullptr, tol, nullptr))
            return 0;
        // The search takes a homogeneous patch through Bezh and any other through Bez, so exactly
        // one of the two pointers is set.
        ag_biply patch{};
        (AGI_srf_homogeneous(srf) ? patch.Bezh : patch.Bez) = srf;
        ag_pt_sply found{};
        int error = 0;
        const int on = ag_pt_on_sply(P, &patch, &found, &error, tol);
        if (on < 0 || error)
            return -1;
        if (on == 0)
            return 0;
        uv[0] = found.uv[0];
        uv[1] = found.uv[1];
        return 1;
    }

    // Every span of non-zero length, row of spans after row of spans from the
    // bottom, as a bi-Bezier patch of its own.
    if (!srf->node0 || !srf->noden)
        return -1;
    // The span to convert is chosen through srf->node, so the loops overwrite it. They have no
    // return inside, which makes sure that the node is put back and the patch deleted on every
    // outcome.
    ag_snode* saved = srf->node;
    ag_surface* patch = nullptr;
    int result = 0;
    long long rows = AGI_srf_lines(srf, 1), columns = AGI_srf_lines(srf, 0);
    // The walk ends at the knot double shared with noden, and the counter ends it as well if the
    // links do not lead there. Stepping to the last row of a run skips empty spans: with knots 0,
    // 1, 1, 2 the rows taken start at 0 and at the second 1.
    for (ag_snode* row = srf->node0; row && result == 0 && row->v != srf->noden->v && rows-- > 0;
         row = AGI_snode_run_last(row->vnext, 1)) {
        long long left = columns;
        for (ag_snode* n = row; n && result == 0 && n->u != srf->noden->u && left-- > 0;
             n = AGI_snode_run_last(n->unext, 0)) {
            srf->node = n;
            int error = 0;
            patch = ag_srf_sp_to_Bez(srf, patch, &error);
            // Any result other than 0 ends both loops, an error included. A point on an edge
            // shared by two spans is thus reported with the parameters from the earlier span.
            result = patch && !error ? pointOn(patch, P, uv, tol) : -1;
        }
    }
    ag_delete(&patch);
    srf->node = saved;
    return result;
}

int closePoint(ag_ob* ob, const double* P, double* uv)
{
    int error = 0;
    // The search reports success as 1 and has a separate error flag; the slot folds both into 0
    // for success and -1 for anything else.
    return ag_cls_pt_srf(asSurface(ob), P, uv, &error) == 1 && error == 0 ? 0 : -1;
}

// Where x lies against [a, b] with d = (b - a) AG_tol_knot: 1 inside, 2 on an
// end within d, 3 outside within d, 0 farther out (also for a NaN).
int position(double x, double a, double b)
{
    // Each test relies on the ones before it. For [0, 10], d is 10 * AG_tol_knot: x = -d/2 gives
    // 3, x = d/2 gives 2, x = 5 gives 1 and x = 10 + d/2 gives 3. A NaN fails all comparisons and
    // reaches the last return.
    const double d = (b - a) * AG_tol_knot;
    if (x < a - d)
        return 0;
    if (x < a)
        return 3;
    if (x <= a + d)
        return 2;
    if (x < b - d)
        return 1;
    if (x <= b)
        return 2;
    if (x <= b + d)
        return 3;
    return 0;
}

// The position of (u, v): the farther out of the two directions' codes, so that
// a point outside in either direction is outside.
int parPos(ag_ob* ob, double u, double v)
{
    ag_surface* srf = asSurface(ob);
    double u0, u1, v0, v1;
    if (AGI_srf_range(srf, 0, &u0, &u1) != 0 || AGI_srf_range(srf, 1, &v0, &v1) != 0)
        return -1;
    const int pu = position(u, u0, u1), pv = position(v, v0, v1);
    // The codes are not numbered by distance; from the outside in they run 0, 3, 2, 1. With u
    // inside (1) and v just outside (3) the answer is 3.
    for (int code : {0, 3, 2})
        if (pu == code || pv == code)
            return code;
    return 1;
}

// Non-empty spans, and the distinct domain knots, along a direction.
int spans(ag_surface* srf, int d)
{
    // Starts from the full span count and takes one off for each pair of neighbours on the same
    // knot double. Knots 0, 1, 1, 2 make 3 spans, of which 2 are non-empty.
    int count = AGI_srf_spans(srf, d);
    ag_snode* n = srf->node0;
    for (int k = 0; k < AGI_srf_spans(srf, d) && n && AGI_snode_next(n, d); ++k, n = AGI_snode_next(n, d))
        if (AGI_snode_knot(AGI_snode_next(n, d), d) == AGI_snode_knot(n, d))
            --count;
    return count;
}

// Writes one value more than spans() counts, so T needs room for spans(srf, d) + 1 doubles: knots
// 0, 1, 1, 2 give 0, 1, 2.
void knotValues(ag_surface* srf, int d, double* T)
{
    ag_snode* n = srf->node0;
    const double* previous = nullptr;
    for (int k = 0; k <= AGI_srf_spans(srf, d) && n; ++k, n = AGI_snode_next(n, d)) {
        const double* t = AGI_snode_knot(n, d);
        if (t && t != previous)
            *T++ = *t;
        previous = t;
    }
}

int span2Count(ag_ob* ob, int* nu, int* nv)
{
    ag_surface* srf = asSurface(ob);
    if (nu)
        *nu = spans(srf, 0);
    if (nv)
        *nv = spans(srf, 1);
    return 0;
}

int span2Vector(ag_ob* ob, double* U, double* V)
{
    ag_surface* srf = asSurface(ob);
    if (U)
        knotValues(srf, 0, U);
    if (V)
        knotValues(srf, 1, V);
    return 0;
}

ag_ob* onetwo(ag_ob* ob, int direction, double s)
{
    ag_surface* srf = asSurface(ob);
    // Direction 1 holds u at s; any other value holds v at s.
    return direction == 1 ? ag_bs_srf_u(srf, nullptr, s) : ag_bs_srf_v(srf, nullptr, s);
}

int display(ag_ob* ob)
{
    return ag_display_srf(asSurface(ob));
}

ag_ob* copy(ag_ob* ob)
{
    return ag_srf_copy(asSurface(ob), nullptr);
}

// A spline of the surface's structure along direction d.
ag_spline* structureSpline(ag_surface* srf, int d, int dim)
{
    if (!srf || dim < 0)
        return nullptr;
    ag_snode* corner = AGI_getFirstSurfaceNode(srf);
    if (!corner)
        return nullptr;
    ag_spline* bs = ag_bld_bs(dim == 0 ? srf->dim : dim, nullptr, nullptr, AG_BS_GENERAL, AGI_srf_degree(srf, d),
                              AGI_srf_spans(srf, d), AGI_srf_rat(srf, d), AGI_srf_form(srf, d));
    if (!bs)
        return nullptr;
    ag_snode* n = corner;
    ag_cnode* previous = nullptr;
    // The spline's nodes and the surface's are walked in step from the lower left corner, so the
    // knots before node0 are copied too. A net that ends early or lacks a knot discards the
    // unfinished spline.
    for (ag_cnode* c = AGI_getFirstSplineNode(bs); c; previous = c, c = c->next, n = AGI_snode_next(n, d)) {
        if (!n || !AGI_snode_knot(n, d)) {
            ag_delete(&bs);
            return nullptr;
        }
        // Sharing is read from the surface's pointers: a run of columns on one double becomes a
        // run of spline nodes on one new double. The spline so owns its knots and can be deleted
        // without touching the surface.
        if (previous && AGI_snode_knot(AGI_snode_prev(n, d), d) == AGI_snode_knot(n, d)) {
            c->t = previous->t;
        } else if ((c->t = ag_al_dbl(1))) {
            *c->t = *AGI_snode_knot(n, d);
        } else {
            ag_delete(&bs);
            return nullptr;
        }
    }
    return bs;
}

} // namespace

const char* AGI_srf_type_name(int stype)
{
    switch (stype) {
    case AG_SRF_GENERAL: return "nothing special";
    case AG_SRF_PLANE: return "PLANE";
    case AG_SRF_CYLINDER: return "CYLINDER";
    case AG_SRF_CONE: return "CONE";
    case AG_SRF_SPHERE: return "SPHERE";
    case AG_SRF_TORUS: return "TORUS";
    case AG_SRF_REVOLUTION: return "SRF_REV";
    case AG_SRF_TAB_CYL: return "SRF_TAB_CYL";
    case AG_SRF_RULED: return "SRF_RULED";
    case AG_SRF_GEN_QUAD: return "SRF_GEN_QUAD";
    case AG_SRF_C2_CUBIC: return "SRF_C2_CUBIC";
    case AG_SRF_PLNQUAD: return "PLNQUAD";
    case AG_SRF_TRISRF: return "TRISRF";
    case AG_POWER: return "POWER";
    case AG_POWER01: return "POWER01";
    case AG_BEZIER: return "BEZIER";
    case AG_BEZIER01: return "BEZIER01";
    case AG_POWER_STD: return "POWER_STD";
    default: return "?UNKNOWN?";
    }
}

ag_spline* ag_bld_bs_srf_u(ag_surface* srf, int dim)
{
    return structureSpline(srf, 0, dim);
}

ag_spline* ag_bld_bs_srf_v(ag_surface* srf, int dim)
{
    return structureSpline(srf, 1, dim);
}

int ag_display_srf(ag_surface* srf)
{
    const int result = ag_display_pob2(srf);
    double range[4];
    if (!srf || ag_domain(srf, range) != 0)
        return -1;
    // u = umin, v = vmin, u = umax, v = vmax.
    const int directions[4] = {1, 2, 1, 2};
    int failed = 0;
    // A curve that fails is remembered, and the remaining edges are still displayed.
    for (int k = 0; k < 4; ++k) {
        ag_ob* curve = ag_onetwo(srf, directions[k], range[k]);
        if (!curve || ag_display(curve) < 0)
            failed = 1;
        ag_delete(&curve);
    }
    return failed ? -1 : result;
}

void ag__register_SURFACE_ID(ag_class_record** table)
{
    // Static because the table is given the record's address. It is filled once, on the first
    // call; slots not set here keep what ag_abstract_record put in them.
    static ag_class_record r = [] {
        ag_class_record record = ag_abstract_record(AG_POB2_ID, "AG_SURFACE", int(sizeof(ag_surface)),
                                                    &AGI_srf_messages);
        record.check = [](ag_ob* ob) { return ag_check_srf(asSurface(ob)); };
        record.check_print = [](ag_ob* ob, int indent) { return ag_check_print_srf(asSurface(ob), indent); };
        record.compare = [](ag_ob* a, ag_ob* b) { return ag_compare_srf(asSurface(a), asSurface(b)); };
        record.copy = copy;
        record.del = deleteSurface;
        record.print = [](ag_ob* ob, int level) { return ag_print_srf(asSurface(ob), level); };
        record.read = [](void* stream, ag_ob* ob) { return ag_read_srf(stream, asSurface(ob)); };
        record.write = [](ag_ob* ob, void* stream) { return ag_write_srf(asSurface(ob), stream); };
        record.size_of = sizeOf;
        record.display = display;
        record.box = box;
        record.boxdel = boxdel;
        record.box_get = boxGet;
        record.box_set = boxSet;
        record.dim = dim;
        record.mirror = [](ag_ob* ob, const double* P, const double* N) { return ag_mirror_srf(asSurface(ob), P, N); };
        record.scale = [](ag_ob* ob, const double* P, double f) { return ag_scale_srf(asSurface(ob), P, f); };
        record.transform = [](ag_ob* ob, const double* const* M) { return ag_transform_srf(asSurface(ob), M); };
        record.translate = [](ag_ob* ob, const double* V) { return ag_translate_srf(asSurface(ob), V); };
        record.close_point = closePoint;
        record.domain = domain;
        record.point_on = pointOn;
        record.par_pos2 = parPos;
        record.eval2 = ag_eval2_n_srf;
        record.span2_count = span2Count;
        record.span2_vector = span2Vector;
        record.onetwo = onetwo;
        return record;
    }();
    ag__register_record(table, AG_SURFACE_ID, AG_POB2_ID, &r);
}
