#include "agTriBezier.h"

#include "agBezStore.h"
#include "agMemory.h"
#include "agMeshRecords.h"
#include "agSpline.h"
#include "agTolerance.h"
#include "agVector.h"

#include <algorithm>
#include <cmath>

namespace {

// Work arrays that stay on the stack up to these many doubles: a polynomial
// patch of degree 7 in space, and six points of up to 5 doubles.
constexpr int kLocalNet = 112;
constexpr int kLocalBlock = 30;

int pointCount(int degree)
{
    return (degree + 1) * (degree + 2) / 2;
}

int at(int r, int c)
{
    return r * (r + 1) / 2 + c;
}

// A work array of n doubles: the local one when it fits, else from ag_al_dbl,
// given back when the holder goes.
class Work
{
public:
    Work(double* local, int room, int n) : m_n(n), m_data(n <= room ? local : ag_al_dbl(n)), m_own(n > room) {}
    ~Work()
    {
        if (m_own)
            ag_dal_dbl(&m_data, m_n);
    }
    Work(const Work&) = delete;
    Work& operator=(const Work&) = delete;
    double* data() { return m_data; }

private:
    int m_n;
    double* m_data;
    bool m_own;
};

// One step of the reduction: the net of degree m becomes one of degree m - 1.
void reduce(double* Q, int m, int ps, double w, double u, double v)
{
    for (int r = 0; r < m; ++r)
        for (int c = 0; c <= r; ++c) {
            double* q = Q + at(r, c) * ps;
            const double* qu = Q + at(r + 1, c) * ps;
            const double* qv = Q + at(r + 1, c + 1) * ps;
            for (int i = 0; i < ps; ++i)
                q[i] = w * q[i] + u * qu[i] + v * qv[i];
        }
}

void combine(double* out, int ps, double f, const double* a, double ka, const double* b, double kb, const double* c,
             double kc, const double* d, double kd)
{
    for (int i = 0; i < ps; ++i)
        out[i] = f * (ka * a[i] + kb * b[i] + kc * c[i] + kd * d[i]);
}

} // namespace

int AGI_eval_tribezier(const ag_tribezier* patch, int nd, double** out, double u, double v)
{
    if (nd < 0 || nd > 2 || !patch->P || patch->dim == 0)
        return -1;
    const int n = int(patch->degree);
    const int dim = int(patch->dim);
    const bool rational = patch->rat != 0;
    const int ps = dim + (rational ? 1 : 0);
    const int values = pointCount(n) * ps;
    double localNet[kLocalNet];
    Work net(localNet, kLocalNet, values);
    double localBlock[kLocalBlock];
    Work block(localBlock, kLocalBlock, rational ? 6 * ps : 0);
    double* Q = net.data();
    if (!Q || (rational && !block.data()))
        return -1;
    std::copy(patch->P, patch->P + values, Q);

    // The values wanted: straight into out for a polynomial patch, into the
    // block of homogeneous values for a rational one.
    double* H[6] = {};
    const int wanted = nd == 0 ? 1 : nd == 1 ? 3 : 6;
    for (int k = 0; k < wanted; ++k)
        H[k] = rational ? block.data() + k * ps : out[k];
    for (int k = 1; k < wanted; ++k)
        if (H[k])
            ag_V_zero(H[k], ps);

    const double w = 1.0 - u - v;
    for (int m = n; m >= 1; --m) {
        const double* Q00 = Q;
        const double* Q10 = Q + at(1, 0) * ps;
        const double* Q11 = Q + at(1, 1) * ps;
        if (m == 2 && nd == 2) {
            const double f = double(n) * double(n - 1);
            const double* Q20 = Q + at(2, 0) * ps;
            const double* Q21 = Q + at(2, 1) * ps;
            const double* Q22 = Q + at(2, 2) * ps;
            if (H[3])
                combine(H[3], ps, f, Q20, 1, Q10, -2, Q00, 1, Q00, 0);
            if (H[4])
                combine(H[4], ps, f, Q21, 1, Q10, -1, Q11, -1, Q00, 1);
            if (H[5])
                combine(H[5], ps, f, Q22, 1, Q11, -2, Q00, 1, Q00, 0);
        }
        if (m == 1 && nd >= 1) {
            if (H[1])
                combine(H[1], ps, n, Q10, 1, Q00, -1, Q00, 0, Q00, 0);
            if (H[2])
                combine(H[2], ps, n, Q11, 1, Q00, -1, Q00, 0, Q00, 0);
        }
        reduce(Q, m, ps, w, u, v);
    }
    if (H[0])
        ag_V_copy(Q, H[0], ps);
    if (!rational)
        return 0;
    double* want[6] = {};
    for (int k = 0; k < wanted; ++k)
        want[k] = out[k];
    const int result = ag_conv_2par_rat_der(dim, H[0], H[1], H[2], H[3], H[4], H[5], want[0], want[1], want[2],
                                            want[3], want[4], want[5]);
    return result < nd ? -1 : result;
}

