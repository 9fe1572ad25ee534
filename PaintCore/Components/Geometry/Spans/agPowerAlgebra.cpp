/*
 * Adds, scales, multiplies and differentiates polynomials held as plain coefficient arrays, and
 * turns spans whose nodes hold coefficient vectors into such arrays. The scalar routines work in
 * the caller's arrays and allocate nothing; sum and difference share one helper that differs by a
 * sign. The dot product and the weight polynomial lead from a span to scalar coefficients, which
 * the scalar routines can then combine. The span derivative is the one operation that may take
 * memory, from the span store or, for a constant result, as a record built here.
 */
#include "agPowerAlgebra.h"

#include "agBezStore.h"
#include "agBuild.h"
#include "agDispatch.h"
#include "agMemory.h"
#include "agSpline.h"
#include "agVector.h"

#include <algorithm>

void ag_pow_copy(const double* P, int deg, double* R, int* outDeg)
{
    for (int i = 0; i <= deg; ++i)
        R[i] = P[i];
    *outDeg = deg < 0 ? -1 : deg;
}

void ag_pow_der(const double* P, int deg, double* R, int* outDeg)
{
    if (deg <= 0) {
        *outDeg = -1;
        return;
    }
    // Ascending order lets R be P: by the time R[i - 1] is written, P[i - 1] is no longer needed.
    // 5 + 3s + 2s^2 becomes 3 + 4s.
    for (int i = 1; i <= deg; ++i)
        R[i - 1] = i * P[i];
    *outDeg = deg - 1;
}

void ag_pow_aP(const double* P, int deg, double* R, int* outDeg, double a)
{
    if (a == 0.0 || deg < 0) {
        *outDeg = -1;
        return;
    }
    for (int i = 0; i <= deg; ++i)
        R[i] = a * P[i];
    *outDeg = deg;
}

namespace {

// R = P + sign Q over the larger degree.
void combine(const double* P, int degP, const double* Q, int degQ, double* R, int* outDeg, double sign)
{
    // Any negative degree counts as -1, so the copying loops start at index 0 when one operand is
    // the zero polynomial. With degP -1 and degQ 2 the result is sign Q.
    degP = std::max(degP, -1);
    degQ = std::max(degQ, -1);
    const int common = std::min(degP, degQ);
    for (int i = 0; i <= common; ++i)
        R[i] = P[i] + sign * Q[i];
    for (int i = common + 1; i <= degP; ++i)
        R[i] = P[i];
    for (int i = common + 1; i <= degQ; ++i)
        R[i] = sign * Q[i];
    *outDeg = std::max(degP, degQ);
}

// The coefficient vector k of a span: node k from node0.
const double* coefficient(const ag_spline* span, int k)
{
    const ag_cnode* n = span->node0;
    for (int i = 0; i < k && n; ++i)
        n = n->next;
    return n ? n->Pw : nullptr;
}

} // namespace

void ag_pow_PpP(const double* P, int degP, const double* Q, int degQ, double* R, int* outDeg)
{
    combine(P, degP, Q, degQ, R, outDeg, 1.0);
}

void ag_pow_PmQ(const double* P, int degP, const double* Q, int degQ, double* R, int* outDeg)
{
    combine(P, degP, Q, degQ, R, outDeg, -1.0);
}

void ag_pow_PQ(const double* P, int degP, const double* Q, int degQ, double* R, int* outDeg)
{
    if (degP < 0 || degQ < 0) {
        *outDeg = -1;
        return;
    }
    *outDeg = degP + degQ;
    // The output is cleared before the operands are read and then accumulates, hence the ban on
    // sharing memory with P or Q. (1 + 2s)(3 + s) gives 3, 7, 2.
    std::fill(R, R + degP + degQ + 1, 0.0);
    for (int i = 0; i <= degP; ++i)
        for (int j = 0; j <= degQ; ++j)
            R[i + j] += P[i] * Q[j];
}

