#include "agDerivativeAlgebra.h"

#include "agBinomial.h"
#include "agCpList.h"
#include "agCurveDerivatives.h"
#include "agHooks.h"
#include "agLimits.h"
#include "agMatrix.h"
#include "agSolve.h"
#include "agSurfaceRecords.h"
#include "agSurfaceSetters.h"
#include "agTolerance.h"
#include "agVector.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kErrorOccurrence = 1;
constexpr int kErrorClass = 904;
constexpr int kErrorSeverity = 2;
// The chain rule of curves on surfaces goes to this order.
constexpr int kChainOrder = 4;

const double kZero[AG_MAX_DIM] = {};

// The vector of derivative (i, j) of a grid: i steps along unext after j along
// vnext; null where the grid has none.
double* node(ag_spnode* g, int i, int j)
{
    for (; g && j > 0; --j)
        g = g->vnext;
    for (; g && i > 0; --i)
        g = g->unext;
    return g ? g->P : nullptr;
}
const double* input(ag_spnode* g, int i, int j)
{
    const double* P = node(g, i, j);
    return P ? P : kZero;
}

bool inSet(int i, int j, int a, int b)
{
    return i <= a && j <= b && i + j <= std::max(a, b);
}

double binom(int n, int k)
{
    return AG_binom[n][k];
}

double* point(ag_cpoint* list, int k)
{
    for (; list && k > 0; --k)
        list = list->next;
    return list ? list->point : nullptr;
}

void report(int code, int* error)
{
    ag_error(code, kErrorOccurrence, kErrorClass, kErrorSeverity, error);
}

bool sqrtRows(double* const* f, double* const* q, int a, int b, int* error)
{
    if (!(f[0][0] >= AG_tol_mach)) {
        report(AG_ERR_D2_SQRT, error);
        return false;
    }
    const double q00 = std::sqrt(f[0][0]);
    q[0][0] = q00;
    const int M = std::max(a, b);
    for (int t = 1; t <= M; ++t)
        for (int i = std::max(0, t - b); i <= std::min(a, t); ++i) {
            const int j = t - i;
            double s = f[i][j];
            for (int k = 0; k <= i; ++k)
                for (int l = 0; l <= j; ++l)
                    if ((k != 0 || l != 0) && (k != i || l != j))
                        s -= binom(i, k) * binom(j, l) * q[k][l] * q[i - k][j - l];
            q[i][j] = s / (2.0 * q00);
        }
    return true;
}

bool quotient(ag_spnode* A, double* const* f, ag_spnode* R, int a, int b, int dim, int* error)
{
    const double f00 = f[0][0];
    if (!(std::fabs(f00) >= (ag_v_len1(input(A, 0, 0), dim) + AG_tol_mach) * AG_tol_mach)) {
        report(AG_ERR_D2_DIVIDE, error);
        return false;
    }
    for (int i = 0; i <= a; ++i)
        for (int j = 0; j <= b; ++j) {
            double* out = node(R, i, j);
            if (!inSet(i, j, a, b) || !out)
                continue;
            double X[AG_MAX_DIM];
            ag_V_copy(input(A, i, j), X, dim);
            for (int k = 0; k <= i; ++k)
                for (int l = 0; l <= j; ++l)
                    if (k != 0 || l != 0)
                        ag_V_meq(input(R, i - k, j - l), X, dim, binom(i, k) * binom(j, l) * f[k][l]);
            ag_V_aA(X, out, dim, 1.0 / f00);
        }
    return true;
}

// A work grid of orders up to N, linked as a full rectangle, with its scalar
// rows.
template <int N>
struct WorkGrid
{
    ag_spnode nodes[(N + 1) * (N + 1)];
    double vectors[(N + 1) * (N + 1)][3];
    double values[N + 1][N + 1];
    double* rows[N + 1];

    WorkGrid()
    {
        std::memset(vectors, 0, sizeof vectors);
        std::memset(values, 0, sizeof values);
        for (int j = 0; j <= N; ++j) {
            rows[j] = values[j];
            for (int i = 0; i <= N; ++i) {
                ag_spnode& n = nodes[j * (N + 1) + i];
                n.unext = i < N ? &nodes[j * (N + 1) + i + 1] : nullptr;
                n.uprev = i > 0 ? &nodes[j * (N + 1) + i - 1] : nullptr;
                n.vnext = j < N ? &nodes[(j + 1) * (N + 1) + i] : nullptr;
                n.vprev = j > 0 ? &nodes[(j - 1) * (N + 1) + i] : nullptr;
                n.P = vectors[j * (N + 1) + i];
            }
        }
    }
    ag_spnode* grid() { return nodes; }
};

