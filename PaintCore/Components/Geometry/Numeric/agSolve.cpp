/*
 * Solves small linear systems and quadratics and reports degenerate input through the result. The
 * 2 x 2 forms and the 3 x 3 form use Cramer's rule, the n x n form eliminates in place, and the
 * quadratics derive one root from the other to avoid cancellation. The codes differ: ag_slv_2x2
 * and ag_slv_nxn return 1 on success, ag_slv_eqn3 returns 0, and the quadratics return a count of
 * solutions or -1.
 */
#include "agSolve.h"

#include "agTolerance.h"
#include "agVector.h"

#include <cmath>
#include <utility>

namespace {

// The refusal rule shared by the 2 x 2 forms: both components of num / det below
// 1e10 in magnitude.
bool acceptable(double det, double nx, double ny)
{
    // Multiplying instead of dividing lets a zero determinant be tested too, and the strict
    // comparison refuses it. With det = 1e-12 and nx = 1, scaled is 0.01 and the system is
    // refused.
    const double scaled = std::fabs(det) * 1e10;
    return scaled > std::fabs(nx) && scaled > std::fabs(ny);
}

void unitDirection(double* v)
{
    const double len = std::sqrt(v[0] * v[0] + v[1] * v[1]);
    v[0] /= len;
    v[1] /= len;
}

} // namespace

int ag_slv_2x2(double X[2], double a, double b, double c, double d, double e, double f)
{
    // The equations are a x + b y = c and d x + e y = f, so the right-hand sides are the third and
    // sixth numbers. For 2x + y = 5 and x + 3y = 10, det = 5, nx = 5 and ny = 15 give (1, 3).
    const double det = a * e - b * d;
    const double nx = c * e - b * f;
    const double ny = a * f - c * d;
    if (acceptable(det, nx, ny)) {
        X[0] = nx / det;
        X[1] = ny / det;
        return 1;
    }
    X[0] = X[1] = 0.0;
    return 0;
}

int ag_slv_eqn3(const double* U, const double* V, const double* W, const double* R, double* X, double* det)
{
    const double D = ag_v_trip(U, V, W);
    if (det)
        *det = D;
    if (D == 0.0) {
        ag_V_zero(X, 3);
        return 1;
    }
    const double inv = 1.0 / D;
    // The unknowns are the factors in x0 U + x1 V + x2 W = R; R takes the place of one vector at a
    // time.
    const double x0 = ag_v_trip(R, V, W) * inv;
    const double x1 = ag_v_trip(U, R, W) * inv;
    const double x2 = ag_v_trip(U, V, R) * inv;
    ag_V_set3(X, x0, x1, x2);
    return 0;
}

int ag_slv_nxn(double** M, double* rhs, double* X, int n)
{
    for (int i = 0; i < n; ++i) {
        double L = 0.0;
        for (int j = 0; j < n; ++j)
            L += std::fabs(M[i][j]);
        // A NaN entry would pass both tests below and come back as the solution.
        if (!std::isfinite(L) || !std::isfinite(rhs[i]))
            return 0;
        if (L < std::fabs(rhs[i]) * AG_tol_mach || L < AG_tol_mach)
            return 0;
        // Rows are scaled until their magnitudes sum to n, so that pivots from different rows
        // compare fairly and the fixed pivot limit has a meaning. For n = 2 the row 3, 1 with
        // right-hand side 8 becomes 1.5, 0.5 and 4.
        const double f = n / L;
        for (int j = 0; j < n; ++j)
            M[i][j] *= f;
        rhs[i] *= f;
    }
    for (int i = 0; i < n; ++i) {
        int pivot = i;
        for (int k = i + 1; k < n; ++k)
            if (std::fabs(M[k][i]) > std::fabs(M[pivot][i]))
                pivot = k;
        if (pivot != i) {
            // Only the row pointers move, so the caller's M comes back reordered as well as
            // overwritten.
            std::swap(M[i], M[pivot]);
            std::swap(rhs[i], rhs[pivot]);
        }
        double* row = M[i];
        const double p = row[i];
        if (std::fabs(p) < AG_tol_mach)
            return 0;
        for (int j = i + 1; j < n; ++j)
            row[j] /= p;
        rhs[i] /= p;
        row[i] = 1.0;
        for (int k = i + 1; k < n; ++k) {
            double* other = M[k];
            const double factor = other[i];
            rhs[k] -= rhs[i] * factor;
            for (int j = i + 1; j < n; ++j)
                other[j] -= factor * row[j];
            other[i] = 0.0;
        }
    }
    // Back substitution needs no division, as the elimination left ones on the diagonal.
    for (int k = n - 1; k >= 0; --k) {
        double x = rhs[k];
        for (int j = k + 1; j < n; ++j)
            x -= M[k][j] * X[j];
        X[k] = x;
    }
    return 1;
}

