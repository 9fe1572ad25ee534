/*
 * Computes apexes, weights and normals for conic and rational cubic pieces from points and tangent
 * directions. The two shoulder constructions first intersect the end tangents and read the weight
 * from signed areas around the shoulder point; when the tangents do not meet, they build the apex
 * from the chord instead. The remaining functions work independently of these. No state is kept
 * between calls: results go to the caller's arrays, and the degenerate cases that count as errors
 * go to the error hook.
 */
#include "agConicWeights.h"

#include "agHooks.h"
#include "agRays.h"
#include "agSolve.h"
#include "agTolerance.h"
#include "agVector.h"
#include "agVectorQuery.h"

#include <cmath>

namespace {

constexpr int kError2d = 1349;
constexpr int kError3d = 1375;
constexpr int kErrorRationalCubic = 1392;
constexpr int kErrorArcVertex = 1141;
constexpr int kErrorClass = 904;

// A zero fails both tests, so values that pass can be used as divisors.
bool oneSign(double a, double b, double c)
{
    return (a > 0.0 && b > 0.0 && c > 0.0) || (a < 0.0 && b < 0.0 && c < 0.0);
}

// The weight the wedges of the shoulder triangle give: |h| / (2 sqrt(|g| |x|)),
// when all three have one sign and exceed the machine tolerance; else false.
bool shoulderWeight(const double* P0, const double* S, const double* P2, const double* P1, double* weight)
{
    // The wedges are twice the areas of the triangles S forms with pairs of the points, and one
    // common sign means S lies inside the triangle P0, P1, P2. For P0 = (-1, 0), P2 = (1, 0), P1 =
    // (0, 1) and S = (0, 0.5), g = x = 0.5 and h = 1, so the weight is 1, a parabola.
    double a[2], c[2], e[2];
    ag_V_AmB(P0, S, a, 2);
    ag_V_AmB(P2, S, c, 2);
    ag_V_AmB(P1, S, e, 2);
    const double g = ag_v_wedge(c, e), h = ag_v_wedge(a, c), x = ag_v_wedge(e, a);
    if (!oneSign(g, h, x) || std::fabs(g) <= AG_tol_mach10 || std::fabs(h) <= AG_tol_mach10 ||
        std::fabs(x) <= AG_tol_mach10)
        return false;
    *weight = std::fabs(h) / (2.0 * std::sqrt(std::fabs(g) * std::fabs(x)));
    return true;
}

// A construction that would divide by zero: reported, and refused.
int refuseRationalCubic()
{
    ag_error(kErrorRationalCubic, 1, kErrorClass, 1, nullptr);
    return -1;
}

bool acceptable(double w)
{
    return w >= 0.01 && w <= 99.0;
}

// The apex from the tangents: the rays leave P0 along T0 and P2 along T2, and the
// ray meeting takes its second direction as leaving the apex towards P2.
int tangentApex(const double* P0, const double* T0, const double* P2, const double* T2, double* P1, int dim)
{
    double back[3];
    ag_V_neg(T2, back, dim);
    return ag_tri_rayray(P0, T0, P2, back, P1, dim);
}

// The foot of S on the line through P0 along G, with G.G given.
void chordFoot(const double* P0, const double* S, const double* G, double GG, double* F, int dim)
{
    // The difference is taken as P0 - S and then subtracted, so the two signs cancel and F is P0
    // plus the projection of S - P0. G need not be a unit vector, but GG must not be zero.
    ag_V_AmbB(P0, G, F, dim, ag_v_difdot(P0, S, G, dim) / GG);
}

} // namespace

int ag_set_Pw1_sh2d(const double* P0, const double* T0, const double* S, const double* P2, const double* T2,
                    double* P1, double* w, int* err)
{
    const int meeting = tangentApex(P0, T0, P2, T2, P1, 2);
    // An apex found here is provisional: if the weight fails, the chord construction below
    // overwrites P1.
    if (meeting) {
        double weight;
        if (shoulderWeight(P0, S, P2, P1, &weight)) {
            *w = weight;
            if (acceptable(weight))
                return meeting;
        }
    }
    double G[2];
    ag_V_AmB(P2, P0, G, 2);
    const double GG = ag_v_dot(G, G, 2);
    if (std::fabs(GG) < AG_tol_mach10) {
        ag_error(kError2d, 1, kErrorClass, 2, err);
        return 0;
    }
    double F[2];
    chordFoot(P0, S, G, GG, F, 2);
    // S becomes the midpoint of F and P1. For P0 = (0, 0), P2 = (4, 0) and S = (1, 1), F is (1, 0)
    // and P1 is (1, 2); the wedges are 3, 4 and 1, giving w = 4 / (2 sqrt 3), about 1.155.
    ag_V_aAmB(S, F, P1, 2, 2.0);
    double weight;
    *w = shoulderWeight(P0, S, P2, P1, &weight) && acceptable(weight) ? weight : 1.0;
    return 0;
}

