/*
 * Copies, cuts, extends and raises B-splines held as a doubly linked chain of nodes. A spline of
 * degree m with n spans has 2m + n - 1 knot nodes; its domain runs from node0 to noden, and its m
 * + n points sit on node0 and the nodes after it, so the first m - 1 nodes carry a knot only.
 * Nodes of one multiple knot share one double, which is why knots are often compared by pointer
 * and a replaced double must be freed once. Degree raising builds a new spline from a clamped
 * copy, then moves it into the caller's record.
 */
#include "agSplineEdit.h"

#include "agBox.h"
#include "agBuild.h"
#include "agCpList.h"
#include "agDispatch.h"
#include "agEvalSpan.h"
#include "agKeptSpanForms.h"
#include "agKnotInsert.h"
#include "agKnotShare.h"
#include "agLimits.h"
#include "agLinks.h"
#include "agMemory.h"
#include "agCurveSetters.h"
#include "agCurveQueries.h"
#include "agScalar.h"
#include "agSearch.h"
#include "agSpline.h"
#include "agSubStructure.h"
#include "agTolerance.h"

#include <algorithm>
#include <cmath>

namespace {

// The points and weights of a rational spline in the form the arithmetic
// needs: coordinates times the weight for rat 1.
void toHomogeneous(double* P, int dim)
{
    // P[dim] is the weight and keeps its value, so toReal can undo this step after points have
    // been blended.
    for (int i = 0; i < dim; ++i)
        P[i] *= P[dim];
}

void toReal(double* P, int dim)
{
    // A point of weight zero has no real coordinates to divide out, so its homogeneous values stay
    // as they are.
    if (P[dim] == 0.0)
        return;
    for (int i = 0; i < dim; ++i)
        P[i] /= P[dim];
}

// Needed once points have moved, because a box taken from the old points need not bound the new
// curve.
void dropDerived(ag_spline* bs)
{
    ag_db_mmbox(&bs->box, bs->dim);
}

// The nodes one end move works on, seen from that end: `outer[0..m-1]` the m
// nodes whose knots become x, the end node last; `inner[0..m-1]` the next m
// nodes inwards; `points[0..m]` the nodes of the end span's points, outermost
// first.  Knot values are negated for the end, so that one recurrence serves both.
struct EndSpan
{
    // For m = 3 at the start, outer holds the chain's first node, its second and node0, and inner
    // the three nodes after node0. At the end the same holds mirrored about noden.
    ag_cnode* outer[AG_MAX_DEGREE];
    ag_cnode* inner[AG_MAX_DEGREE];
    ag_cnode* points[AG_MAX_DEGREE + 1];
    double sign;
};

bool known(const ag_cnode* n)
{
    return n && n->t;
}

// Only reads the spline, so a false return leaves it untouched, though *end may be partly filled.
// It fails when the chain is too short on either side of the end node, or when a needed knot or
// point is absent.
bool loadEnd(ag_spline* bs, bool atStart, EndSpan* end)
{
    const int m = bs->degree;
    if (m < 1 || m > AG_MAX_DEGREE)
        return false;
    ag_cnode* e = atStart ? bs->node0 : bs->noden;
    if (!known(e))
        return false;
    auto outwards = [&](ag_cnode* n) { return atStart ? n->prev : n->next; };
    auto inwards = [&](ag_cnode* n) { return atStart ? n->next : n->prev; };
    ag_cnode* n = e;
    // Filled backwards from the end node, so that outer[0] is the outermost node and, with the
    // signs of EndSpan, the knot values ascend through outer and on into inner.
    for (int i = m - 1; i >= 0; --i) {
        if (!known(n))
            return false;
        end->outer[i] = n;
        if (i > 0)
            n = outwards(n);
    }
    n = e;
    for (int i = 0; i < m; ++i) {
        n = inwards(n);
        if (!known(n))
            return false;
        end->inner[i] = n;
    }
    // The start span's points run from node0 on; the end span's from the last
    // node back to the node before noden.
    n = atStart ? bs->node0 : end->outer[0];
    for (int i = 0; i <= m; ++i, n = n ? (atStart ? n->next : n->prev) : nullptr) {
        if (!n || !n->Pw)
            return false;
        end->points[i] = n;
    }
    end->sign = atStart ? 1.0 : -1.0;
    return true;
}

// Moves one end to x: the end span's polynomial is kept while its m outer
// knots become x, one knot at a time as in knot insertion.
int moveEnd(ag_spline* bs, double x, bool atStart)
{
    if (!bs || !std::isfinite(x))
        return 0;
    EndSpan end;
    if (!loadEnd(bs, atStart, &end))
        return 0;
    const int m = bs->degree, dim = bs->dim, size = AGI_bs_point_size(bs);
    const double sx = end.sign * x;
    ag_cnode* endNode = end.outer[m - 1];
    double s[2 * AG_MAX_DEGREE];
    for (int i = 0; i < m; ++i) {
        s[i] = end.sign * *end.outer[i]->t;
        s[m + i] = end.sign * *end.inner[i]->t;
    }
    // s[m] is the nearest inner knot. Keeping sx below it by more than the tolerance leaves the
    // moved span a real length, and keeps the divisors s[j + m] - s[j] positive once sx has
    // entered s.
    if (!(sx < s[m] - AG_tol_knot))
        return 0;
    // An end already clamped at x stays exactly as it is.
    if (std::all_of(end.outer, end.outer + m, [&](const ag_cnode* n) { return n->t == endNode->t; }) &&
        *endNode->t == x)
        return 1;

    // When the end knot shares its double with the first inner node, writing x through it would
    // move the inner knot too, so the end then gets a double of its own.
    const bool sharedInwards = endNode->t == end.inner[0]->t;
    double* knot = sharedInwards ? ag_al_dbl(1) : endNode->t;
    double* P = ag_al_dbl((m + 1) * size);
    if (!knot || !P) {
        if (sharedInwards)
            ag_dal_dbl(&knot, 1);
        ag_dal_dbl(&P, (m + 1) * size);
        return 0;
    }
    for (int j = 0; j <= m; ++j) {
        std::copy(end.points[j]->Pw, end.points[j]->Pw + size, P + j * size);
        if (bs->rat == 1)
            toHomogeneous(P + j * size, dim);
    }
    // Each pass replaces the outermost knot by x and blends neighbouring points, with w chosen so
    // that sx = (1 - w) * s[j] + w * s[j + m]. For t * t on knots 0, 0, 1, 1 the points are 0, 0,
    // 1. Moving the start to -1 gives 0, -1, 1 after the first pass and 1, -1, 1 after the second,
    // which is t * t on [-1, 1].
    for (int pass = 0; pass < m; ++pass) {
        for (int j = 0; j < m; ++j) {
            const double w = (sx - s[j]) / (s[j + m] - s[j]);
            double* A = P + j * size;
            const double* B = A + size;
            for (int i = 0; i < size; ++i)
                A[i] = (1.0 - w) * A[i] + w * B[i];
        }
        // s[0] drops out and x enters just before the inner knots, so after m passes all outer
        // knots equal x.
        std::copy(s + 1, s + m, s);
        s[m - 1] = sx;
    }
    // The last point, P[m], depends on the inner knots alone, so it has not changed and is not
    // written back.
    for (int j = 0; j < m; ++j) {
        if (bs->rat == 1)
            toReal(P + j * size, dim);
        std::copy(P + j * size, P + (j + 1) * size, end.points[j]->Pw);
    }
    ag_dal_dbl(&P, (m + 1) * size);

    // The outer nodes give up their doubles, each once, and share the end's.
    const double* keep = end.inner[0]->t;
    const double* previous = nullptr;
    // Nodes sharing a double are neighbours, so comparing with the previous pointer is enough to
    // free each one once. The double that becomes the end's and the one the inner node still uses
    // are passed over.
    for (int i = 0; i < m; ++i) {
        double* t = end.outer[i]->t;
        if (t != previous && t != knot && t != keep) {
            previous = t;
            ag_dal_dbl(&t, 1);
        } else {
            previous = t;
        }
        end.outer[i]->t = knot;
    }
    *knot = x;
    ag_set_form_bs_invalid(bs);
    ag_sub_str_clr(&bs->sub);
    dropDerived(bs);
    bs->node = bs->node0;
    return 1;
}

// The knot runs of a chain: value and multiplicity, first to last.
struct Run
{
    double value;
    int count;
};

// Runs are told apart by the shared double, not by value. Returns the number of runs, or -1 when a
// node has no knot or there are more than room runs.
int knotRuns(const ag_spline* bs, Run* runs, int room)
{
    int n = 0;
    const double* previous = nullptr;
    for (const ag_cnode* node = AGI_getFirstSplineNode(bs); node; node = node->next) {
        if (!node->t)
            return -1;
        if (node->t == previous) {
            ++runs[n - 1].count;
            continue;
        }
        if (n == room)
            return -1;
        runs[n++] = {*node->t, 1};
        previous = node->t;
    }
    return n;
}

// The blossom of the polynomial on one span, at m arguments: the span's m + 1
// points (size values each, in work, overwritten) over its 2m knots s.
void blossom(double* work, const double* s, const double* args, int m, int size)
{
    // Round r blends in args[r - 1], and the result ends up in the first size values of work.
    // Every lo is at most s[m - 1] and every hi at least s[m], so the span between those two must
    // not be empty. With points 0, 0, 1 over 0, 0, 1, 1 (t * t) and arguments 0.5 and 1, the
    // rounds give 0, 0.5 and then 0.5, the product of the arguments.
    for (int r = 1; r <= m; ++r) {
        const double a = args[r - 1];
        for (int j = 0; j <= m - r; ++j) {
            const double lo = s[j + r - 1], hi = s[j + m];
            const double w = (a - lo) / (hi - lo);
            double* A = work + j * size;
            const double* B = A + size;
            for (int i = 0; i < size; ++i)
                A[i] = (1.0 - w) * A[i] + w * B[i];
        }
    }
}

} // namespace

