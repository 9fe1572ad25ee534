#include "agSurfaceEval.h"

#include "agBinomial.h"
#include "agLimits.h"
#include "agPlanePatch.h"
#include "agScalar.h"
#include "agScratch.h"
#include "agSearch.h"
#include "agSpline.h"
#include "agSubStructure.h"
#include "agNetWalk.h"
#include "agSurfaceProcedural.h"
#include "agTolerance.h"
#include "agVector.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kPointSize = 4;          // doubles of one work point
constexpr int kMaxOrder = 32;          // M
constexpr int kMaxRationalOrder = 4;   // total order of the quotient rule
constexpr int kStackOrder = 8;         // work tables on the stack up to this n

// Doubles of the work tables for n = max(degrees, orders): two knot windows of
// 2n + 2, the blending ratios of one triangle, and a grid of (n + 1)^2 points.
constexpr std::size_t workSize(int n)
{
    return std::size_t(2 * (2 * n + 2) + (n + 1) * (n + 1) + (n + 1) * (n + 1) * kPointSize);
}

// Derivatives made for orders nu, nv: every (i, j) of the evaluation list.
constexpr std::size_t listSize(int nu, int nv)
{
    std::size_t count = 0;
    const int m = std::max(nu, nv);
    for (int j = 0; j <= nv; ++j)
        count += std::size_t(std::min(nu, m - j) + 1);
    return count;
}

double factorial(int n)
{
    double f = 1.0;
    for (int k = 2; k <= n; ++k)
        f *= k;
    return f;
}

bool withinLimits(const ag_surface* srf, int nu, int nv, bool rationalOrders = true)
{
    if (!srf || nu < 0 || nv < 0 || srf->dim < 1 || srf->mu < 1 || srf->mv < 1 || srf->mu > AG_MAX_DEGREE ||
        srf->mv > AG_MAX_DEGREE)
        return false;
    const int m = std::max(nu, nv);
    if (m > kMaxOrder || AGI_srf_point_size(srf) > kPointSize)
        return false;
    return !(rationalOrders && AGI_srf_rational(srf) && m > kMaxRationalOrder);
}

// The work tables of one evaluation.
class Work
{
public:
    explicit Work(int n) : m_n1(n + 1), m_block(workSize(n)) {}
    bool ok() { return m_block.ok(); }
    double* K() { return m_block.data(); }
    double* L() { return m_block.data() + (2 * m_n1); }
    // The ratio of level r at index i of a de Boor triangle.
    double& alpha(int r, int i) { return m_block.data()[4 * m_n1 + r * m_n1 + i]; }
    double* W(int i, int j) { return m_block.data() + 4 * m_n1 + m_n1 * m_n1 + (i * m_n1 + j) * kPointSize; }

private:
    int m_n1;
    agScratch<double, workSize(kStackOrder)> m_block;
};

// A in place: (1 - a) A + a B over Size values.
template <int Size>
inline void blend(double* A, const double* B, double a)
{
    for (int k = 0; k < Size; ++k)
        A[k] = (1.0 - a) * A[k] + a * B[k];
}

// The same over `points` consecutive work points: a whole row of the grid.
inline void blendRow(double* __restrict A, const double* __restrict B, double a, int points)
{
    for (int p = 0; p < points; ++p, A += kPointSize, B += kPointSize)
        for (int k = 0; k < kPointSize; ++k)
            A[k] = (1.0 - a) * A[k] + a * B[k];
}

