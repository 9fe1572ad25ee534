/*
 * Assembles, reverses, joins and cuts curves by relinking the ring of splines each curve holds and
 * shifting their knots. Nodes of a multiple knot share one stored double, so the routines compare
 * knot addresses to visit a double once. Most operations lean on a few helpers: spliceAfter links
 * rings, AGI_bs_shift moves parameters, and join merges two splines after its callers have checked
 * and clamped them. A curve's bs0, bs, nbs, box and form must agree with its ring, so routines
 * that relink splines renew these fields as well. Form -2 is left behind where an earlier form may
 * no longer hold.
 */
#include "agCurveEdit.h"

#include "agBox.h"
#include "agBuild.h"
#include "agCurve.h"
#include "agDispatch.h"
#include "agEvalSpan.h"
#include "agKeptSpanForms.h"
#include "agKnotInsert.h"
#include "agLimits.h"
#include "agMemory.h"
#include "agCurveSetters.h"
#include "agCurveQueries.h"
#include "agSearch.h"
#include "agSpanForm.h"
#include "agSpline.h"
#include "agSplineEdit.h"
#include "agSubStructure.h"
#include "agTolerance.h"
#include "agVectorQuery.h"

#include <algorithm>
#include <cmath>

namespace {

bool known(const ag_cnode* n)
{
    return n && n->t;
}

double startKnot(const ag_spline* bs)
{
    return *bs->node0->t;
}

double endKnot(const ag_spline* bs)
{
    return *bs->noden->t;
}

bool hasDomain(const ag_spline* bs)
{
    return bs && known(bs->node0) && known(bs->noden);
}

// The spline's point at its start (side 0) or end (side 1), evaluated on the end
// span so that unclamped ends answer too; false when it cannot be evaluated.
bool endPoint(ag_spline* bs, int side, double* P)
{
    if (!hasDomain(bs))
        return false;
    // The evaluation works on the span at bs->node, so the node is moved for the call and put back
    // whatever the result.
    ag_cnode* saved = bs->node;
    bs->node = side == 0 ? bs->node0 : bs->noden->prev;
    const int result = bs->node ? ag_eval_span_0(bs, P, side == 0 ? startKnot(bs) : endKnot(bs)) : -1;
    bs->node = saved;
    return result == 0;
}

// Splices the ring holding `first` after `last` (the last spline of another
// ring): the two rings become one.
void spliceAfter(ag_spline* last, ag_spline* first)
{
    // Both outer links are read before anything is overwritten. With rings A1 A2 and B1 B2, last =
    // A2 and first = B1, next is A1 and ringLast is B2, which gives A1 A2 B1 B2.
    ag_spline* next = last->next;
    ag_spline* ringLast = first->prev;
    last->next = first;
    first->prev = last;
    ringLast->next = next;
    next->prev = ringLast;
}

// Gives a lone spline consistent ring links, repairing a neighbour that does
// not point back; a half-linked spline is taken out of its chain.
void mendLinks(ag_spline* bs)
{
    if (!bs->next) {
        if (bs->prev && bs->prev->next == bs)
            bs->prev->next = nullptr;
        bs->next = bs->prev = bs;
    } else if (!bs->prev) {
        if (bs->next->prev == bs)
            bs->next->prev = nullptr;
        bs->next = bs->prev = bs;
    } else {
        // With both links present the spline stays in its ring, and just the two immediate
        // neighbours are made to point back.
        if (bs->next->prev != bs)
            bs->next->prev = bs;
        if (bs->prev->next != bs)
            bs->prev->next = bs;
    }
}

// Called when the splines under the box change, because the stored box need not bound the new set.
void dropBox(ag_curve* crv)
{
    ag_db_mmbox(&crv->box, crv->dim);
}

// The weight at the spline's clamped end: the end control point's.
double endWeight(const ag_spline* bs, int side)
{
    // Gives 0 when there is no end node or point; join takes 0 as "do not scale", which also keeps
    // it from dividing by zero.
    const ag_cnode* n = side == 0 ? bs->node0 : ag_cnd_bs_right(const_cast<ag_spline*>(bs));
    return n && n->Pw ? n->Pw[bs->dim] : 0.0;
}

// Multiplies every weight of the spline by r: only the weights for rat 1, the
// whole homogeneous points for rat -1.
void scaleWeights(ag_spline* bs, double r)
{
    // A common factor on all weights leaves the shape alone. Form 1 keeps plain coordinates beside
    // the weight, so they must not be scaled; form -1 keeps coordinates already multiplied by it,
    // so they must be.
    const int size = AGI_bs_point_size(bs);
    for (ag_cnode* n = bs->node0; n && n->Pw; n = n->next) {
        if (bs->rat == -1)
            for (int i = 0; i < size; ++i)
                n->Pw[i] *= r;
        else
            n->Pw[bs->dim] *= r;
    }
    AGI_bs_edited(bs);
}

// Frees B's node0 and the knot-only nodes before it, with node0's point; knot
// doubles still held by node0's successor stay.
void freeFront(ag_spline* B)
{
    ag_cnode* n0 = B->node0;
    ag_cnode* after = n0->next;
    const double* kept = after ? after->t : nullptr;
    // Cuts node0 off from its successor, so that the chain to be freed no longer reaches the nodes
    // join hands over to A.
    n0->next = nullptr;
    if (after)
        after->prev = nullptr;
    // Knot doubles the successor shares are detached before the chain goes.
    for (ag_cnode* n = n0; n; n = n->prev)
        if (n->t == kept)
            n->t = nullptr;
    ag_cnode* chain = n0;
    ag_db_cnd_l(&chain, AGI_bs_point_size(B));
}

// The join itself, both splines checked by the callers.
void join(ag_spline* A, ag_spline** Bp)
{
    ag_spline* B = *Bp;
    const double end = endKnot(A);
    // Small gaps are closed by writing A's end knot into B's start knot, which avoids moving all
    // of B's knots for a rounding difference.
    if (std::fabs(end - startKnot(B)) > AG_tol_knot)
        AGI_bs_shift(B, end - startKnot(B));
    else
        *B->node0->t = end;
    if (B->rat != 0) {
        // One control point will serve both splines at the joint, so their weights there must
        // agree. With wa = 2 and wb = 0.5 every weight of B is multiplied by 4, and B starts with
        // weight 2.
        const double wa = endWeight(A, 1), wb = endWeight(B, 0);
        if (wb != 0.0 && wa != wb)
            scaleWeights(B, wa / wb);
    }
    ag_cnode* last = ag_cnd_bs_right(A);
    // Read before freeFront, which releases node0. B's first control point goes with it, and A's
    // last one stands in its place.
    ag_cnode* after = B->node0->next;
    freeFront(B);
    last->next = after;
    after->prev = last;
    A->noden = B->noden;
    // span_count counts steps from node to node, those of zero length included. Two cubics of one
    // span each give 1 + 3 + 1 - 1 = 4, which with degree 3 makes 7 control points: 4 + 4 less the
    // shared one.
    A->span_count += A->degree + B->span_count - 1;
    if (ag_q_box_valid(A->box) && ag_q_box_valid(B->box))
        ag_box_box_join(A->box, B->box, A->box, A->dim);
    else
        ag_db_mmbox(&A->box, A->dim);
    // The remaining nodes now belong to A; B must let go of them before it is deleted, or they
    // would be freed along with it.
    B->node0 = B->noden = B->node = nullptr;
    ag_delete(Bp);
    // What was derived from A's old extent no longer applies. The callers that need the form ask
    // ag_get_form_bs for it again.
    A->ctype = 0;
    ag_sub_str_clr(&A->sub);
    A->form = -2;
    A->node = A->node0;
}

// Raises the lower degree to the higher and makes both rational when either is,
// so that the two can be joined.
bool equalise(ag_spline* A, ag_spline* B)
{
    // With equal degrees the loop does not run. A false result can leave a spline already raised
    // or made rational, since the work is done on the splines themselves.
    ag_spline* low = A->degree < B->degree ? A : B;
    const int d = std::max(A->degree, B->degree);
    while (low->degree < d) {
        ag_spline* up = ag_bs_deg_up(low);
        if (!up)
            return false;
        // The raised spline is moved into low, so the loop test sees the new degree and the
        // caller's pointers remain the ones in use.
        ag_bs_transfer(low, &up);
    }
    if (A->rat != 0 || B->rat != 0) {
        ag_bs_make_rat(A);
        ag_bs_make_rat(B);
    }
    return A->degree == B->degree && (A->rat != 0) == (B->rat != 0);
}

// Why ag_bs_tmerge refuses to join B to A: -2 missing, other dimensions, apart
// or not open; -1 other degrees or rational forms; 0 when it would join them.
int mergeRefusal(ag_spline* A, ag_spline* B)
{
    // The order of the tests matters: -1 is reached only by open splines that meet, and
    // ag_crv_bs_merge relies on this to tell a mismatch of representation from a gap. The rational
    // forms are compared strictly here, so 1 against -1 is refused although ag_bs_merge_no_form
    // could convert it.
    if (!A || !B || A == B || A->dim != B->dim)
        return -2;
    double P[AG_MAX_DIM], Q[AG_MAX_DIM];
    if (!endPoint(A, 1, P) || !endPoint(B, 0, Q) || !ag_q_dist2(P, Q, A->dim, AG_tol_dist2))
        return -2;
    if (ag_get_form_bs(A) != 0 || ag_get_form_bs(B) != 0)
        return -2;
    if (A->degree != B->degree || A->rat != B->rat)
        return -1;
    return 0;
}

} // namespace

