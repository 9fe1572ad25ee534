#include "agEval.h"

#include "agCurve.h"
#include "agEvalSpan.h"
#include "agCurveSetters.h"
#include "agEvalEntries.h"
#include "agKeptSpanForms.h"
#include "agKnotSearch.h"
#include "agMemory.h"
#include "agScalar.h"
#include "agSpline.h"
#include "agSubStructure.h"
#include "agTangentsNormals.h"

#include <cmath>
#include <cstddef>
#include <new>

namespace {

double knot(const ag_cnode* n)
{
    return *n->t;
}

bool known(const ag_cnode* n)
{
    return n && n->t;
}

// The span at node holds t without a search: t lies in [start, end) of a span of
// the spline's domain, or at the end of the curve's last span (a null curve:
// the spline alone).
bool stillHolds(const ag_curve* crv, const ag_spline* bs, double t)
{
    const ag_cnode* n = bs->node;
    if (!n || n == bs->noden || !n->t || !n->next || !n->next->t || n->next->t == n->t || !bs->node0 ||
        !bs->node0->t || !bs->noden || !bs->noden->t)
        return false;
    if (knot(n) < knot(bs->node0) || t < knot(bs->node0) || t > knot(bs->noden) || t < knot(n))
        return false;
    if (t < knot(n->next))
        return true;
    return t == knot(n->next) && n->next == bs->noden && (!crv || bs == AGI_crv_last_bs(crv));
}

// Spans beyond which a spline is long and keeps an index of its spans.
constexpr int kShortWalk = 8;
// Steps the span search of a long spline walks before it turns to its index.
constexpr int kIndexedWalk = 2;

// The nodes from node0 to the start of the last span of a long spline, in
// chain order, kept in its sub-structure (which every edit of the chain
// clears) so that a parameter far from the span found last is found by halves
// rather than by a walk along the chain.  Their knots as they were when the
// index was made sit in one array beside them, for a halving that touches no
// node; its answer is checked against the nodes' knots of now.  One block: the
// record, the knots, then the nodes.
struct SpanIndex
{
    std::size_t count;
    double scale;  // (count - 1) over the kept knots' spread, for a first guess; 0 without one
    double* knots;
    ag_cnode** starts;
};

// The spline's index, made now when it has none; null when its knots fall
// anywhere (the halving needs them in order) or memory runs out.
const SpanIndex* spanIndex(ag_spline* bs, ag_cnode* first, ag_cnode* lastStart)
{
    if (const void* kept = ag_sub_str_get(&bs->sub, AG_SUB_SPAN_INDEX))
        return static_cast<const SpanIndex*>(kept);
    std::size_t count = 1;
    for (const ag_cnode* n = first; n != lastStart; n = n->next, ++count)
        if (!known(n->next) || knot(n->next) < knot(n))
            return nullptr;
    const std::size_t bytes = sizeof(SpanIndex) + count * (sizeof(double) + sizeof(ag_cnode*));
    void* block = ag_al_mem(bytes);
    if (!block)
        return nullptr;
    char* base = static_cast<char*>(block);
    auto* index = new (block) SpanIndex{count, 0.0, reinterpret_cast<double*>(base + sizeof(SpanIndex)),
                                        reinterpret_cast<ag_cnode**>(base + sizeof(SpanIndex) +
                                                                     count * sizeof(double))};
    ag_cnode* n = first;
    for (std::size_t k = 0; k < count; ++k, n = n->next) {
        index->starts[k] = n;
        index->knots[k] = knot(n);
    }
    index->scale = agKnotGuessScale(index->knots, count);
    if (!ag_sub_str_add(&bs->sub, block, AG_SUB_SPAN_INDEX, int(bytes), 2)) {
        ag_dal_mem(&block, bytes);
        return nullptr;
    }
    return index;
}

// The last node from node0 to the start of the last span whose knot is at most
// t, by halving the spline's index; null where it has none.
ag_cnode* indexedSpan(ag_spline* bs, double t)
{
    const SpanIndex* index = spanIndex(bs, bs->node0, bs->noden->prev);
    if (!index)
        return nullptr;
    // The kept knots first; where the nodes' knots still bracket t there, that
    // is the answer.
    const std::size_t count = index->count;
    std::size_t low = agLastKnotAtMost(index->knots, count, index->scale, t);
    if (known(index->starts[low]) && knot(index->starts[low]) <= t &&
        (low + 1 == count || (known(index->starts[low + 1]) && knot(index->starts[low + 1]) > t)))
        return index->starts[low];
    // A knot written since: the nodes' knots of now, halved.
    low = 0;
    std::size_t high = count; // starts[low] <= t < starts[high]
    while (high - low > 1) {
        const std::size_t middle = low + (high - low) / 2;
        (knot(index->starts[middle]) <= t ? low : high) = middle;
    }
    return index->starts[low];
}

// Sets bs->node to the span of t: the first span below the domain, the last at
// and beyond the start of the last span, else the last node whose knot is at
// most t, by a short walk from the span found last or, on a long spline, by
// halving its index.
void findSpan(ag_spline* bs, double t)
{
    AGI_kept_span kept;
    if (AGI_find_kept_span(bs, &t, false, false, &kept)) {
        bs->node = kept.node;
        return;
    }
    ag_cnode* first = bs->node0;
    ag_cnode* lastStart = bs->noden->prev;
    if (bs->span_count == 1 || !known(first->next) || t < knot(first->next)) {
        bs->node = first;
        return;
    }
    if (known(lastStart) && t >= knot(lastStart)) {
        bs->node = lastStart;
        return;
    }
    ag_cnode* n = bs->node;
    if (!known(n) || !known(n->next) || n->next->t == n->t)
        n = first;
    // A long spline walks a step or two, as far as evaluations in order go,
    // before it halves its index.
    const bool indexed = bs->span_count > kShortWalk;
    for (int steps = 0; !indexed || steps < kIndexedWalk; ++steps) {
        if (knot(n) > t && known(n->prev)) {
            n = n->prev;
        } else if (known(n->next) && knot(n->next) <= t) {
            n = n->next;
        } else {
            bs->node = n;
            return;
        }
    }
    if (ag_cnode* found = indexedSpan(bs, t)) {
        bs->node = found;
        return;
    }
    while (knot(n) > t && known(n->prev))
        n = n->prev;
    while (known(n->next) && knot(n->next) <= t)
        n = n->next;
    bs->node = n;
}

bool hasDomain(const ag_spline* bs)
{
    return bs && bs->node0 && bs->node0->t && bs->noden && bs->noden->t;
}

} // namespace