ag_spline* ag_bs_copy(ag_spline* bs, ag_spline* next, ag_spline* prev)
{
    if (!bs || !bs->node0)
        return nullptr;
    ag_spline* copy =
        ag_bld_bs(bs->dim, next, prev, bs->ctype, bs->degree, bs->span_count, bs->rat, ag_get_form_bs(bs));
    if (!copy)
        return nullptr;
    // The knots must be in place before the loop below, which takes a node without one as a failed
    // copy.
    ag_set_bs_dup_kn(bs, copy);
    const int size = AGI_bs_point_size(bs);
    bool sound = true;
    // The copy's chain sets the length: a source that runs out early, or lacks a point where the
    // copy has room for one, makes the copy unsound. The leading knot-only nodes have no point and
    // are passed over.
    for (ag_cnode *from = AGI_getFirstSplineNode(bs), *to = AGI_getFirstSplineNode(copy); to;
         from = from ? from->next : nullptr, to = to->next) {
        if (!from || !to->t) {
            sound = false;
            break;
        }
        if (to->Pw) {
            if (!from->Pw) {
                sound = false;
                break;
            }
            std::copy(from->Pw, from->Pw + size, to->Pw);
        }
    }
    if (sound && bs->box) {
        copy->box = ag_bld_mmbox(bs->dim);
        if (copy->box)
            ag_box_copy(bs->box, copy->box, bs->dim);
        else
            sound = false;
    }
    if (!sound) {
        ag_delete(&copy);
        return nullptr;
    }
    copy->node = copy->node0;
    return copy;
}