void AGI_bs_shift(ag_spline* bs, double x)
{
    if (!bs || x == 0.0 || !std::isfinite(x))
        return;
    ag_sub_str_clr(&bs->sub);
    // Nodes sharing a double are neighbours, so remembering the previous address is enough. Knots
    // 0 0 0 1 1 1 held in two doubles become 5 5 5 6 6 6 for x = 5; adding at each node would give
    // 15 and 16.
    const double* previous = nullptr;
    // Starts at the first node of the chain, not at node0, so that the knots before the domain
    // move too.
    for (ag_cnode* n = AGI_getFirstSplineNode(bs); n; n = n->next) {
        if (n->t && n->t != previous)
            *n->t += x;
        previous = n->t;
    }
}

ag_curve* ag_crv_bs(ag_spline* bs)
{
    if (!bs)
        return nullptr;
    ag_curve* crv = ag_bld_crv(bs->dim);
    if (crv)
        ag_crv_app_bs(crv, bs);
    return crv;
}

void ag_crv_app_bs(ag_curve* crv, ag_spline* bs)
{
    if (!crv || !bs)
        return;
    // The counting walk below needs a closed ring, which a spline with null links does not have.
    mendLinks(bs);
    int added = 1;
    // The limit ends the walk should the links never lead back to bs.
    for (ag_spline* s = bs->next; s != bs && added <= AG_MAX_COUNT; s = s->next)
        ++added;
    ag_spline* last = crv->bs0 ? AGI_crv_last_bs(crv) : nullptr;
    if (last)
        spliceAfter(last, bs);
    else
        crv->bs0 = crv->bs = bs;
    // Each appended spline continues the one before it.
    ag_spline* s = bs;
    // Runs from left to right because each shift uses the end of a predecessor already in place.
    // After a curve ending at 3, splines on [0,2] and [10,11] move to [3,5] and [5,6]. The first
    // spline of an empty curve keeps its own start.
    for (int i = 0; i < added; ++i, s = s->next) {
        if (s != crv->bs0 && hasDomain(s) && hasDomain(s->prev))
            AGI_bs_shift(s, endKnot(s->prev) - startKnot(s));
    }
    crv->nbs += added;
    dropBox(crv);
    crv->form = -2;
}