int ag_conv_2par_rat_der(int dim, const double* Pw, const double* Pw_u, const double* Pw_v, const double* Pw_uu,
                         const double* Pw_uv, const double* Pw_vv, double* P, double* P_u, double* P_v, double* P_uu,
                         double* P_uv, double* P_vv)
{
    const double eps = AG_tol_mach;
    if (!Pw)
        return 0;
    const double w = Pw[dim];
    if (w * w > eps) {
        // Each wanted output needs the inputs of its order.
        if ((P_u && !Pw_u) || (P_v && !Pw_v) || (P_uu && (!Pw_u || !Pw_uu)) ||
            (P_uv && (!Pw_u || !Pw_v || !Pw_uv)) || (P_vv && (!Pw_v || !Pw_vv)))
            return 0;
        const double wu = Pw_u ? Pw_u[dim] : 0.0;
        const double wv = Pw_v ? Pw_v[dim] : 0.0;
        for (int i = 0; i < dim; ++i) {
            const double A = Pw[i];
            if (P)
                P[i] = A / w;
            if (P_u)
                P_u[i] = Pw_u[i] / w - wu / (w * w) * A;
            if (P_v)
                P_v[i] = Pw_v[i] / w - wv / (w * w) * A;
            if (P_uu)
                P_uu[i] = Pw_uu[i] / w - 2.0 * wu / (w * w) * Pw_u[i] +
                          (2.0 * wu * wu - Pw_uu[dim] * w) / (w * w * w) * A;
            if (P_vv)
                P_vv[i] = Pw_vv[i] / w - 2.0 * wv / (w * w) * Pw_v[i] +
                          (2.0 * wv * wv - Pw_vv[dim] * w) / (w * w * w) * A;
            if (P_uv)
                P_uv[i] = Pw_uv[i] / w - wv / (w * w) * Pw_u[i] - wu / (w * w) * Pw_v[i] +
                          (2.0 * wu * wv / w - Pw_uv[dim]) / (w * w) * A;
        }
        return 2;
    }
    if (ag_v_dot(Pw, Pw, dim) > dim * eps)
        return -2;

    // Both vanish: the limit along g, the parameter whose weight changes faster.
    const bool alongU = Pw_u && (!Pw_v || std::fabs(Pw_u[dim]) > std::fabs(Pw_v[dim]));
    const double* Ag = alongU ? Pw_u : Pw_v;
    const double* Ah = alongU ? Pw_v : Pw_u;
    const double* Agg = alongU ? Pw_uu : Pw_vv;
    double* Pg = alongU ? P_u : P_v;
    double* Ph = alongU ? P_v : P_u;
    if (!Ag)
        return -1;
    const double wg = Ag[dim];
    if (wg * wg <= eps)
        return -1;
    if ((Pg && !Agg) || (Ph && (!Ah || !Agg || !Pw_uv)))
        return 0;
    for (int i = 0; i < dim; ++i) {
        if (P)
            P[i] = Ag[i] / wg;
        if (Pg)
            Pg[i] = Agg[i] / (2.0 * wg) - Agg[dim] / (2.0 * wg * wg) * Ag[i];
        if (Ph)
            Ph[i] = (Agg[dim] * Ah[i] / 2.0 - Pw_uv[dim] * Ag[i]) / (wg * wg) + Pw_uv[i] / wg -
                    Ah[dim] / (2.0 * wg * wg) * Agg[i];
    }
    return 1;
}

