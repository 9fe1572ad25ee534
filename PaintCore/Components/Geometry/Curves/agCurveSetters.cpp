/*
 * Links given nodes and buffers into control-point chains, and fills in the derived fields nbs,
 * form and ctype of curves and splines. A form of -2 means it is still to be computed: the getters
 * then call the setters, and a curve's form builds on its splines' forms, which are refreshed on
 * the way. Filling a spline runs through bs->node, which ag_set_cnode_1 puts at node0 and
 * ag_set_cnode_2 moves on by one node per call. Nodes may share a knot by pointer, so a replaced
 * knot is released only after its neighbours are checked.
 */
#include "agCurveSetters.h"

#include "agCpList.h"
#include "agCurve.h"
#include "agCurveQueries.h"
#include "agEval.h"
#include "agKeptSpanForms.h"
#include "agLimits.h"
#include "agMemory.h"
#include "agPrecisionForm.h"
#include "agSpline.h"
#include "agTolerance.h"
#include "agVector.h"

#include <algorithm>
#include <array>
#include <cmath>

ag_cpoint* ag_set_cp1(ag_cpoint* c1, ag_cpoint* c2, double* P1, double* P2)
{
    ag_cpoint* nodes[2] = {c1, c2};
    double* points[2] = {P1, P2};
    for (int i = 0; i < 2; ++i) {
        nodes[i]->prev = i > 0 ? nodes[i - 1] : nullptr;
        nodes[i]->next = i < 1 ? nodes[i + 1] : nullptr;
        nodes[i]->point = points[i];
    }
    return c1;
}

ag_cpoint* ag_set_cp2(ag_cpoint* c1, ag_cpoint* c2, ag_cpoint* c3, double* P1, double* P2, double* P3)
{
    // ag_set_cp1 leaves c2 as a chain's first node with a null prev, so the link back to c1 must
    // be set after this call.
    ag_set_cp1(c2, c3, P2, P3);
    c1->prev = nullptr;
    c1->next = c2;
    c1->point = P1;
    c2->prev = c1;
    return c1;
}

ag_cpoint* ag_set_cp3(ag_cpoint* c1, ag_cpoint* c2, ag_cpoint* c3, ag_cpoint* c4, double* P1, double* P2,
                      double* P3, double* P4)
{
    ag_set_cp2(c2, c3, c4, P2, P3, P4);
    c1->prev = nullptr;
    c1->next = c2;
    c1->point = P1;
    c2->prev = c1;
    return c1;
}

ag_cpoint* ag_set_cpn(ag_cpoint* nodes, double* coordinates, int n, int dim)
{
    for (int i = 0; i <= n; ++i) {
        nodes[i].prev = i > 0 ? &nodes[i - 1] : nullptr;
        nodes[i].next = i < n ? &nodes[i + 1] : nullptr;
        // The nodes point into the caller's buffer, which must outlive them. n is the last index:
        // n = 3 with dim = 3 links 4 nodes at offsets 0, 3, 6 and 9.
        nodes[i].point = coordinates + i * dim;
    }
    return nodes;
}

ag_cpoint* ag_set_cpn_inc(ag_cpoint** nodes, double** coordinates, int n, int dim)
{
    ag_cpoint* first = ag_set_cpn(*nodes, *coordinates, n, dim);
    *nodes += n + 1;
    *coordinates += (n + 1) * dim;
    return first;
}

int ag_set_nbs(ag_curve* crv)
{
    if (!crv)
        return 0;
    int count = 0;
    if (ag_spline* bs = crv->bs0) {
        // The count limit ends the walk at AG_MAX_COUNT + 1 when the links loop without coming
        // back to bs0.
        do {
            ++count;
            bs = bs->next;
        } while (bs && bs != crv->bs0 && count <= AG_MAX_COUNT);
    }
    crv->nbs = count;
    return count;
}

void ag_set_form_bs_invalid(ag_spline* bs)
{
    if (bs)
        bs->form = -2;
}

void ag_set_form_crv_invalid(ag_curve* crv)
{
    if (crv)
        crv->form = -2;
}

int ag_get_form_bs(ag_spline* bs)
{
    if (!bs)
        return -2;
    if (bs->form == -2)
        ag_set_form_bs(bs);
    return bs->form;
}

int ag_get_form_crv(ag_curve* crv)
{
    if (!crv)
        return -2;
    if (crv->form == -2)
        ag_set_form_crv(crv);
    return crv->form;
}

