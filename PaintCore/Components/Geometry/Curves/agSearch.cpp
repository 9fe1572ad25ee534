/*
 * Finds the spline, span or patch that holds a parameter by walking linked nodes from the last
 * hit, so neighbouring queries need few steps. A multiple knot is a run of nodes pointing to one
 * shared knot record, so zero-length spans are recognised by comparing the t pointers, not the
 * values. The three curve searches share findSpline and differ only in the Joint they pass; the
 * surface search runs walkNet once per direction. The new position is written back on every
 * outcome except -1, so a search changes its object even when it answers 0.
 */
#include "agSearch.h"

#include "agCurve.h"
#include "agCurveSetters.h"
#include "agScalar.h"
#include "agSpline.h"
#include "agSurfaceRecords.h"

#include <cmath>

namespace {

// Guards knot(), which dereferences the knot record unchecked.
bool known(const ag_cnode* n)
{
    return n && n->t;
}

double knot(const ag_cnode* n)
{
    return *n->t;
}

// The first span: node0, past any knot it shares with its successors.
ag_cnode* firstSpan(const ag_spline* bs)
{
    ag_cnode* n = bs->node0;
    while (n != bs->noden && known(n->next) && n->next->t == n->t)
        n = n->next;
    return n;
}

// The last span: the last node before noden whose knot differs from its
// successor's.
ag_cnode* lastSpan(const ag_spline* bs)
{
    ag_cnode* n = bs->noden->prev;
    while (n && n != bs->node0 && known(n->next) && n->next->t == n->t)
        n = n->prev;
    return n ? n : bs->node0;
}

enum class Joint
{
    Earlier,  // at a joint the earlier spline holds t (plain search)
    Left,     // the same, and the curve's start counts as outside
    Right,    // the later spline holds t, and the curve's end counts as outside
};

int findSpline(ag_curve* crv, double t, Joint joint)
{
    if (!crv || !crv->bs0)
        return -1;
    ag_spline* first = crv->bs0;
    ag_spline* start = crv->bs ? crv->bs : first;
    if (!std::isfinite(t)) {
        crv->bs = t > 0 ? AGI_crv_last_bs(crv) : first;
        return 0;
    }
    double range[2];
    if (ag_domain_bs(start, range) != 0)
        return -1;
    if (ag_get_form_bs(start) == 2)
        ag_period_shift(&t, range[0], range[1]);

    // With splines over [0, 1] and [1, 2] and t = 1, Right starting on the first has 1 >= 1 and
    // moves on to the second, Left starting on the second has 1 <= 1 and moves back to the first,
    // and Earlier stays where it starts.
    const bool forward = joint == Joint::Right ? t >= range[1] : t > range[1];
    const bool back = joint == Joint::Left ? t <= range[0] : t < range[0];
    ag_spline* found = start;
    if (forward) {
        found = nullptr;
        ag_spline* s = start;
        // Only the upper end needs testing, because t already lies beyond the splines walked over.
        // Coming round to the first spline ends the walk, and nbs bounds it if the ring never
        // does.
        for (int step = 0; step < crv->nbs && !found; ++step) {
            s = s->next;
            if (!s || s == first || ag_domain_bs(s, range) != 0)
                break;
            if (joint == Joint::Right ? t < range[1] : t <= range[1])
                found = s;
        }
        if (!found) {
            crv->bs = joint == Joint::Earlier ? AGI_crv_last_bs(crv) : first;
            return 0;
        }
    } else if (back) {
        found = nullptr;
        ag_spline* s = start;
        // Testing s != first before stepping keeps the walk from passing the curve's start into
        // the last spline.
        for (int step = 0; step < crv->nbs && !found && s != first; ++step) {
            s = s->prev;
            if (!s || ag_domain_bs(s, range) != 0)
                break;
            if (joint == Joint::Left ? t > range[0] : t >= range[0])
                found = s;
        }
        if (!found) {
            crv->bs = first;
            return 0;
        }
    }
    crv->bs = found;
    return 1;
}

// Walks *node along the direction to the patch holding x; false when x lies
// outside [lo, hi].
bool walkNet(ag_snode** node, int direction, double x, double lo, double hi)
{
    auto next = [direction](const ag_snode* n) { return AGI_snode_next(n, direction); };
    auto prev = [direction](const ag_snode* n) { return AGI_snode_prev(n, direction); };
    auto knot = [direction](const ag_snode* n) { return AGI_snode_knot(n, direction); };
    ag_snode* n = *node;
    bool inside = x >= lo && x <= hi;
    // The strict comparison leaves x on an interior knot in the patch that ends there: with knots
    // 0, 1, 2 and a start at 0, x = 1 does not move.
    while (next(n) && knot(next(n)) && x > *knot(next(n))) {
        if (*knot(next(n)) >= hi) {
            inside = false;
            break;
        }
        n = next(n);
        // Goes to the last node of a multiple knot, the one whose patch has width.
        while (next(n) && knot(next(n)) == knot(n))
            n = next(n);
    }
    while (x < *knot(n)) {
        if (*knot(n) <= lo) {
            inside = false;
            break;
        }
        // Skips the nodes sharing the current knot, so each pass moves to a smaller knot and lands
        // on the last node of that knot's run.
        ag_snode* before = prev(n);
        while (before && knot(before) == knot(n))
            before = prev(before);
        if (!before || !knot(before))
            break;
        n = before;
    }
    *node = n;
    return inside;
}

} // namespace