namespace {

// The storage place of the point whose barycentric indices are (w, u, v).
int place(int aw, int au, int av)
{
    (void)aw;
    return at(au + av, av);
}

// The place of the point with aF indices of the fixed coordinate, aG of the one
// that starts the curve and aH of the one that ends it, for each direction.
int placeFor(int direction, int aF, int aG, int aH)
{
    switch (direction) {
    case 1:  // u fixed; the curve from v = 0 (w is 1 - x) to w = 0
        return place(aG, aF, aH);
    case 2:  // v fixed; from u = 0 to w = 0
        return place(aG, aH, aF);
    default:  // w fixed; from v = 0 (u is 1 - x) to u = 0
        return place(aF, aG, aH);
    }
}

} // namespace

ag_spline* ag_bs_tri(const ag_tribezier* patch, int direction, ag_spline** reuse, double x)
{
    if (!patch || direction < 0 || direction > 2 || !(x >= -AG_tol_knot && x <= 1.0 - AG_tol_knot) || !patch->P ||
        patch->dim == 0)
        return nullptr;
    const int n = int(patch->degree);
    const int dim = int(patch->dim);
    const bool rational = patch->rat != 0;
    const int ps = dim + (rational ? 1 : 0);
    ag_spline* bs = reuse ? *reuse : nullptr;
    if (bs && (bs->degree != n || bs->dim != dim || (bs->rat != 0) != rational || bs->span_count != 1))
        return nullptr;
    if (!bs) {
        bs = ag_Bez_get(n, rational ? -1 : 0, AG_BEZIER, dim);
        if (!bs)
            return nullptr;
        if (reuse)
            *reuse = bs;
    }
    bs->ctype = AG_BEZIER;

    const int values = pointCount(n) * ps;
    double localNet[kLocalNet];
    Work net(localNet, kLocalNet, x > AG_tol_knot ? values : 0);
    const double* Q = patch->P;
    if (x > AG_tol_knot) {
        // The net is subdivided towards the line where the fixed coordinate is
        // x: first along each line of fixed aH, then along each of fixed aG, each
        // point moved towards the neighbour with one more of the fixed
        // coordinate by the fraction x.  The points with none of it then hold the
        // curve's control points.
        double* W = net.data();
        if (!W) {
            if (!reuse)
                ag_Bez_ret(&bs);
            return nullptr;
        }
        std::copy(patch->P, patch->P + values, W);
        auto step = [&](int from, int to) {
            double* q = W + from * ps;
            const double* neighbour = W + to * ps;
            for (int i = 0; i < ps; ++i)
                q[i] += x * (neighbour[i] - q[i]);
        };
        for (int h = 0; h <= n; ++h)
            for (int level = 1; level <= n - h; ++level)
                for (int f = 0; f <= n - h - level; ++f)
                    step(placeFor(direction, f, n - h - f, h), placeFor(direction, f + 1, n - h - f - 1, h));
        for (int g = 0; g <= n; ++g)
            for (int level = 1; level <= n - g; ++level)
                for (int f = 0; f <= n - g - level; ++f)
                    step(placeFor(direction, f, g, n - g - f), placeFor(direction, f + 1, g, n - g - f - 1));
        Q = W;
    }
    ag_cnode* node = bs->node0;
    for (int k = 0; k <= n && node; ++k, node = node->next)
        std::copy(Q + placeFor(direction, 0, n - k, k) * ps, Q + placeFor(direction, 0, n - k, k) * ps + ps, node->Pw);
    *bs->node0->t = 0.0;
    *bs->noden->t = 1.0 - x;
    return bs;
}