// The m-th derivative along the curve of G(u(t), v(t)), where G's derivative
// (p, q) is S's (p + di, q + dj) and u[k], v[k] are the curve's k-th
// derivatives (k = 1 .. m): m! times the coefficient of t^m in the Taylor
// series of G composed with the series of u and v.
void compose(ag_spnode* S, int di, int dj, const double* u, const double* v, int m, int dim, double* out)
{
    if (m == 0) {
        ag_V_copy(input(S, di, dj), out, dim);
        return;
    }
    // Taylor coefficients of (u - u0)^p and (v - v0)^q, p, q <= m.
    double pu[kChainOrder + 1][kChainOrder + 1] = {}, pv[kChainOrder + 1][kChainOrder + 1] = {};
    pu[0][0] = pv[0][0] = 1.0;
    double factorial[kChainOrder + 1] = {1.0};
    for (int k = 1; k <= m; ++k)
        factorial[k] = factorial[k - 1] * k;
    for (int p = 1; p <= m; ++p)
        for (int k = 1; k <= m; ++k)
            for (int s = 1; s <= k; ++s) {
                pu[p][k] += pu[p - 1][k - s] * u[s] / factorial[s];
                pv[p][k] += pv[p - 1][k - s] * v[s] / factorial[s];
            }
    ag_V_zero(out, dim);
    for (int p = 0; p <= m; ++p)
        for (int q = 0; p + q <= m; ++q) {
            if (p + q == 0)
                continue;
            double c = 0.0;
            for (int k = 0; k <= m; ++k)
                c += pu[p][k] * pv[q][m - k];
            if (c != 0.0)
                ag_V_peq(input(S, p + di, q + dj), out, dim, factorial[m] * c / (factorial[p] * factorial[q]));
        }
}

} // namespace

void ag_D2_AxB(ag_spnode* A, ag_spnode* B, ag_spnode* R, int a, int b)
{
    for (int i = 0; i <= a; ++i)
        for (int j = 0; j <= b; ++j) {
            double* out = node(R, i, j);
            if (!inSet(i, j, a, b) || !out)
                continue;
            double X[3] = {0.0, 0.0, 0.0}, Y[3];
            for (int k = 0; k <= i; ++k)
                for (int l = 0; l <= j; ++l) {
                    ag_V_AxB(input(A, k, l), input(B, i - k, j - l), Y);
                    ag_V_peq(Y, X, 3, binom(i, k) * binom(j, l));
                }
            ag_V_copy(X, out, 3);
        }
}

void ag_D2_len2(ag_spnode* A, double* const* q, int a, int b, int dim)
{
    for (int i = 0; i <= a; ++i)
        for (int j = 0; j <= b; ++j) {
            if (!inSet(i, j, a, b))
                continue;
            double s = 0.0;
            for (int k = 0; k <= i; ++k)
                for (int l = 0; l <= j; ++l)
                    s += binom(i, k) * binom(j, l) * ag_v_dot(input(A, k, l), input(A, i - k, j - l), dim);
            q[i][j] = s;
        }
}

void ag_D2_sqrt(double* const* f, double* const* q, int a, int b, int* error)
{
    sqrtRows(f, q, a, b, error);
}

void ag_D2_Adf(ag_spnode* A, double* const* f, ag_spnode* R, int a, int b, int dim, int* error)
{
    quotient(A, f, R, a, b, dim, error);
}