int ag_set_form_bs(ag_spline* bs)
{
    if (!bs)
        return -2;
    // Tested before the stored form, so such a span becomes open even if another form was
    // recorded.
    if (ag_q_Bez(bs) && bs->degree <= 2 && !ag_q_bs_prc(bs)) {
        bs->form = 0;
        return 0;
    }
    if (bs->form != -2)
        return bs->form;
    double knotTol = AG_tol_knot, distTol = AG_tol_dist;
    const double d = AGI_bs_hull_diagonal(bs);
    if (d >= 0.0) {
        if (d < AG_tol_dist) {
            bs->form = 0;
            return 0;
        }
        // A diagonal of 0.01 cuts the distance tolerance to a hundredth, and a domain 0.5 long
        // halves the knot tolerance. Larger sizes leave both as they are, and a negative diagonal
        // (no points) skips the scaling.
        if (d < 1.0)
            distTol *= d;
        double range[2];
        if (ag_domain_bs(bs, range) == 0 && range[1] - range[0] < 1.0)
            knotTol *= range[1] - range[0];
        // The floor keeps scaling from pushing a tolerance below AG_tol_mach.
        knotTol = std::max(knotTol, AG_tol_mach);
        distTol = std::max(distTol, AG_tol_mach);
    }
    bs->form = ag_q_bsp(bs, knotTol, distTol);
    return bs->form;
}

int ag_set_form_crv(ag_curve* crv)
{
    if (!crv)
        return -2;
    if (crv->form == 2)
        return 2;
    double distTol2 = AG_tol_dist2, knotTol2 = AG_tol_knot2;
    bool tiny = false;
    double D = -1.0;
    for (ag_spline* bs = crv->bs0; bs;) {
        D = std::max(D, AGI_bs_hull_diagonal(bs));
        bs = bs->next;
        if (bs == crv->bs0)
            break;
    }
    if (D >= 0.0) {
        tiny = D < AG_tol_dist2;
        // These tolerances are compared with squared distances, so they scale by the square: D =
        // 0.1 gives a factor of 0.01.
        if (D < 1.0)
            distTol2 *= D * D;
        distTol2 = std::max(distTol2, AG_tol_mach2);
        const ag_spline* last = AGI_crv_last_bs(crv);
        if (crv->bs0 && crv->bs0->node0 && crv->bs0->node0->t && last && last->noden && last->noden->t) {
            const double span = *last->noden->t - *crv->bs0->node0->t;
            if (std::fabs(span) < 1.0)
                knotTol2 *= span * span;
        }
        knotTol2 = std::max(knotTol2, AG_tol_mach2);
    }

    const int dim = crv->dim;
    // The end-point buffers below hold AG_MAX_DIM coordinates; a dimension outside that range
    // leaves the stored form as it is.
    if (!crv->bs0 || dim < 1 || dim > AG_MAX_DIM)
        return crv->form;
    double end[AG_MAX_DIM], start[AG_MAX_DIM];
    ag_spline* bs = crv->bs0;
    // Relies on nbs being up to date, as ag_set_nbs leaves it. Each spline's form is refreshed
    // before its joint is tested, so the last one is refreshed too although it has no joint to
    // test.
    for (int k = 0; k < crv->nbs; ++k) {
        ag_get_form_bs(bs);
        ag_spline* next = bs->next;
        if (!next || next == crv->bs0)
            break;
        // A joint holds only if the end point meets the next start point and the end knot meets
        // the next start knot; a failed evaluation counts as a gap.
        double a[2], b[2];
        if (ag_domain_bs(bs, a) != 0 || ag_domain_bs(next, b) != 0 || ag_set_pt_soe_bs(bs, 1, end) != 0 ||
            ag_set_pt_soe_bs(next, 0, start) != 0 || ag_v_dist2(end, start, dim) > distTol2 ||
            (a[1] - b[0]) * (a[1] - b[0]) > knotTol2) {
            crv->form = -1;
            return -1;
        }
        bs = next;
    }
    int form = 0;
    // A lone spline passes on its own form, which may be 2. Several splines give at most 1, and a
    // curve smaller than the tolerance stays 0.
    if (crv->nbs == 1) {
        form = crv->bs0->form;
    } else if (!tiny && ag_set_pt_soe_crv(crv, 0, start) == 0 && ag_set_pt_soe_crv(crv, 1, end) == 0 &&
               ag_v_dist2(start, end, dim) <= distTol2) {
        form = 1;
    }
    // A form already known is kept, so the value returned can differ from the one stored.
    if (crv->form == -2)
        crv->form = form;
    return form;
}