void ag_bs_transfer(ag_spline* A, ag_spline** B)
{
    if (!A || !B || !*B || A == *B)
        return;
    ag_spline* b = *B;
    ag_cnode* nodes = A->node0 ? A->node0 : A->noden;
    // A's old chain must go while A still has its old dim and rat, because the point size it is
    // freed with is worked out from them.
    ag_db_cnd_l(&nodes, AGI_bs_point_size(A));
    ag_db_mmbox(&A->box, A->dim);
    ag_sub_str_clr(&A->sub);
    A->ctype = b->ctype;
    A->dim = b->dim;
    A->degree = b->degree;
    A->span_count = b->span_count;
    A->rat = b->rat;
    A->form = ag_get_form_bs(b);
    A->node0 = b->node0;
    A->noden = b->noden;
    A->node = b->node ? b->node : b->node0;
    A->box = b->box;
    // B gives up its nodes and box before it is deleted; otherwise deleting it would take away
    // what A now holds.
    b->node0 = b->noden = b->node = nullptr;
    b->box = nullptr;
    ag_delete(B);
}

ag_spline* ag_bs_div(ag_spline* bs, double t)
{
    if (!bs || !known(bs->node0) || !known(bs->noden) || !std::isfinite(t))
        return nullptr;
    ag_sub_str_clr(&bs->sub);
    const double a = *bs->node0->t, b = *bs->noden->t;
    if (ag_get_form_bs(bs) == 2)
        ag_period_shift(&t, a, b);
    // Snapping to the ends makes a cut within AG_tol_knot of one count as a cut at that end, so no
    // sliver shorter than the tolerance is split off.
    if (std::fabs(t - a) <= AG_tol_knot)
        t = a;
    if (std::fabs(t - b) <= AG_tol_knot)
        t = b;
    // Clamping comes before the range tests, so the spline may have its end knots changed even
    // when nothing is cut off.
    if (ag_bs_mek(bs, 0) != 0)
        return nullptr;
    if (t <= a)
        return nullptr;
    if (t >= b)
        return bs;

    const int m = bs->degree;
    // What the rear needs is taken before the chain is touched.
    double* knot = ag_al_dbl(1);
    ag_cnode* front = nullptr;
    // Builds the m - 1 knot-only nodes that will lead the rear part, all sharing one double;
    // degree 1 needs none.
    for (int i = 1; knot && i < m; ++i) {
        ag_cnode* node = ag_bld_cnd(front, nullptr, nullptr, knot);
        if (!node)
            break;
        front = node;
    }
    int made = 0;
    for (ag_cnode* n = front; n; n = n->next)
        ++made;
    // The nodes let go of the shared knot before they are deleted, so that it is given back once,
    // by the last line.
    auto giveBack = [&]() {
        for (ag_cnode* n = front; n; n = n->next)
            n->t = nullptr;
        ag_db_cnd_l(&front, 0);
        ag_dal_dbl(&knot, 1);
    };
    ag_spline* piece = knot && made == m - 1 ? ag_bld_bs_won(bs->dim, nullptr, nullptr, bs->ctype, m, 1, bs->rat, 0)
                                             : nullptr;
    if (!piece) {
        giveBack();
        return nullptr;
    }
    // Multiplicity m + 1 is one more than a clamped end needs: the front keeps m of these nodes as
    // its end, and the rear takes the last one as its start.
    const int before = bs->span_count;
    ag_bs_add_knot(m + 1, bs, t, AG_tol_knot);
    const int g = bs->span_count - before;
    ag_find_cnode(bs, t);
    ag_cnode* p = bs->node;
    // The search may land anywhere in the run at t, or on the node before it; either way p becomes
    // the first node of the run.
    if (p && known(p) && std::fabs(*p->t - t) <= AG_tol_knot) {
        while (p->prev && p->prev->t == p->t)
            p = p->prev;
    } else if (p) {
        p = p->next;
    }
    // The knot must now stand m + 1 times from p on.
    ag_cnode* q = p;
    for (int i = 0; q && i < m; ++i)
        q = q->next && q->next->t == p->t ? q->next : nullptr;
    // c counts the nodes from node0 up to p, which is the front's span count, since its chain has
    // (m - 1) + c + m nodes.
    int c = 0;
    for (ag_cnode* n = bs->node0; n && n != p; n = n->next)
        ++c;
    if (!q || c == 0) {
        giveBack();
        ag_delete(&piece);
        return nullptr;
    }
    AGI_ring_insert(piece, bs, static_cast<ag_spline*>(nullptr));
    piece->span_count = c;
    piece->node0 = piece->node = bs->node0;
    piece->noden = p;
    // The rear starts at q, m steps after p, with a knot double of its own and
    // m - 1 knot-only nodes sharing it.
    q->prev->next = nullptr;
    q->prev = nullptr;
    *knot = *p->t;
    // With its own double the rear shares no knot with the front, so either can later be moved or
    // deleted alone. The value comes from the chain because the knot found may differ from t by up
    // to AG_tol_knot.
    q->t = knot;
    ag_cnode* lastFront = front;
    while (lastFront && lastFront->next)
        lastFront = lastFront->next;
    if (lastFront) {
        lastFront->next = q;
        q->prev = lastFront;
    }
    bs->node0 = bs->node = q;
    // g spans came with the new knots, c went to the front, and the m nodes the front keeps at the
    // cut are gone from the rear. A one-span cubic cut at an interior t has before = 1, g = 4, c =
    // 1, which leaves 1 + 4 - 3 - 1 = 1.
    bs->span_count = before + g - m - c;
    bs->form = -2;
    piece->form = -2;
    ag_db_mmbox(&bs->box, bs->dim);
    return piece;
}