ag_curve* ag_crv_copy(ag_curve* crv, ag_curve* target)
{
    if (!crv)
        return nullptr;
    const bool fresh = !target;
    if (fresh && !(target = ag_bld_crv(crv->dim)))
        return nullptr;
    // The target's old splines go before the source is read, so target has to be a different curve
    // from crv.
    if (target->bs0) {
        ag_spline* old = target->bs0;
        ag_db_bs_loop(&old);
        target->bs0 = target->bs = nullptr;
    }
    dropBox(target);
    target->dim = crv->dim;
    target->form = crv->form;
    target->nbs = 0;
    ag_spline* from = crv->bs0;
    ag_spline* last = nullptr;
    for (int i = 0; i < crv->nbs && from; ++i, from = from->next) {
        ag_spline* copy = ag_bs_copy(from, last ? last->next : nullptr, last);
        if (!copy) {
            // A curve built here is deleted with its partial contents. A target supplied by the
            // caller survives with the splines copied so far, and nbs counts just those.
            if (fresh) {
                ag_delete(&target);
                return nullptr;
            }
            break;
        }
        if (!last)
            target->bs0 = target->bs = copy;
        last = copy;
        ++target->nbs;
    }
    if (ag_q_box_valid(crv->box) && (target->box = ag_bld_mmbox(crv->dim)))
        ag_box_copy(crv->box, target->box, crv->dim);
    return target;
}

