#include "agCompactSurfaceEval.h"

#include "agBinomial.h"
#include "agHooks.h"
#include "agProcess.h"
#include "agTolerance.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace qoAG {

qo::vector<agCompactSurfaceEval*> evalCache;

namespace {

bool sm_cleanupLogged = false;

// The library's clean-up: the pooled workspaces go with the pool's contents.
void freeSurfaceEvalCache()
{
    for (agCompactSurfaceEval* ws : evalCache)
        delete ws;
    evalCache.clear();
    sm_cleanupLogged = false;
}

void assertSetupThread()
{
    assert(ag_q_setup_thread() && "the geometry library runs on the thread that set it up");
}

// T(d): where the derivatives of total order d begin in the triangular order.
int triangle(int d)
{
    return d * (d + 1) / 2;
}

// p = a * q + (1 - a) * p on the first D values.
template <int D>
void blend(double* p, const double* q, double a)
{
    const double b = 1.0 - a;
    for (int c = 0; c < D; ++c)
        p[c] = a * q[c] + b * p[c];
}

// p = (p - q) * f on the first D values.
template <int D>
void difference(double* p, const double* q, double f)
{
    for (int c = 0; c < D; ++c)
        p[c] = (p[c] - q[c]) * f;
}

template <int D>
void zero(double* p)
{
    for (int c = 0; c < D; ++c)
        p[c] = 0.0;
}

// The kernel on D values a point; MU and MV fix the degrees at compile time,
// or are 0 to take the workspace's.  Knot intervals below AG_tol_knot2 blend
// to the upper point and give no derivative.
template <int D, int MU, int MV>
void kernel(agCompactSurfaceEval& ws, int nd)
{
    const int mu = MU > 0 ? MU : ws.mu;
    const int mv = MV > 0 ? MV : ws.mv;
    const double u = ws.paramU, v = ws.paramV;
    const double* ku = ws.uKnotWork;
    const double* kv = ws.vKnotWork;
    const double tol = AG_tol_knot2;
    const int k = std::min(nd, mu), l = std::min(nd, mv);

    // De Boor along u, on every column.
    for (int r = 1; r <= mu; ++r)
        for (int t = 0; t <= mu - r; ++t) {
            const double lo = ku[t + r - mu], hi = ku[t + 1];
            const double a = std::fabs(hi - lo) < tol ? 1.0 : (u - lo) / (hi - lo);
            for (int s = 0; s <= mv; ++s)
                blend<D>(ws.point(t, s), ws.point(t + 1, s), a);
        }
    // De Boor along v, on the rows the u derivatives need.
    for (int r = 1; r <= mv; ++r)
        for (int s = 0; s <= mv - r; ++s) {
            const double lo = kv[s + r - mv], hi = kv[s + 1];
            const double b = std::fabs(hi - lo) < tol ? 1.0 : (v - lo) / (hi - lo);
            for (int t = 0; t <= k; ++t)
                blend<D>(ws.point(t, s), ws.point(t, s + 1), b);
        }
    // Rows 0 .. mu now hold the last values of the u scheme at each position;
    // their differences towards the knots beyond u are the u derivatives.
    for (int i = 1; i <= k; ++i)
        for (int t = k; t >= i; --t) {
            const double h = ku[t + 1 - i] - u;
            const double f = std::fabs(h) < tol ? 0.0 : (mu - i + 1) / h;
            for (int s = 0; s <= std::min(mv, nd - t); ++s)
                difference<D>(ws.point(t, s), ws.point(t - 1, s), f);
        }
    for (int t = mu + 1; t <= nd; ++t)
        for (int s = 0; s <= nd - t; ++s)
            zero<D>(ws.point(t, s));
    for (int i = 1; i <= l; ++i)
        for (int s = l; s >= i; --s) {
            const double h = kv[s + 1 - i] - v;
            const double f = std::fabs(h) < tol ? 0.0 : (mv - i + 1) / h;
            for (int t = 0; t <= std::min(mu, nd - s); ++t)
                difference<D>(ws.point(t, s), ws.point(t, s - 1), f);
        }
    for (int s = mv + 1; s <= nd; ++s)
        for (int t = 0; t <= nd - s; ++t)
            zero<D>(ws.point(t, s));
}

template <int D>
void loadResult(agCompactSurfaceEval& ws, int nd, double** out)
{
    for (int i = 0; i <= nd; ++i)
        for (int j = 0; j <= nd - i; ++j)
            if (double* P = out[triangle(i + j) + j])
                std::copy(ws.point(i, j), ws.point(i, j) + D, P);
}

} // namespace

