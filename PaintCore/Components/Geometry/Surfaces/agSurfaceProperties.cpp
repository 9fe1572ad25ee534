/*
 * The geometric data of planes, cylinders, cones, spheres, tori and surfaces of revolution is
 * recovered here from their control nets. The curved kinds share a path: a view is laid over a row
 * or column of the net, countSpans gathers the conic data of its spans, and circleOf reads the
 * circle of the first. All but the surface of revolution then evaluate the middle of the domain,
 * to confirm the shape and to find which way the normal points. A setter that answers 0 may have
 * filled part of its result, so the fields count only after a 1. The views of a surface of
 * revolution stay allocated until ag_db_srv_views, while the other setters work on LineViews that
 * end with the call.
 */
#include "agSurfaceProperties.h"

#include "agMemory.h"
#include "agNetWalk.h"
#include "agPlanePatch.h"
#include "agSubStructure.h"
#include "agSurfaceNormal.h"
#include "agSurfaceQueries.h"
#include "agSurface.h"
#include "agTolerance.h"
#include "agVector.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Views take direction 1 for a row along u, 0 for a column along v.
constexpr int kRow = 1;
// The direction decides which neighbour links a view follows, so a circle along v is read with
// kColumn.
constexpr int kColumn = 0;

// A view with a node array of its own for the time of one builder.
class LineView
{
public:
    LineView(ag_surface* srf, ag_snode* node, int direction)
    {
        // Set before anything else, so that for a missing node or an empty line the destructor
        // finds a null array and a count of 0.
        m_view.nodes = nullptr;
        m_view.count = node ? ag_net_line_count(node, direction) : 0;
        if (m_view.count > 0)
            m_view.nodes = static_cast<ag_cnode*>(ag_al_mem(std::size_t(m_view.count) * sizeof(ag_cnode)));
        m_ok = m_view.nodes && ag_net_line_view(srf, node, direction, &m_view);
    }
    ~LineView()
    {
        void* memory = m_view.nodes;
        ag_dal_mem(&memory, std::size_t(m_view.count) * sizeof(ag_cnode));
    }
    // Two copies would free the same node array.
    LineView(const LineView&) = delete;
    LineView& operator=(const LineView&) = delete;

    bool ok() const { return m_ok; }
    ag_line_view* get() { return &m_view; }

private:
    ag_line_view m_view;
    bool m_ok = false;
};

// The first non-empty span of the view, or null.
ag_cnode* firstSpan(ag_line_view* view)
{
    ag_spline& bs = view->bs;
    ag_cnode* n = bs.node0;
    // Nodes with equal t bound an empty span, so the walk stops at the last of such a run: for t =
    // 0, 0, 1 it is the second node. The end node starts no span, hence the null when the walk
    // reaches it.
    while (n && n != bs.noden && n->next && n->t == n->next->t)
        n = n->next;
    return n && n != bs.noden ? n : nullptr;
}

// The conic data of the view's spans into conics: their number, 0 for none or
// for more than AG_PRO_CONICS - 1.
int countSpans(ag_line_view* view, ag_conic_props* conics)
{
    ag_spline& bs = view->bs;
    int count = 0;
    for (ag_cnode* n = bs.node0; n && n != bs.noden; n = n->next) {
        while (n != bs.noden && n->next && n->t == n->next->t)
            n = n->next;
        if (n == bs.noden)
            break;
        // Tested before the write, so conics never overflows. A line with too many spans gives 0,
        // which the setters take as a failure and not as a shortened list.
        if (count == AG_PRO_CONICS - 1)
            return 0;
        // The current node of the spline selects the span that is measured; it is left on the last
        // one, so circleOf sets it again.
        bs.node = n;
        ag_q_sp_pro(&bs, &conics[count++]);
    }
    return count;
}

