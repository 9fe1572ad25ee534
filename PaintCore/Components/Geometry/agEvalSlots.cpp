/*
 * Evaluates splines and curves from a chosen side of a break point, and finds the parameter
 * nearest to a given point. A curve request picks one of the curve's splines and passes it to
 * ag_eval1_n; a spline request picks a span and passes it to ag_eval_span_n. The choice travels in
 * the objects themselves, as crv->bs and bs->node, so evaluating changes them. Nodes count as
 * sharing a knot when their t pointers are equal, not merely the values.
 */
#include "agEvalSlots.h"

#include "agClosestPoint.h"
#include "agCurve.h"
#include "agCurveSetters.h"
#include "agEval.h"
#include "agEvalEntries.h"
#include "agEvalSpan.h"
#include "agLimits.h"
#include "agScalar.h"
#include "agSpline.h"
#include "agTolerance.h"
#include "agVector.h"

#include <cmath>

namespace {

// The nodes sharing the knot record k around n.
int multiplicity(const ag_cnode* n, const double* k)
{
    int h = 0;
    const ag_cnode* first = n;
    while (first->prev && first->prev->t == k)
        first = first->prev;
    for (; first && first->t == k; first = first->next)
        ++h;
    return h;
}

// The last node of the run of nodes sharing n's knot: the start of the
// non-empty span beginning at that knot.
ag_cnode* runEnd(ag_cnode* n)
{
    while (n->next && n->next->t == n->t)
        n = n->next;
    return n;
}

// The start of the non-empty span that ends at node's knot.
ag_cnode* previousSpan(ag_cnode* node)
{
    ag_cnode* p = node->prev;
    while (p && p->t == node->t)
        p = p->prev;
    return p;
}

// A NaN coordinate would fail both clamp tests of the closed-form projection and end up in *t.
bool finitePoint(const double* P, int dim)
{
    for (int i = 0; i < dim; ++i)
        if (!std::isfinite(P[i]))
            return false;
    return true;
}

} // namespace

int ag_eval_bs_side(ag_ob* ob, int side, int nder, double** P, double t)
{
    ag_spline* bs = static_cast<ag_spline*>(ob);
    double range[2];
    if (!bs || !P || nder < 0 || !std::isfinite(t) || ag_domain_bs(bs, range) != 0)
        return -1;
    const double a = range[0], b = range[1];
    const bool periodic = ag_get_form_bs(bs) > 0;

    // The span search of ag_eval_bs, through a curve record of this spline.
    ag_curve lone = ag_curve();
    lone.id = AG_CURVE_ID;
    lone.dim = bs->dim;
    lone.nbs = 1;
    lone.form = periodic ? 1 : 0;
    lone.bs0 = lone.bs = bs;
    // The search may rewrite t, and it leaves the span it found in bs->node, which is read back
    // below.
    if (ag_set_crv_t(&lone, &t) < 0 || !bs->node || !bs->node->next || !bs->node->next->t)
        return -1;

    ag_cnode* node = bs->node;
    ag_cnode* found = node;
    const double e = (b - a) * AG_tol_mach;
    const double* breakKnot = nullptr;
    const bool atLeft = std::fabs(t - *node->t) <= e && (node != bs->node0 || periodic);
    const bool atRight = std::fabs(t - *node->next->t) <= e && (node->next != bs->noden || periodic);
    if (side >= 0 && atRight) {
        breakKnot = node->next->t;
        // On a periodic spline the closing knot continues at the start, so t moves to a along with
        // the node; runEnd skips the empty spans of a repeated knot.
        if (node->next == bs->noden) {
            node = runEnd(bs->node0);
            t = a;
        } else {
            node = runEnd(node->next);
        }
    } else if (side < 0 && atLeft) {
        breakKnot = node->t;
        if (node == bs->node0 || node->t == bs->node0->t) {
            node = previousSpan(bs->noden);
            t = b;
        } else {
            node = previousSpan(node);
        }
    } else if (atLeft) {
        breakKnot = node->t;
    } else if (atRight) {
        breakKnot = node->next->t;
    }
    if (!node || !node->t)
        return -1;
    int warning = 0;
    // Counted around the span first found, because node may by now be at the other end of a
    // periodic spline, away from breakKnot. A cubic with a double knot has 3 - 2 = 1 continuous
    // derivative there: nder 1 gives 0, nder 2 gives 1.
    const ag_cnode* holder = found->t == breakKnot ? found : found->next;
    if (breakKnot && bs->degree - multiplicity(holder, breakKnot) < nder)
        warning = 1;
    // ag_eval_span_n evaluates whichever span bs->node names, so this must come first.
    bs->node = node;
    return ag_eval_span_n(nder, bs, P, t) < 0 ? -1 : warning;
}