int ag_set_Pw1_sh3d(const double* P0, const double* T0, const double* S, const double* P2, const double* T2,
                    const double* N, double* P1, double* w, int* err)
{
    if (tangentApex(P0, T0, P2, T2, P1, 3)) {
        double a[3], b[3], e[3];
        ag_V_AmB(P0, S, a, 3);
        ag_V_AmB(P2, S, b, 3);
        ag_V_AmB(P1, S, e, 3);
        // Signed areas seen along N. Its length and sense cancel in the weight, as f and the root
        // of g x scale alike.
        const double g = ag_v_trip(N, b, e), f = ag_v_trip(N, a, b), x = ag_v_trip(N, e, a);
        // A relative threshold, independent of the size of the arc: areas 1, 1 and 0.001 give
        // least = 0.002001, so the thin one fails and w falls back to 1 while P1 stays at the
        // tangents' meeting.
        const double least = 0.001 * (std::fabs(g) + std::fabs(f) + std::fabs(x));
        const bool agree =
            oneSign(g, f, x) && std::fabs(g) >= least && std::fabs(f) >= least && std::fabs(x) >= least;
        *w = agree ? std::fabs(f) / (2.0 * std::sqrt(std::fabs(g) * std::fabs(x))) : 1.0;
        return 0;
    }
    // The chord, not its midpoint, gives the direction: the midpoint depends on
    // where the origin lies.
    double G[3];
    ag_V_AmB(P2, P0, G, 3);
    const double GG = ag_v_dot(G, G, 3);
    if (GG < AG_tol_dist2) {
        ag_error(kError3d, 1, kErrorClass, 3, err);
        return 0;
    }
    double F[3], M[3];
    chordFoot(P0, S, G, GG, F, 3);
    ag_V_mid(P0, P2, M, 3);
    *w = 1.0;
    // F serves just this test: with S on the chord there is no height to build a parabola from.
    if (ag_q_dist2(S, F, 3, AG_tol_dist2)) {
        ag_V_copy(M, P1, 3);
        return 1;
    }
    // At its middle parameter a parabola passes halfway between M and P1, so S = (M + P1) / 2 is
    // solved for P1.
    ag_V_aAmB(S, M, P1, 3, 2.0);
    return 0;
}

int ag_set_rho_rs(const double* P, const double* Q, int kind, const double* R, const double* S, double* rho,
                  double tol, double* s)
{
    *rho = 0.5;
    *s = 0.5;
    if (kind == 0 || ag_q_dist2(R, S, 3, AG_tol_dist2))
        return 0;
    double V[3];
    ag_V_AmB(S, R, V, 3);
    if (kind == 1) {
        double M[3], W[3];
        ag_V_mid(P, Q, M, 3);
        ag_V_AmB(M, R, W, 3);
        const double WW = ag_v_dot(W, W, 3);
        // The fraction of the way from R to the tangent midpoint at which S projects: W of length
        // 2 and V of length 1 along it give 2 / 4 = 0.5.
        const double value = std::fabs(WW) < AG_tol_mach ? 0.5 : ag_v_dot(V, W, 3) / WW;
        if (!(value > 0.1 && value < 0.9))
            return 0;
        *rho = value;
        double onLine[3];
        ag_V_ApbB(R, W, onLine, 3, value);
        return ag_q_dist2(S, onLine, 3, AG_tol_dist2) ? 1 : 0;
    }
    // The closest points of the lines R + x V and P + y U.
    double U[3], Z[3], X[2];
    ag_V_AmB(Q, P, U, 3);
    ag_V_AmB(P, R, Z, 3);
    const double VV = ag_v_dot(V, V, 3), VU = ag_v_dot(V, U, 3), UU = ag_v_dot(U, U, 3);
    // X[0] is how far along V, in units of V, the lines come closest; S sits at 1, so X[0] = 2
    // makes rho 0.5. X[1] is the matching fraction from P to Q.
    if (!ag_slv_2x2(X, VV, -VU, ag_v_dot(Z, V, 3), VU, -UU, ag_v_dot(Z, U, 3)) || X[0] == 0.0)
        return 0;
    const double value = 1.0 / X[0], shoulder = X[1];
    if (!(value > 0.1 && value < 0.9 && shoulder > 0.0 && shoulder < 1.0))
        return 0;
    *rho = value;
    const double length = std::sqrt(UU);
    if (2.0 * tol > length) {
        *s = 0.5;
    } else {
        // The shoulder is pulled towards the middle by at most h and never across it: with length
        // 10 and tol 0.5, h is 0.1, so 0.3 becomes 0.4 and 0.7 becomes 0.6. Values from 0.45 to
        // 0.55 stay.
        const double h = 2.0 * tol / length;
        *s = shoulder;
        if (shoulder < 0.45)
            *s = std::fmin(shoulder + h, 0.5);
        else if (shoulder > 0.55)
            *s = std::fmax(shoulder - h, 0.5);
    }
    return 1;
}

