/*
 * Brings two splines to a common form by editing both in place: degree first, then end clamping,
 * weights, domain and finally knots. The order matters, because the knot steps compare parameter
 * values directly and so need a shared domain, and the weight step needs non-homogeneous
 * coordinates. The knot routines walk both node chains in step, treating nodes that hold the same
 * knot pointer as one multiple knot. Near-equal knots are merged before missing ones are inserted,
 * and multiplicities are compared last, once the knots match.
 */
#include "agCompat.h"

#include "agDispatch.h"
#include "agKeptSpanForms.h"
#include "agKnotInsert.h"
#include "agKnotShare.h"
#include "agLimits.h"
#include "agCurveQueries.h"
#include "agSpanForm.h"
#include "agSpline.h"
#include "agSplineEdit.h"
#include "agTolerance.h"

#include <algorithm>
#include <cmath>

namespace {

bool known(const ag_cnode* n)
{
    return n && n->t;
}

bool hasDomain(const ag_spline* bs)
{
    return bs && known(bs->node0) && known(bs->noden);
}

// Compares knot pointers, not values, so each node sharing the end knot's storage counts as the
// end.
bool atEnd(const ag_spline* bs, const ag_cnode* n)
{
    return n->t == bs->noden->t;
}

// The first node of the next distinct knot, never past noden's run.
ag_cnode* nextKnot(const ag_spline* bs, ag_cnode* n)
{
    if (atEnd(bs, n))
        return n;
    const double* t = n->t;
    while (n->next && n->next->t == t)
        n = n->next;
    return n->next && known(n->next) ? n->next : n;
}

double length(const ag_spline* bs)
{
    return *bs->noden->t - *bs->node0->t;
}

// The weights scaled so that their absolute values add up to the number of
// control points; only the weights change.
void normaliseWeights(ag_spline* bs)
{
    // Weights 1, 2, 1 have count 3 and sum 4, so r = 0.75 gives 0.75, 1.5, 0.75. The coordinates
    // stay put, which keeps the shape only in non-homogeneous form. A zero or non-finite sum
    // leaves the weights alone.
    const int dim = bs->dim;
    double sum = 0.0;
    int count = 0;
    for (const ag_cnode* n = bs->node0; n && n->Pw; n = n->next, ++count)
        sum += std::fabs(n->Pw[dim]);
    if (!(sum > 0.0) || !std::isfinite(sum))
        return;
    const double r = count / sum;
    for (ag_cnode* n = bs->node0; n && n->Pw; n = n->next)
        n->Pw[dim] *= r;
    AGI_bs_edited(bs);
}

// Each raised spline is transferred back into low, so the caller's pointer stays valid and the
// loop reads the new degree from it.
bool raise(ag_spline* low, int degree)
{
    if (ag_bs_mek(low, 0) != 0)
        return false;
    while (low->degree < degree) {
        ag_spline* up = ag_bs_deg_up(low);
        if (!up)
            return false;
        ag_bs_transfer(low, &up);
    }
    ag_set_flags_bs(low);
    return true;
}

} // namespace

int ag_bs_compat_eps(ag_spline* A, ag_spline* B, double tA, double tB)
{
    if (!hasDomain(A) || !hasDomain(B))
        return 1;
    if (A->degree != B->degree) {
        ag_spline* low = A->degree < B->degree ? A : B;
        if (!raise(low, std::max(A->degree, B->degree)))
            return 1;
    }
    const bool clampedA = ag_q_bs_mek(A) != 0, clampedB = ag_q_bs_mek(B) != 0;
    if (clampedA != clampedB && ag_bs_mek(clampedA ? B : A, 0) != 0)
        return 1;
    for (ag_spline* X : {A, B}) {
        if (X->rat == -1)
            ag_bs_to_real(X);
        if (X->rat != 0)
            normaliseWeights(X);
    }
    if (A->rat != 0 || B->rat != 0) {
        ag_bs_make_rat(A);
        ag_bs_make_rat(B);
        ag_bs_wtab(A, 1, 1);
        ag_bs_wtab(B, 1, 1);
    }
    // Lengths are taken before the mapping, to scale the tolerances. Domains [0, 1] and [0, 3]
    // both become [0, 2], so tA is doubled and tB is multiplied by 2/3.
    const double lengthA = length(A), lengthB = length(B);
    const double s = 0.5 * (*A->node0->t + *B->node0->t), e = 0.5 * (*A->noden->t + *B->noden->t);
    ag_bs_chv_ln(A, s, e);
    ag_bs_chv_ln(B, s, e);
    if (lengthA > 0.0 && lengthB > 0.0)
        ag_kn_compat_eps(A, B, tA * (e - s) / lengthA, tB * (e - s) / lengthB);
    ag_bs_kn_refine_eps(A, B, AG_tol_knot);
    ag_bs_knmlt_compat_eps(A, B, AG_tol_knot);
    return 0;
}

int ag_bs_compat(ag_spline* A, ag_spline* B)
{
    return ag_bs_compat_eps(A, B, AG_tol_knot, AG_tol_knot);
}

