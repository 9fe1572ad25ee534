/*
 * Evaluates a span whose nodes hold power-basis coefficients in place of control points, node0
 * carrying the constant term. The parameter is first mapped to a local u, with s = du/dt to bring
 * derivatives back to t. ag_eval_pow gives any number of orders and hands precision forms to
 * ag_eval_span; ag_eval_pow_dP gives the first derivative alone and goes through ag_eval_pow when
 * the spline is rational. The Taylor sum at the end works on plain numbers and is independent of
 * the rest.
 */
#include "agEvalPower.h"

#include "agCpList.h"
#include "agEvalSpan.h"
#include "agLimits.h"
#include "agPrecisionForm.h"
#include "agScratch.h"
#include "agSpline.h"
#include "agTolerance.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::size_t kStackDoubles = 65536 / sizeof(double);

// The local parameter u and the scale s = du/dt of the span; a span shorter than
// AG_tol_mach is taken as the unit interval.
void localParameter(const ag_spline* bs, double t0, double t1, double t, double* u, double* s)
{
    // Knots 2 and 6 with t = 3 give s = 0.25 and u = 0.25. For AG_POWER01 t is already the local
    // parameter, so it passes unchanged.
    if (bs->ctype != AG_POWER01 && std::fabs(t1 - t0) > AG_tol_mach) {
        *s = 1.0 / (t1 - t0);
        *u = (t - t0) * *s;
    } else {
        *s = 1.0;
        *u = t;
    }
}

// The coefficient nodes a_0 .. a_m: node0 and the m nodes after it.
bool coefficients(const ag_spline* bs, double* W, int pointSize)
{
    const ag_cnode* n = bs->node0;
    for (int k = 0; k <= bs->degree; ++k, n = n->next) {
        if (!n || !n->Pw)
            return false;
        std::copy(n->Pw, n->Pw + pointSize, W + k * pointSize);
    }
    return true;
}

// A precision form evaluates itself over the span's knots; for type 102 the
// parameter and the derivatives are carried over from the unit interval.
int precise(double t, int nd, ag_spline* bs, ag_cpoint* out, double t0, double t1)
{
    if (bs->ctype != AG_POWER01)
        return ag_eval_span(t, nd, bs, out);
    // With knots 2 and 6, t = 0.25 is evaluated at 3. By the chain rule the k-th derivative then
    // grows by the k-th power of the span length: 1, 4, 16.
    const int result = ag_eval_span(t0 + t * (t1 - t0), nd, bs, out);
    double scale = 1.0;
    ag_cpoint* p = out;
    for (int k = 0; k <= nd && p; ++k, p = p->next, scale *= t1 - t0)
        if (p->point)
            for (int i = 0; i < bs->dim; ++i)
                p->point[i] *= scale;
    return result;
}

} // namespace