int ag_quad_zero(double zeros[2], double a, double b, double c)
{
    const double mach = AG_tol_mach;
    if ((std::fabs(b) + std::fabs(c) + mach) * mach > std::fabs(a)) {
        // The quadratic term is negligible.
        if ((std::fabs(c) + mach) * mach > std::fabs(b))
            return std::fabs(c) < mach ? -1 : 0;
        zeros[0] = -c / b;
        return 1;
    }
    const double disc = b * b - 4.0 * a * c;
    if (disc > 0.0) {
        // The root without cancellation first, the other from the product of the roots.
        const double root = std::sqrt(disc);
        // For x^2 - 3x + 2, root = 1 gives x1 = (1 + 3) / 2 = 2 and x2 = 2 / 2 = 1.
        const double x1 = b > 0.0 ? -(b + root) / (2.0 * a) : (root - b) / (2.0 * a);
        const double x2 = c / (a * x1);
        zeros[0] = std::fmin(x1, x2);
        zeros[1] = std::fmax(x1, x2);
        return 2;
    }
    // A discriminant that is zero, or negative by no more than rounding, counts as one double
    // root.
    if (std::fabs(a) * AG_tol_mach10 >= std::sqrt(std::fabs(disc))) {
        zeros[0] = -b / (2.0 * a);
        return 1;
    }
    return 0;
}

int ag_slv_quad_hom_tol(double p[2], double q[2], double a, double b, double c, double tol)
{
    // Solves a x^2 + b x y + c y^2 = 0 for directions (x, y), which also covers y = 0, where a
    // ratio x / y would be infinite.
    const double s = std::fabs(a) + std::fabs(b) + std::fabs(c);
    if (s < AG_tol_mach2) {
        p[0] = p[1] = q[0] = q[1] = 0.0;
        return -1;
    }
    const double l = std::fmax(AG_tol_mach, tol);
    if (l * std::fabs(b) > std::fabs(a) + std::fabs(c)) {
        // Only the mixed term matters: x y = 0.
        ag_V_set2(p, 1.0, 0.0);
        ag_V_set2(q, 0.0, 1.0);
        return 2;
    }
    if (std::fabs(a) * l > std::fabs(b) + std::fabs(c)) {
        ag_V_set2(p, 0.0, 1.0);
        ag_V_set2(q, 0.0, 1.0);
        return 1;
    }
    if (std::fabs(a) + std::fabs(b) < std::fabs(c) * l) {
        ag_V_set2(p, 1.0, 0.0);
        ag_V_set2(q, 1.0, 0.0);
        return 1;
    }
    a /= s;
    b /= s;
    c /= s;
    double D = b * b - 4.0 * a * c;
    if (-l <= D && D <= l) {
        // When b^2 and 4ac nearly cancel, the product of sum and difference keeps more digits than
        // subtracting the squares.
        const double r = std::sqrt(std::fabs(4.0 * a * c));
        D = (b + r) * (b - r);
    }
    if (D < -l) {
        p[0] = p[1] = q[0] = q[1] = 0.0;
        return 0;
    }
    const double r = D > 0.0 ? std::sqrt(D) : 0.0;
    const double u = b > 0.0 ? -(b + r) : r - b;
    // The ratios x / y are u / 2a and 2c / u, neither of which subtracts nearly equal numbers. For
    // 1, -3, 2 they are 2 and 1. Directions are turned to x >= 0 and, when there are two, ordered
    // by rising y.
    ag_V_set2(p, u, 2.0 * a);
    if (u < 0.0)
        ag_V_neg(p, p, 2);
    unitDirection(p);
    if (l * std::fabs(b) > std::fabs(r)) {
        ag_V_copy(p, q, 2);
        return 1;
    }
    ag_V_set2(q, 2.0 * c, u);
    if (2.0 * c < 0.0)
        ag_V_neg(q, q, 2);
    unitDirection(q);
    if (p[1] > q[1]) {
        std::swap(p[0], q[0]);
        std::swap(p[1], q[1]);
    }
    return 2;
}

int ag_tanpl_duv(const double* P, const double* Q, const double* Su, const double* Sv, double step[2])
{
    double d[3];
    ag_V_AmB(P, Q, d, 3);
    // The step is the least-squares solution of du Su + dv Sv = P - Q, found from its normal
    // equations.
    const double uu = ag_v_dot(Su, Su, 3), uv = ag_v_dot(Su, Sv, 3), vv = ag_v_dot(Sv, Sv, 3);
    const double du0 = ag_v_dot(d, Su, 3), dv0 = ag_v_dot(d, Sv, 3);
    const double det = uu * vv - uv * uv;
    const double nu = vv * du0 - uv * dv0;
    const double nv = uu * dv0 - uv * du0;
    if (acceptable(det, nu, nv)) {
        step[0] = nu / det;
        step[1] = nv / det;
        return 1;
    }
    // The tangents are nearly parallel or one has vanished, so the difference is projected on the
    // longer one: Su = (2, 0, 0), Sv = 0 and d = (4, 0, 0) give du = 8 / 4 = 2.
    step[0] = step[1] = 0.0;
    if (uu <= AG_tol_mach10 && vv <= AG_tol_mach10)
        return 0;
    // Along the longer tangent only.
    if (uu > vv)
        step[0] = du0 / uu;
    else
        step[1] = dv0 / vv;
    return 1;
}
