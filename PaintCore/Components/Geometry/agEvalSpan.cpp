#include "agEvalSpan.h"

#include "agBinomial.h"
#include "agCpList.h"
#include "agPlaceholders.h"
#include "agScratch.h"
#include "agSpline.h"
#include "agTolerance.h"

#include <algorithm>
#include <cmath>

namespace {

// Work space of the span core, in doubles: up to 64 KiB on the stack.
constexpr std::size_t kStackDoubles = 65536 / sizeof(double);
// Output pointers on the stack: position and up to 63 derivatives.
constexpr std::size_t kStackOutputs = 64;

// The span of degree m starting at node: knots w[1-m..m] into w (2m values,
// w[0] first being w[1-m]) and points into r (m + 1 vectors of pointSize, the
// rational points of rat 1 multiplied by their weight), in parameter order or,
// when mirrored, both reversed.  False when the nodes or their data run short.
bool loadSpan(const ag_spline* bs, const ag_cnode* node, bool mirrored, double* w, double* r, int pointSize)
{
    const int m = bs->degree;
    const ag_cnode* n = node;
    for (int j = 1; j < m; ++j)
        if (!(n = n->prev))
            return false;
    const bool weigh = bs->rat == 1;
    for (int idx = 0; idx < 2 * m; ++idx, n = n->next) {
        if (!n || !n->t)
            return false;
        w[mirrored ? 2 * m - 1 - idx : idx] = *n->t;
        const int k = idx - (m - 1);  // point index of nodes node .. node + m
        if (k < 0)
            continue;
        if (!n->Pw)
            return false;
        double* to = r + (mirrored ? m - k : k) * pointSize;
        std::copy(n->Pw, n->Pw + pointSize, to);
        if (weigh)
            for (int i = 0; i < bs->dim; ++i)
                to[i] *= n->Pw[bs->dim];
    }
    return true;
}

// The core: results of orders 0..nd in r (nd + 1 vectors of pointSize), in
// homogeneous form when `homogeneous`, else Euclidean (the first dim values).
int spanCore(ag_spline* bs, int nd, double** out, double t, bool homogeneous)
{
    if (!bs)
        return -4;
    if (!std::isfinite(t))
        return -1;
    nd = std::max(nd, 0);
    if (!homogeneous && ag_q_bs_prc(bs))
        return ag_eval_bs_prc(nd, bs, out, t) == 0 ? 0 : -3;
    const ag_cnode* node = bs->node;
    const int m = bs->degree;
    if (!node || !node->next || !node->t || !node->next->t || m < 1 || bs->dim < 1)
        return -1;
    const double ti = *node->t, ti1 = *node->next->t;
    if (node->t == node->next->t || ti == ti1)
        return -1;

    const bool rational = bs->rat != 0;
    const int dim = bs->dim;
    const int pointSize = dim + (rational ? 1 : 0);
    const int top = std::max(m, nd);
    const std::size_t vectors = std::size_t(top + 1) * std::size_t(pointSize);
    agScratch<double, kStackDoubles> work(vectors + std::size_t(2 * m) + std::size_t(nd + 1));
    if (!work.ok())
        return -1;
    double* r = work.data();
    double* w = r + vectors;           // w[j] of the recurrence is w[j + m - 1] here
    double* weights = w + 2 * m;
    auto R = [&](int k) { return r + k * pointSize; };
    auto W = [&](int j) { return w[j + m - 1]; };

    // Loaded from the end nearer to t, so that the differences below never divide
    // by less than half the span.
    const bool mirrored = t - ti > ti1 - t;
    if (!loadSpan(bs, node, mirrored, w, r, pointSize))
        return -1;

    // De Boor's triangle; afterwards R(k) holds the level m - k value.
    for (int j = 1; j <= m; ++j)
        for (int k = 0; k <= m - j; ++k) {
            const double left = W(k + j - m), right = W(k + 1);
            const double span = right - left;
            const double alpha = std::fabs(span) <= AG_tol_mach ? 1.0 : (t - left) / span;
            double* a = R(k);
            const double* b = R(k + 1);
            for (int i = 0; i < pointSize; ++i)
                a[i] = alpha * b[i] + (1.0 - alpha) * a[i];
        }

    // Derivatives by differencing the triangle's last column.
    const int orders = std::min(nd, m);
    for (int l = 1; l <= orders; ++l)
        for (int k = orders; k >= l; --k) {
            const double d = W(k - l + 1) - t;
            const double factor = std::fabs(d) <= AG_tol_mach ? 0.0 : double(m - l + 1) / d;
            double* a = R(k);
            const double* b = R(k - 1);
            for (int i = 0; i < pointSize; ++i)
                a[i] = factor * (a[i] - b[i]);
        }
    for (int k = m + 1; k <= nd; ++k)
        std::fill(R(k), R(k) + pointSize, 0.0);

    if (rational && !homogeneous) {
        for (int k = 0; k <= nd; ++k)
            weights[k] = R(k)[dim];
        if (weights[0] == 0.0)
            return -1;
        AGI_quotient_rule(r, pointSize, weights, nd, dim, 1.0 / weights[0]);
    }
    const int width = homogeneous ? pointSize : dim;
    for (int k = 0; k <= nd; ++k)
        if (out[k])
            std::copy(R(k), R(k) + width, out[k]);
    return 0;
}

// The chain from out on as an array of nd + 1 vectors (null where it ends).
class ChainOutputs
{
public:
    ChainOutputs(ag_cpoint* out, int nd) : m_pointers(std::size_t(std::max(nd, 0) + 1))
    {
        if (!m_pointers.ok())
            return;
        for (int k = 0; k <= std::max(nd, 0); ++k) {
            m_pointers.data()[k] = out ? out->point : nullptr;
            out = out ? out->next : nullptr;
        }
    }
    bool ok() { return m_pointers.ok(); }
    double** data() { return m_pointers.data(); }

private:
    agScratch<double*, kStackOutputs> m_pointers;
};

} // namespace

