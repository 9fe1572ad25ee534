/*
 * Finds the point nearest to P on a curve, a spline, a span or a power form by evaluating
 * candidate parameters and keeping the smallest squared distance. The search descends from curve
 * to splines to spans; the upper two levels sort their pieces by a lower bound of that distance
 * and stop once a bound exceeds the best found. The best distance and its parameter travel through
 * the levels by pointer, so an early good piece spares later ones, and a distance of -1 or less
 * means that there is none yet. A span is turned into a power form on [0, 1], and the parameter
 * found there is mapped back to its knots. The winning pieces are left in crv->bs and bs->node.
 */
#include "agClosestPoint.h"

#include "agBezStore.h"
#include "agBox.h"
#include "agCpList.h"
#include "agCurve.h"
#include "agEvalPower.h"
#include "agHeapSort.h"
#include "agKeptSpanForms.h"
#include "agLimits.h"
#include "agMemory.h"
#include "agPerpFeet.h"
#include "agPrecisionForm.h"
#include "agPrecisionQueries.h"
#include "agSearch.h"
#include "agSpanForm.h"
#include "agSpline.h"
#include "agVector.h"

#include <cmath>

namespace {

constexpr int stackPieces = 10;
constexpr int maxFeet = 99;

// A NaN coordinate would make the distances NaN, and since comparisons with NaN are false, neither
// the best candidate nor the early stop would mean anything.
bool finitePoint(const double* P, int dim)
{
    for (int i = 0; i < dim; ++i)
        if (!std::isfinite(P[i]))
            return false;
    return true;
}

// The squared distance from P to the box of count control nodes from first, in
// Euclidean coordinates: a lower bound of the squared distance to any point of
// the span or spline they control.  Without positive weights the points are no
// such bound, and the bound is 0.
double hullBound(const ag_spline* bs, const ag_cnode* first, int count, const double* P)
{
    const int dim = bs->dim;
    double lo[AG_MAX_DIM], hi[AG_MAX_DIM];
    const ag_cnode* n = first;
    for (int k = 0; k < count; ++k, n = n->next) {
        // A bound of 0 never exceeds a squared distance, so a piece without a usable bound is
        // searched and not skipped.
        if (!n || !n->Pw)
            return 0.0;
        double w = 1.0;
        if (bs->rat != 0) {
            w = n->Pw[dim];
            // Written as a negation so that a NaN weight is caught as well.
            if (!(w > 0.0))
                return 0.0;
        }
        // A negative rat marks points stored multiplied by their weight: (4, 2) with weight 2
        // stands for (2, 1). With a positive rat the coordinates are used as they are.
        const double scale = bs->rat < 0 ? 1.0 / w : 1.0;
        for (int i = 0; i < dim; ++i) {
            const double x = n->Pw[i] * scale;
            lo[i] = k == 0 ? x : std::fmin(lo[i], x);
            hi[i] = k == 0 ? x : std::fmax(hi[i], x);
        }
    }
    const ag_mmbox box{lo, hi};
    return ag_box_Vld2(&box, P, dim);
}

// The three work arrays of a level: on the stack up to ten pieces, else from
// the heap, given back when the level returns.
template <typename Piece>
class LevelArrays
{
public:
    explicit LevelArrays(int n) : m_n(n)
    {
        if (n > stackPieces) {
            m_heapOrder = static_cast<int*>(ag_al_mem(sizeof(int) * std::size_t(n)));
            m_heapBound = static_cast<double*>(ag_al_mem(sizeof(double) * std::size_t(n)));
            m_heapPiece = static_cast<Piece**>(ag_al_mem(sizeof(Piece*) * std::size_t(n)));
        }
    }
    ~LevelArrays()
    {
        free(m_heapOrder, sizeof(int));
        free(m_heapBound, sizeof(double));
        free(m_heapPiece, sizeof(Piece*));
    }
    // A copy would hold the same heap blocks, and both destructors would give them back.
    LevelArrays(const LevelArrays&) = delete;
    LevelArrays& operator=(const LevelArrays&) = delete;

    // Ask this before using the arrays. If a heap block was refused, its accessor falls back to
    // the stack array, which has only ten entries and is too short for n.
    bool ok() const { return m_n <= stackPieces || (m_heapOrder && m_heapBound && m_heapPiece); }
    int* order() { return m_heapOrder ? m_heapOrder : m_order; }
    double* bound() { return m_heapBound ? m_heapBound : m_bound; }
    Piece** piece() { return m_heapPiece ? m_heapPiece : m_piece; }

private:
    // Gives the block back with the size it was allocated with. Null is skipped, which covers
    // small levels that never used the heap and those where an allocation was refused.
    template <typename T>
    void free(T*& p, std::size_t each)
    {
        if (!p)
            return;
        void* block = p;
        ag_dal_mem(&block, each * std::size_t(m_n));
        p = nullptr;
    }

