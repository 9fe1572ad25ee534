/*
 * Vector arithmetic on plain double arrays, built in layers. The element-wise functions and sums
 * run a small lambda per index through agForEach; lengths, distances and triple products are
 * composed from those sums and from ag_V_AxB. The normalising and frame functions at the end add
 * the decisions: they compare a length with the global tolerances before dividing by it, and
 * differ in what they leave behind when the vector is too short. The only shared state is those
 * tolerances, which are read at each call.
 */
#include "agVector.h"

#include "agDimension.h"
#include "agTolerance.h"

#include <cmath>

void ag_V_copy(const double* A, double* B, int n)
{
    agForEach(n, [&](int i) { B[i] = A[i]; });
}

void ag_V_zero(double* V, int n)
{
    agForEach(n, [&](int i) { V[i] = 0.0; });
}

void ag_V_neg(const double* A, double* B, int n)
{
    agForEach(n, [&](int i) { B[i] = -A[i]; });
}

void ag_V_swap(double* A, double* B, int n)
{
    agForEach(n, [&](int i) {
        const double a = A[i];
        A[i] = B[i];
        B[i] = a;
    });
}

void ag_V_ApB(const double* A, const double* B, double* R, int n)
{
    agForEach(n, [&](int i) { R[i] = A[i] + B[i]; });
}

void ag_V_AmB(const double* A, const double* B, double* R, int n)
{
    agForEach(n, [&](int i) { R[i] = A[i] - B[i]; });
}

void ag_V_mid(const double* A, const double* B, double* R, int n)
{
    agForEach(n, [&](int i) { R[i] = (A[i] + B[i]) * 0.5; });
}

void ag_V_aA(const double* A, double* B, int n, double a)
{
    agForEach(n, [&](int i) { B[i] = a * A[i]; });
}

void ag_V_ApbB(const double* A, const double* B, double* R, int n, double b)
{
    agForEach(n, [&](int i) { R[i] = A[i] + b * B[i]; });
}

void ag_V_AmbB(const double* A, const double* B, double* R, int n, double b)
{
    agForEach(n, [&](int i) { R[i] = A[i] - b * B[i]; });
}

void ag_V_aApB(const double* A, const double* B, double* R, int n, double a)
{
    agForEach(n, [&](int i) { R[i] = a * A[i] + B[i]; });
}

void ag_V_aAmB(const double* A, const double* B, double* R, int n, double a)
{
    agForEach(n, [&](int i) { R[i] = a * A[i] - B[i]; });
}

void ag_V_aApbB(const double* A, const double* B, double* R, int n, double a, double b)
{
    agForEach(n, [&](int i) { R[i] = a * A[i] + b * B[i]; });
}

void ag_V_ApbBpcC(const double* A, const double* B, const double* M, double* R, int n, double b, double c)
{
    agForEach(n, [&](int i) { R[i] = A[i] + b * B[i] + c * M[i]; });
}

void ag_V_aApbBpC(const double* A, const double* B, const double* M, double* R, int n, double a, double b)
{
    agForEach(n, [&](int i) { R[i] = a * A[i] + b * B[i] + M[i]; });
}

void ag_V_aApbBmC(const double* A, const double* B, const double* M, double* R, int n, double a, double b)
{
    agForEach(n, [&](int i) { R[i] = a * A[i] + b * B[i] - M[i]; });
}

void ag_V_aApbBpcC(const double* A, const double* B, const double* M, double* R, int n, double a, double b,
                   double c)
{
    agForEach(n, [&](int i) { R[i] = a * A[i] + b * B[i] + c * M[i]; });
}

void ag_V_aA_4sum(const double* A, const double* B, const double* M, const double* E, double* R, int n,
                  double a, double b, double c, double d)
{
    agForEach(n, [&](int i) { R[i] = a * A[i] + b * B[i] + c * M[i] + d * E[i]; });
}

void ag_V_peq(const double* A, double* B, int n, double a)
{
    agForEach(n, [&](int i) { B[i] = B[i] + a * A[i]; });
}