// The circle of the view's first span (with its conic data when counted):
// centre C, radius r and unit normal N.
bool circleOf(ag_line_view* view, ag_conic_props* counted, double* C, double* r, double* N)
{
    // Counted data already names its node; without it the first span is searched for.
    ag_cnode* first = counted ? counted->node : firstSpan(view);
    if (!first)
        return false;
    view->bs.node = first;
    double scratchN[3];
    // ag_pro_cir gets a place for the normal even when the caller wants none.
    return ag_pro_cir(&view->bs, counted, C, r, N ? N : scratchN) == 1;
}

bool isCircle(ag_line_view* view)
{
    double C[3], r;
    return circleOf(view, nullptr, C, &r, nullptr);
}

// A null node gives false, so callers can pass a neighbour link without testing it first.
bool realPoint(const ag_surface* srf, const ag_snode* n, double* P)
{
    return n && n->Pw && AGI_srf_real_point(srf, n->Pw, P);
}

// +1 when t lies within tol of m, -1 within tol of -m, else 0.
int orientation(double t, double m, double tol)
{
    if (t > m + tol)
        return 0;
    if (t > m - tol)
        return 1;
    // For m = 5 and tol = 0.1, 4.95 gives 1, -5.05 gives -1, and both 0 and 5.2 give 0. The
    // setters pass a radial vector times the unit normal, so 0 means the normal is not along the
    // radius.
    return t > -m - tol && t <= tol - m ? -1 : 0;
}

// D without its component along the unit axis, made unit to tol: false when it
// vanishes.
bool across(const double* D, const double* axis, double* out, double tol)
{
    double X[3];
    // The axis must be unit, or the wrong amount is taken off. With D = (3, 4, 5) and the z axis,
    // X is (3, 4, 0) and the result (0.6, 0.8, 0).
    ag_V_AmbB(D, axis, X, 3, ag_v_dot(D, axis, 3));
    return ag_V_unit_eps(X, out, 3, tol) == 1;
}

// Procedural surfaces are refused because their net gives only the parameter structure, so circles
// read from it would not describe the shape.
bool usable(ag_surface* srf)
{
    return srf && srf->dim == 3 && srf->node0 && srf->noden && !ag_q_srf_prc(srf);
}

// The unit normal of the plane through three control points, as (A - B) x
// (E - B).
bool planeNormal(const ag_surface* srf, const ag_snode* a, const ag_snode* b, const ag_snode* e, double* N)
{
    double A[3], B[3], E[3], X[3], Y[3], Z[3];
    if (!realPoint(srf, a, A) || !realPoint(srf, b, B) || !realPoint(srf, e, E))
        return false;
    ag_V_AmB(A, B, X, 3);
    ag_V_AmB(E, B, Y, 3);
    ag_V_AxB(X, Y, Z);
    // Coincident or collinear points leave a vanishing product and give false.
    return ag_V_unit_eps(Z, N, 3, AG_tol_dist) == 1;
}

void freeView(ag_line_view* view)
{
    void* memory = view->nodes;
    ag_dal_mem(&memory, std::size_t(std::max(view->count, 0)) * sizeof(ag_cnode));
    // With the array nulled and the count at 0, the view can be released again or filled anew.
    view->nodes = nullptr;
    view->count = 0;
}

bool allocateView(ag_line_view* view, int count)
{
    view->count = count;
    view->nodes = count > 0 ? static_cast<ag_cnode*>(ag_al_mem(std::size_t(count) * sizeof(ag_cnode))) : nullptr;
    // A refused allocation leaves an empty view, so the count never promises nodes that are not
    // there.
    if (!view->nodes)
        view->count = 0;
    return view->nodes != nullptr;
}

} // namespace