ag_cnode* ag_find_span_indexed(ag_spline* bs, double t)
{
    if (!bs || bs->span_count <= kShortWalk || !known(bs->node0) || !bs->noden || !known(bs->noden->prev) ||
        !std::isfinite(t))
        return nullptr;
    return indexedSpan(bs, t);
}

int ag_set_crv_t(ag_curve* crv, double* t)
{
    if (!crv || !crv->bs0 || !t || !std::isfinite(*t))
        return -1;
    ag_spline* bs = crv->bs;
    if (bs && stillHolds(crv, bs, *t))
        return 1;
    if (!bs)
        crv->bs = bs = crv->bs0;

    ag_spline* first = crv->bs0;
    ag_spline* last = AGI_crv_last_bs(crv);
    if (!hasDomain(first) || !hasDomain(last) || !hasDomain(bs))
        return -1;
    const double a = knot(first->node0), b = knot(last->noden);
    if (ag_get_form_crv(crv) > 0 || (crv->nbs == 1 && ag_get_form_bs(first) > 0))
        ag_period_shift(t, a, b);

    if (crv->nbs >= 2) {
        if (*t >= knot(last->node0)) {
            bs = last;
        } else if (*t < knot(first->noden)) {
            bs = first;
        } else {
            // The walk is bounded by the ring's length, whatever the knots say.
            for (int step = 0; step < crv->nbs && hasDomain(bs); ++step) {
                if (*t < knot(bs->node0))
                    bs = bs->prev;
                else if (*t >= knot(bs->noden))
                    bs = bs->next;
                else
                    break;
            }
            if (!hasDomain(bs))
                return -1;
        }
        crv->bs = bs;
    }
    findSpan(bs, *t);
    return *t >= a && *t <= b ? 1 : 0;
}

int ag_eval_crv(double t, int nd, ag_curve* crv, ag_cpoint* out)
{
    const int inside = ag_set_crv_t(crv, &t);
    if (inside < 0)
        return -1;
    return ag_eval_span(t, nd, crv->bs, out) == 0 ? inside : -1;
}

int ag_eval_bs(double t, int nd, ag_spline* bs, ag_cpoint* out)
{
    if (!bs)
        return -1;
    // What the search through the curve record below answers at once: inside
    // the domain, the span found by the knots the spline keeps, or the span
    // found last where it still holds t.
    AGI_kept_span kept;
    if (std::isfinite(t) && AGI_find_kept_span(bs, &t, false, false, &kept)) {
        bs->node = kept.node;
        return AGI_eval_kept_span(t, nd, bs, out, kept) == 0 ? 1 : -1;
    }
    if (std::isfinite(t) && stillHolds(nullptr, bs, t))
        return ag_eval_span(t, nd, bs, out) == 0 ? 1 : -1;
    // A curve record of this one spline, made on each call.
    ag_curve lone = ag_curve();
    lone.id = AG_CURVE_ID;
    lone.dim = bs->dim;
    lone.nbs = 1;
    lone.form = ag_get_form_bs(bs) > 0 ? 1 : 0;
    lone.bs0 = lone.bs = bs;
    lone.box = bs->box;
    return ag_eval_crv(t, nd, &lone, out);
}

int ag_eval_crv_0(ag_curve* crv, double* P, double t)
{
    return ag_eval1_0(crv, P, t);
}

int ag_eval_crv_1(ag_curve* crv, double* P, double* D1, double t)
{
    return ag_eval1_1(crv, P, D1, t);
}

void ag_eval_crv_t(ag_curve* crv, double* T, double t)
{
    ag_eval1_t(crv, T, t);
}

int ag_eval_bs_0(ag_spline* bs, double* P, double t)
{
    return ag_eval1_0(bs, P, t);
}

int ag_eval_bs_1(ag_spline* bs, double* P, double* D1, double t)
{
    return ag_eval1_1(bs, P, D1, t);
}

int ag_eval_bs_2(ag_spline* bs, double* P, double* D1, double* D2, double t)
{
    return ag_eval1_2(bs, P, D1, D2, t);
}

int ag_eval_bs_0_t(ag_spline* bs, double* P, double* T, double t)
{
    return ag_eval1_0tk(bs, 1, P, T, nullptr, t);
}
