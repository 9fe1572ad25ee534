#include "agCompactSplineEval.h"

#include "agBinomial.h"
#include "agHooks.h"
#include "agProcess.h"
#include "agTolerance.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace qoAG {

qo::vector<agCompactSplineEval*> evalSplineCache;

namespace {

bool sm_cleanupLogged = false;

// The library's clean-up: the pooled workspaces go with the pool's contents.
void freeSplineEvalCache()
{
    for (agCompactSplineEval* ws : evalSplineCache)
        delete ws;
    evalSplineCache.clear();
    sm_cleanupLogged = false;
}

void assertSetupThread()
{
    assert(ag_q_setup_thread() && "the geometry library runs on the thread that set it up");
}

// Row operations for a row length known at compile time (N > 0) or not (0).
template <int N>
struct Rows
{
    int n;
    int size() const { return N > 0 ? N : n; }
    // r = a * s + (1 - a) * r
    void blend(double* r, const double* s, double a) const
    {
        const double b = 1.0 - a;
        for (int i = 0; i < size(); ++i)
            r[i] = a * s[i] + b * r[i];
    }
    // r = (r - s) * f
    void difference(double* r, const double* s, double f) const
    {
        for (int i = 0; i < size(); ++i)
            r[i] = (r[i] - s[i]) * f;
    }
};

template <int N>
void triangle(agCompactSplineEval& ws, int k)
{
    const Rows<N> row{ws.dimh};
    const int m = ws.degree;
    const double x = ws.param;
    double** rows = ws.rows.get();
    const double* knots = ws.knotWork;
    for (int r = 1; r <= m; ++r)
        for (int s = 0; s <= m - r; ++s) {
            const double lo = knots[s + r - m], hi = knots[s + 1];
            const double a = std::fabs(hi - lo) > AG_tol_mach ? (x - lo) / (hi - lo) : 1.0;
            row.blend(rows[s], rows[s + 1], a);
        }
    // rows[s] now holds the last value of the triangle at position s; their
    // differences towards the knots beyond x give the derivatives.
    for (int i = 1; i <= k; ++i)
        for (int s = k; s >= i; --s) {
            const double h = knots[s + 1 - i] - x;
            const double f = std::fabs(h) > AG_tol_mach ? (m - i + 1) / h : 0.0;
            row.difference(rows[s], rows[s - 1], f);
        }
}

} // namespace

agCompactSplineEval::~agCompactSplineEval() = default;

void agCompactSplineEval::resize(int count, int newDim, int newDimh)
{
    if (storage && rowCount >= count && dim == newDim && dimh == newDimh)
        return;
    storage.reset();
    rows.reset();
    rowCount = std::max(count, 1);
    dim = newDim;
    dimh = newDimh;
    storage.reset(new double[std::size_t(rowCount) * std::size_t(dimh + 2)]);
    rows.reset(new double*[std::size_t(rowCount)]);
    knotWork = storage.get() + rowCount - 1;
    pointWork = storage.get() + 2 * rowCount;
    for (int i = 0; i < rowCount; ++i)
        rows[i] = pointWork + i * dimh;
}

void agCompactSplineEval::eval(int k)
{
    switch (dimh) {
    case 3: triangle<3>(*this, k); break;
    case 4: triangle<4>(*this, k); break;
    default: triangle<0>(*this, k); break;
    }
}

void agCompactSplineEval::createNonRationalDerivatives(int k)
{
    const double w = rows[0][dim];
    if (w == 0.0)
        return;
    const double inverse = 1.0 / w;
    for (int c = 0; c < dim; ++c)
        rows[0][c] *= inverse;
    for (int i = 1; i <= k; ++i) {
        double* r = rows[i];
        for (int j = 1; j <= i; ++j) {
            const double f = ag_binom(i, j) * rows[j][dim];
            const double* lower = rows[i - j];
            for (int c = 0; c < dim; ++c)
                r[c] -= f * lower[c];
        }
        for (int c = 0; c < dim; ++c)
            r[c] *= inverse;
    }
}

void agCompactSplineEval::loadResult(int nd, int k, double** out)
{
    for (int i = 0; i <= k; ++i)
        if (out[i])
            std::copy(rows[i], rows[i] + dim, out[i]);
    for (int i = k + 1; i <= nd; ++i)
        if (out[i])
            std::fill(out[i], out[i] + dim, 0.0);
}

void agCompactSplineEval::doEvaluation(int nd, double** out)
{
    const int k = std::min(degree, std::max(nd, 0));
    eval(k);
    if (!rational) {
        loadResult(nd, k, out);
        return;
    }
    // The homogeneous derivatives above the degree vanish, but those of the
    // quotient do not: the quotient rule runs over every order asked for.
    const int top = std::min(std::max(nd, 0), rowCount - 1);
    for (int i = k + 1; i <= top; ++i)
        std::fill(rows[i], rows[i] + dimh, 0.0);
    createNonRationalDerivatives(top);
    loadResult(nd, top, out);
}

agCompactSplineEval* getSplineEvalCtx(int m, int dim, int dimh)
{
    assertSetupThread();
    agCompactSplineEval* ws = nullptr;
    if (ag_lock) {
        ag_lock();
        if (!evalSplineCache.empty()) {
            ws = evalSplineCache.back();
            evalSplineCache.pop_back();
        }
        if (ag_unlock)
            ag_unlock();
    }
    if (!ws)
        ws = new agCompactSplineEval;
    ws->resize(m + 1, dim, dimh);
    ws->rational = dim < dimh;
    ws->degree = m;
    ws->interval = 0;
    return ws;
}

void returnSplineEvalCtx(agCompactSplineEval* ws)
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
        sm_cleanupLogged = ag_ws_log(freeSplineEvalCache) == 0;
    const bool pooled = sm_cleanupLogged;
    if (pooled)
        evalSplineCache.push_back(ws);
    if (ag_unlock)
        ag_unlock();
    if (!pooled)
        delete ws;
}

void periodicWrap(double& t, double t0, double t1)
{
    const double p = t1 - t0;
    if (!(p > 0.0) || !std::isfinite(p) || !std::isfinite(t))
        return;
    // A few steps settle any rounding of the whole-period move; a t so far out
    // that a period no longer moves it ends at the nearer end instead of looping.
    if (t < t0) {
        const double periods = std::floor((t0 - t) / p);
        if (std::isfinite(periods))
            t += periods * p;
        for (int i = 0; i < 4 && t < t0; ++i)
            t += p;
    } else if (t > t1) {
        const double periods = std::floor((t - t1) / p);
        if (std::isfinite(periods))
            t -= periods * p;
        for (int i = 0; i < 4 && t > t1; ++i)
            t -= p;
    }
    t = std::clamp(t, t0, t1);
}

} // namespace qoAG