int ag_set_pro_pln(ag_surface* srf, ag_pln_props* pro)
{
    if (!pro || !usable(srf) || !ag_q_pln(srf))
        return 0;
    pro->srf = srf;
    pro->orient = 1;
    const double tol = AG_tol_dist;
    if (!ag_q_srf_plnr(srf, pro->point, pro->normal, tol))
        return 0;
    pro->parallelogram = ag_q_pln_prll(srf);
    // This type gets no axes and a zero metric. Its point and normal come from the middle of the
    // domain and replace those ag_q_srf_plnr wrote.
    if (srf->stype == AG_SRF_PLNQUAD) {
        ag_V_zero(pro->axis1, 3);
        ag_V_zero(pro->axis2, 3);
        pro->g11 = pro->g22 = pro->g12 = pro->gdet = 0.0;
        return ag_eval_srf_norm_mid(srf, pro->point, pro->normal) >= 0 ? 1 : 0;
    }

    const ag_snode* n00 = srf->node0;
    const ag_snode* n10 = n00->unext;
    const ag_snode* n01 = n00->vnext;
    const ag_snode* n11 = n10 ? n10->vnext : nullptr;
    double P00[3], P10[3], P01[3], P11[3];
    if (!realPoint(srf, n00, P00) || !realPoint(srf, n10, P10) || !realPoint(srf, n01, P01) ||
        !realPoint(srf, n11, P11))
        return 0;
    // The normal of the sides from one corner, scaled by the longer side.
    auto normalOf = [&](const double* A, const double* B, double* N) {
        // Dividing by the longer side makes the result independent of size: sides (2, 0, 0) and
        // (0, 1, 0) become lengths 1 and 0.5, and the product has length 0.5. The answer -1 means
        // both sides vanish.
        const double g = std::max(ag_v_len(A, 3), ag_v_len(B, 3));
        if (g < AG_tol_mach10)
            return -1.0;
        double a[3], b[3];
        ag_V_aA(A, a, 3, 1.0 / g);
        ag_V_aA(B, b, 3, 1.0 / g);
        ag_V_AxB(a, b, N);
        return ag_v_len(N, 3);
    };
    ag_V_AmB(P10, P00, pro->axis1, 3);
    ag_V_AmB(P01, P00, pro->axis2, 3);
    const double length = normalOf(pro->axis1, pro->axis2, pro->normal);
    if (length < 0.0)
        return 0;
    // One side at the first corner is collapsed or the two are parallel, so the sides meeting at
    // the opposite corner are used. They are taken in the same u and v senses, which keeps the
    // normal's direction.
    if (length <= tol) {
        ag_V_AmB(P11, P01, pro->axis1, 3);
        ag_V_AmB(P11, P10, pro->axis2, 3);
        if (normalOf(pro->axis1, pro->axis2, pro->normal) < 0.0 ||
            ag_V_unit_eps(pro->normal, pro->normal, 3, tol) != 1)
            return 0;
    } else {
        ag_V_norm(pro->normal, 3);
    }
    ag_V_copy(P00, pro->point, 3);
    pro->g11 = ag_v_dot(pro->axis1, pro->axis1, 3);
    pro->g22 = ag_v_dot(pro->axis2, pro->axis2, 3);
    pro->g12 = ag_v_dot(pro->axis1, pro->axis2, 3);
    // Negative for independent axes: (2, 0, 0) and (0, 3, 0) give 4, 9 and 0, so gdet is -36.
    pro->gdet = pro->g12 * pro->g12 - pro->g11 * pro->g22;
    return 1;
}