ag_spline* ag_bs_trim(ag_spline* bs, double a, double b)
{
    ag_spline* rest = ag_bs_copy(bs, nullptr, nullptr);
    if (!rest)
        return nullptr;
    // A cut hands back the part before the parameter and leaves the part after it in rest. The
    // first result is therefore thrown away and the second one kept.
    ag_spline* front = ag_bs_div(rest, a);
    if (front == rest) {
        ag_delete(&rest);
        return nullptr;
    }
    ag_delete(&front);
    ag_spline* piece = ag_bs_div(rest, b);
    if (piece == rest)
        return rest;
    ag_delete(&rest);
    return piece;
}

// Only the first and last spans are reshaped; no interior knot is removed. On a single span [0, 1]
// a request for [2, 3] has its start refused, as 2 is not before 1, while the end still moves to
// 3.
void ag_bs_end_trim(ag_spline* bs, double a, double b)
{
    ag_bs_xtd_left(bs, a);
    ag_bs_xtd_right(bs, b);
}

int ag_bs_xtd_left(ag_spline* bs, double x)
{
    return moveEnd(bs, x, true);
}

int ag_bs_xtd_right(ag_spline* bs, double x)
{
    return moveEnd(bs, x, false);
}

ag_cnode* ag_cnd_bs_left(ag_spline* bs)
{
    return AGI_getFirstSplineNode(bs);
}