// The core: orders nu, nv on the span at srf->node into the evaluation list,
// for points of Size stored values (the loops over a point unrolled).  The
// knot and control windows start at the span end nearer to each parameter and
// run away from it, so the parameter lies in the first half of each window and
// the derivative denominators stay away from zero.
template <int Size>
int evalCore(int nu, int nv, ag_surface* srf, double** list, Work& work, double u, double v)
{
    const int mu = srf->mu, mv = srf->mv, dim = srf->dim, size = Size;
    const int m = std::max(nu, nv);
    ag_snode* p = srf->node;
    if (!p || !p->Pw || !p->u || !p->v || !p->unext || !p->vnext || !p->unext->u || !p->vnext->v)
        return -1;
    const bool rightU = *p->unext->u - u <= u - *p->u;
    const bool upV = *p->vnext->v - v <= v - *p->v;

    // Knot windows: K[mu - 1] is the span end nearer to u, K[mu] the farther.
    double* K = work.K();
    double* L = work.L();
    ag_snode* n = AGI_snode_step(p, 0, rightU ? mu : 1 - mu);
    for (int k = 0; k < 2 * mu; ++k, n = rightU ? n->uprev : n->unext) {
        if (!n || !n->u)
            return -1;
        K[k] = *n->u;
    }
    n = AGI_snode_step(p, 1, upV ? mv : 1 - mv);
    for (int k = 0; k < 2 * mv; ++k, n = upV ? n->vprev : n->vnext) {
        if (!n || !n->v)
            return -1;
        L[k] = *n->v;
    }

    // The span's control points, homogeneous, walked away from the near ends.
    ag_snode* corner = AGI_snode_step(AGI_snode_step(p, 0, rightU ? mu : 0), 1, upV ? mv : 0);
    ag_snode* row = corner;
    for (int j = 0; j <= mv; ++j, row = row ? (upV ? row->vprev : row->vnext) : nullptr) {
        ag_snode* c = row;
        for (int i = 0; i <= mu; ++i, c = rightU ? c->uprev : c->unext) {
            if (!c || !c->Pw)
                return -1;
            double* W = work.W(i, j);
            AGI_srf_to_hom_point(srf, c->Pw, W);
            // The unused values of a point take part in the row blends below.
            for (int k = Size; k < kPointSize; ++k)
                W[k] = 0.0;
        }
    }

    const int a = std::min(nu, mu), b = std::min(nv, mv);
    // De Boor in u on every column, then in v on the rows still needed; the
    // ratios depend on the parameter and the knots alone, so each triangle's
    // are worked out once for all its columns (rows).
    auto ratios = [&work](const double* T, int m, double x) {
        for (int r = 1; r <= m; ++r)
            for (int i = 0; i <= m - r; ++i) {
                const double den = T[i + m] - T[i + r - 1];
                work.alpha(r, i) = std::fabs(den) <= AG_tol_knot2 ? 1.0 : (x - T[i + r - 1]) / den;
            }
    };
    // The points (i, 0) .. (i, mv) lie one after another in the grid.
    ratios(K, mu, u);
    const int rowPoints = mv + 1;
    for (int r = 1; r <= mu; ++r)
        for (int i = 0; i <= mu - r; ++i)
            blendRow(work.W(i, 0), work.W(i + 1, 0), work.alpha(r, i), rowPoints);
    ratios(L, mv, v);
    for (int i = 0; i <= a; ++i)
        for (int r = 1; r <= mv; ++r)
            for (int j = 0; j <= mv - r; ++j)
                blend<Size>(work.W(i, j), work.W(i, j + 1), work.alpha(r, j));

    // Derivatives from the triangles: the denominators are distances from the
    // parameter to knots on the far side, so a backward window's sign comes out
    // of them.
    for (int q = 1; q <= a; ++q)
        for (int i = a; i >= q; --i) {
            const double den = K[i - q + mu] - u;
            const double f = std::fabs(den) <= AG_tol_knot2 ? 0.0 : (mu - q + 1) / den;
            double* A = work.W(i, 0);
            const double* B = work.W(i - 1, 0);
            for (int j = 0; j <= std::min(b, m - i); ++j, A += kPointSize, B += kPointSize)
                for (int k = 0; k < kPointSize; ++k)
                    A[k] = (A[k] - B[k]) * f;
        }
    for (int q = 1; q <= b; ++q)
        for (int j = b; j >= q; --j) {
            const double den = L[j - q + mv] - v;
            const double f = std::fabs(den) <= AG_tol_knot2 ? 0.0 : (mv - q + 1) / den;
            for (int i = 0; i <= std::min(a, m - j); ++i) {
                double* A = work.W(i, j);
                const double* B = work.W(i, j - 1);
                for (int k = 0; k < size; ++k)
                    A[k] = (A[k] - B[k]) * f;
            }
        }

    // Orders above the degree vanish.
    for (int i = mu + 1; i <= nu; ++i)
        for (int j = 0; j <= std::min(nv, m - i); ++j)
            std::fill(work.W(i, j), work.W(i, j) + size, 0.0);
    for (int j = mv + 1; j <= nv; ++j)
        for (int i = 0; i <= std::min(std::min(nu, mu), m - j); ++i)
            std::fill(work.W(i, j), work.W(i, j) + size, 0.0);

    // Rational: the quotient rule, the weight's derivatives kept in the last
    // coordinate; each S(i, j) needs only those computed before it.
    if (AGI_srf_rational(srf)) {
        const double w = work.W(0, 0)[dim];
        for (int j = 0; j <= nv; ++j)
            for (int i = 0; i <= std::min(nu, m - j); ++i) {
                double* S = work.W(i, j);
                for (int k = 0; k <= i; ++k)
                    for (int l = 0; l <= j; ++l) {
                        if (k == 0 && l == 0)
                            continue;
                        const double c = ag_binom(i, k) * ag_binom(j, l) * work.W(k, l)[dim];
                        const double* lower = work.W(i - k, j - l);
                        for (int d = 0; d < dim; ++d)
                            S[d] -= c * lower[d];
                    }
                for (int d = 0; d < dim; ++d)
                    S[d] /= w;
            }
    }

    double** out = list;
    for (int j = 0; j <= nv; ++j)
        for (int i = 0; i <= std::min(nu, m - j); ++i, ++out)
            if (*out)
                std::copy(work.W(i, j), work.W(i, j) + dim, *out);
    return 0;
}

