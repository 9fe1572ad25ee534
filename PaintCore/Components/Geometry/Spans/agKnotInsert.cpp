#include "agKnotInsert.h"

#include "agBuild.h"
#include "agCurveQueries.h"
#include "agDispatch.h"
#include "agKeptSpanForms.h"
#include "agLimits.h"
#include "agLinks.h"
#include "agMemory.h"
#include "agSplineEdit.h"
#include "agScalar.h"
#include "agSearch.h"
#include "agSpline.h"
#include "agTolerance.h"

#include <algorithm>
#include <cmath>

namespace {

bool known(const ag_cnode* n)
{
    return n && n->t;
}

ag_cnode* forward(ag_cnode* n, int steps)
{
    for (int i = 0; i < steps && n; ++i)
        n = n->next;
    return n;
}

ag_cnode* backward(ag_cnode* n, int steps)
{
    for (int i = 0; i < steps && n; ++i)
        n = n->prev;
    return n;
}

// cur = (1 - alpha) cur + alpha U, the weights of a non-homogeneous rational
// point blended first so that the homogeneous points are what is blended.
void blend(double* cur, const double* U, double alpha, int dim, int size, bool weighted)
{
    if (weighted) {
        const double w = (1.0 - alpha) * cur[dim] + alpha * U[dim];
        const double beta = w != 0.0 ? alpha * U[dim] / w : alpha;
        for (int i = 0; i < dim; ++i)
            cur[i] = (1.0 - beta) * cur[i] + beta * U[i];
        cur[dim] = w;
        return;
    }
    for (int i = 0; i < size; ++i)
        cur[i] = (1.0 - alpha) * cur[i] + alpha * U[i];
}

// The nodes an insertion adds, taken before anything changes so that a refusal
// of memory leaves the spline as it was.
class NewNodes
{
public:
    NewNodes(int count, int size, bool newKnot) : m_count(count), m_size(size)
    {
        m_ok = count <= AG_MAX_DEGREE + 1;
        for (int i = 0; m_ok && i < count; ++i)
            m_ok = (m_points[i] = ag_al_dbl(size)) && (m_nodes[i] = ag_bld_cnd(nullptr, nullptr, nullptr, nullptr));
        if (m_ok && newKnot)
            m_ok = (m_knot = ag_al_dbl(1)) != nullptr;
    }
    ~NewNodes()
    {
        for (int i = m_taken; i < m_count && i <= AG_MAX_DEGREE; ++i) {
            ag_dal_dbl(&m_points[i], m_size);
            ag_db_cnd(&m_nodes[i], m_size);
        }
        ag_dal_dbl(&m_knot, 1);
    }
    NewNodes(const NewNodes&) = delete;
    NewNodes& operator=(const NewNodes&) = delete;