ag_curve* ag_crv_combine(ag_curve* A, ag_curve* B)
{
    if (!A)
        return B ? ag_crv_copy(B, nullptr) : nullptr;
    if (!B || !B->bs0)
        return A;
    if (A->bs0) {
        double range[2];
        // B is shifted only when A's form is 0 or more; with a negative form its knots stay as
        // they are. This must come before the splice, while B's splines still form a ring of their
        // own.
        if (A->form >= 0 && ag_dom_def_crv(A, range) == 0)
            ag_crv_re_par(B, range[1]);
        if (ag_q_box_valid(A->box) && ag_q_box_valid(B->box))
            ag_box_box_join(A->box, B->box, A->box, A->dim);
        else
            dropBox(A);
        spliceAfter(AGI_crv_last_bs(A), B->bs0);
    } else {
        A->bs0 = A->bs = B->bs0;
        dropBox(A);
        if (ag_q_box_valid(B->box) && (A->box = ag_bld_mmbox(A->dim)))
            ag_box_copy(B->box, A->box, A->dim);
    }
    A->nbs += B->nbs;
    // B gives up its splines but is not deleted here; the caller keeps an empty curve.
    B->bs0 = B->bs = nullptr;
    B->nbs = 0;
    A->form = -2;
    return A;
}

ag_crvs* ag_crvl_app_crv(ag_crvs_list* list, ag_curve* crv)
{
    if (!list)
        return nullptr;
    // The tail is found by walking from the head, since list->crvs is a separate pointer. The list
    // is changed only once the new node exists, so a refused allocation leaves it as it was.
    ag_crvs* last = list->crvs0;
    while (last && last->next)
        last = last->next;
    ag_crvs* node = ag_bld_crvs(nullptr, last, crv);
    if (!node)
        return nullptr;
    if (!list->crvs0)
        list->crvs0 = node;
    list->crvs = node;
    ++list->n;
    return node;
}

