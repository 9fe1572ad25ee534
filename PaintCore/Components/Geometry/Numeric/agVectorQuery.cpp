/*
 * Yes-or-no comparisons of points and vectors against a tolerance. The distance and length tests
 * sum terms that are never negative, so once the sum passes the limit no later coordinate can
 * bring it back. The equality and parallel tests need whole sums and take them from the vector
 * functions.
 */
#include "agVectorQuery.h"

#include "agTolerance.h"
#include "agVector.h"

#include <algorithm>
#include <cmath>

int ag_q_dist(const double* P, const double* Q, int n, double tol)
{
    // Starting at minus the squared tolerance turns the limit into a test against zero. A sum
    // exactly at the limit still counts as yes, and so does n <= 0.
    double s = -tol * tol;
    for (int i = 0; i < n; ++i) {
        const double d = P[i] - Q[i];
        s += d * d;
        if (s > 0.0)
            return 0;
    }
    return 1;
}

int ag_q_dist1(const double* P, const double* Q, int n, double tol)
{
    double s = -tol;
    for (int i = 0; i < n; ++i) {
        s += std::fabs(P[i] - Q[i]);
        if (s > 0.0)
            return 0;
    }
    return 1;
}

int ag_q_dist2(const double* P, const double* Q, int n, double tol2)
{
    double s = 0.0;
    for (int i = 0; i < n; ++i) {
        const double d = P[i] - Q[i];
        s += d * d;
        if (s > tol2)
            return 0;
    }
    return 1;
}

int ag_q_len(const double* V, int n, double tol)
{
    double s = -tol * tol;
    for (int i = 0; i < n; ++i) {
        s += V[i] * V[i];
        if (s > 0.0)
            return 0;
    }
    return 1;
}

int ag_q_len1(const double* V, int n, double tol)
{
    double s = -tol;
    for (int i = 0; i < n; ++i) {
        s += std::fabs(V[i]);
        if (s > 0.0)
            return 0;
    }
    return 1;
}

int ag_q_len2(const double* V, int n, double tol2)
{
    double s = 0.0;
    for (int i = 0; i < n; ++i) {
        s += V[i] * V[i];
        if (s > tol2)
            return 0;
    }
    return 1;
}

int ag_q_V_equal(const double* P, const double* Q, int n)
{
    // For n = 3 near the origin the scale is 9, which allows a distance of about 4.5e-8.
    const double scale = std::max(double(n) * double(n), ag_v_len2(P, n) + ag_v_len2(Q, n));
    return ag_v_dist2(P, Q, n) <= AG_tol_mach * scale ? 1 : 0;
}

int ag_q_V_parallel(const double* A, const double* B, int n)
{
    const double lenA = ag_v_len(A, n);
    const double lenB = ag_v_len(B, n);
    // These two tests also ensure that both lengths are positive before the division below.
    if (lenA <= lenB * AG_tol_mach)
        return 3;
    if (lenB <= lenA * AG_tol_mach)
        return 2;
    const double c = ag_v_dot(A, B, n) / (lenA * lenB);
    // For a small angle the cosine is close to 1 - sin^2 / 2, so this limit is about cos 0.5
    // degree; the next test is its mirror image.
    if (c >= 1.0 - AG_tol_ortho2 / 2)
        return 1;
    if (c <= AG_tol_ortho2 / 2 - 1.0)
        return -1;
    return 0;
}
