/*
 * Finds where a spline's projection on a direction turns or runs flat, and returns these points as
 * a circular list in parameter order. Degree one is read straight off the control polygon; higher
 * degrees are cut into Bezier spans, each projected to one coordinate and solved for the zeros of
 * its derivative, and the spans' end codes are then joined across the knots. Each point carries a
 * code for how the projection arrives and one for how it leaves: the sign gives rising or falling,
 * size 1 a sloping end, size 2 a vanishing derivative, and 0 a constant stretch. Code 3 marks the
 * end of an open curve, -3 the seam of a closed one, and -4 a side not known yet. The spline's
 * current node is moved during the search and restored afterwards.
 */
#include "agExtremalPoints.h"

#include "agBezStore.h"
#include "agControlPoint.h"
#include "agCurveRecords.h"
#include "agCurveSetters.h"
#include "agMemory.h"
#include "agPolyZero.h"
#include "agPowerAlgebra.h"
#include "agSpanForm.h"
#include "agSpanMeet.h"
#include "agSpline.h"
#include "agTolerance.h"
#include "agVector.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

int exactSign(double x)
{
    return x > 0.0 ? 1 : x < 0.0 ? -1 : 0;
}

// True when the derivative vanishes at that side of the point, either at a flat spot or along a
// constant stretch.
bool turning(int code)
{
    return code == 0 || code == 2 || code == -2;
}

// The list under construction, in parameter order; circular once closed.
class PointList
{
public:
    explicit PointList(ag_spline* bs) : m_bs(bs) {}
    // Frees whatever release() has not handed over; after a release the list is empty and nothing
    // happens.
    ~PointList()
    {
        link();
        ag_db_bs_pt(&m_first);
    }
    PointList(const PointList&) = delete;
    PointList& operator=(const PointList&) = delete;

    ag_bs_pt* first() const { return m_first; }
    ag_bs_pt* last() const { return m_last; }
    bool failed() const { return m_failed; }

    ag_bs_pt* add(ag_cnode* node, int from, int to)
    {
        return add(node, *node->t, from, to);
    }
    ag_bs_pt* add(ag_cnode* node, double t, int from, int to)
    {
        void* memory = ag_al_mem(sizeof(ag_bs_pt));
        if (!memory) {
            // The failure is remembered, so a run of additions can go unchecked and be judged once
            // at the end through failed().
            m_failed = true;
            return nullptr;
        }
        // The point keeps pointers to the spline and one of its nodes, so it is meaningful only
        // while those exist. It is built in hook memory and has to go back through ag_dal_mem, not
        // delete.
        ag_bs_pt* p = new (memory) ag_bs_pt{nullptr, m_last, m_bs, from, to, node, t};
        if (m_last)
            m_last->next = p;
        else
            m_first = p;
        m_last = p;
        return p;
    }
    // Works on the open list, where a null prev or next marks an end; after link() the head and
    // tail would no longer be recognised.
    void drop(ag_bs_pt* p)
    {
        if (p->prev)
            p->prev->next = p->next;
        else
            m_first = p->next;
        if (p->next)
            p->next->prev = p->prev;
        else
            m_last = p->prev;
        void* memory = p;
        ag_dal_mem(&memory, sizeof(ag_bs_pt));
    }
    // Hands the circular list over.
    ag_bs_pt* release()
    {
        link();
        ag_bs_pt* head = m_first;
        m_first = m_last = nullptr;
        return head;
    }

private:
    void link()
    {
        if (m_first) {
            m_first->prev = m_last;
            m_last->next = m_first;
        }
    }

    ag_spline* m_bs;
    ag_bs_pt* m_first = nullptr;
    ag_bs_pt* m_last = nullptr;
    bool m_failed = false;
};

// The projection of a control point on d, in Cartesian coordinates.
double projection(const ag_cnode* node, const ag_spline* bs, const double* d)
{
    double P[3];
    // Dividing out the weight first makes steps between rational control points comparable as
    // positions.
    ag_cp_cartesian(node->Pw, bs->dim, bs->rat, P);
    return ag_v_dot(P, d, bs->dim);
}

int stepSign(const ag_cnode* a, const ag_cnode* b, const ag_spline* bs, const double* d)
{
    // The direction is not normalised, so its length scales the projections against the fixed
    // tolerance: doubling d lets steps half as long count as rising or falling.
    return ag_sign_tol(projection(b, bs, d) - projection(a, bs, d), AG_tol_dist);
}