int ag_set_Pw12_rBez(const double* P0, double* P1, double* P2, const double* P3, double* w1, double* w2, double a,
                     double b)
{
    // Each line uses the values of the lines before; every divisor is checked
    // before anything is written.
    if (a == 1.0)
        return refuseRationalCubic();
    // With a = b = 0.5: c = 3, d = 0 and e = 3, then d = 3; the new a is 2/3, f = e = 1/3 and b =
    // 1/3, so both weights are 1. P1 and P2 each move a third of the way to their end point, which
    // is the degree elevation of a parabola when both start at its apex.
    const double c = (a + 1.0) / (1.0 - a);
    double d = (1.0 - 2.0 * b) * a;
    double e = (1.0 - d) * c - 2.0 * d * (1.0 - b);
    d = 2.0 * d * b + (d + 1.0) * c;
    if (c == 0.0 || e == 0.0 || d == 0.0)
        return refuseRationalCubic();
    a = ((e * b + (1.0 - b) * d) * 2.0 / c + d + e) * a * b / e;
    const double f = 1.0 - a;
    e = e * f / d;
    b = b * e + (1.0 - b) * f;
    if (b == 0.0)
        return refuseRationalCubic();
    *w1 = (c / 3.0) * f / b;
    *w2 = (c / 3.0) * e / b;
    ag_V_aApbB(P0, P1, P1, 3, e, 1.0 - e);
    ag_V_aApbB(P3, P2, P2, 3, f, a);
    return 0;
}

int ag_nrm_3pt(const double* P0, const double* P1, const double* P2, int dim, double* N)
{
    if (dim != 2 && dim != 3) {
        ag_V_set3(N, 0.0, 0.0, 1.0);
        return 1;
    }
    double A[3] = {0.0, 0.0, 0.0}, B[3] = {0.0, 0.0, 0.0};
    const int n = dim;
    ag_V_AmB(P0, P1, A, n);
    ag_V_AmB(P2, P1, B, n);
    if (dim == 2) {
        // P0 = (1, 0), P1 = (0, 0), P2 = (0, 1) gives wedge 1 and +z, although the path turns
        // clockwise, because A points back from P1 to P0.
        const double wedge = ag_v_wedge(A, B);
        ag_V_set3(N, 0.0, 0.0, wedge >= 0.0 ? 1.0 : -1.0);
        return std::fabs(wedge) < AG_tol_mach ? 1 : 0;
    }
    ag_V_AxB(A, B, N);
    if (ag_V_norm(N, 3))
        return 0;
    // With no plane to define the normal, a perpendicular of the usable leg is taken. V and W
    // start as zero so that one left unset fails to normalise and the next choice is tried.
    const double* leg = ag_q_len(A, 3, AG_tol_mach) ? B : A;
    double U[3], V[3] = {0.0, 0.0, 0.0}, W[3] = {0.0, 0.0, 0.0};
    ag_V_basis_3d(leg, U, V, W);
    ag_V_copy(V, N, 3);
    if (ag_V_norm(N, 3))
        return 1;
    ag_V_copy(W, N, 3);
    if (ag_V_norm(N, 3))
        return 1;
    ag_V_set3(N, 0.0, 0.0, 1.0);
    return 1;
}

void ag_pt_elp_vtx_3d(const double* P0, const double* P1, const double* O, double* V, double* w, int* err)
{
    *err = 0;
    double u[3], v[3], n[3], d0[3], d1[3];
    ag_V_AmB(P1, O, u, 3);
    ag_V_AmB(P0, O, v, 3);
    ag_V_AxB(u, v, n);
    if (!ag_V_norm(n, 3))
        return;
    // The operand orders differ so that both tangents point towards the apex. For O at the origin,
    // P1 = (1, 0, 0) and P0 = (0, 1, 0), n is +z, d1 is +y and d0 is +x; they meet at (1, 1, 0)
    // and w is 1 / sqrt 2.
    ag_V_AxB(n, u, d1);  // the tangent at P1
    ag_V_AxB(v, n, d0);  // the tangent at P0
    if (!ag_V_norm(d1, 3) || !ag_V_norm(d0, 3))
        return;
    ag_x_ray_ray(P0, d0, P1, d1, V, 3);
    const double a = ag_v_dist(P0, O, 3), b = ag_v_dist(P1, O, 3), c = ag_v_dist(V, O, 3);
    if (c < AG_tol_dist2) {
        ag_error(kErrorArcVertex, 1, kErrorClass, 1, err);
        *w = 1.0;
        *err = 1;
        return;
    }
    *w = (a + b) * 0.5 / c;
}
