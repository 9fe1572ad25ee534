#include "agParameterCurveFit.h"

#include "agBezStore.h"
#include "agConic.h"
#include "agConicWeights.h"
#include "agCurve.h"
#include "agCurveEdit.h"
#include "agCurveQueries.h"
#include "agCurveSetters.h"
#include "agDerivativeAlgebra.h"
#include "agDispatch.h"
#include "agEval.h"
#include "agExtremalPoints.h"
#include "agFittingPiece.h"
#include "agKnotInsert.h"
#include "agRays.h"
#include "agSpanForm.h"
#include "agSpanPlane.h"
#include "agSpline.h"
#include "agSurface.h"
#include "agSurfaceEval.h"
#include "agSurfaceNormal.h"
#include "agSurfaceRecords.h"
#include "agSurfaceSetters.h"
#include "agSurfaceType.h"
#include "agTolerance.h"
#include "agVector.h"
#include "agZeroin.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

bool finite(const double* V, int n)
{
    for (int k = 0; k < n; ++k)
        if (!std::isfinite(V[k]))
            return false;
    return true;
}

// Unit length in place; false (V kept) when it is shorter than AG_tol_dist.
bool unit(double* V)
{
    const double length = ag_v_len(V, 3);
    if (!(length >= AG_tol_dist))
        return false;
    for (int k = 0; k < 3; ++k)
        V[k] /= length;
    return true;
}

double distance(const double* A, const double* B)
{
    return ag_v_dist(A, B, 3);
}

// One piece of a fitting: its ends and middle with their unit tangents and
// curve parameters, the knots its span uses, its type, and the span's inner
// points and weights once its shape is known.  Vectors hold 3 values; a 2-D
// fitting leaves the third 0.
struct Piece
{
    double P0[3] = {}, Pm[3] = {}, P1[3] = {};
    double T0[3] = {}, Tm[3] = {}, T1[3] = {};
    double ta = 0, tb = 0, tc = 0;
    double k0 = 0, km = 0, k1 = 0;
    int qtype = 0;
    int code = 0;           // the tangent lines' code: 0 none, 1 meeting, 2 skew
    double X1[3] = {}, X2[3] = {};
    double w1 = 1, w2 = 1;

    pcrv_quad quad()
    {
        return pcrv_quad{qtype, P0, Pm, P1, T0, Tm, T1, &k0, &km, &k1};
    }
};

// The halves of a piece whose middle is known; their middles are not.
void halves(const Piece& p, Piece* left, Piece* right)
{
    *left = Piece{};
    *right = Piece{};
    ag_V_copy(p.P0, left->P0, 3);
    ag_V_copy(p.T0, left->T0, 3);
    ag_V_copy(p.Pm, left->P1, 3);
    ag_V_copy(p.Tm, left->T1, 3);
    left->ta = p.ta;
    left->tb = p.tc;
    left->k0 = p.k0;
    left->km = (p.k0 + p.km) / 2;
    left->k1 = p.km;
    ag_V_copy(p.Pm, right->P0, 3);
    ag_V_copy(p.Tm, right->T0, 3);
    ag_V_copy(p.P1, right->P1, 3);
    ag_V_copy(p.T1, right->T1, 3);
    right->ta = p.tc;
    right->tb = p.tb;
    right->k0 = p.km;
    right->km = (p.km + p.k1) / 2;
    right->k1 = p.k1;
}

// What one fitting call shares: the curve, which way it runs, the pieces made
// and the limit on them.
struct Fitting
{
    ag_fit_pt_fn fn;
    void* data;
    bool reversed;
    int dim;
    int pieces = 0;
    bool limited = false;

    // The point and (when T is given) the unit tangent at t, the tangent
    // turned when the fitting runs backwards.  False for a point that cannot
    // be had or is not finite; *zeroTangent for a tangent too short to turn
    // into a unit one.
    bool sample(double t, double* P, double* T, bool* zeroTangent = nullptr)
    {
        double Q[3] = {}, D[3] = {};
        if (fn(data, Q, T ? D : nullptr, t) != 0 || !finite(Q, 3) || (T && !finite(D, 3)))
            return false;
        ag_V_copy(Q, P, 3);
        if (T) {
            if (reversed)
                ag_V_neg(D, D, 3);
            const bool ok = unit(D);
            if (zeroTangent)
                *zeroTangent = !ok;
            ag_V_copy(D, T, 3);
        }
        return true;
    }