int ag_set_pro_cyl(ag_surface* srf, ag_cyl_props* pro)
{
    if (!pro || !usable(srf))
        return 0;
    pro->srf = srf;
    // When mu is 1 the straight lines run along u and the circles along v; otherwise it is the
    // other way round.
    pro->kind = srf->mu == 1 ? 1 : 2;
    LineView circles(srf, srf->node0, pro->kind == 1 ? kColumn : kRow);
    if (!circles.ok() || (pro->n_spans = countSpans(circles.get(), pro->conics)) == 0 ||
        !circleOf(circles.get(), &pro->conics[0], pro->centre, &pro->radius, nullptr))
        return 0;

    double P0[3], P1[3], A[3];
    if (!realPoint(srf, srf->node0, P0) ||
        !realPoint(srf, pro->kind == 1 ? srf->node0->unext : srf->node0->vnext, P1))
        return 0;
    // One step across the circles spans the whole cylinder, so it gives the axis, the length and
    // the second centre together.
    ag_V_AmB(P1, P0, A, 3);
    pro->length = ag_v_len(A, 3);
    // Keeps the division for the unit axis from meeting a zero.
    if (pro->length == 0.0)
        return 0;
    ag_V_ApB(pro->centre, A, pro->centre2, 3);
    ag_V_aA(A, pro->axis, 3, 1.0 / pro->length);

    const double tol = AG_tol_dist * 0.1;
    double S[3], N[3], d[3], r[3];
    if (ag_eval_srf_norm_mid(srf, S, N) < 0)
        return 0;
    ag_V_AmB(S, pro->centre, d, 3);
    const double c = ag_v_dot(d, pro->axis, 3);
    // The middle of the domain must lie half way along the axis and at the radius from it: for
    // length 10 and radius 2, c is near 5 and r is near 2 long. A net that merely starts with a
    // circle fails here.
    if (std::fabs(c - 0.5 * pro->length) > tol)
        return 0;
    ag_V_AmbB(d, pro->axis, r, 3, c);
    if (std::fabs(ag_v_len(r, 3) - pro->radius) > tol)
        return 0;
    pro->orient = orientation(ag_v_dot(r, N, 3), pro->radius, tol);
    return pro->orient != 0 ? 1 : 0;
}

int ag_set_pro_cne(ag_surface* srf, ag_cne_props* pro)
{
    if (!pro || !usable(srf))
        return 0;
    pro->srf = srf;
    const bool alongV = srf->mu == 1;
    pro->kind = alongV ? 3 : 0;
    const int direction = alongV ? kColumn : kRow;
    LineView s(srf, srf->node0, direction);
    // The second circle starts one node across from the first. When that node is missing the view
    // is not ok and the setter gives up.
    LineView r(srf, alongV ? srf->node0->unext : srf->node0->vnext, direction);
    if (!s.ok() || !r.ok())
        return 0;
    // The pole flag of the straight direction tells where the apex lies: 1 at the line s, 2 at the
    // line r.
    const int apex = alongV ? srf->poleu : srf->polev;
    auto size = [](const ag_line_view* view) {
        double extent = 0.0;
        if (ag_q_box_valid(&view->box))
            for (int i = 0; i < 3; ++i)
                extent = std::max(extent, view->max[i] - view->min[i]);
        return extent;
    };
    auto firstPoint = [&](ag_line_view* view, double* P) {
        const ag_cnode* n = view->bs.node0;
        return n && n->Pw && AGI_srf_real_point(srf, n->Pw, P);
    };
    // The wider line supplies the spans, since the other may have shrunk to the apex, where no
    // circle can be read. At an apex the radius is set to 0 and the collapsed line's first point
    // serves as the centre.
    if (size(s.get()) > size(r.get())) {
        if ((pro->n_spans = countSpans(s.get(), pro->conics)) == 0 ||
            !circleOf(s.get(), &pro->conics[0], pro->centre, &pro->radius, nullptr))
            return 0;
        if (apex == 2) {
            pro->radius2 = 0.0;
            if (!firstPoint(r.get(), pro->centre2))
                return 0;
        } else if (!circleOf(r.get(), nullptr, pro->centre2, &pro->radius2, nullptr)) {
            return 0;
        }
    } else {
        if ((pro->n_spans = countSpans(r.get(), pro->conics)) == 0 ||
            !circleOf(r.get(), &pro->conics[0], pro->centre2, &pro->radius2, nullptr))
            return 0;
        if (apex == 1) {
            pro->radius = 0.0;
            if (!firstPoint(s.get(), pro->centre))
                return 0;
        } else if (!circleOf(s.get(), nullptr, pro->centre, &pro->radius, nullptr)) {
            return 0;
        }
    }

    ag_V_AmB(pro->centre2, pro->centre, pro->axis, 3);
    pro->length = ag_v_len(pro->axis, 3);
    if (pro->length < AG_tol_dist)
        return 0;
    ag_V_aA(pro->axis, pro->axis, 3, 1.0 / pro->length);
    // The smaller circle (the apex) is always the first.
    if (pro->radius > pro->radius2) {
        std::swap(pro->radius, pro->radius2);
        for (int i = 0; i < 3; ++i) {
            std::swap(pro->centre[i], pro->centre2[i]);
            // The centres have changed places, so the axis turns to keep pointing from the first
            // to the second.
            pro->axis[i] = -pro->axis[i];
        }
        // The kind also records the swap: 0 becomes 2 for circles along u, and 3 becomes 1 for
        // circles along v.
        pro->kind = pro->kind == 0 ? 2 : 1;
    }
    // Equal radii describe a cylinder, which has no apex.
    if (std::fabs(pro->radius - pro->radius2) < AG_tol_mach10)
        return 0;

    const double tol = AG_tol_dist;
    double S[3], N[3], d[3], q[3];
    if (ag_eval_srf_norm_mid(srf, S, N) < 0)
        return 0;
    ag_V_AmB(S, pro->centre, d, 3);
    const double g = ag_v_dot(d, pro->axis, 3);
    if (std::fabs(g - 0.5 * pro->length) > tol)
        return 0;
    ag_V_AmbB(d, pro->axis, q, 3, g);
    const double slope = (pro->radius2 - pro->radius) / pro->length;
    // The normal leans from the radial direction by the half angle, so the mean radius is
    // shortened by its cosine. Radii 0 and 3 over length 4 give slope 0.75, root 1.25 and m = 1.5
    // / 1.25 = 1.2.
    const double m = 0.5 * (pro->radius + pro->radius2) / std::sqrt(slope * slope + 1.0);
    pro->orient = orientation(ag_v_dot(q, N, 3), m, tol);
    return pro->orient != 0 ? 1 : 0;
}

