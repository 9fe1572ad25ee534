/*
 * Computes closest and meeting points of lines from dot products of their directions and of the
 * vector between their base points. ag_x_ray_ray builds on ag_dist_ray_ray, while the two apex
 * routines solve the normal equations of P1 + t1 D1 = P2 - t2 D2 and fall back to the midpoint of
 * P1 and P2.
 */
#include "agRays.h"

#include "agLimits.h"
#include "agSolve.h"
#include "agTolerance.h"
#include "agVector.h"

#include <cmath>

namespace {

bool usable(int dim)
{
    return dim >= 1 && dim <= AG_MAX_DIM;
}

} // namespace

double ag_dist_pt_to_ray(const double* P, const double* Q, const double* D, int dim)
{
    if (!usable(dim))
        return 0.0;
    double w[AG_MAX_DIM], foot[AG_MAX_DIM];
    ag_V_AmB(P, Q, w, dim);
    ag_V_ApbB(Q, D, foot, dim, ag_v_dot(w, D, dim));
    return ag_v_dist(P, foot, dim);
}

int ag_dist_ray_ray(const double* A, const double* a, const double* B, const double* b, double* distance,
                    double* QA, double* QB, int dim)
{
    if (!usable(dim))
        return 0;
    double w[AG_MAX_DIM];
    ag_V_AmB(B, A, w, dim);  // B - A
    const double c = ag_v_dot(a, b, dim);
    const double den = 1.0 - c * c;
    double s, t;
    int parallel;
    // den is the squared sine of the angle between the unit directions, and dividing by a tiny one
    // would throw the points far away. For A = (0, 0), B = (4, 1) and both directions (1, 0), s =
    // 2 and t = -2 give (2, 0) and (2, 1), at distance 1.
    if (std::fabs(den) < AG_tol_machsqrt) {
        s = ag_v_dot(w, a, dim) * 0.5;
        t = -ag_v_dot(w, b, dim) * 0.5;
        parallel = 1;
    } else {
        // (B - A).(a - c b) and (A - B).(b - c a), over den.
        s = (ag_v_dot(w, a, dim) - c * ag_v_dot(w, b, dim)) / den;
        t = (c * ag_v_dot(w, a, dim) - ag_v_dot(w, b, dim)) / den;
        parallel = 0;
    }
    // The points are built in locals and copied out last, so that an output may share storage with
    // an input.
    double qa[AG_MAX_DIM], qb[AG_MAX_DIM];
    ag_V_ApbB(A, a, qa, dim, s);
    ag_V_ApbB(B, b, qb, dim, t);
    if (distance)
        *distance = ag_v_dist(qa, qb, dim);
    if (QA)
        ag_V_copy(qa, QA, dim);
    if (QB)
        ag_V_copy(qb, QB, dim);
    return parallel;
}

int ag_x_ray_ray(const double* A, const double* a, const double* B, const double* b, double* X, int dim)
{
    if (!usable(dim))
        return 0;
    double QA[AG_MAX_DIM], QB[AG_MAX_DIM], distance = 0.0;
    const int parallel = ag_dist_ray_ray(A, a, B, b, &distance, QA, QB, dim);
    ag_V_mid(QA, QB, X, dim);
    return !parallel && distance < AG_tol_dist ? 1 : 0;
}

int ag_tri_rayray(const double* P1, const double* D1, const double* P2, const double* D2, double* apex, int dim)
{
    if (!usable(dim))
        return 0;
    double w[AG_MAX_DIM];
    ag_V_AmB(P2, P1, w, dim);
    // The equations are a t1 + b t2 = d and b t1 + e t2 = f. For P1 = (0, 0), D1 = (1, 0), P2 =
    // (2, 2), D2 = (0, 1) they give t1 = t2 = 2 and the apex (2, 0).
    const double a = ag_v_dot(D1, D1, dim), b = ag_v_dot(D1, D2, dim), e = ag_v_dot(D2, D2, dim);
    const double d = ag_v_dot(w, D1, dim), f = ag_v_dot(w, D2, dim);
    const double det = a * e - b * b;
    if (std::fabs(det) > AG_tol_machsqrt) {
        const double t1 = (e * d - b * f) / det;
        const double t2 = (a * f - b * d) / det;
        if (t1 > AG_tol_dist10 && t2 > AG_tol_dist10) {
            ag_V_ApbB(P1, D1, apex, dim, t1);
            return 1;
        }
    }
    ag_V_mid(P1, P2, apex, dim);
    return 0;
}

int ag_quad_rayray(const double* P1, const double* D1, const double* P2, const double* D2, double* X1, double* X2)
{
    double w[3];
    ag_V_AmB(P2, P1, w, 3);
    const double a = ag_v_dot(D1, D1, 3), b = ag_v_dot(D1, D2, 3), e = ag_v_dot(D2, D2, 3);
    const double d = ag_v_dot(w, D1, 3), f = ag_v_dot(w, D2, 3);
    double t[2];
    // The first test turns away directions that nearly coincide; exactly opposite ones give a zero
    // determinant, which ag_slv_2x2 refuses.
    if (1.0 - b > AG_tol_machsqrt && ag_slv_2x2(t, a, b, d, b, e, f) == 1) {
        const double t1 = t[0], t2 = t[1];
        if (t1 > AG_tol_dist10 && t2 > AG_tol_dist10) {
            const double share = t1 / (t1 + t2);
            // A lopsided apex is refused: t1 = 1 with t2 = 19 gives a share of 0.05 and ends at
            // the midpoint.
            if (share > 0.1 && share < 0.9) {
                ag_V_ApbB(P1, D1, X1, 3, t1);
                ag_V_ApbB(P2, D2, X2, 3, -t2);
                return ag_v_dist2(X1, X2, 3) <= AG_tol_dist2 ? 1 : 2;
            }
        }
    }
    ag_V_mid(P1, P2, X1, 3);
    ag_V_copy(X1, X2, 3);
    return 0;
}