    // Room for one more piece at this depth.
    bool room(int depth)
    {
        if (depth >= AG_FIT_MAX_DEPTH || pieces >= AG_FIT_MAX_PIECES) {
            limited = true;
            return false;
        }
        return true;
    }
};

struct Crossing
{
    Fitting* fit;
    const double* M;
    const double* D;
};

double ag_fit_tan_res(void* data, double t)
{
    auto* c = static_cast<Crossing*>(data);
    double P[3] = {};
    if (c->fit->fn(c->fit->data, P, nullptr, t) != 0 || !finite(P, 3))
        return NAN;
    double W[3];
    ag_V_AmB(P, c->M, W, 3);
    return ag_v_dot(W, c->D, c->fit->dim);
}

// The piece's middle where the curve crosses the plane through M normal to
// D: tc, Pm and the unit Tm.
bool middle(Fitting& fit, Piece& p, const double* M, const double* D)
{
    double T[3];
    if (ag_fit_tan_pt(fit.fn, fit.data, M, D, fit.dim, &p.tc, p.ta, p.tb, p.Pm, T, fit.reversed) != 1)
        return false;
    if (!finite(p.Pm, 3) || !finite(T, 3) || !unit(T))
        return false;
    ag_V_copy(T, p.Tm, 3);
    return std::fabs(p.tc - p.ta) > AG_tol_mach && std::fabs(p.tc - p.tb) > AG_tol_mach;
}

// Tangent lines, mid-chord plane, the middle point, the shape and the type
// of a piece whose ends are known: false when the middle cannot be found.
bool shape(Fitting& fit, Piece& p, double tol, bool chordKnots)
{
    p.code = ag_quad_rayray(p.P0, p.T0, p.P1, p.T1, p.X1, p.X2);
    double M[3], D[3];
    if (!ag_pln_quad_midchd(p.P0, p.X1, p.X2, p.P1, p.code, M, D))
        return false;
    if (!middle(fit, p, M, D)) {
        // Once more along the chord, without the tangents' guidance.
        ag_V_AmB(p.P1, p.P0, D, 3);
        if (!unit(D))
            return false;
        p.code = 0;
        if (!middle(fit, p, M, D))
            return false;
    }
    if (chordKnots) {
        p.k0 = 0;
        p.k1 = distance(p.P0, p.Pm) + distance(p.Pm, p.P1);
        p.km = p.k1 / 2;
    }
    double rho = 0.5, s = 0.5;
    const int usable = ag_set_rho_rs(p.X1, p.X2, p.code, M, p.Pm, &rho, tol, &s);
    pcrv_quad q = p.quad();
    ag_qd_spsp_qtype_set(p.code, usable, &q, tol);
    p.qtype = q.qtype;
    if (ag_set_Pw12_rBez(p.P0, p.X1, p.X2, p.P1, &p.w1, &p.w2, rho, s) != 0)
        p.w1 = p.w2 = 1;
    return true;
}

ag_spline* cubicOf(const Piece& p)
{
    return ag_bs_cub_rB(p.P0, p.X1, p.X2, p.P1, 3, p.w1, p.w2, p.k0, p.k1);
}

// Joins the spans in order into the first; null for none.
ag_spline* joined(std::vector<ag_spline*>& spans)
{
    ag_spline* result = nullptr;
    for (ag_spline*& bs : spans) {
        if (!result)
            result = bs;
        else if (ag_bs_merge(result, &bs) < 0)
            ag_delete(&bs);
        bs = nullptr;
    }
    spans.clear();
    return result;
}

// The distance of the span from a half's middle point, measured on the plane
// through that point normal to its tangent; false when the span does not
// cross the plane.
bool spanMiss(ag_spline* span, const Piece& half, int dim, double* miss)
{
    double t = half.km, X[3] = {};
    span->node = span->node0;
    if (ag_x_esp_pln_it(span, &t, half.Pm, half.Tm, X, 0.01 * AG_tol_dist) <= 0)
        return false;
    *miss = ag_v_dist(X, half.Pm, dim);
    return true;
}