ag_cnode* ag_cnd_bs_right(ag_spline* bs)
{
    if (!bs)
        return nullptr;
    ag_cnode* n = bs->noden ? bs->noden : bs->node0;
    // The count bounds the walk, so a chain linked into a loop cannot hold it forever.
    for (int k = 0; n && n->next && k < AG_MAX_COUNT; ++k)
        n = n->next;
    return n;
}

void ag_bs_Bez_spans(ag_spline* bs)
{
    if (!bs || !known(bs->node0) || !known(bs->noden))
        return;
    // Moving an end to where it already is keeps the domain and only brings the end knot to full
    // multiplicity.
    ag_bs_xtd_left(bs, *bs->node0->t);
    ag_bs_xtd_right(bs, *bs->noden->t);
    double* knots = ag_al_dbl(bs->span_count + 1);
    if (!knots)
        return;
    const int count = ag_span_vector_bs(bs, knots);
    // The first and last distinct knots are the domain ends, already clamped above, so just the
    // ones between are raised.
    for (int i = 1; i + 1 < count; ++i)
        ag_bs_add_knot(bs->degree, bs, knots[i], AG_tol_knot);
    ag_dal_dbl(&knots, bs->span_count + 1);
    dropDerived(bs);
}

void ag_bs_make_rat(ag_spline* bs)
{
    if (!bs || bs->rat != 0 || !bs->node0)
        return;
    const int dim = bs->dim, count = bs->degree + bs->span_count;
    if (dim + 1 > AG_MAX_DIM)
        return;
    // Every new array is there before any old one goes.
    void* block = ag_al_mem(sizeof(double*) * std::size_t(count));
    if (!block)
        return;
    double** fresh = static_cast<double**>(block);
    int made = 0;
    const ag_cnode* n = bs->node0;
    for (; made < count && n && n->Pw; ++made, n = n->next)
        if (!(fresh[made] = ag_al_dbl(dim + 1)))
            break;
    // Swapping starts only when every array was obtained. Otherwise the spline still holds its old
    // points, and the arrays made so far are given back.
    if (made == count) {
        int k = 0;
        for (ag_cnode* node = bs->node0; k < count; ++k, node = node->next) {
            std::copy(node->Pw, node->Pw + dim, fresh[k]);
            fresh[k][dim] = 1.0;
            ag_dal_dbl(&node->Pw, dim);
            node->Pw = fresh[k];
        }
        bs->rat = 1;
        ag_sub_str_clr(&bs->sub);
    } else {
        for (int k = 0; k < made; ++k)
            ag_dal_dbl(&fresh[k], dim + 1);
    }
    ag_dal_mem(&block, sizeof(double*) * std::size_t(count));
}