// The control polygon is the curve.
void degreeOne(ag_spline* bs, const double* d, bool closed, PointList& list)
{
    ag_cnode* node = bs->node0;
    const int s1 = stepSign(node, node->next, bs, d);
    ag_bs_pt* pending = nullptr;
    if (s1 == 0) {
        list.add(node, 3, 0);
        pending = list.add(node->next, 0, -4);
    } else if (!closed) {
        list.add(node, 3, s1);
    }
    int r = s1;
    for (node = node->next; node && node != bs->noden && node->next; node = node->next) {
        const int s = stepSign(node, node->next, bs, d);
        if (r == 0) {
            if (s == 0) {
                if (pending) {
                    pending->node = node;
                    pending->t = *node->t;
                }
            } else {
                if (pending)
                    pending->to = s;
                pending = nullptr;
                r = s;
            }
        } else if (s != r) {
            // r is the direction of the leg before, s of the leg after. Projections 0, 2, 2, 1 on
            // an open polygon give (3, 1) at the start, (1, 0) and (0, -4) around the flat leg,
            // whose -4 becomes -1 at the next leg, and (-1, 3) at the end.
            list.add(node, r, s);
            if (s == 0)
                pending = list.add(node->next, 0, -4);
            r = s;
        }
    }
    // The end point is filed under the node before noden, with the end parameter given explicitly.
    ag_cnode* lastSpan = bs->noden->prev;
    if (!closed) {
        if (r == 0 && list.last())
            list.last()->to = 3;
        else
            list.add(lastSpan, *bs->noden->t, r > 0 ? 1 : -1, 3);
        return;
    }
    // At the seam the last leg meets the first. A flat first leg takes its arrival code from the
    // last one, a flat last leg leaves with the first one's direction, and two sloping legs need a
    // point only if their directions differ. A polygon that is flat throughout keeps -3 on both
    // sides.
    if (s1 == 0) {
        if (r != 0) {
            list.first()->from = r;
        } else {
            list.last()->to = -3;
            list.first()->from = -3;
        }
    } else if (r == 0) {
        if (list.last())
            list.last()->to = s1;
    } else if (r != s1) {
        list.add(bs->node0, r, s1);
    }
}

// One span's projection as a one-coordinate Bezier of the same storage.
bool projectSpan(const ag_spline* bez, const double* d, ag_spline* out)
{
    // Projection is linear, so projecting the control points projects the curve while the weights
    // carry over unchanged. The output must have the same degree and rational form as the span.
    const ag_cnode* from = bez->node0;
    ag_cnode* to = out->node0;
    for (int i = 0; i <= bez->degree; ++i, from = from->next, to = to->next) {
        if (!from || !from->Pw || !to || !to->Pw)
            return false;
        to->Pw[0] = ag_v_dot(from->Pw, d, bez->dim);  // homogeneous stays homogeneous
        if (bez->rat != 0)
            to->Pw[1] = from->Pw[bez->dim];
    }
    *out->node0->t = *bez->node0->t;
    *out->noden->t = *bez->noden->t;
    return true;
}