// Accepts the span of p into spans or splits it into two and goes on with
// both halves.  False when a half's middle could not be found (the span is
// kept).
bool refineCubic(Fitting& fit, Piece& p, ag_spline* span, double tol, int depth, std::vector<ag_spline*>& spans,
                 int* error)
{
    if (std::fabs(p.tc - p.ta) <= AG_tol_knot || std::fabs(p.tc - p.tb) <= AG_tol_knot || !fit.room(depth)) {
        spans.push_back(span);
        ++fit.pieces;
        return true;
    }
    Piece left, right;
    halves(p, &left, &right);
    if (!shape(fit, left, tol, false) || !shape(fit, right, tol, false)) {
        spans.push_back(span);
        ++fit.pieces;
        *error = 1;
        return false;
    }
    bool accept = false;
    if (p.qtype == 1 && left.qtype == 1 && right.qtype == 1) {
        // Straight: inner points a third of the chord along the end tangents.
        const double L = 0.3333333333 * distance(p.P0, p.P1);
        double A[3], B[3];
        ag_V_ApbB(p.P0, p.T0, A, 3, L);
        ag_V_ApbB(p.P1, p.T1, B, 3, -L);
        ag_spline* straight = ag_bs_cub_rB(p.P0, A, B, p.P1, 3, 1.0, 1.0, p.k0, p.k1);
        if (straight) {
            ag_delete(&span);
            span = straight;
        }
        accept = true;
    } else if (p.qtype > 1) {
        // A plane that the span does not cross tells nothing: the left one
        // hands over to the right, the right one lets the span stand.
        double miss = 0;
        bool crossed = spanMiss(span, left, fit.dim, &miss);
        if (!crossed || miss <= 0.8 * tol) {
            const bool leftCrossed = crossed;
            crossed = spanMiss(span, right, fit.dim, &miss);
            accept = !crossed || miss <= 0.8 * tol;
            if (!leftCrossed || !crossed)
                *error = 1;
        }
    }
    if (accept) {
        spans.push_back(span);
        ++fit.pieces;
        return *error == 0;
    }
    ag_spline* a = cubicOf(left);
    ag_spline* b = cubicOf(right);
    if (!a || !b) {
        ag_delete(&a);
        ag_delete(&b);
        spans.push_back(span);
        ++fit.pieces;
        *error = 1;
        return false;
    }
    ag_delete(&span);
    int e = 0;
    if (!refineCubic(fit, left, a, tol, depth + 1, spans, &e))
        *error = 2;
    if (!refineCubic(fit, right, b, tol, depth + 1, spans, &e))
        *error = 3;
    return *error == 0;
}

ag_spline* fitCubic(Fitting& fit, int* error, double ta, double tb, double tol, int depth)
{
    *error = 0;
    Piece p;
    p.ta = ta;
    p.tb = tb;
    bool zero0 = false, zero1 = false;
    if (!fit.sample(ta, p.P0, p.T0, &zero0) || !fit.sample(tb, p.P1, p.T1, &zero1)) {
        *error = 5;
        return nullptr;
    }
    if (zero0)
        *error = 1;
    if (zero1)
        *error = 2;
    if (distance(p.P0, p.P1) <= AG_tol_dist) {
        const double tc = (ta + tb) / 2;
        bool zeroM = false;
        double Pm[3], Tm[3];
        if (!fit.sample(tc, Pm, Tm, &zeroM)) {
            *error = 5;
            return nullptr;
        }
        if (zeroM)
            *error = 7;
        if (distance(Pm, p.P0) <= AG_tol_dist && distance(Pm, p.P1) <= AG_tol_dist) {
            *error = 8;
            return nullptr;
        }
        if (!fit.room(depth)) {
            *error = 9;
            return nullptr;
        }
        int e1 = 0, e2 = 0;
        ag_spline* a = fitCubic(fit, &e1, ta, tc, tol, depth + 1);
        ag_spline* b = fitCubic(fit, &e2, tc, tb, tol, depth + 1);
        if (e1)
            *error = 3;
        if (e2)
            *error = 4;
        std::vector<ag_spline*> spans;
        if (a)
            spans.push_back(a);
        if (b)
            spans.push_back(b);
        ag_spline* result = joined(spans);
        if (!result) {
            *error = 6;
            return nullptr;
        }
        result->form = 1;
        if (fit.limited)
            *error = 9;
        return result;
    }
    if (!shape(fit, p, 0.75 * tol, true)) {
        *error = 5;
        return nullptr;
    }
    ag_spline* first = cubicOf(p);
    if (!first) {
        *error = 5;
        return nullptr;
    }
    std::vector<ag_spline*> spans;
    int e = 0;
    if (!refineCubic(fit, p, first, 0.75 * tol, depth, spans, &e))
        *error = 6;
    ag_spline* result = joined(spans);
    if (!result)
        *error = 6;
    else if (fit.limited)
        *error = 9;
    return result;
}