void ag_V_meq(const double* A, double* B, int n, double a)
{
    agForEach(n, [&](int i) { B[i] = B[i] - a * A[i]; });
}

void ag_V_set2(double* V, double x, double y)
{
    V[0] = x;
    V[1] = y;
}

void ag_V_set3(double* V, double x, double y, double z)
{
    V[0] = x;
    V[1] = y;
    V[2] = z;
}

void ag_V_AxB(const double* A, const double* B, double* R)
{
    // The components go through locals because R may be A or B: storing R[0] at once would change
    // a value that y and z still need.
    const double x = A[1] * B[2] - A[2] * B[1];
    const double y = A[2] * B[0] - A[0] * B[2];
    const double z = A[0] * B[1] - A[1] * B[0];
    R[0] = x;
    R[1] = y;
    R[2] = z;
}

double ag_V_Pw_to_real(const double* Pw, double* P, int n)
{
    // The weight divides each coordinate, so it must not be zero. With n = 2, (2, 4, 2) becomes
    // (1, 2, 2), and ag_V_Pw_to_hom turns that back into (2, 4, 2).
    const double w = Pw[n];
    agForEach(n, [&](int i) { P[i] = Pw[i] / w; });
    P[n] = w;
    return w;
}

double ag_V_Pw_to_hom(const double* P, double* Pw, int n)
{
    const double w = P[n];
    agForEach(n, [&](int i) { Pw[i] = P[i] * w; });
    Pw[n] = w;
    return w;
}

double ag_v_dot(const double* A, const double* B, int n)
{
    double s = 0.0;
    agForEach(n, [&](int i) { s += A[i] * B[i]; });
    return s;
}

double ag_v_difdot(const double* A, const double* B, const double* M, int n)
{
    double s = 0.0;
    agForEach(n, [&](int i) { s += (A[i] - B[i]) * M[i]; });
    return s;
}

double ag_v_len2(const double* A, int n)
{
    double s = 0.0;
    agForEach(n, [&](int i) { s += A[i] * A[i]; });
    return s;
}

double ag_v_len(const double* A, int n)
{
    return std::sqrt(ag_v_len2(A, n));
}

double ag_v_len1(const double* A, int n)
{
    double s = 0.0;
    agForEach(n, [&](int i) { s += std::fabs(A[i]); });
    return s;
}

double ag_v_dist2(const double* A, const double* B, int n)
{
    double s = 0.0;
    agForEach(n, [&](int i) {
        const double d = A[i] - B[i];
        s += d * d;
    });
    return s;
}

double ag_v_dist(const double* A, const double* B, int n)
{
    return std::sqrt(ag_v_dist2(A, B, n));
}

double ag_v_dist1(const double* A, const double* B, int n)
{
    double s = 0.0;
    agForEach(n, [&](int i) { s += std::fabs(A[i] - B[i]); });
    return s;
}

double ag_v_trip(const double* A, const double* B, const double* M)
{
    double BxM[3];
    ag_V_AxB(B, M, BxM);
    return ag_v_dot(A, BxM, 3);
}

// Twice the signed area of the triangle spanned by A and B: positive when B lies counter-clockwise
// from A, so (1, 0) and (0, 1) give 1, and swapped they give -1.
double ag_v_wedge(const double* A, const double* B)
{
    return A[0] * B[1] - A[1] * B[0];
}

double ag_v_gwedge(const double* N, const double* A, const double* B, int n)
{
    // Any n other than 2 takes the 3-D branch, which reads three coordinates of each array
    // whatever n says.
    return n == 2 ? ag_v_wedge(A, B) : ag_v_trip(N, A, B);
}

double ag_v_xnorm(const double* A, const double* B)
{
    double R[3];
    ag_V_AxB(A, B, R);
    return ag_v_len(R, 3);
}