// The pointers of a derivative grid in the order of the evaluation list; false
// when the grid lacks a node.
bool collect(ag_spnode* grid, int nu, int nv, double** list)
{
    const int m = std::max(nu, nv);
    ag_spnode* row = grid;
    for (int j = 0; j <= nv; ++j, row = row ? row->vnext : nullptr) {
        ag_spnode* n = row;
        for (int i = 0; i <= std::min(nu, m - j); ++i, n = n ? n->unext : nullptr) {
            if (!n)
                return false;
            *list++ = n->P;
        }
    }
    return true;
}

// A procedural surface is evaluated by its definition into a derivative grid;
// an evaluation list gets a rectangular grid over its pointers, with scratch
// points where none is wanted.
int evalProceduralList(int nu, int nv, ag_surface* srf, double** list, double u, double v)
{
    const int m = std::max(nu, nv), columns = nu + 1, rows = nv + 1;
    agScratch<ag_spnode, 81> nodes(std::size_t(columns * rows));
    agScratch<double, 81 * kPointSize> spare(std::size_t(columns * rows * srf->dim));
    if (!nodes.ok() || !spare.ok())
        return -1;
    double** next = list;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            ag_spnode& n = nodes.data()[j * columns + i];
            n.unext = i + 1 < columns ? &nodes.data()[j * columns + i + 1] : nullptr;
            n.uprev = i > 0 ? &nodes.data()[j * columns + i - 1] : nullptr;
            n.vnext = j + 1 < rows ? &nodes.data()[(j + 1) * columns + i] : nullptr;
            n.vprev = j > 0 ? &nodes.data()[(j - 1) * columns + i] : nullptr;
            const bool made = i <= std::min(nu, m - j);
            double* wanted = made ? *next++ : nullptr;
            n.P = wanted ? wanted : spare.data() + (j * columns + i) * srf->dim;
        }
    return ag_eval_srf_prc(nu, nv, srf, nodes.data(), u, v);
}

// The period shift of closed directions and the span search: the inside flag,
// or -1 without a domain.
int locate(ag_surface* srf, double* u, double* v)
{
    double u0, u1, v0, v1;
    if (AGI_srf_range(srf, 0, &u0, &u1) != 0 || AGI_srf_range(srf, 1, &v0, &v1) != 0)
        return -1;
    if (srf->formu > 0)
        ag_period_shift(u, u0, u1);
    if (srf->formv > 0)
        ag_period_shift(v, v0, v1);
    return ag_find_snode(srf, *u, *v);
}

// ag_eval_pln blends the corners over the first spans; it writes nothing when a
// span is empty, so such a patch takes the general road.
bool planeShortcut(ag_surface* srf)
{
    if (!ag_q_pln(srf))
        return false;
    const ag_snode* n = srf->node0;
    return n && n->u && n->v && n->unext && n->vnext && n->unext->u && n->vnext->v && *n->unext->u > *n->u &&
           *n->vnext->v > *n->v;
}

// The span start along the direction for x, from n: right while x is at or
// beyond the next knot (never onto the domain's end), left while x is below n's
// knot (never past the domain's start), then onto the last node of its run, so
// that the span is not empty.  At a knot this is the span after it.
ag_snode* spanStart(ag_snode* n, int d, double x, double lo, double hi)
{
    auto knot = [d](const ag_snode* s) { return AGI_snode_knot(s, d); };
    while (AGI_snode_next(n, d) && knot(AGI_snode_next(n, d)) && *knot(AGI_snode_next(n, d)) <= x &&
           *knot(AGI_snode_next(n, d)) < hi)
        n = AGI_snode_next(n, d);
    while (x < *knot(n) && *knot(n) > lo && AGI_snode_prev(n, d) && knot(AGI_snode_prev(n, d)))
        n = AGI_snode_prev(n, d);
    return AGI_snode_run_last(n, d);
}