void ag_pow_PdotP(const ag_spline* A, const ag_spline* B, double* R, int* outDeg, int dim)
{
    if (!A || !B) {
        *outDeg = -1;
        return;
    }
    *outDeg = A->degree + B->degree;
    if (*outDeg >= 0)
        std::fill(R, R + *outDeg + 1, 0.0);
    if (A->degree < 0 || B->degree < 0)
        return;
    const ag_cnode* a = A->node0;
    // A chain shorter than its degree ends the sums early, and the terms it lacks count as zero.
    for (int i = 0; i <= A->degree && a; ++i, a = a->next) {
        const ag_cnode* b = B->node0;
        for (int j = 0; j <= B->degree && b; ++j, b = b->next)
            R[i + j] += ag_v_dot(a->Pw, b->Pw, dim);
    }
}

void ag_pow_wts(const ag_spline* span, double* R, int* outDeg)
{
    if (!span) {
        *outDeg = -1;
        return;
    }
    if (span->rat == 0) {
        R[0] = 1.0;
        *outDeg = 0;
        return;
    }
    *outDeg = span->degree;
    const ag_cnode* n = span->node0;
    for (int k = 0; k <= span->degree && n; ++k, n = n->next)
        R[k] = n->Pw[span->dim];
}

namespace {

// A span of degree 0: one node carrying the coefficient vector and a knot.
ag_spline* constantSpan(const ag_spline* like)
{
    ag_spline* R = ag_bld_bs_won(like->dim, nullptr, nullptr, 0, 1, 1, like->rat, 0);
    if (!R)
        return nullptr;
    R->degree = 0;
    const int size = AGI_bs_point_size(like);
    double* Pw = ag_al_dbl(size);
    double* t = ag_al_dbl(1);
    ag_cnode* node = Pw && t ? ag_bld_cnd(nullptr, nullptr, Pw, t) : nullptr;
    // The caller sees a null and nothing else, so both arrays and the half-built spline are
    // released here.
    if (!node) {
        ag_dal_dbl(&Pw, size);
        ag_dal_dbl(&t, 1);
        ag_delete(&R);
        return nullptr;
    }
    std::fill(Pw, Pw + size, 0.0);
    *t = 0.0;
    R->node0 = R->node = node;
    return R;
}

// Equal point sizes keep the copy of whole points, weight included, inside R's arrays. The degrees
// must differ by one, so R cannot be the span itself.
bool fits(const ag_spline* R, const ag_spline* span)
{
    return R->degree == span->degree - 1 && AGI_bs_point_size(R) == AGI_bs_point_size(span) && R->node0;
}

} // namespace

ag_spline* ag_bs_Pow_der(const ag_spline* span, ag_spline* R)
{
    if (!span || span->degree <= 0 || !span->node0)
        return nullptr;
    const int m = span->degree;
    if (R && !fits(R, span))
        return nullptr;
    const bool pooled = !R;
    // A linear span has a constant derivative, which needs the one-node record instead of one from
    // the store.
    if (pooled)
        R = m == 1 ? constantSpan(span) : ag_Bez_get(m - 1, span->rat, 0, span->dim);
    if (!R)
        return nullptr;
    const int size = AGI_bs_point_size(span);
    ag_cnode* to = R->node0;
    for (int k = 0; k < m; ++k, to = to ? to->next : nullptr) {
        const double* from = coefficient(span, k + 1);
        // A chain that ends early stops the work. A record taken here is given back, while a
        // caller's R stays the caller's, with the coefficients written so far.
        if (!to || !to->Pw || !from) {
            if (pooled)
                ag_Bez_ret(&R);
            return nullptr;
        }
        // Coefficient k of the derivative is (k + 1) a_(k+1), taken over the weight coordinate
        // too.
        ag_V_aA(from, to->Pw, size, double(k + 1));
    }
    if (R->node0->t && span->node0->t)
        *R->node0->t = *span->node0->t;
    if (m >= 2 && R->node0->next && R->node0->next->t && span->node0->next && span->node0->next->t)
        *R->node0->next->t = *span->node0->next->t;
    return R;
}