// The conic fitter's curve: the Bezier span itself.
int splinePoint(void* data, double* P, double* T, double t)
{
    auto* bez = static_cast<ag_spline*>(data);
    double Q[3] = {}, D[3] = {};
    if (ag_eval_bs_1(bez, Q, D, t) < 0)
        return 1;
    ag_V_copy(Q, P, bez->dim);
    if (T)
        ag_V_copy(D, T, bez->dim);
    return 0;
}

// The conic fitter's view of a piece: middle point by the chord's plane, and
// the type from the heights of the tangent lines and the middle over the
// chord's midpoint along the chord's normal n.
bool quadOf(Fitting& fit, Piece& p, const double* N, double tol, int* error)
{
    double M[3], C[3];
    ag_V_mid(p.P0, p.P1, M, 3);
    ag_V_AmB(p.P1, p.P0, C, 3);
    if (!unit(C)) {
        *error = 1;
        return false;
    }
    if (!middle(fit, p, M, C)) {
        *error = 2;
        return false;
    }
    p.km = (p.k0 + p.k1) / 2;
    double n[3] = {};
    if (N) {
        ag_V_AxB(N, C, n);
        unit(n);
    } else {
        n[0] = -C[1];
        n[1] = C[0];
    }
    p.qtype = 0;
    auto height = [&](const double* P, const double* T, double* h) {
        const double s = ag_v_dot(n, T, 3);
        if (std::fabs(1 - s * s) <= AG_tol_machsqrt)
            return false;
        double W[3];
        ag_V_AmB(M, P, W, 3);
        *h = (s * ag_v_dot(W, T, 3) - ag_v_dot(W, n, 3)) / (1 - s * s);
        return true;
    };
    double h0 = 0, h1 = 0;
    if (!height(p.P0, p.T0, &h0) || !height(p.P1, p.T1, &h1))
        return true;
    double W[3];
    ag_V_AmB(p.Pm, M, W, 3);
    const double hm = ag_v_dot(W, n, 3), e = AG_tol_dist;
    if (std::fabs(h0) < tol && std::fabs(h1) < tol && std::fabs(hm) < tol)
        p.qtype = 1;
    else if ((h0 > 10 * e && h1 > 10 * e && e < hm && hm < std::min(h0, h1) - e) ||
             (h0 < -10 * e && h1 < -10 * e && std::max(h0, h1) + e < hm && hm < -e))
        p.qtype = 2;
    return true;
}

// The conic of a piece with a known middle: its middle control point and
// weight from the shoulder for type 2, else the middle point with weight 1.
ag_spline* conicOf(const Piece& p, const double* N, int dim)
{
    double B[3] = {};
    double w = 1;
    ag_V_copy(p.Pm, B, 3);
    if (p.qtype == 2) {
        int err = 0;
        if (N)
            ag_set_Pw1_sh3d(p.P0, p.T0, p.Pm, p.P1, p.T1, N, B, &w, &err);
        else
            ag_set_Pw1_sh2d(p.P0, p.T0, p.Pm, p.P1, p.T1, B, &w, &err);
        if (err)
            return nullptr;
    }
    const double k0 = p.k0, k1 = p.k1;
    return ag_bs_conic_w1(p.P0, B, p.P1, &k0, &k1, dim, w, -1);
}