int ag_eval_pow(double t, int nd, ag_spline* bs, ag_cpoint* out)
{
    if (!bs || !std::isfinite(t) || !bs->node0 || !bs->node0->next || !bs->node0->t || !bs->node0->next->t)
        return -1;
    const double t0 = *bs->node0->t, t1 = *bs->node0->next->t;
    nd = std::max(nd, 0);
    if (ag_q_bs_prc(bs))
        return precise(t, nd, bs, out, t0, t1) == 0 ? 0 : -1;

    const int m = bs->degree;
    const int dim = bs->dim;
    const bool rational = bs->rat != 0;
    const int pointSize = dim + (rational ? 1 : 0);
    // The rows must hold all the coefficients as well as all the orders asked for, whichever is
    // more; the weights follow behind them.
    const int top = std::max(m, nd);
    agScratch<double, kStackDoubles> work(std::size_t(top + 1) * std::size_t(pointSize) + std::size_t(nd + 1));
    if (!work.ok())
        return -1;
    double* Wv = work.data();
    double* weights = Wv + (top + 1) * pointSize;
    auto W = [&](int k) { return Wv + k * pointSize; };
    if (!coefficients(bs, Wv, pointSize))
        return -1;
    double u, s;
    localParameter(bs, t0, t1, t, &u, &s);

    // Repeated nested multiplication: afterwards W(k) is the k-th Taylor
    // coefficient at u.
    const int orders = std::min(nd, m);
    // For 1 + 2u + 3u^2 at u = 2, the first pass turns 1, 2, 3 into 17, 8, 3 and the second gives
    // 17, 14, 3: the value, the first derivative and half the second.
    for (int pass = 0; pass <= orders; ++pass)
        for (int j = m; j > pass; --j)
            for (int i = 0; i < pointSize; ++i)
                W(j - 1)[i] += W(j)[i] * u;
    // The factor grows to k! times s^k, turning a Taylor coefficient in u into a derivative in t;
    // s = 0.25 gives 0.125 for k = 2.
    double factor = 1.0;
    for (int k = 1; k <= orders; ++k) {
        factor *= double(k) * s;
        for (int i = 0; i < pointSize; ++i)
            W(k)[i] *= factor;
    }
    // Orders above the degree vanish, but the quotient rule still reads these rows, since a
    // rational curve's higher derivatives need not be zero.
    for (int k = m + 1; k <= nd; ++k)
        std::fill(W(k), W(k) + pointSize, 0.0);

    if (rational) {
        for (int k = 0; k <= nd; ++k)
            weights[k] = W(k)[dim];
        // A weight near zero is replaced by a divisor of 1 to avoid dividing by it.
        const double inverse = std::fabs(weights[0]) < AG_tol_mach ? 1.0 : 1.0 / weights[0];
        AGI_quotient_rule(Wv, pointSize, weights, nd, dim, inverse);
    }
    ag_cpoint* p = out;
    for (int k = 0; k <= nd && p; ++k, p = p->next)
        if (p->point)
            std::copy(W(k), W(k) + dim, p->point);
    return 0;
}

int ag_eval_pow_dP(ag_spline* bs, double* D1, double t)
{
    if (!bs)
        return -1;
    // The quotient rule needs the position as well, so a two-point chain is evaluated and the
    // position dropped.
    if (bs->rat != 0) {
        agScratch<double, 32> position(std::size_t(bs->dim + 1));
        if (!position.ok())
            return -1;
        ag_cpoint second = {nullptr, nullptr, D1};
        ag_cpoint first = {&second, nullptr, position.data()};
        second.prev = &first;
        return ag_eval_pow(t, 1, bs, &first);
    }
    if (!std::isfinite(t) || !bs->node0 || !bs->node0->next || !bs->node0->t || !bs->node0->next->t)
        return -1;
    const int m = bs->degree;
    const int dim = bs->dim;
    const ag_cnode* coefficient[AG_MAX_DEGREE + 1];
    if (m < 1 || m > AG_MAX_DEGREE)
        return -1;
    const ag_cnode* n = bs->node0;
    for (int k = 0; k <= m; ++k, n = n->next) {
        if (!n || !n->Pw)
            return -1;
        coefficient[k] = n;
    }
    double u, s;
    localParameter(bs, *bs->node0->t, *bs->node0->next->t, t, &u, &s);
    if (!D1)
        return 0;
    // Nested multiplication on the derivative: degree 3 gives ((3 a3 u + 2 a2) u + a1) s. Degree 1
    // is taken apart because D already holds a1 and would be counted twice.
    for (int i = 0; i < dim; ++i) {
        double D = m * coefficient[m]->Pw[i];
        for (int j = m - 1; j >= 2; --j)
            D = D * u + j * coefficient[j]->Pw[i];
        D1[i] = m == 1 ? coefficient[1]->Pw[i] * s : (D * u + coefficient[1]->Pw[i]) * s;
    }
    return 0;
}

double ag_eval_taylor_fn_0(const double* c, int n, double x)
{
    if (!c || n < 0)
        return 0.0;
    double value = c[n];
    // The c[i] are derivatives at 0, and dividing by i at each step builds up the factorials. For
    // c = 1, 2, 3 and x = 2 the value runs 3, 5, 11, which is 1 + 2*2 + 3*4/2.
    for (int i = n; i >= 1; --i)
        value = value * x / i + c[i - 1];
    return value;
}