    bool ok() const { return m_ok; }
    // Room for count more nodes, with a fresh knot when one is needed.
    bool holds(int count, bool newKnot) const { return m_ok && m_count - m_taken >= count && (!newKnot || m_knot); }
    double* knot()
    {
        double* k = m_knot;
        m_knot = nullptr;
        return k;
    }
    // The next node, linked in before `before`, with its point array.
    ag_cnode* take(ag_cnode* before)
    {
        ag_cnode* node = m_nodes[m_taken];
        node->Pw = m_points[m_taken];
        m_nodes[m_taken] = nullptr;
        m_points[m_taken] = nullptr;
        ++m_taken;
        AGI_chain_insert(node, before, static_cast<ag_cnode*>(nullptr));
        return node;
    }

private:
    int m_count;
    int m_size;
    int m_taken = 0;
    bool m_ok;
    ag_cnode* m_nodes[AG_MAX_DEGREE + 1] = {};
    double* m_points[AG_MAX_DEGREE + 1] = {};
    double* m_knot = nullptr;
};

// The open insertion, taking its nodes from `reserved` when given (which must
// hold them), else allocating them itself.
int insertOpen(int k, ag_spline* bs, double t, double eps, NewNodes* reserved)
{
    if (!bs || !std::isfinite(t) || k < 1 || k > bs->degree + 1 || !known(bs->node0) || !known(bs->noden))
        return 0;
    const int m = bs->degree;
    const double t0 = *bs->node0->t, t1 = *bs->noden->t;
    if (eps > t - t0 || eps > t1 - t || !(t > t0 && t < t1))
        return 0;
    if (ag_find_cnode(bs, t) < 0 || !known(bs->node) || !known(bs->node->next))
        return 0;

    // p ends as the node before the run of the knot t lands on (s nodes long).
    ag_cnode* p = bs->node;
    int s = 0;
    double* shared = nullptr;
    const double up = *p->t, unext = *p->next->t;
    if (eps > t - up || t == up) {
        t = up;
        ag_cnode* first = p;
        s = 1;
        while (known(first->prev) && *first->prev->t == up) {
            first = first->prev;
            ++s;
        }
        shared = p->t;
        p = first->prev;
    } else if (eps > unext - t || t == unext) {
        t = unext;
        for (ag_cnode* q = p->next; known(q) && *q->t == unext; q = q->next) {
            shared = q->t;
            ++s;
        }
    }
    const int count = k - s;
    if (!p || count <= 0)
        return 0;
    ag_cnode* Q = forward(p, s + 1);
    ag_cnode* L = m - s - 1 >= 0 ? backward(p, m - s - 1) : nullptr;
    if (!Q || (m - s - 1 >= 0 && !L))
        return 0;

    const int size = AGI_bs_point_size(bs);
    NewNodes own(reserved ? 0 : count, size, !reserved && s == 0);
    NewNodes& added = reserved ? *reserved : own;
    if (!added.holds(count, s == 0))
        return 0;
    if (s == 0) {
        shared = added.knot();
        *shared = t;
    }
    const bool weighted = bs->rat == 1;
    for (int j = 0; j < count; ++j) {
        ag_cnode* N = added.take(Q);
        std::copy(N->prev->Pw, N->prev->Pw + size, N->Pw);
        N->t = shared;
        const int r = m - s - j;
        ag_cnode* cur = N;
        ag_cnode* U = Q;
        ag_cnode* V = L;
        for (int i = 0; i < r; ++i) {
            const double span = *U->t - *V->t;
            const double alpha = span != 0.0 ? (t - *V->t) / span : 0.0;
            blend(cur->Pw, U->Pw, alpha, bs->dim, size, weighted);
            cur = U;
            U = U->next;
            V = V->next;
        }
        if (L)
            L = L->next;
    }
    bs->span_count += count;
    ag_boxdel(bs);
    bs->node = p;
    return count;
}

} // namespace

int ag_bs_add_kn_eps(int k, ag_spline* bs, double t, double eps)
{
    return insertOpen(k, bs, t, eps, nullptr);
}