// Moves the span at n to the other side of its start knot, for the left (lower)
// side: the previous span, or on a closed direction's start the last span with
// x moved up by one period.
ag_snode* leftOfStart(ag_surface* srf, ag_snode* n, int d, double* x, double lo, double hi)
{
    if (AGI_snode_knot(n, d) != AGI_snode_knot(srf->node0, d)) {
        ag_snode* before = AGI_snode_prev(AGI_snode_run_first(n, d), d);
        return before ? before : n;
    }
    if (AGI_srf_form(srf, d) <= 0)
        return n;
    const double* end = AGI_snode_knot(srf->noden, d);
    ag_snode* last = n;
    for (long long k = AGI_srf_lines(srf, d); k > 0 && AGI_snode_next(last, d) &&
                                               AGI_snode_knot(AGI_snode_next(last, d), d) != end;
         --k)
        last = AGI_snode_next(last, d);
    *x += hi - lo;
    return last;
}

} // namespace

int ag_eval_bisp(int nu, int nv, ag_surface* srf, double** list, double u, double v)
{
    if (!withinLimits(srf, nu, nv) || !list || !std::isfinite(u) || !std::isfinite(v))
        return -1;
    if (ag_q_srf_prc(srf))
        return evalProceduralList(nu, nv, srf, list, u, v) < 0 ? -1 : 0;
    Work work(std::max({srf->mu, srf->mv, nu, nv}));
    if (!work.ok())
        return -1;
    switch (AGI_srf_point_size(srf)) {
    case 1: return evalCore<1>(nu, nv, srf, list, work, u, v);
    case 2: return evalCore<2>(nu, nv, srf, list, work, u, v);
    case 3: return evalCore<3>(nu, nv, srf, list, work, u, v);
    default: return evalCore<4>(nu, nv, srf, list, work, u, v);
    }
}

int ag_eval_spsp(int nu, int nv, ag_surface* srf, ag_spnode* grid, double u, double v)
{
    if (!withinLimits(srf, nu, nv) || !grid || !std::isfinite(u) || !std::isfinite(v))
        return -1;
    if (ag_q_srf_prc(srf))
        return ag_eval_srf_prc(nu, nv, srf, grid, u, v) < 0 ? -1 : 0;
    agScratch<double*, listSize(kStackOrder, kStackOrder)> list(listSize(nu, nv));
    if (!list.ok() || !collect(grid, nu, nv, list.data()))
        return -1;
    return ag_eval_bisp(nu, nv, srf, list.data(), u, v);
}

int ag_eval_srf(int nu, int nv, ag_surface* srf, ag_spnode* grid, double u, double v)
{
    if (!withinLimits(srf, nu, nv) || !grid || !std::isfinite(u) || !std::isfinite(v))
        return -1;
    agScratch<double*, listSize(kStackOrder, kStackOrder)> list(listSize(nu, nv));
    if (!list.ok() || !collect(grid, nu, nv, list.data()))
        return -1;
    const int inside = locate(srf, &u, &v);
    if (inside < 0)
        return -1;
    if (ag_q_srf_prc(srf))
        return ag_eval_srf_prc(nu, nv, srf, grid, u, v) < 0 ? -1 : inside;
    return ag_eval_bisp(nu, nv, srf, list.data(), u, v) < 0 ? -1 : inside;
}

int ag_eval_srf_0(ag_surface* srf, double* P, double u, double v)
{
    if (!withinLimits(srf, 0, 0) || !std::isfinite(u) || !std::isfinite(v))
        return -1;
    if (planeShortcut(srf))
        return P ? ag_eval_pln(srf, P, u, v) : 1;
    double* list[1] = {P};
    const int inside = locate(srf, &u, &v);
    if (inside < 0)
        return -1;
    return ag_eval_bisp(0, 0, srf, list, u, v) < 0 ? -1 : inside;
}

int ag_eval_srf_1(ag_surface* srf, double* P, double* Su, double* Sv, double u, double v)
{
    if (!withinLimits(srf, 1, 1) || !std::isfinite(u) || !std::isfinite(v))
        return -1;
    double* list[3] = {P, Su, Sv};
    const int inside = locate(srf, &u, &v);
    if (inside < 0)
        return -1;
    return ag_eval_bisp(1, 1, srf, list, u, v) < 0 ? -1 : inside;
}