int ag_set_pro_sph(ag_surface* srf, ag_sph_props* pro)
{
    if (!pro || !usable(srf))
        return 0;
    pro->srf = srf;
    ag_snode* node0 = srf->node0;
    ag_snode* uStart = node0;
    ag_snode* vStart = node0;
    // The line through node0 may be collapsed to a point at the pole and give no circle, so the
    // next one is read.
    if (srf->polev > 0) {
        pro->kind = 1;
        uStart = node0->vnext;
    } else if (srf->poleu > 0) {
        pro->kind = 2;
        vStart = node0->unext;
    } else {
        pro->kind = 0;
    }
    double nu[3], nv[3];
    LineView uRow(srf, uStart, kRow);
    LineView vColumn(srf, vStart, kColumn);
    if (!uRow.ok() || !vColumn.ok() || (pro->n_u_spans = countSpans(uRow.get(), pro->u_conics)) == 0 ||
        !circleOf(uRow.get(), &pro->u_conics[0], pro->u_centre, &pro->u_radius, nu) ||
        (pro->n_v_spans = countSpans(vColumn.get(), pro->v_conics)) == 0 ||
        !circleOf(vColumn.get(), &pro->v_conics[0], pro->v_centre, &pro->v_radius, nv))
        return 0;
    // Without a pole flag the neighbouring row decides: if it is a circle too, the rows are the
    // circles around the axis.
    if (pro->kind == 0) {
        LineView offPole(srf, node0->vnext, kRow);
        pro->kind = offPole.ok() && isCircle(offPole.get()) ? 1 : 2;
    }

    const ag_snode* reference;
    if (pro->kind == 1) {
        // The column is then a profile circle whose centre is the sphere's own, while the row, a
        // circle around the axis, gives only the axis direction.
        ag_V_copy(pro->v_centre, pro->centre, 3);
        ag_V_copy(nu, pro->axis, 3);
        pro->radius = pro->v_radius;
        // The reference is one step along the profile, because node0 may sit on the axis, where
        // across would find no direction.
        reference = node0->vnext;
    } else {
        ag_V_copy(pro->u_centre, pro->centre, 3);
        ag_V_copy(nv, pro->axis, 3);
        pro->radius = pro->u_radius;
        reference = node0->unext;
    }
    double R[3], D[3];
    if (!realPoint(srf, reference, R))
        return 0;
    ag_V_AmB(R, pro->centre, D, 3);
    if (!across(D, pro->axis, pro->ref_dir, AG_tol_dist))
        return 0;

    const double tol = AG_tol_dist;
    double S[3], N[3], e[3];
    if (ag_eval_srf_norm_mid(srf, S, N) < 0)
        return 0;
    ag_V_AmB(S, pro->centre, e, 3);
    // The middle point has to lie on the sphere found from the two circles.
    if (std::fabs(ag_v_len(e, 3) - pro->radius) > tol)
        return 0;
    pro->orient = orientation(ag_v_dot(e, N, 3), pro->radius, tol);
    return pro->orient != 0 ? 1 : 0;
}