namespace {

// Takes back the extension of a periodic spline across its seam: node0 becomes
// S again, the m - 1 nodes before it lose their points and every node further
// back is freed, next to the kept ones first, so that a knot double shared with
// a kept node stays.
void dropExtension(ag_spline* bs, ag_cnode* S)
{
    const int size = AGI_bs_point_size(bs);
    bs->node0 = bs->node = S;
    ag_cnode* kept = S;
    for (int i = 1; i < bs->degree && kept->prev; ++i) {
        kept = kept->prev;
        ag_dal_dbl(&kept->Pw, size);
    }
    while (kept->prev) {
        ag_cnode* before = kept->prev;
        ag_db_cnd(&before, size);
    }
}

// Extends the list to the left by one period's worth of spans: the m - 1
// knot-only nodes before S get the points of their periodic partners before
// noden and become control nodes, node0 moves to the first of them, and m - 1
// knot-only nodes are put in front with the partners' knots less the period
// (sharing a double where the partners share one).  false when memory is
// refused; the caller then drops what was made.
bool extendAcrossSeam(ag_spline* bs, double period)
{
    const int m = bs->degree;
    const int size = AGI_bs_point_size(bs);
    ag_cnode* to = bs->node0;
    ag_cnode* from = bs->noden;
    for (int i = 1; i < m; ++i) {
        to = to->prev;
        from = from->prev;
        if (!to || !from || !from->Pw || !(to->Pw = ag_al_dbl(size)))
            return false;
        std::copy(from->Pw, from->Pw + size, to->Pw);
        bs->node0 = to;
    }
    ag_cnode* source = backward(bs->noden, m);
    const double* sourceAfter = source ? source->next->t : nullptr;
    for (int i = 1; i < m; ++i) {
        ag_cnode* first = bs->node0;
        while (first->prev)
            first = first->prev;
        if (!known(source))
            return false;
        double* t = source->t == sourceAfter ? first->t : nullptr;
        if (!t) {
            if (!(t = ag_al_dbl(1)))
                return false;
            *t = *source->t - period;
        }
        if (!ag_bld_cnd(first, nullptr, nullptr, t)) {
            if (t != first->t)
                ag_dal_dbl(&t, 1);
            return false;
        }
        sourceAfter = source->t;
        source = source->prev;
    }
    bs->span_count += m - 1;
    return true;
}

// After a periodic insertion the m - 1 nodes after noden repeat the m - 1 after
// node0 one period on, points and knots, with the same sharing.  spare holds a
// fresh double for each node that must stop sharing its predecessor's; those
// used are nulled.  noden takes node0's point too: the two were computed by
// different insertions and may differ in the last bit.
void refreshWrap(ag_spline* bs, double period, double** spare)
{
    const int size = AGI_bs_point_size(bs);
    // Nothing evaluates bs below: announced before the wrap is written.
    AGI_bs_edited(bs);
    ag_cnode* w = bs->noden;
    ag_cnode* s = bs->node0;
    if (w->Pw && s->Pw)
        std::copy(s->Pw, s->Pw + size, w->Pw);
    for (int i = 1; i < bs->degree; ++i) {
        ag_cnode* wPrev = w;
        ag_cnode* sPrev = s;
        w = w->next;
        s = s->next;
        if (!w || !s || !w->Pw || !s->Pw || !known(s))
            return;
        std::copy(s->Pw, s->Pw + size, w->Pw);
        const bool joined = s->t == sPrev->t;
        if (!joined) {
            if (w->t == wPrev->t || !w->t) {
                w->t = spare[i - 1];
                spare[i - 1] = nullptr;
            }
            *w->t = *s->t + period;
        }
        if (w->t != wPrev->t && (joined || *w->t == *wPrev->t)) {
            if (!w->next || w->next->t != w->t)
                ag_dal_dbl(&w->t, 1);
            w->t = wPrev->t;
        }
    }
}

} // namespace