void degreeAbove(ag_spline* bs, const double* d, bool closed, PointList& list, int* err)
{
    ag_spline* bez = nullptr;
    ag_spline* line = ag_Bez_get(bs->degree, bs->rat, AG_BEZIER, 1);
    int previous = 0;
    bool first = true;
    for (ag_cnode* node = bs->node0; node && node != bs->noden; node = node->next) {
        // Repeated knots enclose no curve, so such empty spans are passed over.
        if (!node->next || node->t == node->next->t || *node->t == *node->next->t)
            continue;
        // The current node selects the span that is converted.
        bs->node = node;
        ag_spline* got = line ? ag_bs_sp_to_Bez(bs, bez) : nullptr;
        if (!got || !projectSpan(got, d, line)) {
            *err = 1;
            break;
        }
        bez = got;
        double t[AG_EXT_BEZ_MAX];
        int from[AG_EXT_BEZ_MAX], to[AG_EXT_BEZ_MAX], n = 0;
        ag_ext_Bez(line, t, from, to, &n);
        if (n < 2) {
            *err = 1;
            break;
        }
        // The code leaving the span's start and the one arriving at its end; the -4 codes on the
        // outer sides are dropped, since the neighbouring spans supply those.
        const int a = to[0], b = from[n - 1];
        if (first) {
            list.add(node, closed ? -3 : 3, a);
            first = false;
        } else if (turning(a) || a == -previous) {
            // A joint is recorded when the new span starts with a vanishing derivative or reverses
            // the sloping direction of the one before. An ordinary smooth passage, 1 followed by
            // 1, adds nothing.
            list.add(node, previous, a);
        }
        for (int i = 1; i + 1 < n; ++i)
            list.add(node, t[i], from[i], to[i]);
        previous = b;
        if (list.failed())
            break;
    }
    if (bez)
        ag_Bez_ret(&bez);
    if (line)
        ag_Bez_ret(&line);
    if (*err || list.failed() || !list.first())
        return;

    const int c = previous;
    if (!closed) {
        if (c != 0)
            list.add(bs->noden->prev, *bs->noden->t, c > 0 ? 1 : -1, 3);
        else
            list.last()->to = 3;
        return;
    }
    // The first point of a closed curve was entered before the arrival at the seam was known; it
    // is now completed, paired with a second entry, or removed.
    ag_bs_pt* head = list.first();
    const int c0 = head->to;
    if (head != list.last() && turning(c0)) {
        if (turning(c)) {
            list.last()->to = -3;
            head->from = -3;
        } else {
            head->from = c;
        }
    } else if (turning(c)) {
        list.last()->to = -3;
    } else if (c == -c0) {
        // A corner at the seam takes two entries with the start parameter: the head holds the
        // departure and this one, at the tail, the arrival.
        list.add(bs->node0, c, -3);
    } else if (c == c0 && !turning(head->to) && head != list.last()) {
        list.drop(head);  // the projection runs on across the seam
    }
}

bool finite(const double* v, int n)
{
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i]))
            return false;
    return true;
}

} // namespace

void ag_ext_Bez(ag_spline* bez, double* t, int* from, int* to, int* n)
{
    if (!n)
        return;
    *n = 0;
    if (!bez || !t || !from || !to || bez->degree < 1 || bez->degree > AG_MAX_DEGREE || !bez->node0 ||
        !bez->noden || !bez->node0->t || !bez->noden->t)
        return;
    const int m = bez->degree;
    const double t0 = *bez->node0->t, t1 = *bez->noden->t;
    double x[AG_MAX_DEGREE + 1], w[AG_MAX_DEGREE + 1];
    const ag_cnode* node = bez->node0;
    for (int i = 0; i <= m; ++i, node = node->next) {
        if (!node || !node->Pw)
            return;
        // Keeps both the Cartesian value and the weight, as the direction tests need the first and
        // the polynomials below need their product.
        w[i] = ag_cp_cartesian(node->Pw, 1, bez->rat, &x[i]);
    }

    int steps[AG_MAX_DEGREE + 1];
    int firstNonZero = -1, lastNonZero = -1;
    for (int i = 1; i <= m; ++i) {
        steps[i] = ag_sign_tol(x[i] - x[i - 1], AG_tol_dist);
        if (steps[i] != 0) {
            if (firstNonZero < 0)
                firstNonZero = i;
            lastNonZero = i;
        }
    }
    int a = 0, b = 0;
    if (firstNonZero > 0) {
        // Equal leading control values mean a zero derivative at that end, hence size 2. Values 0,
        // 0, 1, 3 have steps 0, 1, 1, so a = 2 and b = 1.
        a = steps[firstNonZero] * (firstNonZero == 1 ? 1 : 2);
        b = steps[lastNonZero] * (lastNonZero == m ? 1 : 2);
    }
    t[0] = t0;
    from[0] = -4;
    to[0] = a;
    if (firstNonZero < 0 || m == 1) {
        t[1] = t1;
        from[1] = b;
        to[1] = -4;
        *n = 2;
        return;
    }

    // The zeros of the derivative (of the quotient's numerator when rational).
    double H[AG_MAX_DEGREE + 1], W[AG_MAX_DEGREE + 1];
    const bool rational = bez->rat != 0;
    for (int i = 0; i <= m; ++i) {
        // H / W is the projection, and its derivative is (H'W - HW') / W squared, so the zeros of
        // that numerator are enough. Polynomial case: W is 1 and H' is used directly.
        H[i] = rational ? x[i] * w[i] : x[i];
        W[i] = rational ? w[i] : 1.0;
    }
    ag_get_pow_Bez(H, m);
    ag_get_pow_Bez(W, m);
    double D[2 * AG_MAX_DEGREE + 1];
    int degD;
    if (rational) {
        double dH[AG_MAX_DEGREE], dW[AG_MAX_DEGREE], A[2 * AG_MAX_DEGREE + 1], B[2 * AG_MAX_DEGREE + 1];
        int ddH, ddW, dA, dB;
        ag_pow_der(H, m, dH, &ddH);
        ag_pow_der(W, m, dW, &ddW);
        ag_pow_PQ(dH, ddH, W, m, A, &dA);
        ag_pow_PQ(H, m, dW, ddW, B, &dB);
        ag_pow_PmQ(A, dA, B, dB, D, &degD);
    } else {
        ag_pow_der(H, m, D, &degD);
    }
    double zeros[AG_EXT_BEZ_MAX];
    int k = degD >= 0 ? ag_ply_zero(D, degD, 0, 0, zeros, 0.0, 1.0) : 0;
    k = std::max(k, 0);
    int lo = 0, hi = k;
    // An end coded 2 already stands for its own zero, which would otherwise come back as an
    // interior point. Values 0, 0, 1, 3 give 3u squared, whose derivative vanishes just at u = 0;
    // that zero is skipped and the two ends remain. This relies on the zeros being in ascending
    // order.
    if ((a == 2 || a == -2) && hi > lo && zeros[lo] < 1e-5)
        ++lo;
    if ((b == 2 || b == -2) && hi > lo && zeros[hi - 1] > 0.99999)
        --hi;

    double y[AG_EXT_BEZ_MAX];
    int count = 1;
    y[0] = x[0];
    for (int i = lo; i < hi; ++i, ++count) {
        const double u = zeros[i];
        t[count] = t0 + u * (t1 - t0);
        const double weight = ag_horner1(W, m, u);
        y[count] = ag_horner1(H, m, u) / (weight != 0.0 ? weight : 1.0);
    }
    t[count] = t1;
    y[count] = x[m];
    // Directions come from comparing neighbouring values exactly, without tolerance. Values 0, 1,
    // 0 have their zero at u = 0.5 with heights 0, 0.5, 0, so the middle point gets from 2 and to
    // -2. A flat spot that rises on both sides is listed too, with 2 and 2.
    for (int i = 1; i < count; ++i) {
        from[i] = 2 * exactSign(y[i] - y[i - 1]);
        to[i] = 2 * exactSign(y[i + 1] - y[i]);
    }
    from[count] = b;
    to[count] = -4;
    *n = count + 1;
}