void ag_D2_off(ag_spnode* S, int reverse, ag_spnode* R, int a, int b, int* error, double d)
{
    if (!S || std::max(a, b) > AG_D2_MAX_ORDER || a < 0 || b < 0) {
        if (error)
            *error = 1;
        return;
    }
    WorkGrid<AG_D2_MAX_ORDER> W, N;
    ag_D2_AxB(S->unext, S->vnext, W.grid(), a, b);
    ag_D2_len2(W.grid(), W.rows, a, b, 3);
    if (!sqrtRows(W.rows, N.rows, a, b, error) || !quotient(W.grid(), N.rows, N.grid(), a, b, 3, error))
        return;
    if (reverse)
        d = -d;
    for (int i = 0; i <= a; ++i)
        for (int j = 0; j <= b; ++j) {
            double* out = node(R, i, j);
            if (inSet(i, j, a, b) && out)
                ag_V_ApbB(input(S, i, j), input(N.grid(), i, j), out, 3, d);
        }
}

void ag_D2_crv_srf(ag_cpoint* uv, ag_spnode* S, ag_cpoint* R, int n, int dim)
{
    if (dim < 1 || dim > AG_MAX_DIM)
        return;
    double u[kChainOrder + 1] = {}, v[kChainOrder + 1] = {};
    for (int k = 1; k <= std::min(n, kChainOrder); ++k)
        if (const double* c = point(uv, k)) {
            u[k] = c[0];
            v[k] = c[1];
        }
    for (int m = 0; m <= n; ++m)
        if (double* out = point(R, m)) {
            if (m <= kChainOrder)
                compose(S, 0, 0, u, v, m, dim, out);
            else
                ag_V_zero(out, dim);
        }
}

int ag_D2_inv2(ag_spnode* F, ag_spnode* G)
{
    const double* Fu = input(F, 1, 0);
    const double* Fv = input(F, 0, 1);
    const double a = Fu[0], b = Fu[1], c = Fv[0], d = Fv[1];
    const double e = a * d - b * c;
    if (e == 0.0)
        return 1;
    double* Gx = node(G, 1, 0);
    double* Gy = node(G, 0, 1);
    const double ux = d / e, vx = -b / e, uy = -c / e, vy = a / e;
    if (Gx)
        ag_V_set2(Gx, ux, vx);
    if (Gy)
        ag_V_set2(Gy, uy, vy);

    // Each component g of the inverse satisfies g(F(u, v)) = u (or v): its
    // second derivatives solve the twice differentiated identity.
    const double* Fuu = input(F, 2, 0);
    const double* Fuv = input(F, 1, 1);
    const double* Fvv = input(F, 0, 2);
    const double gradient[2][2] = {{ux, uy}, {vx, vy}};
    double second[2][3];
    for (int g = 0; g < 2; ++g) {
        double M[3][3] = {{a * a, 2.0 * a * b, b * b}, {a * c, a * d + b * c, b * d}, {c * c, 2.0 * c * d, d * d}};
        double* rows[3] = {M[0], M[1], M[2]};
        const double gx = gradient[g][0], gy = gradient[g][1];
        double rhs[3] = {-(gx * Fuu[0] + gy * Fuu[1]), -(gx * Fuv[0] + gy * Fuv[1]), -(gx * Fvv[0] + gy * Fvv[1])};
        if (ag_slv_nxn(rows, rhs, second[g], 3) != 1)
            return 1;
    }
    double* targets[3] = {node(G, 2, 0), node(G, 1, 1), node(G, 0, 2)};
    for (int k = 0; k < 3; ++k)
        if (targets[k])
            ag_V_set2(targets[k], second[0][k], second[1][k]);
    return 0;
}