int ag_bsp_add_kn_eps(int k, ag_spline* bs, double t, double eps)
{
    if (!bs || !std::isfinite(t) || !known(bs->node0) || !known(bs->noden) || bs->degree < 1)
        return 0;
    const int m = bs->degree;
    const ag_cnode* A = forward(bs->node0, m - 1);
    const ag_cnode* B = backward(bs->noden, m - 1);
    if (known(A) && known(B) && *A->t < t && t < *B->t)
        return ag_bs_add_kn_eps(k, bs, t, eps);
    if (k < 1 || k > m + 1 || m > AG_MAX_DEGREE)
        return 0;

    ag_cnode* S = bs->node0;
    const int n = bs->span_count;
    const double t0 = *S->t, t1 = *bs->noden->t;
    const double period = t1 - t0;
    // A domain this short has no room for a knot, and its copies of the knots
    // would all share doubles out of order.
    if (!(period >= AG_tol_mach))
        return 0;
    ag_period_shift(&t, t0, t1);

    // What the insertions need is taken first: once t is in, its periodic
    // image must go in too, or the seam would no longer match.  With at least
    // m - 1 spans the extended domain is shorter than two periods, so t and
    // t - P are the only images that land in it; any further one of a shorter
    // spline takes its own memory.
    const int size = AGI_bs_point_size(bs);
    NewNodes atT(k, size, true), atImage(k, size, true);
    double* spare[AG_MAX_DEGREE] = {};
    bool ready = atT.ok() && atImage.ok();
    for (int i = 0; i + 1 < m && ready; ++i)
        ready = (spare[i] = ag_al_dbl(1)) != nullptr;
    int result = 0;
    if (ready && extendAcrossSeam(bs, period)) {
        result = insertOpen(k, bs, t, eps, &atT);
        if (result > 0 && insertOpen(k, bs, t - period, eps, &atImage) > 0)
            for (double x = t - 2 * period; ag_bs_add_kn_eps(k, bs, x, eps) > 0; x -= period) {
            }
    }
    dropExtension(bs, S);
    if (result > 0)
        refreshWrap(bs, period, spare);
    for (int i = 0; i + 1 < m; ++i)
        ag_dal_dbl(&spare[i], 1);
    bs->span_count = n + result;
    ag_boxdel(bs);
    ag_find_cnode(bs, t - AG_tol_knot);
    return result;
}

int ag_bs_add_knot(int k, ag_spline* bs, double t, double eps)
{
    if (!bs)
        return 0;
    const int added = ag_q_bsp(bs, AG_tol_knot, AG_tol_dist) == 2 ? ag_bsp_add_kn_eps(k, bs, t, eps)
                                                                   : ag_bs_add_kn_eps(k, bs, t, eps);
    if (added <= 0)
        return added;
    const double t0 = *bs->node0->t, t1 = *bs->noden->t;
    if (t0 <= t && t <= t1) {
        ag_cnode* n = bs->noden;
        if (t < t1)
            while (n->prev && known(n) && *n->t > t)
                n = n->prev;
        bs->node = n;
    }
    if (bs->ctype == AG_BEZIER || bs->ctype == AG_BEZIER01)
        bs->ctype = AG_BS_GENERAL;
    return added;
}

int ag_bs_add_kn(int k, ag_spline* bs, double t)
{
    if (!bs)
        return 0;
    return ag_q_bsp(bs, AG_tol_knot, AG_tol_dist) == 2 ? ag_bsp_add_kn_eps(k, bs, t, AG_tol_knot)
                                                       : ag_bs_add_kn_eps(k, bs, t, AG_tol_knot);
}

int ag_bs_mek(ag_spline* bs, int side)
{
    if (side < -1 || side > 1 || !bs || bs->degree < 1)
        return 1;
    const int m = bs->degree;
    int start = m, end = m;
    if (side <= 0) {
        const ag_cnode* n0 = bs->node0;
        if (!known(n0) || !known(n0->next))
            return 2;
        start = 1;
        for (const ag_cnode* n = n0->prev; n && n->t == n0->t; n = n->prev)
            ++start;
        if (start > m || (start < m && *n0->t >= *n0->next->t - AG_tol_knot))
            return 2;
    }
    if (side >= 0) {
        const ag_cnode* nn = bs->noden;
        if (!known(nn) || !known(nn->prev))
            return 3;
        end = 1;
        for (const ag_cnode* n = nn->next; n && n->t == nn->t; n = n->next)
            ++end;
        if (end > m || (end < m && *nn->t <= *nn->prev->t + AG_tol_knot))
            return 3;
    }
    if (start < m && !ag_bs_xtd_left(bs, *bs->node0->t))
        return 2;
    if (end < m && !ag_bs_xtd_right(bs, *bs->noden->t))
        return 3;
    if (bs->form == 2)
        bs->form = 1;
    return 0;
}