void ag_ext_dir_bs(const double* d, ag_spline* bs, ag_bs_pt** list, int* err, double)
{
    if (err)
        *err = 0;
    if (list)
        *list = nullptr;
    if (!err || !list)
        return;
    if (!d || !bs || bs->degree < 1 || bs->degree > AG_MAX_DEGREE || bs->dim < 1 || bs->dim > 3 || !bs->node0 ||
        !bs->noden || !finite(d, bs->dim)) {
        *err = 1;
        return;
    }
    int points = 0;
    for (const ag_cnode* n = bs->node0; n; n = n->next, ++points) {
        // The first degree + span_count nodes must carry control points; later ones may hold knots
        // alone and are not tested.
        if (points <= bs->degree + bs->span_count - 1 && (!n->Pw || !n->t || !finite(n->Pw, AGI_bs_point_size(bs)))) {
            *err = 1;
            return;
        }
    }
    const bool closed = ag_get_form_bs(bs) != 0;
    ag_cnode* saved = bs->node;
    PointList found(bs);
    if (bs->degree == 1)
        degreeOne(bs, d, closed, found);
    else
        degreeAbove(bs, d, closed, found, err);
    bs->node = saved;
    if (found.failed())
        *err = 1;
    // On an error the list stays null and the points gathered so far are freed with found.
    if (*err == 0)
        *list = found.release();
}

void ag_db_bs_pt(ag_bs_pt** list)
{
    if (!list || !*list)
        return;
    ag_bs_pt* head = *list;
    ag_bs_pt* p = head;
    do {
        // The successor is read before the point is freed. The walk ends at the head's address or
        // at null, so it handles circular and open lists alike.
        ag_bs_pt* next = p->next;
        void* memory = p;
        ag_dal_mem(&memory, sizeof(ag_bs_pt));
        p = next;
    } while (p && p != head);
    *list = nullptr;
}