void ag_kn_compat_eps(ag_spline* A, ag_spline* B, double tA, double tB)
{
    const double t = tA + tB;
    if (!hasDomain(A) || !hasDomain(B) || !(t > AG_tol_mach))
        return;
    // The weights are crossed: with tA = 0.01 and tB = 0.03, wB is 0.75 and the common value is
    // 0.75 ka + 0.25 kb, so B's knot makes three quarters of the move.
    const double wB = tB / t;
    // Nothing evaluates A or B below: announced before the knots move.
    AGI_bs_edited(A);
    AGI_bs_edited(B);
    ag_cnode* a = A->node0;
    ag_cnode* b = B->node0;
    for (int steps = 0; steps < 4 * AG_MAX_COUNT; ++steps) {
        const double ka = *a->t, kb = *b->t;
        if (std::fabs(ka - kb) < t) {
            // The lagging side steps on while its next knot is still below the other's, so the
            // closest pair merges. With t = 0.05, knots 0.10 and 0.12 in A and 0.13 in B, it is
            // 0.12 that meets 0.13.
            if (ka < kb && !atEnd(A, a) && *nextKnot(A, a)->t < kb) {
                a = nextKnot(A, a);
                continue;
            }
            if (ka > kb && !atEnd(B, b) && *nextKnot(B, b)->t < ka) {
                b = nextKnot(B, b);
                continue;
            }
            // Written through the shared knot pointer, the value moves all nodes of a multiple
            // knot together.
            const double v = wB * ka + (1.0 - wB) * kb;
            *a->t = v;
            *b->t = v;
            if (atEnd(A, a) || atEnd(B, b))
                return;
            a = nextKnot(A, a);
            b = nextKnot(B, b);
            continue;
        }
        if (atEnd(A, a) && atEnd(B, b))
            return;
        if (atEnd(A, a))
            b = nextKnot(B, b);
        else if (atEnd(B, b))
            a = nextKnot(A, a);
        else if (std::fabs(*nextKnot(B, b)->t - ka) <= std::fabs(*nextKnot(A, a)->t - kb))
            b = nextKnot(B, b);
        else
            a = nextKnot(A, a);
    }
}

int ag_bs_kn_refine_eps(ag_spline* A, ag_spline* B, double eps)
{
    if (!hasDomain(A) || !hasDomain(B) || !(eps >= 0.0) || !(length(A) > 0.0) || !(length(B) > 0.0))
        return 1;
    if (*A->node0->t != *B->node0->t || *A->noden->t != *B->noden->t) {
        ag_bs_chv_ln01(A);
        ag_bs_chv_ln01(B);
    }
    ag_cnode* a = nextKnot(A, A->node0);
    ag_cnode* b = nextKnot(B, B->node0);
    for (int steps = 0; steps < 4 * AG_MAX_COUNT && !(atEnd(A, a) && atEnd(B, b)); ++steps) {
        const double e = *a->t, f = *b->t;
        // After an insertion the walk resumes from the new knot, so the step below returns to the
        // knot just compared. With interior knots 0.3 in A and 0.6 in B, B gains 0.3, then 0.6 is
        // met again and A gains it.
        if (e < f - eps) {
            if (ag_bs_add_knot(1, B, e, 0.0) > 0 && known(B->node))
                b = B->node;
        } else if (e > f + eps) {
            if (ag_bs_add_knot(1, A, f, 0.0) > 0 && known(A->node))
                a = A->node;
        }
        a = nextKnot(A, a);
        b = nextKnot(B, b);
    }
    A->node = A->node0;
    B->node = B->node0;
    return 0;
}

int ag_bs_knmlt_compat_eps(ag_spline* A, ag_spline* B, double eps)
{
    if (!hasDomain(A) || !hasDomain(B))
        return 1;
    ag_cnode* a = nextKnot(A, A->node0);
    ag_cnode* b = nextKnot(B, B->node0);
    if (atEnd(A, a))
        return 0;
    for (int steps = 0; steps < 4 * AG_MAX_COUNT; ++steps) {
        while (*a->t < *b->t - eps) {
            a = nextKnot(A, a);
            if (atEnd(A, a))
                return 0;
        }
        while (*b->t < *a->t - eps) {
            b = nextKnot(B, b);
            if (atEnd(B, b))
                return 0;
        }
        // The count passed on is the wanted multiplicity, not the difference: 3 against 1 asks for
        // 3, capped at the receiving spline's degree.
        if (std::fabs(*a->t - *b->t) <= eps) {
            const int c = ag_mlt_kn_bs(a), d = ag_mlt_kn_bs(b);
            if (d < c && d < B->degree)
                ag_bs_add_kn(std::min(B->degree, c), B, *b->t);
            else if (c < d && c < A->degree)
                ag_bs_add_kn(std::min(A->degree, d), A, *a->t);
        }
        a = nextKnot(A, a);
        b = nextKnot(B, b);
        if (atEnd(A, a) || atEnd(B, b))
            return 0;
    }
    return 0;
}