bool refineConic(Fitting& fit, Piece& p, ag_spline* span, const double* N, double tol, int depth,
                 std::vector<ag_spline*>& spans, int* error)
{
    auto keep = [&](ag_spline* bs) {
        spans.push_back(bs);
        ++fit.pieces;
    };
    if (std::fabs(p.tc - p.ta) <= AG_tol_knot || std::fabs(p.tc - p.tb) <= AG_tol_knot || !fit.room(depth)) {
        keep(span);
        return true;
    }
    Piece left, right;
    halves(p, &left, &right);
    int e = 0;
    if (!quadOf(fit, left, N, tol, &e) || !quadOf(fit, right, N, tol, &e)) {
        keep(span);
        *error = 1;
        return false;
    }
    if (p.qtype == 1 && left.qtype == 1 && right.qtype == 1) {
        // Straight: two quadratic spans on the knots the halves' middles give.
        double A[3], B[3];
        ag_V_ApbB(p.P0, p.T0, A, 3, left.km - p.k0);
        ag_V_ApbB(p.P1, p.T1, B, 3, -(p.k1 - right.km));
        const int d = fit.dim;
        std::vector<double> points;
        const double* controls[4] = {p.P0, A, B, p.P1};
        for (const double* X : controls) {
            points.insert(points.end(), X, X + d);
            points.push_back(1.0);
        }
        const double knots[5] = {p.k0, p.k0, p.km, p.k1, p.k1};
        int err = 0;
        ag_spline* straight = ag_bs_array(2, 2, knots, 0, points.data(), d, 1, &err);
        if (straight) {
            ag_delete(&span);
            span = straight;
        }
        keep(span);
        return true;
    }
    bool failed = false;
    if (p.qtype == 2) {
        double miss = 0;
        bool accept = false;
        if (!spanMiss(span, left, fit.dim, &miss)) {
            failed = true;
            miss = 0;
        }
        if (miss <= tol) {
            if (!spanMiss(span, right, fit.dim, &miss))
                accept = failed = true;
            else
                accept = miss <= tol;
        }
        if (accept) {
            keep(span);
            if (failed)
                *error = 1;
            return !failed;
        }
    }
    ag_spline* a = conicOf(left, N, fit.dim);
    ag_spline* b = conicOf(right, N, fit.dim);
    if (!a || !b) {
        ag_delete(&a);
        ag_delete(&b);
        keep(span);
        *error = 1;
        return false;
    }
    ag_delete(&span);
    if (failed) {
        // The left plane was not crossed: the halves stand as they are.
        keep(a);
        keep(b);
        *error = 1;
        return false;
    }
    if (!refineConic(fit, left, a, N, tol, depth + 1, spans, &e))
        *error = 2;
    if (!refineConic(fit, right, b, N, tol, depth + 1, spans, &e))
        *error = 2;
    return *error == 0;
}

ag_spline* fitConic(Fitting& fit, const double* N, int* error, double ta, double tb, double tol, int depth)
{
    *error = 0;
    Piece p;
    p.ta = ta;
    p.tb = tb;
    bool zero0 = false, zero1 = false;
    if (!fit.sample(ta, p.P0, p.T0, &zero0) || !fit.sample(tb, p.P1, p.T1, &zero1) || zero0 || zero1) {
        *error = 1;
        return nullptr;
    }
    if (distance(p.P0, p.P1) < AG_tol_dist) {
        const double tc = (ta + tb) / 2;
        double Pm[3];
        if (!fit.sample(tc, Pm, nullptr)) {
            *error = 1;
            return nullptr;
        }
        if (distance(p.P0, Pm) + distance(Pm, p.P1) < AG_tol_dist)
            return nullptr;
        if (!fit.room(depth)) {
            *error = 9;
            return nullptr;
        }
        int e1 = 0, e2 = 0;
        ag_spline* a = fitConic(fit, N, &e1, ta, tc, tol, depth + 1);
        ag_spline* b = fitConic(fit, N, &e2, tc, tb, tol, depth + 1);
        if (e1 || e2)
            *error = 2;
        std::vector<ag_spline*> spans;
        if (a)
            spans.push_back(a);
        if (b)
            spans.push_back(b);
        ag_spline* result = joined(spans);
        if (result)
            result->form = 1;
        if (fit.limited)
            *error = 9;
        return result;
    }
    int e = 0;
    if (!quadOf(fit, p, N, 0.75 * tol, &e)) {
        *error = 3;
        return nullptr;
    }
    p.k0 = 0;
    p.km = distance(p.P0, p.Pm);
    p.k1 = p.km + distance(p.Pm, p.P1);
    ag_spline* first = conicOf(p, N, fit.dim);
    if (!first) {
        *error = 3;
        return nullptr;
    }
    std::vector<ag_spline*> spans;
    if (!refineConic(fit, p, first, N, 0.75 * tol, depth, spans, &e))
        *error = 4;
    ag_spline* result = joined(spans);
    if (result && fit.limited)
        *error = 9;
    return result;
}

// (u, v) and (u', v') of the callbacks' uv span at t.
bool uvAt(const ag_fit_uv_data* d, double t, double* uv, double* duv)
{
    double P[3] = {}, D[3] = {};
    if (!d || !d->uv || !d->srf || ag_eval_bs_1(d->uv, P, D, t) < 0 || !finite(P, 2) || !finite(D, 2))
        return false;
    uv[0] = P[0];
    uv[1] = P[1];
    duv[0] = D[0];
    duv[1] = D[1];
    return true;
}

