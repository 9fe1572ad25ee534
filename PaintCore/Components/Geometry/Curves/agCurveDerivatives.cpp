#include "agCurveDerivatives.h"

#include "agCpList.h"
#include "agVector.h"

#include <algorithm>

namespace {

constexpr int kHighest = 4;

// The vectors of the chain's first count points; false when one is missing.
bool vectorsOf(ag_cpoint* chain, int count, double** v)
{
    for (int k = 0; k < count; ++k, chain = chain->next) {
        if (!chain || !chain->point)
            return false;
        v[k] = chain->point;
    }
    return true;
}

} // namespace

int ag_der1_crv_xy(ag_cpoint* C, int n, const double* O, const double* X, const double* Y, double* out,
                   double value, double* inverse, int dim)
{
    if (n > kHighest || !O || !X)
        return -1;
    if (n < 0) {
        if (inverse)
            inverse[0] = value - ag_v_dot(O, X, dim);
        return 0;
    }
    double* Ck[kHighest + 1];
    if (!Y || !out || !vectorsOf(C, n + 1, Ck))
        return -1;
    double x[kHighest + 1] = {}, y[kHighest + 1] = {};
    for (int k = 0; k <= n; ++k) {
        x[k] = ag_v_dot(Ck[k], X, dim);
        y[k] = ag_v_dot(Ck[k], Y, dim);
    }
    x[0] -= ag_v_dot(O, X, dim);
    y[0] -= ag_v_dot(O, Y, dim);
    if (n >= 1 && x[1] == 0.0)
        return -1;

    // The inverse function t(x), by differentiating x(t(x)) = x.
    double c[kHighest + 1] = {x[0]};
    if (n >= 1)
        c[1] = 1.0 / x[1];
    if (n >= 2)
        c[2] = -x[2] / (x[1] * x[1] * x[1]);
    if (n >= 3)
        c[3] = (3.0 * x[2] * x[2] - x[1] * x[3]) / (x[1] * x[1] * x[1] * x[1] * x[1]);
    if (n >= 4)
        c[4] = -(x[4] * c[1] * c[1] * c[1] * c[1] + 6.0 * x[3] * c[1] * c[1] * c[2] + 3.0 * x[2] * c[2] * c[2] +
                 4.0 * x[2] * c[1] * c[3]) *
               c[1];
    if (inverse)
        std::copy(c, c + n + 1, inverse);

    // y(t(x)) by Faa di Bruno's formula, as power series: with g the Taylor
    // coefficients of t(x) - t and f those of y(t), the composition's k-th
    // coefficient is the sum over j of f_j times the k-th coefficient of g^j.
    double factorial[kHighest + 1] = {1.0};
    for (int k = 1; k <= kHighest; ++k)
        factorial[k] = factorial[k - 1] * k;
    double g[kHighest + 1] = {}, power[kHighest + 1] = {}, h[kHighest + 1] = {};
    for (int k = 1; k <= n; ++k)
        g[k] = c[k] / factorial[k];
    power[0] = 1.0;
    for (int j = 1; j <= n; ++j) {
        double next[kHighest + 1] = {};
        for (int a = 0; a <= n; ++a)
            for (int b = 1; a + b <= n; ++b)
                next[a + b] += power[a] * g[b];
        std::copy(next, next + kHighest + 1, power);
        for (int k = j; k <= n; ++k)
            h[k] += y[j] / factorial[j] * power[k];
    }
    out[0] = y[0];
    for (int k = 1; k <= n; ++k)
        out[k] = h[k] * factorial[k];
    return 0;
}

void ag_D_cv_prj_cv(ag_cpoint* P, ag_cpoint* Q, ag_cpoint* R, int n, int dim, int type, int* error)
{
    if (type != 1 || n < 0 || n > 2)
        return;
    double* p[3];
    double* q[4];
    double* r[3];
    if (!vectorsOf(P, n + 1, p) || !vectorsOf(Q, n + 2, q) || !vectorsOf(R, n + 1, r))
        return;
    if (error)
        *error = 0;
    ag_V_copy(p[0], r[0], dim);
    if (n == 0)
        return;
    const double c = ag_v_dot(p[1], q[1], dim);
    if (c == 0.0) {
        if (error)
            *error = 1;
        return;
    }
    // D = P_0 - Q_0 enters through (P_0 - Q_0).Q_k.
    const double s1 = (ag_v_len2(q[1], dim) - ag_v_difdot(p[0], q[0], q[2], dim)) / c;
    ag_V_aA(p[1], r[1], dim, s1);
    if (n == 1)
        return;
    // The second derivative of the constraint: the curvature of P enters with
    // the square of s'.
    double a = 0.0, b = 0.0;
    for (int i = 0; i < dim; ++i) {
        a += (s1 * s1 * p[2][i] - q[2][i]) * q[1][i];
        b += (s1 * p[1][i] - q[1][i]) * q[2][i];
    }
    const double s2 = -(a + 2.0 * b + ag_v_difdot(p[0], q[0], q[3], dim)) / c;
    ag_V_aApbB(p[2], p[1], r[2], dim, s1 * s1, s2);
}