ag_spline* ag_bs_deg_up(ag_spline* bs)
{
    if (!bs || bs->degree < 1 || bs->degree + 1 > AG_MAX_DEGREE || AGI_bs_point_size(bs) > AG_MAX_DIM)
        return nullptr;
    // The old spline clamped at both ends, so that its end knots of full
    // multiplicity frame the raised chain exactly.
    ag_spline* old = ag_bs_copy(bs, nullptr, nullptr);
    if (!old || (!ag_q_bs_mek(old) && ag_bs_mek(old, 0) != 0)) {
        ag_delete(&old);
        return nullptr;
    }
    const int m = old->degree, p = m + 1, size = AGI_bs_point_size(old), dim = old->dim;
    const int oldNodes = 2 * m + old->span_count - 1;
    void* block = ag_al_mem(sizeof(Run) * std::size_t(oldNodes));
    Run* runs = static_cast<Run*>(block);
    const int nruns = runs ? knotRuns(old, runs, oldNodes) : -1;
    ag_spline* up = nullptr;
    // Each interior run gains one knot and so adds one span. A quadratic on 0, 0, 1, 2, 2 has 2
    // spans and 3 runs; the cubic gets 2 + 3 - 2 = 3 spans on 0, 0, 0, 1, 1, 2, 2, 2.
    if (nruns >= 2)
        up = ag_bld_bs(dim, nullptr, nullptr, 0, p, old->span_count + nruns - 2, old->rat, ag_get_form_bs(old));
    const int upNodes = up ? 2 * p + up->span_count - 1 : 0;
    double* oldKnots = up ? ag_al_dbl(oldNodes) : nullptr;
    double* upKnots = oldKnots ? ag_al_dbl(upNodes) : nullptr;
    double* oldPoints = upKnots ? ag_al_dbl((m + old->span_count) * size) : nullptr;
    bool sound = oldPoints != nullptr;

    if (sound) {
        // Knots of both chains as values; the new chain shares one double a run.
        int k = 0, u = 0;
        ag_cnode* to = AGI_getFirstSplineNode(up);
        for (int r = 0; r < nruns && sound; ++r) {
            for (int c = 0; c < runs[r].count; ++c)
                oldKnots[k++] = runs[r].value;
            double* knot = ag_al_dbl(1);
            if (!knot) {
                sound = false;
                break;
            }
            *knot = runs[r].value;
            // Runs one step past the old count, giving each run its extra knot. The new chain has
            // exactly oldNodes + nruns nodes, so to does not run out early.
            for (int c = 0; c <= runs[r].count; ++c, to = to->next) {
                upKnots[u++] = runs[r].value;
                to->t = knot;
            }
        }
        int j = 0;
        for (const ag_cnode* n = old->node0; n && sound; n = n->next, ++j) {
            std::copy(n->Pw, n->Pw + size, oldPoints + j * size);
            if (old->rat == 1)
                toHomogeneous(oldPoints + j * size, dim);
        }
    }
    if (sound) {
        // Point j of the raised spline is the raised blossom at its p knots
        // (chain positions j .. j + p - 1): the mean of the old blossom at each p - 1
        // of them, on an old span inside the point's support.
        double work[(AG_MAX_DEGREE + 1) * AG_MAX_DIM];
        double args[AG_MAX_DEGREE];
        int j = 0;
        for (ag_cnode* n = up->node0; n; n = n->next, ++j) {
            // Looks for the first span of nonzero length in the point's support. Any such span
            // would serve, since the old blossoms on both sides of a knot agree when that knot is
            // among the arguments as often as its old multiplicity.
            int c = std::max(j - 1, 0);
            const int last = std::min(j + p, upNodes - 1);
            while (c < last && !(upKnots[c] < upKnots[c + 1]))
                ++c;
            // The old chain position that starts the span [upKnots[c], upKnots[c + 1]].
            int i = 0;
            // Stops at the last node of the run with this value, so that oldKnots[i] to oldKnots[i
            // + 1] is a nonempty span, as blossom requires.
            while (i + 1 < oldNodes && !(oldKnots[i] == upKnots[c] && oldKnots[i + 1] > upKnots[c]))
                ++i;
            const int first = i - (m - 1);  // the span's first point, counted from node0
            double* Q = n->Pw;
            std::fill(Q, Q + size, 0.0);
            // Each turn leaves out one of the p knots. For a line with points 0 and 2 on [0, 1],
            // the raised knots are 0, 0, 1, 1; point 1 has knots 0 and 1, so it is the mean of the
            // old values at 1 and at 0, which is 1.
            for (int skip = 0; skip < p; ++skip) {
                for (int a = 0, b = 0; a < p; ++a)
                    if (a != skip)
                        args[b++] = upKnots[j + a];
                // blossom overwrites its points, so they are copied afresh for each set of
                // arguments.
                std::copy(oldPoints + first * size, oldPoints + (first + m + 1) * size, work);
                blossom(work, oldKnots + i - m + 1, args, m, size);
                for (int v = 0; v < size; ++v)
                    Q[v] += work[v];
            }
            for (int v = 0; v < size; ++v)
                Q[v] /= double(p);
            if (old->rat == 1)
                toReal(Q, dim);
        }
        up->node = up->node0;
    }
    ag_dal_dbl(&oldPoints, (m + old->span_count) * size);
    ag_dal_dbl(&upKnots, upNodes);
    ag_dal_dbl(&oldKnots, oldNodes);
    if (block)
        ag_dal_mem(&block, sizeof(Run) * std::size_t(oldNodes));
    ag_delete(&old);
    if (!sound)
        ag_delete(&up);
    return up;
}

