/*
 * Finds the parameters where the vector from a point P to a power-form span is perpendicular to
 * the tangent, by building one polynomial condition and passing it to a root finder. ag_prp_pow
 * shifts a working copy so that P becomes the origin, multiplies it with the derivative, and
 * weighs the result against the size of its factors before solving. Precision spans go to
 * ag_prp_prc instead.
 */
#include "agPerpFeet.h"

#include "agBezCopy.h"
#include "agBezStore.h"
#include "agKeptSpanForms.h"
#include "agLimits.h"
#include "agPrecisionForm.h"
#include "agPrecisionQueries.h"
#include "agPolyZero.h"
#include "agPowerAlgebra.h"
#include "agSpline.h"
#include "agTolerance.h"

#include <cmath>

namespace {

constexpr int kPrecisionRoots = 99;
// Polynomials of the rational condition reach degree 3m - 1.
constexpr int kMaxTerms = 3 * AG_MAX_DEGREE + 1;

double norm1(const double* c, int deg)
{
    double sum = 0.0;
    for (int i = 0; i <= deg; ++i)
        sum += std::fabs(c[i]);
    return sum;
}

// The 1-norm of a span's coefficient vectors over the first dim coordinates.
double norm1(const ag_spline* span, int dim)
{
    double sum = 0.0;
    const ag_cnode* n = span->node0;
    for (int k = 0; k <= span->degree && n; ++k, n = n->next)
        for (int i = 0; i < dim; ++i)
            sum += std::fabs(n->Pw[i]);
    return sum;
}

// Subtracts w_k P from the coefficient vector k (w_k = 1 for the constant term
// of a polynomial span, else 0).
void subtractPoint(ag_spline* span, const double* P, const double* w)
{
    ag_cnode* n = span->node0;
    for (int k = 0; k <= span->degree && n; ++k, n = n->next)
        for (int i = 0; i < span->dim; ++i)
            n->Pw[i] -= w[k] * P[i];
    AGI_bs_edited(span);
}

// Copies of the span and of its derivative from the store, given back on leaving.
class WorkSpans
{
public:
    explicit WorkSpans(ag_spline* span)
    {
        // The derivative is taken before subtractPoint shifts the copy, so it stays that of the
        // unshifted numerator, which the rational condition pairs with N. Without a copy both
        // pointers stay null.
        if ((m_copy = ag_Bez_copy(span, nullptr)))
            m_derivative = ag_bs_Pow_der(m_copy, nullptr);
    }
    ~WorkSpans()
    {
        ag_Bez_ret(&m_derivative);
        ag_Bez_ret(&m_copy);
    }
    WorkSpans(const WorkSpans&) = delete;
    WorkSpans& operator=(const WorkSpans&) = delete;

    ag_spline* copy() const { return m_copy; }
    ag_spline* derivative() const { return m_derivative; }

private:
    ag_spline* m_copy = nullptr;
    ag_spline* m_derivative = nullptr;
};

} // namespace

// Returns the number of roots, 0 also for unusable input, and -1 when the condition holds
// everywhere or the working copies cannot be had.
int ag_prp_pow(const double* P, ag_spline* span, const double* range, double* roots)
{
    if (!P || !span || !range || !roots || !span->node0 || !span->noden || !span->node0->t || !span->noden->t)
        return 0;
    const double a = *span->node0->t, b = *span->noden->t;
    if (ag_q_bs_prc(span)) {
        // ag_prp_prc works in knot values: with a = 2 and b = 6 a range of 0.25 to 0.75 is asked
        // as 3 to 5, and a root at 4 comes back as 0.5.
        const int count =
            ag_prp_prc(P, span, roots, kPrecisionRoots, a + range[0] * (b - a), a + range[1] * (b - a));
        for (int i = 0; i < count; ++i)
            roots[i] = (roots[i] - a) / (b - a);
        return count;
    }
    const int m = span->degree;
    if (m < 1 || m > AG_MAX_DEGREE)
        return 0;
    // An AG_POWER span has its range and roots in knot values, other types in fractions of the
    // span; the polynomial itself is solved in fractions.
    const bool knotUnits = span->ctype == AG_POWER;
    if (knotUnits && !(b != a))
        return 0;
    double lo = range[0], hi = range[1];
    if (knotUnits) {
        lo = (lo - a) / (b - a);
        hi = (hi - a) / (b - a);
    }

    WorkSpans work(span);
    ag_spline* X = work.copy();
    ag_spline* D = work.derivative();
    if (!X || !D)
        return -1;
    const int dim = span->dim;
    double condition[kMaxTerms];
    int degree = -1;
    double scale = 0.0;
    if (span->rat == 0) {
        double unitConstant[AG_MAX_DEGREE + 1] = {1.0};
        subtractPoint(X, P, unitConstant);
        ag_pow_PdotP(X, D, condition, &degree, dim);
        // This product bounds the sum of the condition's absolute coefficients, so a sum far below
        // it means the terms cancelled.
        scale = norm1(X, dim) * norm1(D, dim);
    } else {
        // With X = N - wP the curve minus P is X/w and the tangent is (N'w - Nw')/w^2. Without the
        // denominators the condition is (X.N')w - (X.N)w' = 0, of degree at most 2m + (m - 1).
        double w[AG_MAX_DEGREE + 1], wd[AG_MAX_DEGREE + 1];
        int degW = -1, degWd = -1;
        ag_pow_wts(X, w, &degW);
        ag_pow_wts(D, wd, &degWd);
        subtractPoint(X, P, w);
        double XD[kMaxTerms], XN[kMaxTerms], left[kMaxTerms], right[kMaxTerms];
        int degXD = -1, degXN = -1, degLeft = -1, degRight = -1;
        ag_pow_PdotP(X, D, XD, &degXD, dim);
        // The span itself holds the homogeneous numerator N.
        const ag_spline* N = span;
        ag_pow_PdotP(X, N, XN, &degXN, dim);
        ag_pow_PQ(XD, degXD, w, degW, left, &degLeft);
        ag_pow_PQ(XN, degXN, wd, degWd, right, &degRight);
        ag_pow_PmQ(left, degLeft, right, degRight, condition, &degree);
        const double x = norm1(X, dim);
        scale = x * norm1(D, dim) * norm1(w, degW) + x * norm1(N, dim) * norm1(wd, degWd);
    }
    if (degree < 0)
        return -1;
    // A condition that cancels to rounding noise holds everywhere.
    if (norm1(condition, degree) <= 16.0 * (degree + 1) * AG_tol_mach * scale)
        return -1;
    const int count = ag_ply_zero(condition, degree, 1, 1, roots, lo, hi);
    if (knotUnits)
        for (int i = 0; i < count; ++i)
            roots[i] = a + roots[i] * (b - a);
    return count;
}