agCompactSurfaceEval::~agCompactSurfaceEval() = default;

void agCompactSurfaceEval::resize(int c)
{
    if (storage && capacity >= c)
        return;
    storage.reset();
    rows.reset();
    capacity = std::max(c, 1);
    storage.reset(new double[4 * (std::size_t(capacity) + std::size_t(capacity) * std::size_t(capacity))]);
    rows.reset(new double*[std::size_t(capacity)]);
    uKnotWork = storage.get() + capacity - 1;
    vKnotWork = storage.get() + 3 * capacity - 1;
    grid = storage.get() + 4 * capacity;
    rowStride = 4 * capacity;
    pointStride = 4;
    for (int i = 0; i < capacity; ++i)
        rows[i] = grid + i * rowStride;
}

void agCompactSurfaceEval::doEvaluation_3_3x3(int nd)
{
    kernel<3, 3, 3>(*this, nd);
}

void agCompactSurfaceEval::doEvaluation_3_5x5(int nd)
{
    kernel<3, 5, 5>(*this, nd);
}

void agCompactSurfaceEval::doEvaluation_3(int nd)
{
    kernel<3, 0, 0>(*this, nd);
}

void agCompactSurfaceEval::doEvaluation_4(int nd)
{
    kernel<4, 0, 0>(*this, nd);
}

void agCompactSurfaceEval::createNonRationalDerivatives(int nd)
{
    const double w = point(0, 0)[3];
    for (int order = 0; order <= nd; ++order)
        for (int i = order; i >= 0; --i) {
            const int j = order - i;
            double* S = point(i, j);
            for (int p = 0; p <= i; ++p)
                for (int q = 0; q <= j; ++q) {
                    if (p == 0 && q == 0)
                        continue;
                    const double f = ag_binom(i, p) * ag_binom(j, q) * point(p, q)[3];
                    const double* lower = point(i - p, j - q);
                    for (int c = 0; c < 3; ++c)
                        S[c] -= f * lower[c];
                }
            for (int c = 0; c < 3; ++c)
                S[c] /= w;
        }
}

void agCompactSurfaceEval::loadResult3(int nd, double** out)
{
    loadResult<3>(*this, nd, out);
}

void agCompactSurfaceEval::loadResult4(int nd, double** out)
{
    loadResult<4>(*this, nd, out);
}

void agCompactSurfaceEval::doEvaluation(int nd, double** out)
{
    if (dimh == 3 && mu == 5 && mv == 5)
        doEvaluation_3_5x5(nd);
    else if (dimh == 3 && mu == 3 && mv == 3)
        doEvaluation_3_3x3(nd);
    else if (dimh == 3)
        doEvaluation_3(nd);
    else
        doEvaluation_4(nd);
    if (rational)
        createNonRationalDerivatives(nd);
    if (dim == 3)
        loadResult3(nd, out);
    else
        loadResult4(nd, out);
}

agCompactSurfaceEval* getSurfaceEvalCtx(int mu, int mv, int dim, int dimh)
{
    assertSetupThread();
    agCompactSurfaceEval* ws = nullptr;
    if (ag_lock) {
        ag_lock();
        if (!evalCache.empty()) {
            ws = evalCache.back();
            evalCache.pop_back();
        }
        if (ag_unlock)
            ag_unlock();
    }
    if (!ws)
        ws = new agCompactSurfaceEval;
    ws->resize(std::max(mu, mv) + 1);
    ws->dim = dim;
    ws->dimh = dimh;
    ws->rational = dim < dimh;
    ws->mu = mu;
    ws->mv = mv;
    ws->uInterval = ws->vInterval = 0;
    return ws;
}

void returnSurfaceEvalCtx(agCompactSurfaceEval* ws)
{
    if (!ws)
        return;
    assertSetupThread();
    if (!ag_lock) {
        delete ws;
        return;
    }
    ag_lock();
    if (!sm_cleanupLogged)
        sm_cleanupLogged = ag_ws_log(freeSurfaceEvalCache) == 0;
    const bool pooled = sm_cleanupLogged;
    if (pooled)
        evalCache.push_back(ws);
    if (ag_unlock)
        ag_unlock();
    if (!pooled)
        delete ws;
}

} // namespace qoAG