int ag_set_pro_tor(ag_surface* srf, ag_tor_props* pro)
{
    if (!pro || !usable(srf))
        return 0;
    pro->srf = srf;
    double nu[3], nv[3];
    LineView uRow(srf, srf->node0, kRow);
    LineView vColumn(srf, srf->node0, kColumn);
    if (!uRow.ok() || !vColumn.ok() || (pro->n_u_spans = countSpans(uRow.get(), pro->u_conics)) == 0 ||
        !circleOf(uRow.get(), &pro->u_conics[0], pro->u_centre, &pro->u_radius, nu) ||
        (pro->n_v_spans = countSpans(vColumn.get(), pro->v_conics)) == 0 ||
        !circleOf(vColumn.get(), &pro->v_conics[0], pro->v_centre, &pro->v_radius, nv))
        return 0;

    // The circles around the axis are those whose shoulder row is a circle too.
    LineView offRow(srf, srf->node0->vnext, kRow);
    pro->kind = offRow.ok() && isCircle(offRow.get()) ? 1 : 2;
    const double* axis = pro->kind == 1 ? nu : nv;
    const double* around = pro->kind == 1 ? pro->u_centre : pro->v_centre;
    const double* tube = pro->kind == 1 ? pro->v_centre : pro->u_centre;
    double D[3];
    ag_V_copy(axis, pro->axis, 3);
    ag_V_AmB(tube, around, D, 3);
    // The circle read around the axis may lie above or below the tube's centre, so its centre
    // slides along the axis to that height. With around (0, 0, 1), tube (3, 0, 0) and the z axis
    // the shift is -1, the centre the origin and the major radius 3.
    ag_V_ApbB(around, pro->axis, pro->centre, 3, ag_v_dot(D, pro->axis, 3));
    ag_V_AmB(tube, pro->centre, pro->ref_dir, 3);
    pro->major_radius = ag_v_len(pro->ref_dir, 3);
    pro->minor_radius = pro->kind == 1 ? pro->v_radius : pro->u_radius;
    // Without a distance from the axis to the tube's centre there is no reference direction to
    // make unit.
    if (pro->major_radius < AG_tol_dist)
        return 0;
    ag_V_aA(pro->ref_dir, pro->ref_dir, 3, 1.0 / pro->major_radius);

    const double tol = AG_tol_dist;
    double S[3], N[3], radial[3], centre[3], p[3];
    if (ag_eval_srf_norm_mid(srf, S, N) < 0)
        return 0;
    ag_V_AmB(S, pro->centre, D, 3);
    if (!across(D, pro->axis, radial, tol))
        return 0;
    // The tube's centre is rebuilt in the half plane of the middle point, which must then lie at
    // the minor radius from it.
    ag_V_ApbB(pro->centre, radial, centre, 3, pro->major_radius);
    ag_V_AmB(S, centre, p, 3);
    if (std::fabs(ag_v_len(p, 3) - pro->minor_radius) > tol)
        return 0;
    pro->orient = orientation(ag_v_dot(p, N, 3), pro->minor_radius, tol);
    return pro->orient != 0 ? 1 : 0;
}