int ag_eval_bipow(int nu, int nv, ag_surface* srf, ag_spnode* grid, double u, double v)
{
    if (!withinLimits(srf, nu, nv, false) || !grid || !srf->node0 || !std::isfinite(u) || !std::isfinite(v))
        return -1;
    const int mu = srf->mu, mv = srf->mv, dim = srf->dim, size = AGI_srf_point_size(srf);
    const int m = std::max(nu, nv);
    double u0, u1, v0, v1;
    if (AGI_srf_range(srf, 0, &u0, &u1) != 0 || AGI_srf_range(srf, 1, &v0, &v1) != 0)
        return -1;
    // The first span's ends.
    const ag_snode* endU = srf->node0->unext;
    while (endU && endU->u == srf->node0->u)
        endU = endU->unext;
    const ag_snode* endV = srf->node0->vnext;
    while (endV && endV->v == srf->node0->v)
        endV = endV->vnext;
    if (!endU || !endV || !endU->u || !endV->v)
        return -1;
    const double du = *endU->u - u0, dv = *endV->v - v0;
    const bool unit = srf->stype == AG_POWER01;

    if (ag_q_srf_prc(srf)) {
        // The definition evaluates the surface itself, on its own parameters.
        if (unit) {
            u = u0 + u * du;
            v = v0 + v * dv;
        }
        if (ag_eval_srf_prc(nu, nv, srf, grid, u, v) < 0)
            return -1;
        if (unit) {
            ag_spnode* row = grid;
            for (int j = 0; j <= nv && row; ++j, row = row->vnext) {
                ag_spnode* n = row;
                for (int i = 0; i <= std::min(nu, m - j) && n; ++i, n = n->unext)
                    if (n->P)
                        for (int k = 0; k < dim; ++k)
                            n->P[k] *= ag_pow(i, du) * ag_pow(j, dv);
            }
        }
        return 0;
    }

    agScratch<double*, listSize(kStackOrder, kStackOrder)> list(listSize(nu, nv));
    Work work(std::max({mu, mv, nu, nv}));
    if (!list.ok() || !work.ok() || !collect(grid, nu, nv, list.data()))
        return -1;
    const double s = unit ? u : (du != 0.0 ? (u - u0) / du : 0.0);
    const double t = unit ? v : (dv != 0.0 ? (v - v0) / dv : 0.0);
    const double fu = unit || du == 0.0 ? 1.0 : 1.0 / du;
    const double fv = unit || dv == 0.0 ? 1.0 : 1.0 / dv;

    // The coefficients as stored; Taylor coefficients above the degrees are 0.
    const int iu = std::max(mu, nu), jv = std::max(mv, nv);
    for (int i = 0; i <= iu; ++i)
        for (int j = 0; j <= jv; ++j)
            std::fill(work.W(i, j), work.W(i, j) + size, 0.0);
    ag_snode* row = srf->node0;
    for (int j = 0; j <= mv; ++j, row = row->vnext) {
        ag_snode* n = row;
        for (int i = 0; i <= mu; ++i, n = n ? n->unext : nullptr) {
            if (!n || !n->Pw)
                return -1;
            std::copy(n->Pw, n->Pw + size, work.W(i, j));
        }
        if (j < mv && !row->vnext)
            return -1;
    }
    // Repeated division by (t' - t): W[i][k] becomes the k-th Taylor coefficient
    // at t, then likewise along u.
    for (int k = 0; k <= std::min(nv, mv); ++k)
        for (int i = 0; i <= mu; ++i)
            for (int c = mv - 1; c >= k; --c)
                ag_V_peq(work.W(i, c + 1), work.W(i, c), size, t);
    for (int k = 0; k <= std::min(nu, mu); ++k)
        for (int j = 0; j <= std::min(nv, mv); ++j)
            for (int c = mu - 1; c >= k; --c)
                ag_V_peq(work.W(c + 1, j), work.W(c, j), size, s);

    if (AGI_srf_rational(srf)) {
        // The Taylor coefficients of the quotient by the Cauchy product.
        const double w = work.W(0, 0)[dim];
        for (int j = 0; j <= nv; ++j)
            for (int i = 0; i <= std::min(nu, m - j); ++i) {
                double* S = work.W(i, j);
                for (int k = 0; k <= i; ++k)
                    for (int l = 0; l <= j; ++l)
                        if (k != 0 || l != 0)
                            ag_V_meq(work.W(i - k, j - l), S, dim, work.W(k, l)[dim]);
                for (int d = 0; d < dim; ++d)
                    S[d] /= w;
            }
    }
    double** out = list.data();
    for (int j = 0; j <= nv; ++j)
        for (int i = 0; i <= std::min(nu, m - j); ++i, ++out)
            if (*out)
                ag_V_aA(work.W(i, j), *out, dim, factorial(i) * factorial(j) * ag_pow(i, fu) * ag_pow(j, fv));
    return 0;
}