    int m_n;
    int m_order[stackPieces];
    double m_bound[stackPieces];
    Piece* m_piece[stackPieces];
    int* m_heapOrder = nullptr;
    double* m_heapBound = nullptr;
    Piece** m_heapPiece = nullptr;
};

// The candidates of a span in order, each evaluated once: an exact repeat of the
// previous one (the feet may repeat the ends) is skipped.
int visitCandidates(ag_spline* span, const double* list, int count, const double* P, double* d2, double* t)
{
    const int dim = span->dim;
    double X[AG_MAX_DIM + 1];
    ag_cpoint out{nullptr, nullptr, X};
    int improved = 0;
    // Without an earlier best, the first candidate that can be evaluated is taken whatever its
    // distance.
    bool anyBest = *d2 > -1.0;
    for (int i = 0; i < count; ++i) {
        if (i > 0 && list[i] == list[i - 1])
            continue;
        if (ag_eval_pow(list[i], 0, span, &out) != 0)
            continue;
        const double q = ag_v_dist2(X, P, dim);
        // The comparison is strict, so on a tie the earlier candidate stays. If nothing beats the
        // distance passed in, d2 and t are left as they were and the result is 0.
        if (!anyBest || q < *d2) {
            *d2 = q;
            *t = list[i];
            anyBest = true;
            improved = 1;
        }
    }
    return improved;
}

// The default list: 0, the feet in ascending order, 1; or just 0 when the
// perpendicular condition holds everywhere (or the feet cannot be had).
int defaultCandidates(ag_spline* span, const double* P, double* list)
{
    const double range[2] = {0.0, 1.0};
    double feet[maxFeet + 2];
    const int c = span->degree <= AG_MAX_DEGREE ? ag_prp_pow(P, span, range, feet) : -1;
    list[0] = 0.0;
    if (c < 0 || c > maxFeet)
        return 1;
    // Feet at 0.2 and 0.7 give the list 0, 0.2, 0.7, 1 and a count of 4.
    for (int i = 0; i < c; ++i)
        list[i + 1] = feet[i];
    list[c + 1] = 1.0;
    return c + 2;
}

} // namespace

// The answer -1 makes ag_cls_pow build its default list, just as a null callback does.
int ag_cls_default_cands(ag_spline*, void*, double**)
{
    return -1;
}

int ag_cls_pt_crv(ag_curve* crv, const double* P, double* t, int* err)
{
    if (!crv || !P || !t || !finitePoint(P, crv->dim))
        return 0;
    // The search below insists on an err pointer, so a local one stands in when the caller passes
    // none. The distance of -2 says that nothing has been found yet.
    int localErr = 0;
    double d2 = -2.0;
    return ag_cls_crv(crv, ag_cls_default_cands, nullptr, P, &d2, t, err ? err : &localErr);
}

int ag_cls_pt_bs(ag_spline* bs, const double* P, double* t, int* err)
{
    if (!bs || !P || !t || !finitePoint(P, bs->dim))
        return 0;
    int localErr = 0;
    double d2 = -2.0;
    return ag_cls_bs(bs, ag_cls_default_cands, nullptr, P, &d2, t, err ? err : &localErr);
}

int ag_cls_crv(ag_curve* crv, agClsCandidates fn, void* data, const double* P, double* d2, double* t, int* err)
{
    if (!crv || !P || !d2 || !t || !err)
        return 0;
    const int n = crv->nbs;
    if (n <= 0 || !crv->bs0)
        return 0;
    LevelArrays<ag_spline> work(n);
    if (!work.ok())
        return 0;
    ag_spline* bs = crv->bs0;
    for (int i = 0; i < n; ++i, bs = bs->next) {
        if (!bs)
            return 0;
        work.piece()[i] = bs;
        work.bound()[i] = hullBound(bs, bs->node0, bs->degree + bs->span_count, P);
    }
    ag_heap_sort_dk(work.bound(), work.order(), n);
    ag_spline* winner = nullptr;
    for (int k = 0; k < n; ++k) {
        // The sort fills order with indices and the bounds are read through them. Bounds 9, 1, 4
        // are visited as 1, 2, 0; if piece 1 yields a distance of 3, the bound 4 ends the loop,
        // since the pieces after it are no nearer.
        const int i = work.order()[k];
        if (*d2 > -1.0 && work.bound()[i] > *d2)
            break;
        // A piece reports 1 only when it improves on the best so far, so the last one to do so
        // holds the nearest point.
        if (ag_cls_bs(work.piece()[i], fn, data, P, d2, t, err))
            winner = work.piece()[i];
    }
    if (!winner)
        return 0;
    crv->bs = winner;
    return 1;
}