void ag_crv_re_par(ag_curve* crv, double t0)
{
    if (!crv || !crv->bs0)
        return;
    ag_spline* bs = crv->bs0;
    for (int i = 0; i < crv->nbs && bs; ++i, bs = bs->next) {
        if (!hasDomain(bs))
            return;
        // bs->prev has already been moved, so its end is the new one. With t0 = 2, splines on
        // [0,1] and [5,7] become [2,3] and [3,5]. A spline without end knots stops the pass,
        // leaving those after it unshifted.
        const double to = i == 0 ? t0 : endKnot(bs->prev);
        AGI_bs_shift(bs, to - startKnot(bs));
    }
}

void ag_bs_re_par(ag_spline* bs, double t0)
{
    if (hasDomain(bs))
        AGI_bs_shift(bs, t0 - startKnot(bs));
}

void ag_crv_rev_par(ag_curve* crv)
{
    double range[2];
    if (ag_dom_def_crv(crv, range) != 0)
        return;
    // The domain was read before the loop, as the shifts change it. On [2,5] each spline moves by
    // -7, giving [-5,-2]; the direction of travel stays the same.
    ag_spline* bs = crv->bs0;
    for (int i = 0; i < crv->nbs && bs; ++i, bs = bs->next)
        AGI_bs_shift(bs, -(range[0] + range[1]));
}

int ag_dom_def_crv(ag_curve* crv, double range[2])
{
    if (!crv || !crv->bs0 || !range)
        return -1;
    // The ends are the knots at node0 and noden, so knots of an unclamped spline beyond its domain
    // do not count. On -1 range is not written.
    const ag_spline* last = AGI_crv_last_bs(crv);
    if (!known(crv->bs0->node0) || !last || !known(last->noden))
        return -1;
    range[0] = startKnot(crv->bs0);
    range[1] = endKnot(last);
    return 0;
}

int ag_bs_rev_dir(ag_spline* bs)
{
    if (!bs || !bs->node0 || !bs->noden)
        return -1;
    if (bs->span_count < 1)
        return -2;
    ag_cnode* first = AGI_getFirstSplineNode(bs);
    ag_cnode* last = ag_cnd_bs_right(bs);
    // Every knot is checked before anything is altered, so a refusal leaves the spline as it was.
    for (ag_cnode* n = first; n; n = n->next)
        if (!n->t)
            return -1;
    ag_sub_str_clr(&bs->sub);
    // Knots reversed along the whole chain, points along the control nodes.
    for (ag_cnode *a = first, *b = last; a != b && a->prev != b; a = a->next, b = b->prev)
        std::swap(a->t, b->t);
    for (ag_cnode *a = bs->node0, *b = last; a != b && a->prev != b; a = a->next, b = b->prev)
        std::swap(a->Pw, b->Pw);
    const double* previous = nullptr;
    for (ag_cnode* n = first; n; n = n->next) {
        // Each double is negated once, as a second time would undo it. A quadratic with knots 0 0
        // 1 3 3 has them swapped to 3 3 1 0 0 and then negated to -3 -3 -1 0 0, so [0,3] becomes
        // [-3,0].
        if (n->t != previous)
            *n->t = -*n->t;
        previous = n->t;
    }
    bs->node = bs->node0;
    return 0;
}

void ag_crv_rev_dir(ag_curve* crv)
{
    if (!crv || !crv->bs0)
        return;
    // Found before the links are exchanged, because the last spline becomes the first.
    ag_spline* newFirst = AGI_crv_last_bs(crv);
    ag_spline* bs = crv->bs0;
    for (int i = 0; i < crv->nbs && bs; ++i) {
        // Saved because the swap turns next into the way back. Splines on [0,1] and [1,3] end up
        // as [-3,-1] and [-1,0], still continuous without any shift.
        ag_spline* after = bs->next;
        ag_bs_rev_dir(bs);
        std::swap(bs->next, bs->prev);
        bs = after;
    }
    crv->bs0 = crv->bs = newFirst;
}

void ag_crv_dir_rev(ag_curve* crv)
{
    double range[2];
    if (ag_dom_def_crv(crv, range) != 0)
        return;
    // Reversal takes [a, b] to [-b, -a]; the shift then brings the start back to a, as from [0,3]
    // through [-3,0] to [0,3].
    ag_crv_rev_dir(crv);
    ag_crv_re_par(crv, range[0]);
}