void AGI_quotient_rule(double* r, int pointSize, const double* weights, int nd, int dim, double inverse)
{
    for (int i = 0; i < dim; ++i)
        r[i] *= inverse;
    for (int k = 1; k <= nd; ++k) {
        double* rk = r + k * pointSize;
        for (int j = 1; j <= k; ++j) {
            const double c = ag_binom(k, j) * weights[j];
            const double* lower = r + (k - j) * pointSize;
            for (int i = 0; i < dim; ++i)
                rk[i] -= c * lower[i];
        }
        for (int i = 0; i < dim; ++i)
            rk[i] *= inverse;
    }
}

int ag_eval_span_n(int nd, ag_spline* bs, double** P, double t)
{
    return P ? spanCore(bs, nd, P, t, false) : -1;
}

int ag_eval_span_0(ag_spline* bs, double* P, double t)
{
    double* out[1] = {P};
    return ag_eval_span_n(0, bs, out, t);
}

int ag_eval_span_1(ag_spline* bs, double* P, double* D1, double t)
{
    double* out[2] = {P, D1};
    return ag_eval_span_n(1, bs, out, t);
}

int ag_eval_span_2(ag_spline* bs, double* P, double* D1, double* D2, double t)
{
    double* out[3] = {P, D1, D2};
    return ag_eval_span_n(2, bs, out, t);
}

int ag_eval_span(double t, int nd, ag_spline* bs, ag_cpoint* out)
{
    if (!bs)
        return -4;
    ChainOutputs outputs(out, nd);
    return outputs.ok() ? spanCore(bs, nd, outputs.data(), t, false) : -1;
}

int ag_eval_hspan(double t, int nd, ag_spline* bs, ag_cpoint* out)
{
    if (!bs)
        return -4;
    ChainOutputs outputs(out, nd);
    return outputs.ok() ? spanCore(bs, nd, outputs.data(), t, bs->rat != 0) : -1;
}

int ag_eval_Bez(double t, int nd, ag_spline* bs, ag_cpoint* out)
{
    if (!bs)
        return -2;
    const ag_cnode* node = bs->node;
    if (!node || !node->next || !node->t || !node->next->t)
        return -1;
    double* start = node->t;
    double* end = node->next->t;
    const double a = *start, b = *end;
    const bool unit = bs->ctype == AG_BEZIER01;
    if (unit) {
        *start = 0.0;
        *end = 1.0;
    }
    const int result = ag_eval_span(t, nd, bs, out);
    if (unit) {
        *end = b;
        *start = a;
    }
    if (result != 0)
        return -1;
    const double lo = unit ? 0.0 : a, hi = unit ? 1.0 : b;
    return t >= lo && t <= hi ? 1 : 0;
}