// The tangent u' Su + v' Sv, of unit length unless it is too short.
void alongSurface(const double* duv, const double* Su, const double* Sv, double* T)
{
    ag_V_aApbB(Su, Sv, T, 3, duv[0], duv[1]);
    unit(T);
}

} // namespace

int ag_fit_uv_srf_pt(void* data, double* P, double* T, double t)
{
    auto* d = static_cast<ag_fit_uv_data*>(data);
    double uv[2], duv[2];
    if (!uvAt(d, t, uv, duv))
        return 1;
    ag_surface* srf = d->srf;
    if (srf->formu == 0)
        uv[0] = std::clamp(uv[0], *srf->node0->u, *srf->noden->u);
    if (srf->formv == 0)
        uv[1] = std::clamp(uv[1], *srf->node0->v, *srf->noden->v);
    alignas(double) unsigned char buffer[AG_SPTS1_BYTES];
    ag_spnode* G = ag_init_spts1(buffer);
    if (ag_eval_srf(1, 1, srf, G, uv[0], uv[1]) < 0)
        return 1;
    ag_V_copy(G->P, P, 3);
    if (T)
        alongSurface(duv, G->unext->P, G->vnext->P, T);
    return 0;
}

int ag_fit_uv_off_pt(void* data, double* P, double* T, double t)
{
    auto* d = static_cast<ag_fit_uv_data*>(data);
    double uv[2], duv[2];
    if (!uvAt(d, t, uv, duv))
        return 1;
    if (!T) {
        double S[3], N[3];
        if (ag_eval_srf_0_n(d->srf, S, N, uv[0], uv[1]) < 0)
            return 1;
        ag_V_ApbB(S, N, P, 3, d->d);
        return 0;
    }
    alignas(double) unsigned char sBuffer[AG_SPTS2_BYTES];
    alignas(double) unsigned char rBuffer[AG_SPTS1_BYTES];
    ag_spnode* S = ag_init_spts2(sBuffer);
    ag_spnode* R = ag_init_spts1(rBuffer);
    int err = 0;
    if (ag_eval_srf(2, 2, d->srf, S, uv[0], uv[1]) < 0)
        return 1;
    ag_D2_off(S, 0, R, 1, 1, &err, d->d);
    if (err)
        return 1;
    ag_V_copy(R->P, P, 3);
    alongSurface(duv, R->unext->P, R->vnext->P, T);
    return 0;
}

int ag_fit_tan_pt(ag_fit_pt_fn fn, void* data, const double* M, const double* D, int dim, double* t, double ta,
                  double tb, double* P, double* T, bool reversed)
{
    Fitting fit{fn, data, reversed, dim};
    Crossing c{&fit, M, D};
    const double ga = ag_fit_tan_res(&c, ta), gb = ag_fit_tan_res(&c, tb);
    if (!std::isfinite(ga) || !std::isfinite(gb))
        return 0;
    double root;
    if (std::fabs(ga) < AG_tol_mach)
        root = ta;
    else if (std::fabs(gb) < AG_tol_mach)
        root = tb;
    else if ((ga > 0) == (gb > 0))
        return 0;
    else
        root = ag_zeroin2(ag_fit_tan_res, &c, ta, tb, ga, gb, 0.0);
    double Q[3] = {}, V[3] = {};
    if (fn(data, Q, V, root) != 0 || !finite(Q, 3) || !finite(V, 3))
        return 0;
    if (reversed)
        ag_V_neg(V, V, 3);
    *t = root;
    ag_V_copy(Q, P, 3);
    ag_V_copy(V, T, 3);
    return 1;
}

ag_spline* ag_bs_fit_pcrv(ag_fit_pt_fn fn, void* data, int* error, double ta, double tb, double tol)
{
    int local = 0;
    int* err = error ? error : &local;
    *err = 0;
    if (!fn || !std::isfinite(ta) || !std::isfinite(tb) || !(tol > 0)) {
        *err = 5;
        return nullptr;
    }
    Fitting fit{fn, data, tb < ta, 3};
    return fitCubic(fit, err, ta, tb, tol, 0);
}