int ag_bs_merge_no_form(ag_spline* A, ag_spline** Bp)
{
    ag_spline* B = Bp ? *Bp : nullptr;
    if (!A || !B || A == B || A->dim != B->dim || A->degree != B->degree || (A->rat != 0) != (B->rat != 0) ||
        !hasDomain(A) || !hasDomain(B))
        return -1;
    // The joint must be a knot of full multiplicity on both sides, or the end
    // points would not be control points.
    if (!ag_q_bs_msek(A, 1) && ag_bs_mek(A, 1) != 0)
        return -1;
    if (!ag_q_bs_msek(B, 0) && ag_bs_mek(B, -1) != 0)
        return -1;
    // Both are rational at this point, so the forms can differ only as 1 and -1. The comparison is
    // repeated after the conversion because join assumes one way of storing points.
    if (A->rat != B->rat) {
        // One homogeneous and one not: the second follows the first.
        if (A->rat == -1)
            ag_bs_to_hom(B);
        else
            ag_bs_to_real(B);
        if (A->rat != B->rat)
            return -1;
    }
    join(A, Bp);
    return 0;
}

int ag_bs_merge(ag_spline* A, ag_spline** B)
{
    // 0 stands for "not joined" and also for "joined and open"; *B tells them apart, being null
    // after a join.
    if (!A || !B || !*B || ag_bs_merge_no_form(A, B) != 0)
        return 0;
    return ag_get_form_bs(A);
}

int ag_bs_tmerge(ag_spline* A, ag_spline** Bp)
{
    const int refusal = mergeRefusal(A, Bp ? *Bp : nullptr);
    if (refusal != 0)
        return refusal;
    // The splines were found fit to join, so a failure here, such as an end that cannot be
    // clamped, is reported like the other refusals that are not about degree or rational form.
    if (ag_bs_merge_no_form(A, Bp) != 0)
        return -2;
    return ag_get_form_bs(A);
}

void ag_crv_bs_merge(ag_curve* crv, double t0)
{
    if (!crv || !crv->bs0)
        return;
    bool apart = false;
    ag_spline* A = crv->bs0;
    // A is not advanced after a join that stays open, so it can take in its new neighbour next.
    // The last spline is never tried against the first.
    while (crv->nbs > 1 && A->next != crv->bs0) {
        ag_spline* B = A->next;
        const int refusal = mergeRefusal(A, B);
        if (refusal != 0 || ag_bs_merge_no_form(A, &B) != 0) {
            // Only a mismatch of degree or rational form leaves apart unset; a join that failed
            // after passing the checks counts as apart too.
            apart = apart || refusal != -1;
            A = A->next;
            continue;
        }
        --crv->nbs;
        // A spline that has closed on itself has no open end left to continue from, so the pass
        // moves on.
        if (ag_get_form_bs(A) > 0) {
            apart = true;
            A = A->next;
        }
    }
    crv->bs = crv->bs0;
    crv->form = crv->nbs == 1 ? ag_get_form_bs(crv->bs0) : apart ? -1 : 0;
    ag_crv_re_par(crv, t0);
}