int ag_eval2_n_srf(ag_ob* ob, int side, int n, double** out, double u, double v)
{
    ag_surface* srf = static_cast<ag_surface*>(ob);
    if (!srf || !out || n < 0)
        return -1;
    if (n == 0 && planeShortcut(srf)) {
        if (out[0] && std::isfinite(u) && std::isfinite(v))
            ag_eval_pln(srf, out[0], u, v);
        return std::isfinite(u) && std::isfinite(v) ? 0 : -1;
    }
    double u0, u1, v0, v1;
    if (AGI_srf_range(srf, 0, &u0, &u1) != 0 || AGI_srf_range(srf, 1, &v0, &v1) != 0)
        return -1;
    if (!withinLimits(srf, n, n) || !std::isfinite(u) || !std::isfinite(v))
        return -1;
    if (srf->formu > 0)
        ag_period_shift(&u, u0, u1);
    if (srf->formv > 0)
        ag_period_shift(&v, v0, v1);

    // The span search of the slot, from the last span when it is a control node
    // inside the domain.
    ag_snode* p = srf->node;
    if (!p || !p->Pw || !p->u || !p->v || !(*p->u >= u0 && *p->u < u1) || !(*p->v >= v0 && *p->v < v1))
        p = srf->node0;
    p = spanStart(p, 0, u, u0, u1);
    p = spanStart(p, 1, v, v0, v1);
    const double tolU = (u1 - u0) * AG_tol_knot, tolV = (v1 - v0) * AG_tol_knot;
    const bool left = side == AG_SIDE_LEFT_UPPER || side == AG_SIDE_LEFT_LOWER;
    const bool lower = side == AG_SIDE_LEFT_LOWER || side == AG_SIDE_RIGHT_LOWER;
    if (left && std::fabs(u - *p->u) <= tolU)
        p = leftOfStart(srf, p, 0, &u, u0, u1);
    if (lower && std::fabs(v - *p->v) <= tolV)
        p = leftOfStart(srf, p, 1, &v, v0, v1);
    srf->node = p;

    // From total-order order to the evaluation list's order.
    agScratch<double*, 15> list(std::size_t((n + 1) * (n + 2) / 2));
    if (!list.ok())
        return -1;
    int k = 0;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n - j; ++i)
            list.data()[k++] = out[(i + j) * (i + j + 1) / 2 + j];
    if (ag_eval_bisp(n, n, srf, list.data(), u, v) < 0)
        return -1;
    const bool creaseU = srf->mu == 1 && std::fabs(u - *p->u) <= tolU;
    const bool creaseV = srf->mv == 1 && std::fabs(v - *p->v) <= tolV;
    return creaseU || creaseV ? 1 : 0;
}

int ag_uv01_to_uv(const double* st, ag_surface* srf, double* uv)
{
    double u0, u1, v0, v1;
    if (!st || !uv || AGI_srf_range(srf, 0, &u0, &u1) != 0 || AGI_srf_range(srf, 1, &v0, &v1) != 0)
        return -1;
    uv[0] = st[0] * u1 + (1.0 - st[0]) * u0;
    uv[1] = st[1] * v1 + (1.0 - st[1]) * v0;
    return 0;
}

int ag_uv_to_uv01(double* st, ag_surface* srf, const double* uv)
{
    double u0, u1, v0, v1;
    if (!st || !uv || AGI_srf_range(srf, 0, &u0, &u1) != 0 || AGI_srf_range(srf, 1, &v0, &v1) != 0)
        return -1;
    int flat = 0;
    if (u1 - u0 == 0.0) {
        st[0] = 0.5;
        flat = 1;
    } else {
        st[0] = (uv[0] - u0) / (u1 - u0);
    }
    if (v1 - v0 == 0.0) {
        st[1] = 0.5;
        flat = 1;
    } else {
        st[1] = (uv[1] - v0) / (v1 - v0);
    }
    return flat;
}
