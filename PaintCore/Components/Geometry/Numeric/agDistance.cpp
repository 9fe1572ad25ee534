/*
 * Computes closest distances by solving the unbounded problem first and then moving the solution
 * back into the allowed ranges. The segment pair routine is the base: the segment to parallelogram
 * distance tries the plane first and falls back on four calls of it, one per edge. The point to
 * parallelogram distance works in the edge coordinates of the plane and adds the height
 * separately. The formulas rely on unit directions, and nothing here normalises them.
 */
#include "agDistance.h"

#include "agTolerance.h"
#include "agVector.h"

#include <algorithm>
#include <cmath>

namespace {

template <typename T>
void put(T* out, T value)
{
    if (out)
        *out = value;
}

// Clamps x into [lo, hi] and returns how far outside it was.
double clampWithOvershoot(double& x, double lo, double hi)
{
    if (x < lo) {
        const double over = lo - x;
        x = lo;
        return over;
    }
    if (x > hi) {
        const double over = x - hi;
        x = hi;
        return over;
    }
    return 0.0;
}

double clamped(double x, double lo, double hi)
{
    return std::min(std::max(x, lo), hi);
}

} // namespace

// With c the cosine between the directions, the squared distance is least where s = w0 + c u and u
// = c s - w1. Both equations are solved together for the free lines; when one parameter is held at
// an end, its partner's equation alone gives the best match.
double ag_d2_linlin(const double* P0, const double* D0, const double* P1, const double* D1, double* t0,
                    double* t1, double len0, double len1, double* t0b, double* t1b, int* parallel, int* unique,
                    int n)
{
    const double c = ag_v_dot(D0, D1, n);
    double w0 = 0.0, w1 = 0.0;
    for (int i = 0; i < n; ++i) {
        const double w = P1[i] - P0[i];
        w0 += w * D0[i];
        w1 += w * D1[i];
    }
    // |P1 - P0 + u D1 - s D0|^2
    auto distance2 = [&](double s, double u) {
        double s2 = 0.0;
        for (int i = 0; i < n; ++i) {
            const double d = (P1[i] - P0[i]) + u * D1[i] - s * D0[i];
            s2 += d * d;
        }
        return s2;
    };

    // The factored form keeps its precision when c is close to 1 or -1, where 1 - c * c would lose
    // digits.
    const double sine2 = (1.0 - c) * (1.0 + c);
    if (sine2 > AG_tol_mach10) {
        put(parallel, 0);
        put(unique, 1);
        double s = (w0 - w1 * c) / sine2;
        double u = c * s - w1;
        const double e0 = clampWithOvershoot(s, 0.0, len0);
        const double e1 = clampWithOvershoot(u, 0.0, len1);
        // The parameter that lay further outside stays at its end and the other is computed again
        // for it. With c = 0.6, w0 = 3.4, w1 = 1.4, len0 = 2 and len1 = 5, the lines meet closest
        // at s = 4, u = 1; s is cut to 2, and u becomes 1.2 - 1.4 = -0.2, clamped to 0.
        if (e0 > e1)
            u = clamped(c * s - w1, 0.0, len1);
        else if (e1 > e0)
            s = clamped(w0 + c * u, 0.0, len0);
        put(t0, s);
        put(t1, u);
        return distance2(s, u);
    }

    put(parallel, 1);
    // The second segment projected onto the first, as an ordered range. For c < 0 it runs
    // backwards, so its far end gives lo.
    const double lo = c > 0.0 ? w0 : w0 + c * len1;
    const double hi = c > 0.0 ? w0 + c * len1 : w0;
    if (lo > len0 || hi < 0.0) {
        // The second segment lies wholly beyond the end or before the start of the first.
        const bool beyond = lo > len0;
        const double s = beyond ? len0 : 0.0;
        const double u = beyond == (c > 0.0) ? 0.0 : len1;
        put(unique, 1);
        put(t0, s);
        put(t1, u);
        return distance2(s, u);
    }

    // The shared part of both ranges. With c = 1, len0 = 10, w0 = w1 = 4 and len1 = 10, the range
    // 4..14 is cut to 4..10, and the matching u are 0 and 6.
    const double sLo = std::max(0.0, lo), sHi = std::min(hi, len0);
    const double uLo = c * sLo - w1, uHi = c * sHi - w1;
    put(unique, 0);
    put(t0, sLo);
    put(t1, uLo);
    put(t0b, sHi);
    put(t1b, uHi);
    const double dLo = distance2(sLo, uLo), dHi = distance2(sHi, uHi);
    // Directions that are only nearly parallel can leave one end pair within the distance
    // tolerance and the other outside it; the near pair is then reported as the single answer.
    if (dLo > AG_tol_dist2 && dHi <= AG_tol_dist2) {
        put(t0, sHi);
        put(t1, uHi);
        put(unique, 1);
        return dHi;
    }
    if (dLo <= AG_tol_dist2 && dHi > AG_tol_dist2) {
        put(unique, 1);
        return dLo;
    }
    return (dLo + dHi) * 0.5;
}