ag_spline* ag_bs_crv(ag_curve* crv)
{
    double range[2];
    if (!crv || !crv->bs0 || crv->nbs < 1 || ag_dom_def_crv(crv, range) != 0)
        return nullptr;
    // Raising degrees and making splines rational rewrites them, so the work is done on a copy.
    ag_curve* copy = ag_crv_copy(crv, nullptr);
    if (!copy)
        return nullptr;
    int degree = 0;
    bool rational = false;
    ag_spline* bs = copy->bs0;
    for (int i = 0; i < copy->nbs; ++i, bs = bs->next) {
        degree = std::max(degree, bs->degree);
        rational = rational || bs->rat != 0;
    }
    bs = copy->bs0;
    for (int i = 0; i < copy->nbs; ++i, bs = bs->next) {
        while (bs->degree < degree) {
            ag_spline* up = ag_bs_deg_up(bs);
            // A spline that cannot be raised keeps its lower degree; the merge then refuses it,
            // and it stays linked in the result's ring.
            if (!up)
                break;
            ag_bs_transfer(bs, &up);
        }
        if (rational)
            ag_bs_make_rat(bs);
    }
    ag_crv_bs_merge(copy, range[0]);
    ag_spline* result = copy->bs0;
    // The ring is detached first, so that deleting the copy leaves the result alive for the caller
    // to own.
    copy->bs0 = copy->bs = nullptr;
    copy->nbs = 0;
    ag_delete(&copy);
    return result;
}

void ag_crv_merge_bs_G1(ag_curve* crv)
{
    if (!crv || !crv->bs0 || crv->nbs < 2)
        return;
    ag_spline* A = crv->bs0;
    while (crv->nbs > 1 && A->next != crv->bs0) {
        ag_spline* B = A->next;
        // The tangent test comes first, so neighbours that do not meet smoothly are not raised or
        // made rational for nothing. After a join A stays in place and is tried with the next
        // spline.
        if (ag_q_bs2_G1(A, B) && equalise(A, B) && ag_bs_merge_no_form(A, &B) == 0) {
            --crv->nbs;
            ag_get_form_bs(A);
            continue;
        }
        A = A->next;
    }
    crv->form = -2;
    dropBox(crv);
}

int ag_crv_split_bs_G1(ag_curve* crv)
{
    if (!crv || !crv->bs0)
        return 0;
    if (crv->nbs == 1 && crv->bs0->span_count == 1)
        return 0;
    int cuts = 0;
    ag_spline* bs = crv->bs0;
    // The count and the following spline are taken before any cut, as cuts add splines to the ring
    // and raise nbs.
    for (int i = 0, count = crv->nbs; i < count && bs; ++i) {
        ag_spline* after = bs->next;
        bool again = true;
        while (again && bs->span_count > 1 && hasDomain(bs)) {
            again = false;
            for (ag_cnode* n = bs->node0->next; n && n != bs->noden; n = n->next) {
                // Nodes sharing the previous node's double belong to the same knot, so each
                // distinct interior knot is tested once.
                if (n->t == n->prev->t)
                    continue;
                ag_cnode* saved = bs->node;
                bs->node = n;
                const bool smooth = ag_q_node_G1(bs, AG_tol_parall) != 0;
                bs->node = saved;
                if (smooth)
                    continue;
                const bool wasFirst = bs == crv->bs0;
                // The part before the knot comes back as a new spline and bs keeps the rest, so
                // the scan restarts on bs from its node0. If the cut yields nothing new, again
                // stays false and work on this spline ends.
                ag_spline* front = ag_bs_div(bs, *n->t);
                if (front && front != bs) {
                    // The new front precedes bs in the ring, so the curve has to start from it
                    // when bs was its first spline.
                    if (wasFirst)
                        crv->bs0 = front;
                    ++crv->nbs;
                    ++cuts;
                    again = true;
                }
                break;
            }
        }
        bs = after;
    }
    crv->bs = crv->bs0;
    if (cuts > 0)
        dropBox(crv);
    return cuts;
}