int ag_set_pro_srv(ag_surface* srf, ag_srv_props* pro)
{
    if (!pro || !usable(srf))
        return 0;
    pro->srf = srf;
    ag_snode* node0 = srf->node0;
    ag_snode* uStart = node0;
    ag_snode* vStart = node0;
    if (srf->polev > 0) {
        pro->kind = 1;
        uStart = node0->vnext;
    } else if (srf->poleu > 0) {
        pro->kind = 2;
        vStart = node0->unext;
    } else {
        pro->kind = 0;
    }
    // Every row and every column of the net has as many nodes as node0's.
    pro->u_view.nodes = pro->v_view.nodes = nullptr;
    // Both views are emptied before the first allocation, because fail releases both even when
    // only one, or neither, was filled.
    pro->u_view.count = pro->v_view.count = 0;
    auto fail = [&]() {
        ag_db_srv_views(pro);
        return 0;
    };
    if (!allocateView(&pro->u_view, ag_net_line_count(node0, kRow)) ||
        !allocateView(&pro->v_view, ag_net_line_count(node0, kColumn)) ||
        !ag_net_line_view(srf, uStart, kRow, &pro->u_view) || !ag_net_line_view(srf, vStart, kColumn, &pro->v_view))
        return fail();

    const bool uCircle = isCircle(&pro->u_view), vCircle = isCircle(&pro->v_view);
    // The direction that is no circle must be the profile. When neither is one, the second test
    // wins and the circle lookup further down is left to refuse.
    if (!uCircle)
        pro->kind = 2;
    if (!vCircle)
        pro->kind = 1;
    if (uCircle && vCircle && pro->kind == 0) {
        // The circles of revolution lie in parallel planes, the profiles in
        // planes through the axis.
        const ag_snode* n10 = node0->unext;
        const ag_snode* n01 = node0->vnext;
        const ag_snode* n11 = n10 ? n10->vnext : nullptr;
        double Na[3], Nb[3], Nc[3], Nd[3];
        if (!n10 || !n01 || !n11 ||
            !planeNormal(srf, node0, n10, n10->unext, Na) || !planeNormal(srf, n01, n11, n11->unext, Nb) ||
            !planeNormal(srf, node0, n01, n01->vnext, Nc) || !planeNormal(srf, n10, n11, n11->vnext, Nd))
            return fail();
        // Normals of parallel planes agree, so the pair that differs more belongs to the profiles.
        // If Na equals Nb while Nc and Nd stand at an angle, the circles run along u and the kind
        // is 1.
        pro->kind = ag_v_dist2(Nc, Nd, 3) > ag_v_dist2(Na, Nb, 3) ? 1 : 2;
    }

    ag_line_view* circles = pro->kind == 1 ? &pro->u_view : &pro->v_view;
    // One step along the profile again, as node0 may lie on the axis.
    const ag_snode* reference = pro->kind == 1 ? node0->vnext : node0->unext;
    double R[3], D[3];
    if ((pro->n_spans = countSpans(circles, pro->conics)) == 0 ||
        !circleOf(circles, &pro->conics[0], pro->centre, &pro->radius, pro->axis) || !realPoint(srf, reference, R))
        return fail();
    ag_V_AmB(R, pro->centre, D, 3);
    if (!across(D, pro->axis, pro->ref_dir, AG_tol_dist))
        return fail();
    // On success both views keep their node arrays, which the caller must give back through
    // ag_db_srv_views.
    return 1;
}

void ag_db_srv_views(ag_srv_props* pro)
{
    if (!pro)
        return;
    freeView(&pro->u_view);
    freeView(&pro->v_view);
}

void ag_db_srf_rev_pro(void** data, int size)
{
    if (!data || !*data)
        return;
    // The node arrays go first, since the only pointers to them lie in the record freed next.
    ag_db_srv_views(static_cast<ag_srv_props*>(*data));
    // A negative size would turn into a huge std::size_t, so it is passed as 0.
    ag_dal_mem(data, size > 0 ? std::size_t(size) : 0);
}