int ag_find_bs(ag_curve* crv, double t)
{
    return findSpline(crv, t, Joint::Earlier);
}

int ag_find_bs_l(ag_curve* crv, double t)
{
    return findSpline(crv, t, Joint::Left);
}

int ag_find_bs_r(ag_curve* crv, double t)
{
    return findSpline(crv, t, Joint::Right);
}

int ag_find_cnode(ag_spline* bs, double t)
{
    if (!bs || !known(bs->node0) || !known(bs->noden) || bs->node0 == bs->noden)
        return -1;
    const double a = knot(bs->node0), b = knot(bs->noden);
    ag_cnode* first = firstSpan(bs);
    ag_cnode* last = lastSpan(bs);
    if (!std::isfinite(t)) {
        bs->node = t > 0 ? last : first;
        return 0;
    }
    if (ag_get_form_bs(bs) == 2)
        ag_period_shift(&t, a, b);

    // The remembered node is used only if it still starts a span of positive length inside the
    // domain; otherwise the walk begins at the first span.
    ag_cnode* n = bs->node;
    if (n == bs->noden)
        n = n->prev;
    if (!known(n) || !known(n->next) || !n->prev || n->next->t == n->t || knot(n) < a || knot(n) >= b)
        n = first;

    if (t > knot(n->next)) {
        // Stops at the first knot not below t, so the span before it has positive length. With
        // knots 0, 1, 2, 3 and a start at 0, t = 2 stops at knot 2 and gives the span [1, 2].
        ag_cnode* q = n->next;
        while (knot(q) < t) {
            if (q == bs->noden || !known(q->next)) {
                bs->node = last;
                return 0;
            }
            q = q->next;
        }
        bs->node = q->prev;
        return 1;
    }
    if (t < knot(n)) {
        // Coming from above, the first node with a knot not above t is the last of its run, so its
        // span has positive length as well.
        ag_cnode* q = n;
        while (knot(q) > t) {
            if (q == bs->node0 || !known(q->prev)) {
                bs->node = first;
                return 0;
            }
            q = q->prev;
        }
        bs->node = q;
        return 1;
    }
    bs->node = n;
    return 1;
}

int ag_find_snode(ag_surface* srf, double u, double v)
{
    if (!srf || !srf->node0 || !srf->noden || !srf->node0->u || !srf->node0->v || !srf->noden->u ||
        !srf->noden->v)
        return -1;
    ag_snode* n = srf->node ? srf->node : srf->node0;
    if (!n->unext || !n->vnext || !n->u || !n->v || !n->unext->u || !n->vnext->v || n->u == srf->noden->u ||
        n->v == srf->noden->v || n->unext->u == n->u || n->vnext->v == n->v)
        n = srf->node0;
    if (!std::isfinite(u) || !std::isfinite(v)) {
        srf->node = srf->node0;
        return 0;
    }
    // Both walks finish before the results are combined, so a point outside in u still gets its
    // place in v.
    const bool insideU = walkNet(&n, 0, u, *srf->node0->u, *srf->noden->u);
    const bool insideV = walkNet(&n, 1, v, *srf->node0->v, *srf->noden->v);
    srf->node = n;
    return insideU && insideV ? 1 : 0;
}

ag_cnode* ag_f_bs_cnd_k(ag_spline* bs)
{
    if (!bs)
        return nullptr;
    ag_cnode* n = bs->noden ? bs->noden : bs->node0;
    while (n && n->next)
        n = n->next;
    return n;
}

double* ag_Pw_bsk(ag_spline* bs)
{
    if (!bs || !bs->noden)
        return nullptr;
    ag_cnode* n = bs->noden;
    // noden is control node number span_count and the last one is span_count + degree - 1; degree
    // 3 takes two steps.
    for (int k = 1; k < bs->degree && n; ++k)
        n = n->next;
    return n ? n->Pw : nullptr;
}

int ag_n_sp_in_bs(ag_spline* bs)
{
    if (!bs)
        return 0;
    if (bs->span_count < 2)
        return bs->span_count;
    if (!bs->node0 || bs->node0 == bs->noden)
        return 0;
    int changes = 0;
    for (const ag_cnode* n = bs->node0; n != bs->noden && n->next; n = n->next)
        if (n->next->t != n->t)
            ++changes;
    return changes;
}

int ag_n_node_sp(ag_cnode* node, int k, int base)
{
    if (!node)
        return 0;
    if (k <= 0)
        return base;
    int steps = 0, changes = 0;
    // For knot records a, a, b from the first a, k = 1 takes two steps: the first stays on a, the
    // second reaches b.
    for (const ag_cnode* n = node; n->next && changes < k; n = n->next) {
        ++steps;
        if (n->next->t != n->t)
            ++changes;
    }
    return base + steps;
}