ag_curve* ag_crv_div(ag_curve* crv, double t)
{
    double range[2];
    if (!crv || !std::isfinite(t) || ag_dom_def_crv(crv, range) != 0)
        return nullptr;
    ag_spline* bs = nullptr;
    // A find leaves the spline in crv->bs. The other two cases let in a t that lies just outside
    // the domain, within the knot tolerance.
    if (ag_find_bs(crv, t) == 1)
        bs = crv->bs;
    else if (std::fabs(t - range[1]) <= AG_tol_knot)
        bs = AGI_crv_last_bs(crv);
    else if (std::fabs(t - range[0]) <= AG_tol_knot)
        bs = crv->bs0;
    if (!bs)
        return nullptr;
    ag_spline* last = AGI_crv_last_bs(crv);
    ag_spline* front = ag_bs_div(bs, t);
    dropBox(crv);
    // When bs itself comes back the cut fell on its end, and the kept part starts with the next
    // spline; otherwise it starts with bs, now shortened or cut at its start.
    ag_spline* firstKept = front == bs ? bs->next : bs;
    if (!front && bs == crv->bs0)
        return nullptr;
    if (front == bs && bs == last)
        return crv;
    ag_curve* head = ag_bld_crv(crv->dim);
    if (!head)
        return nullptr;
    // Two rings: the splines before the cut, and the rest from firstKept on.
    ag_spline* headFirst = bs == crv->bs0 && front && front != bs ? front : crv->bs0;
    // With splines on [0,1], [1,3], [3,4] and t = 2, the second is cut into a front on [1,2] and
    // itself on [2,3]. The head ring gets [0,1], [1,2] and the curve keeps [2,3], [3,4].
    ag_spline* headLast = firstKept->prev;
    headLast->next = headFirst;
    headFirst->prev = headLast;
    last->next = firstKept;
    firstKept->prev = last;
    head->bs0 = head->bs = headFirst;
    crv->bs0 = crv->bs = firstKept;
    ag_set_nbs(head);
    ag_set_nbs(crv);
    head->form = crv->form = -2;
    return head;
}

int ag_prev_span_crv(ag_curve* crv, ag_spline** bsOut, ag_cnode** nodeOut)
{
    if (!crv || !crv->bs || !crv->bs->node) {
        if (bsOut)
            *bsOut = nullptr;
        if (nodeOut)
            *nodeOut = nullptr;
        return 0;
    }
    ag_spline* bs = crv->bs;
    ag_cnode* node = bs->node;
    *bsOut = bs;
    *nodeOut = node;
    if (node != bs->node0) {
        ag_cnode* n = node->prev;
        // Steps back over spans of zero length. With nodes a, b, c, d at knots 0, 1, 1, 2 and the
        // current span at c, b is passed over and a is the answer.
        while (n && n != bs->node0 && n->next->t == n->t)
            n = n->prev;
        *nodeOut = n;
        return 1;
    }
    // Only an open curve ends here; otherwise the step wraps round to the last spline, or to the
    // same one when the curve has just one.
    if (bs == crv->bs0 && ag_get_form_crv(crv) == 0)
        return 0;
    ag_spline* before = crv->nbs == 1 ? bs : bs->prev;
    *bsOut = before;
    *nodeOut = before->noden ? before->noden->prev : nullptr;
    return 1;
}

int ag_next_span_crv(ag_curve* crv, ag_spline** bsOut, ag_cnode** nodeOut)
{
    if (!crv || !crv->bs || !crv->bs->node) {
        if (bsOut)
            *bsOut = nullptr;
        if (nodeOut)
            *nodeOut = nullptr;
        return 0;
    }
    ag_spline* bs = crv->bs;
    ag_cnode* node = bs->node;
    *bsOut = bs;
    *nodeOut = node;
    ag_cnode* n = node->next;
    // Moves to the last node of a multiple knot, where a span of positive length begins: from a at
    // 0, with b and c both at 1, the answer is c. Reaching noden means the spline is used up.
    while (n && n != bs->noden && n->next && n->next->t == n->t)
        n = n->next;
    if (n && n != bs->noden) {
        *nodeOut = n;
        return 1;
    }
    if (bs == AGI_crv_last_bs(crv) && ag_get_form_crv(crv) == 0)
        return 0;
    ag_spline* after = crv->nbs == 1 ? bs : bs->next;
    *bsOut = after;
    *nodeOut = after->node0;
    return 1;
}