int ag_set_type_bs(ag_spline* bs)
{
    if (!bs)
        return -1;
    if (ag_q_bs_prc(bs))
        return bs->ctype;
    int type = AG_BS_GENERAL;
    if (bs->degree == 1 && bs->span_count == 1) {
        type = AG_BS_LINE;
    } else if (bs->degree == 2 && bs->span_count == 1) {
        if (bs->rat == 0) {
            type = AG_BS_PARABOLA;
        } else if (bs->node0 && bs->node0->next && bs->node0->next->next && bs->node0->Pw &&
                   bs->node0->next->Pw && bs->node0->next->next->Pw) {
            const double w0 = bs->node0->Pw[bs->dim];
            const double w1 = bs->node0->next->Pw[bs->dim];
            const double w2 = bs->node0->next->next->Pw[bs->dim];
            // With a middle weight near zero the ratio below cannot be formed, and the type stays
            // AG_BS_GENERAL.
            if (w1 * w1 > AG_tol_mach2) {
                // The ratio does not change when all three weights are scaled alike. Weights 1,
                // 0.5, 1 give k = 4, an ellipse; 1, 2, 1 give 0.25, a hyperbola; equal weights
                // give 1, a parabola.
                const double k = w0 * w2 / (w1 * w1);
                type = std::fabs(k - 1.0) < AG_tol_knot2 ? AG_BS_PARABOLA : k > 1.0 ? AG_BS_ELLIPSE
                                                                                      : AG_BS_HYPERBOLA;
            }
        }
    }
    bs->ctype = type;
    return type;
}

namespace {

void setPoint(ag_spline* bs, ag_cnode* node, const double* P, double w)
{
    // P is stored as given, without multiplying w into it. Both callers set their knots first, so
    // AGI_bs_edited runs once the node is complete.
    ag_V_copy(P, node->Pw, bs->dim);
    if (bs->rat != 0)
        node->Pw[bs->dim] = w;
    AGI_bs_edited(bs);
}

} // namespace

int ag_set_cnode_1(ag_spline* bs, const double* P, double t, double w)
{
    if (!bs || !bs->node0 || !bs->node0->Pw || !P)
        return -1;
    // Allocated before anything is written, so a refusal leaves the spline unchanged.
    double* knot = ag_al_dbl(1);
    if (!knot)
        return -1;
    *knot = t;
    bs->node = bs->node0;
    // The knots replaced go unless a node left as it is still shares them:
    // only the nodes next to the run replaced can.
    std::array<double*, AG_MAX_DEGREE> replaced{};
    int count = 0;
    ag_cnode* n = bs->node0;
    ag_cnode* before = nullptr;
    // For degree 3, node0 and the two nodes before it end up sharing this one knot. Nodes sharing
    // an old knot are neighbours, so comparing with the last one recorded is enough to list it
    // once. Afterwards before is the first node left untouched.
    for (int k = 0; k < bs->degree && k < AG_MAX_DEGREE && n; ++k, n = n->prev) {
        if (n->t && (count == 0 || replaced[size_t(count - 1)] != n->t))
            replaced[size_t(count++)] = n->t;
        n->t = knot;
        before = n->prev;
    }
    for (int i = 0; i < count; ++i) {
        double* old = replaced[size_t(i)];
        if (!(bs->node0->next && bs->node0->next->t == old) && !(before && before->t == old))
            ag_dal_dbl(&old, 1);
    }
    setPoint(bs, bs->node0, P, w);
    return 0;
}

int ag_set_cnode_2(ag_spline* bs, const double* knot, const double* P, double w)
{
    if (!bs || !bs->node || !bs->node->next || !bs->node->next->Pw || !P)
        return -1;
    ag_cnode* next = bs->node->next;
    // Without a new knot the next node shares the current node's pointer, which is how a repeated
    // knot is represented here.
    double* value = bs->node->t;
    if (knot) {
        value = ag_al_dbl(1);
        if (!value)
            return -1;
        *value = *knot;
    }
    double* old = next->t;
    next->t = value;
    // The knot replaced goes unless a neighbour still shares it.
    if (old && old != value && bs->node->t != old && !(next->next && next->next->t == old))
        ag_dal_dbl(&old, 1);
    // Moving on here lets the next call continue from this node.
    bs->node = next;
    setPoint(bs, next, P, w);
    return 0;
}