void ag_der2_srf_tan_fr(ag_spnode* S, const double* p, const double* q, const double* n, double* const* f)
{
    alignas(double) unsigned char frameBuffer[AG_SPTS2_BYTES] = {};
    alignas(double) unsigned char inverseBuffer[AG_SPTS2_BYTES] = {};
    ag_spnode* A = ag_init_spts2(frameBuffer);
    ag_spnode* B = ag_init_spts2(inverseBuffer);
    const double* Su = input(S, 1, 0);
    const double* Sv = input(S, 0, 1);
    const double* Suu = input(S, 2, 0);
    const double* Suv = input(S, 1, 1);
    const double* Svv = input(S, 0, 2);
    ag_V_set3(node(A, 1, 0), ag_v_dot(p, Su, 3), ag_v_dot(q, Su, 3), 0.0);
    ag_V_set3(node(A, 0, 1), ag_v_dot(p, Sv, 3), ag_v_dot(q, Sv, 3), 0.0);
    ag_V_set3(node(A, 2, 0), ag_v_dot(p, Suu, 3), ag_v_dot(q, Suu, 3), ag_v_dot(n, Suu, 3));
    ag_V_set3(node(A, 1, 1), ag_v_dot(p, Suv, 3), ag_v_dot(q, Suv, 3), ag_v_dot(n, Suv, 3));
    ag_V_set3(node(A, 0, 2), ag_v_dot(p, Svv, 3), ag_v_dot(q, Svv, 3), ag_v_dot(n, Svv, 3));
    ag_D2_inv2(A, B);
    const double* X = node(B, 1, 0);  // (ux, vx)
    const double* Y = node(B, 0, 1);  // (uy, vy)
    const double nuu = ag_v_dot(n, Suu, 3), nuv = ag_v_dot(n, Suv, 3), nvv = ag_v_dot(n, Svv, 3);
    const double ux = X[0], vx = X[1], uy = Y[0], vy = Y[1];
    f[0][0] = f[0][1] = f[1][0] = 0.0;
    f[2][0] = nuu * ux * ux + 2.0 * nuv * ux * vx + nvv * vx * vx;
    f[1][1] = nuu * ux * uy + nuv * (ux * vy + vx * uy) + nvv * vx * vy;
    f[0][2] = nuu * uy * uy + 2.0 * nuv * uy * vy + nvv * vy * vy;
}

void ag_D_prj_cv_sf_nm(ag_cpoint* K, ag_spnode* S, ag_cpoint* uv, ag_cpoint* P, ag_cpoint* r, int a)
{
    a = std::clamp(a, 0, 3);
    const double* S0 = input(S, 0, 0);
    const double* Su = input(S, 1, 0);
    const double* Sv = input(S, 0, 1);
    const double* Suu = input(S, 2, 0);
    const double* Suv = input(S, 1, 1);
    const double* Svv = input(S, 0, 2);
    double Kd[4][3], Sd[4][3], Sud[4][3], Svd[4][3], rd[4][3];
    double u[kChainOrder + 1] = {}, v[kChainOrder + 1] = {};
    for (int k = 0; k <= a; ++k)
        ag_V_copy(point(K, k) ? point(K, k) : kZero, Kd[k], 3);
    ag_V_copy(S0, Sd[0], 3);
    ag_V_copy(Su, Sud[0], 3);
    ag_V_copy(Sv, Svd[0], 3);
    ag_V_AmB(S0, Kd[0], rd[0], 3);
    // The conditions r . Su = r . Sv = 0 differentiated k times are linear in
    // the k-th derivatives of u and v, always through the same matrix.
    const double m11 = ag_v_dot(Su, Su, 3) + ag_v_dot(rd[0], Suu, 3);
    const double m12 = ag_v_dot(Su, Sv, 3) + ag_v_dot(rd[0], Suv, 3);
    const double m22 = ag_v_dot(Sv, Sv, 3) + ag_v_dot(rd[0], Svv, 3);
    for (int k = 1; k <= a; ++k) {
        compose(S, 0, 0, u, v, k, 3, Sd[k]);
        compose(S, 1, 0, u, v, k, 3, Sud[k]);
        compose(S, 0, 1, u, v, k, 3, Svd[k]);
        ag_V_AmB(Sd[k], Kd[k], rd[k], 3);
        double c1 = ag_v_dot(rd[k], Su, 3) + ag_v_dot(rd[0], Sud[k], 3);
        double c2 = ag_v_dot(rd[k], Sv, 3) + ag_v_dot(rd[0], Svd[k], 3);
        for (int j = 1; j < k; ++j) {
            c1 += binom(k, j) * ag_v_dot(rd[k - j], Sud[j], 3);
            c2 += binom(k, j) * ag_v_dot(rd[k - j], Svd[j], 3);
        }
        double X[2];
        ag_slv_2x2(X, m11, m12, -c1, m12, m22, -c2);
        u[k] = X[0];
        v[k] = X[1];
        ag_V_peq(Su, Sd[k], 3, u[k]);
        ag_V_peq(Sv, Sd[k], 3, v[k]);
        ag_V_aA_4sum(Suu, Suv, Sud[k], kZero, Sud[k], 3, u[k], v[k], 1.0, 0.0);
        ag_V_aA_4sum(Suv, Svv, Svd[k], kZero, Svd[k], 3, u[k], v[k], 1.0, 0.0);
        ag_V_AmB(Sd[k], Kd[k], rd[k], 3);
    }
    for (int k = 0; k <= a; ++k) {
        if (double* out = k > 0 ? point(uv, k) : nullptr)
            ag_V_set2(out, u[k], v[k]);
        if (double* out = point(P, k))
            ag_V_copy(Sd[k], out, 3);
        if (double* out = point(r, k))
            ag_V_copy(rd[k], out, 3);
    }
}