double ag_V_proj_clspt_srf(const double* P, const double* Q, const double* N)
{
    double R[3];
    // Removes from P its signed height over the plane, (P - Q) . N. For P = (3, 4, 5), Q at the
    // origin and N = (0, 0, 1) the height is 5, R is (3, 4, 0) and the result is 5. N must be of
    // unit length, or the step would be scaled by its squared length.
    ag_V_AmbB(P, N, R, 3, ag_v_difdot(P, Q, N, 3));
    return ag_v_dist(Q, R, 3);
}

int ag_V_norm(double* V, int n)
{
    const double len2 = ag_v_len2(V, n);
    // Comparing squares puts the limit at a length of AG_tol_mach and delays the root until it is
    // needed. For n <= 0 the sum is 0, so the answer is 0.
    if (len2 < AG_tol_mach2) {
        ag_V_zero(V, n);
        return 0;
    }
    const double len = std::sqrt(len2);
    agForEach(n, [&](int i) { V[i] /= len; });
    return 1;
}

void ag_V_unit(const double* A, double* B, int n, int* status)
{
    // The status pointer may be null. Success is stored first, so only the degenerate case below
    // has to overwrite it.
    if (status)
        *status = 0;
    if (n < 1)
        return;
    const double len2 = ag_v_len2(A, n);
    if (len2 < AG_tol_mach2) {
        // Unlike ag_V_norm, this still hands back a unit vector, the last axis, so a caller that
        // ignores the status has a usable direction.
        ag_V_zero(B, n - 1);
        B[n - 1] = 1.0;
        if (status)
            *status = -1;
        return;
    }
    const double len = std::sqrt(len2);
    agForEach(n, [&](int i) { B[i] = A[i] / len; });
}

int ag_V_unit_eps(const double* A, double* B, int n, double eps)
{
    const double len = ag_v_len(A, n);
    // The second test holds even when eps is zero or negative, so the division never sees a length
    // below AG_tol_mach.
    if (len >= eps && len >= AG_tol_mach) {
        agForEach(n, [&](int i) { B[i] = A[i] / len; });
        return 1;
    }
    if (B != A)
        ag_V_copy(A, B, n);
    return 0;
}

int ag_V_AxB_ok(const double* A, const double* B, double* R)
{
    // Both lengths are taken before the product is stored, since R may be A or B.
    const double lenA = ag_v_len(A, 3);
    const double lenB = ag_v_len(B, 3);
    ag_V_AxB(A, B, R);
    int code = 0;
    // Both tests include equality, so two zero vectors satisfy both and give 3.
    if (lenA <= AG_tol_mach10 * lenB)
        code += 1;
    if (lenB <= AG_tol_mach10 * lenA)
        code += 2;
    // |A x B| / (|A| |B|) is the sine of the angle between them, so code 4 means a sine of at most
    // 2^-26, for opposite directions as well. R holds the product whatever the code.
    if (code == 0 && ag_v_len(R, 3) <= lenA * lenB * AG_tol_machsqrt)
        code = 4;
    return code;
}

void ag_V_basis_3d(const double* N, double* U, double* V, double* W)
{
    if (U != N)
        ag_V_copy(N, U, 3);
    if (ag_V_norm(U, 3) == 0)
        return;
    const double a0 = std::fabs(U[0]), a1 = std::fabs(U[1]), a2 = std::fabs(U[2]);
    // Picks the component of largest magnitude, the lower index on a tie. In a unit vector it is
    // at least 1 / sqrt(3), about 0.577, so f below cannot come near zero.
    const int i = (a2 > a0 && a2 > a1) ? 2 : (a1 > a0 ? 1 : 0);
    const int j = (i + 1) % 3;
    const int k = (j + 1) % 3;
    const double f = std::sqrt(U[j] * U[j] + U[i] * U[i]);
    // V is U's part in the i-j plane turned by a quarter and scaled to unit length, hence
    // perpendicular to U. For N = (0, 0, 2), U is (0, 0, 1), i = 2, j = 0, V is (1, 0, 0) and W is
    // (0, 1, 0). V must not share storage with U, because U[i] is read after V[i] is stored.
    V[i] = -U[j] / f;
    V[j] = U[i] / f;
    V[k] = 0.0;
    ag_V_AxB(U, V, W);
}