double ag_d2_prl_pt(const double* P, const double* U, const double* V, const double* N, const double* Q,
                    double st[2], double lenU, double lenV)
{
    double W[3], UxN[3], VxN[3];
    ag_V_AmB(Q, P, W, 3);
    ag_V_AxB(U, N, UxN);
    ag_V_AxB(V, N, VxN);
    const double c = ag_v_dot(U, V, 3);
    // h is minus the sine of the angle from U to V about N, so the edges must not be parallel.
    // Reversing N changes the sign of the dividends and of h alike, leaving s and t unchanged.
    const double h = ag_v_dot(V, UxN, 3);
    // Plane coordinates of Q's foot.
    const double s = -ag_v_dot(W, VxN, 3) / h;
    const double t = ag_v_dot(W, UxN, 3) / h;
    const double height = ag_v_dot(W, N, 3);

    double inPlane = 0.0;
    double sBest = s, tBest = t;
    if (s < 0.0 || s > lenU || t < 0.0 || t > lenV) {
        auto inPlane2 = [&](double ds, double dt) { return ds * ds + dt * dt + 2.0 * c * ds * dt; };
        // First the edge of s that the foot lies beyond (or s itself), closest along it.
        const double s1 = clamped(s, 0.0, lenU);
        // The edges need not be perpendicular, so holding s at s1 shifts the best t by c times the
        // distance s was moved.
        const double tAlong = t + c * (s - s1);
        const double t1 = clamped(tAlong, 0.0, lenV);
        sBest = s1;
        tBest = t1;
        inPlane = inPlane2(s - s1, t - t1);
        if (tAlong < 0.0 || tAlong > lenV) {
            // Then the edge of t the same way, when the first one ended in a corner.
            const double t2 = clamped(t, 0.0, lenV);
            const double s2 = clamped(s + c * (t - t2), 0.0, lenU);
            const double second = inPlane2(s - s2, t - t2);
            if (second < inPlane) {
                sBest = s2;
                tBest = t2;
                inPlane = second;
            }
        }
    }
    if (st) {
        st[0] = sBest;
        st[1] = tBest;
    }
    return inPlane + height * height;
}

double ag_d_prl_ln(const double* P, const double* N, const double* U, const double* V, const double* L0,
                   const double* D, double lenU, double lenV, double lenL)
{
    double L1[3], X[3];
    ag_V_ApbB(L0, D, L1, 3, lenL);
    const double h0 = ag_v_difdot(L0, P, N, 3);
    const double h1 = ag_v_difdot(L1, P, N, 3);
    double candidate;
    // Heights of opposite sign put the crossing at h0 * lenL / (h0 - h1) along the segment: for h0
    // = 2, h1 = -6 and lenL = 8 that is 16 / 8 = 2.
    if ((h0 < 0.0 && h1 > 0.0) || (h0 > 0.0 && h1 < 0.0)) {
        // The segment crosses the plane at X.
        ag_V_AmB(L0, P, X, 3);
        ag_V_peq(D, X, 3, h0 * lenL / (h0 - h1));
        candidate = 0.0;
    } else {
        ag_V_AmB(std::fabs(h1) > std::fabs(h0) ? L0 : L1, P, X, 3);
        candidate = std::min(std::fabs(h0), std::fabs(h1));
    }
    const double b = ag_v_dot(X, U, 3), e = ag_v_dot(X, V, 3), c = ag_v_dot(U, V, 3);
    // X = s U + t V plus a normal part gives b = s + c t and e = c s + t, so b - c e is s times
    // sine2. Scaling the bounds by sine2 as well avoids a division.
    const double sine2 = 1.0 - c * c;
    const double sScaled = b - c * e, tScaled = e - b * c;
    if (sScaled >= 0.0 && sScaled <= sine2 * lenU && tScaled >= 0.0 && tScaled <= sine2 * lenV)
        return candidate;

    // Otherwise the nearest pair lies on one of the four edges, taken round the
    // parallelogram from P.
    double corner[3];
    // The part of the segment above the parallelogram gets no farther from the plane on its way
    // towards X, so its least distance is reached where it crosses the border.
    double minusU[3], minusV[3];
    ag_V_neg(U, minusU, 3);
    ag_V_neg(V, minusV, 3);
    struct Edge {
        double start[3];
        const double* direction;
        double length;
    } edges[4];
    ag_V_copy(P, edges[0].start, 3);
    edges[0].direction = U;
    edges[0].length = lenU;
    ag_V_ApbB(P, U, edges[1].start, 3, lenU);
    edges[1].direction = V;
    edges[1].length = lenV;
    ag_V_ApbB(edges[1].start, V, corner, 3, lenV);
    ag_V_copy(corner, edges[2].start, 3);
    edges[2].direction = minusU;
    edges[2].length = lenU;
    ag_V_ApbB(P, V, edges[3].start, 3, lenV);
    edges[3].direction = minusV;
    edges[3].length = lenV;

    double best = 0.0;
    for (int k = 0; k < 4; ++k) {
        double s, r, sb, rb;
        int parallel, unique;
        const double d2 = ag_d2_linlin(edges[k].start, edges[k].direction, L0, D, &s, &r, edges[k].length, lenL,
                                       &sb, &rb, &parallel, &unique, 3);
        if (k == 0 || d2 < best) {
            best = d2;
            if (best < AG_tol_dist2)
                return std::sqrt(best);
        }
    }
    return std::sqrt(best);
}

int ag_2d_arc_center_to_midpoint(const double* P0, const double* P1, double* Z)
{
    // The sum of the two radius vectors points along the bisector, on the side of the shorter arc.
    // For Z = (0, 0), P0 = (1, 0) and P1 = (0, 1) it is (1, 1), and scaling it to the radius 1
    // moves Z to about (0.707, 0.707).
    const double a[2] = {(P0[0] - Z[0]) + (P1[0] - Z[0]), (P0[1] - Z[1]) + (P1[1] - Z[1])};
    const double a2 = ag_v_len2(a, 2);
    if (a2 == 0.0)
        return -1;
    const double r = ag_v_dist(P0, Z, 2);
    const double f = r / std::sqrt(a2);
    Z[0] += a[0] * f;
    Z[1] += a[1] * f;
    return 0;
}