void ag_D_sxs(ag_spnode* S1, ag_spnode* S2, ag_cpoint* P, const double* q, int a, int* error)
{
    if (error)
        *error = 0;
    double* P0 = point(P, 0);
    const double* A = input(S1, 0, 0);
    if (a <= 0) {
        if (P0)
            ag_V_mid(A, input(S2, 0, 0), P0, 3);
        return;
    }
    if (P0)
        ag_V_copy(A, P0, 3);
    if (!q)
        return;
    const double* S1u = input(S1, 1, 0);
    const double* S1v = input(S1, 0, 1);
    const double* S2u = input(S2, 1, 0);
    const double* S2v = input(S2, 0, 1);
    double M[4][4], I[4][4];
    for (int c = 0; c < 3; ++c) {
        M[c][0] = S1u[c];
        M[c][1] = S1v[c];
        M[c][2] = -S2u[c];
        M[c][3] = -S2v[c];
    }
    M[3][0] = ag_v_dot(q, S1u, 3);
    M[3][1] = ag_v_dot(q, S1v, 3);
    M[3][2] = M[3][3] = 0.0;
    double* rows[4] = {M[0], M[1], M[2], M[3]};
    double* inverse[4] = {I[0], I[1], I[2], I[3]};
    double determinant;
    const int code = ag_M_inv(rows, 4, inverse, &determinant);
    if (error)
        *error = code;
    if (code != 0)
        return;

    // First order: the two surface points move together, q . P' = 1.
    double x1[4];
    for (int k = 0; k < 4; ++k)
        x1[k] = I[k][3];
    if (double* P1 = point(P, 1))
        ag_V_aApbB(S1u, S1v, P1, 3, x1[0], x1[1]);
    if (a < 2)
        return;
    // Second order: the same system, with the curvature terms of both sides.
    double o1[3], o2[3];
    ag_V_aApbBpcC(input(S1, 2, 0), input(S1, 1, 1), input(S1, 0, 2), o1, 3, x1[0] * x1[0], 2.0 * x1[0] * x1[1],
                  x1[1] * x1[1]);
    ag_V_aApbBpcC(input(S2, 2, 0), input(S2, 1, 1), input(S2, 0, 2), o2, 3, x1[2] * x1[2], 2.0 * x1[2] * x1[3],
                  x1[3] * x1[3]);
    const double rhs[4] = {o2[0] - o1[0], o2[1] - o1[1], o2[2] - o1[2], -ag_v_dot(q, o1, 3)};
    double x2[4];
    for (int k = 0; k < 4; ++k)
        x2[k] = ag_v_dot(I[k], rhs, 4);
    if (double* P2 = point(P, 2))
        ag_V_aApbBpC(S1u, S1v, o1, P2, 3, x2[0], x2[1]);
}

void ag_D_sxs_prj_cv(ag_spnode* S1, ag_spnode* S2, ag_cpoint* C, ag_cpoint* P, int a, int* error)
{
    if (a >= 3) {
        if (error)
            *error = 2;
        return;
    }
    int local = 0;
    int* status = error ? error : &local;
    const double* q = point(C, 1);
    double values[3][3];
    ag_cpoint chain[3];
    for (int k = 0; k < 3; ++k)
        chain[k] = ag_cpoint{k < 2 ? &chain[k + 1] : nullptr, k > 0 ? &chain[k - 1] : nullptr, values[k]};
    ag_D_sxs(S1, S2, chain, q ? q : kZero, std::max(a, 0), status);
    if (*status != 0)
        return;
    ag_D_cv_prj_cv(chain, C, P, std::max(a, 0), 3, 1, status);
}