ag_spline* ag_crv_fit_uv_span(ag_spline* bez, const double* N, int* error, double ta, double tb, double tol)
{
    int local = 0;
    int* err = error ? error : &local;
    *err = 0;
    if (!bez || (bez->dim != 2 && bez->dim != 3) || (bez->dim == 3 && !N) || !std::isfinite(ta) ||
        !std::isfinite(tb) || !(tol > 0)) {
        *err = 3;
        return nullptr;
    }
    Fitting fit{splinePoint, bez, tb < ta, bez->dim};
    return fitConic(fit, bez->dim == 3 ? N : nullptr, err, ta, tb, tol, 0);
}

namespace {

// Inserts a knot wherever the spline's coordinate along d turns inside a
// span; false when the turning points cannot be found.
bool knotsAtTurns(ag_spline* bs, const double* d)
{
    ag_bs_pt* list = nullptr;
    int err = 0;
    ag_ext_dir_bs(d, bs, &list, &err, AG_tol_knot);
    if (err)
        return false;
    std::vector<double> turns;
    if (list) {
        ag_bs_pt* p = list;
        do {
            turns.push_back(p->t);
            p = p->next;
        } while (p && p != list);
    }
    ag_db_bs_pt(&list);
    for (double t : turns)
        if (!ag_q_bs_at_knot(bs, t))
            ag_bs_add_knot(1, bs, t, AG_tol_knot);
    return true;
}

// The straight piece of a degree-1 uv span on a plane.
ag_spline* onPlane(ag_surface* srf, ag_spline* bez, double a, double b, double d)
{
    double ends[2][3];
    for (int i = 0; i < 2; ++i) {
        double uv[2] = {}, N[3];
        if (ag_eval_bs_0(bez, uv, i == 0 ? a : b) < 0 || ag_eval_srf_0_n(srf, ends[i], N, uv[0], uv[1]) < 0)
            return nullptr;
        if (d != 0)
            ag_V_ApbB(ends[i], N, ends[i], 3, d);
    }
    return ag_bs_line_2pt(ends[0], ends[1], 3);
}

} // namespace

ag_curve* ag_crv_fit_bs_uv(ag_spline* bs, ag_surface* srf, int* error, double tol, double d)
{
    int local = 0;
    int* err = error ? error : &local;
    *err = 0;
    if (!bs || ag_get_form_bs(bs) < 0 || (srf && bs->dim != 2) || (!srf && bs->dim != 2 && bs->dim != 3) ||
        !(tol > 0) || !std::isfinite(d))
        return nullptr;
    const double du[3] = {1, 0, 0}, dv[3] = {0, 1, 0};
    if (!knotsAtTurns(bs, du) || !knotsAtTurns(bs, dv))
        *err = 1;
    ag_curve* crv = ag_bld_crv(srf ? 3 : bs->dim);
    if (!crv) {
        *err = 2;
        return nullptr;
    }
    const double up[3] = {0, 0, 1};
    const bool plane = srf && ag_get_srf_type(srf) == AG_SRF_PLANE;
    int pieces = 0;
    for (ag_cnode* n = bs->node0; n && n != bs->noden; n = n->next) {
        const double a = *n->t, b = *n->next->t;
        if (b - a <= AG_tol_knot)
            continue;
        bs->node = n;
        ag_spline* bez = ag_bs_sp_to_Bez(bs, nullptr);
        if (!bez) {
            *err = 2;
            continue;
        }
        ag_bs_chv_ln(bez, a, b);
        ag_spline* piece = nullptr;
        int e = 0;
        if (!srf) {
            piece = ag_crv_fit_uv_span(bez, bs->dim == 3 ? up : nullptr, &e, a, b, tol);
            if (e)
                *err = 2;
        } else if (plane && bez->degree == 1) {
            piece = onPlane(srf, bez, a, b, d);
        } else {
            ag_fit_uv_data data{bez, srf, d};
            piece = ag_bs_fit_pcrv(d == 0 ? ag_fit_uv_srf_pt : ag_fit_uv_off_pt, &data, &e, a, b, tol);
            if (e && e != 8)
                *err = 2;
        }
        ag_Bez_ret(&bez);
        if (!piece) {
            if (e != 8)
                *err = 2;
            continue;
        }
        ag_bs_chv_ln(piece, a, b);
        ag_crv_app_bs(crv, piece);
        ++pieces;
    }
    if (pieces == 0) {
        ag_delete(&crv);
        *err = 2;
        return nullptr;
    }
    ag_crv_merge_bs_G1(crv);
    ag_set_form_crv_invalid(crv);
    return crv;
}