int ag_cls_bs(ag_spline* bs, agClsCandidates fn, void* data, const double* P, double* d2, double* t, int* err)
{
    if (!bs || !P || !d2 || !t || !err)
        return 0;
    *err = 0;
    const int n = ag_n_sp_in_bs(bs);
    if (n <= 0 || !bs->node0 || !bs->noden)
        return 0;
    LevelArrays<ag_cnode> work(n);
    if (!work.ok())
        return 0;
    ag_cnode* node = bs->node0;
    for (int i = 0; i < n; ++i) {
        if (!node || !node->t)
            return 0;
        work.piece()[i] = node;
        // The span that starts at a node is controlled by the degree + 1 points from that node on.
        work.bound()[i] = hullBound(bs, node, bs->degree + 1, P);
        // The next span of non-zero length.
        node = node->next;
        // Nodes of a repeated knot share one double, so equal addresses mark a span without length
        // and no tolerance is needed.
        while (node && node != bs->noden && node->next && node->t == node->next->t)
            node = node->next;
    }
    ag_heap_sort_dk(work.bound(), work.order(), n);
    ag_cnode* winner = nullptr;
    for (int k = 0; k < n; ++k) {
        const int i = work.order()[k];
        if (*d2 > -1.0 && work.bound()[i] > *d2)
            break;
        // ag_cls_sp works on the current span, so bs->node moves with each try. The last span
        // tried need not be the best, which is why the winner is put back after the loop.
        bs->node = work.piece()[i];
        if (ag_cls_sp(bs, fn, data, P, d2, t, err))
            winner = work.piece()[i];
    }
    if (!winner)
        return 0;
    bs->node = winner;
    return 1;
}

int ag_cls_sp(ag_spline* bs, agClsCandidates fn, void* data, const double* P, double* d2, double* t, int* err)
{
    if (!bs || !bs->node || !bs->node->t || !bs->node->next || !bs->node->next->t || !P || !d2 || !t || !err)
        return 0;
    *err = 0;
    ag_spline* bez = ag_Bez_get(bs->degree, bs->rat, 0, bs->dim);
    if (!bez)
        return 0;
    const double t0 = *bs->node->t, t1 = *bs->node->next->t;
    int result = 0;
    // The order matters: the bound needs the Bezier points, which the conversion to power form
    // replaces by coefficients. These points lie within the box of the span's own control points,
    // so this test can reject a span that passed the first bound.
    if (ag_bs_sp_to_Bez(bs, bez) &&
        !(*d2 > -1.0 && hullBound(bez, bez->node0, bez->degree + 1, P) > *d2) && ag_bs_Bez_to_pow(bez)) {
        bez->ctype = AG_POWER01;
        double s = 0.0;
        result = ag_cls_pow(bez, fn, data, P, d2, &s);
        // With knots 2 and 5, s = 0.5 gives 2 + 3 * 0.5 = 3.5. Rounding can carry the sum past t1
        // when s is 1, hence the clamp.
        if (result) {
            *t = t0 + (t1 - t0) * s;
            if (*t > t1)
                *t = t1;
        }
    }
    ag_Bez_ret(&bez);
    return result;
}

int ag_cls_pow(ag_spline* span, agClsCandidates fn, void* data, const double* P, double* d2, double* t)
{
    if (!span || !P || !d2 || !t || span->dim > AG_MAX_DIM)
        return 0;
    double local[maxFeet + 2];
    double* list = local;
    // The callback may fill the local array or point list at storage of its own. On -1 list is set
    // back to the local array, in case the callback moved it, and a count of 0 means no
    // candidates.
    int count = fn ? fn(span, data, &list) : -1;
    if (count == -1) {
        list = local;
        count = defaultCandidates(span, P, list);
    }
    if (count <= 0 || !list)
        return 0;
    return visitCandidates(span, list, count, P, d2, t);
}

int ag_cls_pt_pow(ag_spline* span, const double* P, double* t)
{
    if (!span || !P || !t || span->dim > AG_MAX_DIM)
        return 0;
    double list[maxFeet + 2];
    const int count = defaultCandidates(span, P, list);
    double d2 = -2.0;
    return visitCandidates(span, list, count, P, &d2, t) ? 1 : 0;
}

int ag_cls_pt_powab(ag_spline* span, const double* P, double* t)
{
    if (!span || !P || !t || !span->node0 || !span->noden || !span->node0->t || !span->noden->t)
        return 0;
    const int ctype = span->ctype;
    span->ctype = AG_POWER01;
    // Both ends are read before the knots are overwritten below, as they are needed to restore the
    // knots and to map the result.
    const double t0 = *span->node0->t, t1 = *span->noden->t;
    int result = 0;
    // A precision form is solved on its own range t0 to t1, so its foot needs no mapping. Only a
    // foot counts there: without one the result is 0 and the ends are not tried.
    if (ag_q_bs_prc(span)) {
        double foot = 0.0;
        if (ag_prp_prc(P, span, &foot, 1, t0, t1) >= 1) {
            *t = foot;
            result = 1;
        }
    } else {
        *span->node0->t = 0.0;
        *span->noden->t = 1.0;
        // The knots are changed in place to 0 and 1 for the search and put back afterwards, and
        // this call follows each of the two changes.
        AGI_bs_edited(span);
        double s = 0.0;
        result = ag_cls_pt_pow(span, P, &s);
        *span->node0->t = t0;
        *span->noden->t = t1;
        AGI_bs_edited(span);
        if (result)
            *t = t0 + (t1 - t0) * s;
    }
    span->ctype = ctype;
    return result;
}