int ag_eval_crv_side(ag_ob* ob, int side, int nder, double** P, double t)
{
    ag_curve* crv = static_cast<ag_curve*>(ob);
    if (!crv || !crv->bs0 || !P || nder < 0 || !std::isfinite(t))
        return -1;
    if (crv->nbs == 1) {
        crv->bs = crv->bs0;
        return ag_eval1_n(crv->bs0, side, nder, P, t);
    }
    double range[2];
    if (ag_domain_crv(crv, range) != 0 || ag_set_crv_t(crv, &t) < 0)
        return -1;
    const double c0 = range[0], c1 = range[1];
    const double m = std::fabs(c1 - c0) * AG_tol_knot;
    const bool periodic = ag_get_form_crv(crv) > 0;
    ag_spline* first = crv->bs0;
    ag_spline* last = AGI_crv_last_bs(crv);
    ag_spline* bs = crv->bs;
    double span[2];
    if (ag_domain_bs(bs, span) != 0)
        return -1;
    const double toStart = std::fabs(t - span[0]), toEnd = std::fabs(t - span[1]);
    // The nearer end decides, which matters for a spline so short that both ends lie within m of
    // t.
    if (toEnd <= m && toEnd < toStart && side >= 0) {
        // With a periodic domain of 0 to 10, t = 10 and side 1 become t = 0 on the first spline.
        if (bs == last && periodic) {
            t = c0;
            bs = first;
        } else if (bs != last) {
            bs = bs->next;
        }
    } else if (toStart <= m && side < 0) {
        if (bs == first && periodic) {
            t = c1;
            bs = last;
        } else if (bs != first) {
            bs = bs->prev;
        }
    }
    crv->bs = bs;
    const int result = ag_eval1_n(bs, side, nder, P, t);
    if (result < 0 || ag_domain_bs(bs, span) != 0)
        return -1;
    // The joint now lies at the end of the chosen spline for side -1, otherwise at its start. It
    // yields 1 whatever nder is.
    const bool atJoint = side < 0 ? std::fabs(t - span[1]) <= m && (bs != last || periodic)
                                  : std::fabs(t - span[0]) <= m && (bs != first || periodic);
    return atJoint ? 1 : result;
}

int ag_close_point_bs(ag_ob* ob, const double* P, double* t)
{
    ag_spline* bs = static_cast<ag_spline*>(ob);
    if (!bs || !P || !t || !finitePoint(P, bs->dim) || !bs->node0 || !bs->noden || !bs->node0->t ||
        !bs->noden->t)
        return -1;
    // Without weights, position is linear in t, so the projection gives the parameter directly.
    if (bs->rat == 0 && bs->span_count == 1 && bs->degree == 1 && bs->node0->Pw && bs->noden->Pw) {
        const int dim = bs->dim;
        const double* P0 = bs->node0->Pw;
        const double* P1 = bs->noden->Pw;
        double d[AG_MAX_DIM];
        ag_V_AmB(P1, P0, d, dim);
        const double along = ag_v_difdot(P, P0, d, dim);
        const double before = ag_v_difdot(P1, P, d, dim);
        const double L = ag_v_len2(d, dim);
        const double t0 = *bs->node0->t, t1 = *bs->noden->t;
        // For P0 (0,0), P1 (4,0), P (1,3) and knots 0 and 2: along 4, before 12, L 16, so t = 0.25
        // * 2 + 0.75 * 0 = 0.5. Coinciding ends give t0.
        if (L == 0.0 || along / L <= 0.0)
            *t = t0;
        else if (before / L <= 0.0)
            *t = t1;
        else
            *t = (along / L) * t1 + (before / L) * t0;
        return 0;
    }
    int err = 0;
    return ag_cls_pt_bs(bs, P, t, &err) == 1 && err == 0 ? 0 : -1;
}

int ag_close_point_crv(ag_ob* ob, const double* P, double* t)
{
    ag_curve* crv = static_cast<ag_curve*>(ob);
    if (!crv || !P || !t || !finitePoint(P, crv->dim))
        return -1;
    int err = 0;
    // Both the result 1 and a clear err are required; anything else counts as not found.
    return ag_cls_pt_crv(crv, P, t, &err) == 1 && err == 0 ? 0 : -1;
}