int ag_set_deg_bs(ag_spline* bs, int d)
{
    if (!bs)
        return 2;
    if (d < bs->degree || d > AG_MAX_DEGREE)
        return -1;
    if (d == bs->degree)
        return 0;
    if (ag_bs_mek(bs, 0) != 0)
        return 1;
    // Goes up one degree at a time. When a step is refused, bs stays at the degree reached so far.
    while (bs->degree < d) {
        ag_spline* up = ag_bs_deg_up(bs);
        if (!up)
            return -1;
        ag_bs_transfer(bs, &up);
    }
    // The raised spline arrives with ctype 0, so the type has to be worked out again from the
    // final shape.
    ag_set_flags_bs(bs);
    return 0;
}

void ag_set_flags_bs(ag_spline* bs)
{
    if (!bs)
        return;
    if (bs->rat == 0 && bs->degree == 1 && bs->span_count == 1)
        bs->ctype = AG_BS_LINE;
    else
        bs->ctype = ag_q_Bez(bs) ? AG_BEZIER : AG_BS_GENERAL;
    if (bs->rat != 0 && bs->node0 && bs->node0->Pw) {
        double weight = bs->node0->Pw[bs->dim];
        // Without a clamped start the first stored weight is not the curve's weight there, so it
        // is evaluated. The evaluation is set to start from node0, and the caller's cursor is put
        // back afterwards.
        if (!ag_q_bs_msek(bs, 0) && bs->node0->t) {
            double values[AG_MAX_DIM + 1];
            ag_cpoint out{nullptr, nullptr, values};
            ag_cnode* saved = bs->node;
            bs->node = bs->node0;
            if (ag_eval_hspan(*bs->node0->t, 0, bs, &out) == 0)
                weight = values[bs->dim];
            bs->node = saved;
        }
        if (weight < 0.0) {
            const int size = AGI_bs_point_size(bs);
            for (ag_cnode* n = bs->node0; n && n->Pw; n = n->next) {
                // Negating all homogeneous values leaves the curve in place. With rat -1 the
                // stored pair (4, -2) becomes (-4, 2), still the point -2. In the other form the
                // coordinates are already divided out, so only the weight changes sign.
                if (bs->rat == -1)
                    for (int i = 0; i < size; ++i)
                        n->Pw[i] = -n->Pw[i];
                else
                    n->Pw[bs->dim] = -n->Pw[bs->dim];
            }
            AGI_bs_edited(bs);
        }
    }
    bs->node = bs->node0;
}
