// The span-patch and surface-surface point iterations, on power forms written
// in the test, against meetings known in closed form.

#include "agGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kUnit[2] = {0, 1};

// The line a0 + a1 t over [0, 1] in power form.
ag_spline* powerLine(std::vector<double> a0, std::vector<double> a1)
{
    const double knots[] = {0, 1};
    std::vector<double> coefficients = a0;
    coefficients.insert(coefficients.end(), a1.begin(), a1.end());
    int error = 0;
    ag_spline* bs = ag_bs_array(1, 1, knots, 0, coefficients.data(), 3, 0, &error);
    EXPECT_NE(bs, nullptr);
    if (bs)
        bs->ctype = AG_POWER;
    return bs;
}

// A bilinear patch over [0, 1] x [0, 1] in power form: c00 + c10 u + c01 v + c11 u v.
ag_surface* powerPatch(std::vector<double> c00, std::vector<double> c10, std::vector<double> c01,
                       std::vector<double> c11)
{
    ag_surface* srf = ag_bld_srf_Bez(3, AG_POWER, 1, 1, 0, 0, 0, 0);
    EXPECT_NE(srf, nullptr);
    const std::vector<double>* c[2][2] = {{&c00, &c01}, {&c10, &c11}};
    ag_snode* column = srf->node0;
    for (int i = 0; i <= 1; ++i, column = column->unext) {
        ag_snode* n = column;
        for (int j = 0; j <= 1; ++j, n = n->vnext)
            for (int k = 0; k < 3; ++k)
                n->Pw[k] = (*c[i][j])[std::size_t(k)];
    }
    return srf;
}

template <typename T>
struct Owned
{
    explicit Owned(T* o) : ob(o) {}
    ~Owned() { ag_delete(&ob); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    T* ob;
};

std::vector<double> patchPoint(ag_surface* srf, const double* uv)
{
    std::vector<double> P(3);
    ag_spnode n[3];
    double Su[3], Sv[3];
    ag_eval_bipow(0, 0, srf, ag_set_sp1(&n[0], &n[1], &n[2], P.data(), Su, Sv), uv[0], uv[1]);
    return P;
}

} // namespace

// The plane z = 0.5 over the unit square, S = (u, v, 0.5); tol 1e-6.
TEST(agSpanPatchIteration, SpanAgainstPatch)
{
    Owned<ag_surface> plane(powerPatch({0, 0, 0.5}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}));
    struct Case
    {
        const char* name;
        std::vector<double> a0, a1;
        int result;
        double t, u, v;  // checked when the result is 1
    };
    const Case cases[] = {
        {"a line through the plane at right angles", {0.3, 0.4, 0}, {0, 0, 1}, 1, 0.5, 0.3, 0.4},
        {"a slanted line through it", {0.1, 0.2, 0}, {0.6, 0.4, 1}, 1, 0.5, 0.4, 0.4},
        {"parallel at twice the tolerance", {0, 0.4, 0.5 + 2e-6}, {1, 0, 0}, 0, 0, 0, 0},
        {"crossing just outside the patch", {1.001, 0.4, 0}, {0, 0, 1}, -1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Owned<ag_spline> span(powerLine(c.a0, c.a1));
        double t = 0.2, u = 0.6, v = 0.7, S[3];
        const int result = ag_x_sp_sp2_it(span.ob, plane.ob, 30, kUnit, kUnit, kUnit, 1e-6, &t, &u, &v, S);
        EXPECT_EQ(result, c.result) << c.name;
        if (c.result == 1) {
            EXPECT_NEAR(t, c.t, 1e-9) << c.name;
            EXPECT_NEAR(u, c.u, 1e-9) << c.name;
            EXPECT_NEAR(v, c.v, 1e-9) << c.name;
            EXPECT_NEAR(S[2], 0.5, 1e-12) << c.name;
        }
        if (c.result == -1) {
            EXPECT_EQ(u, 1) << c.name << ": held at the edge";
        }
    }

    // (u v, v, 0.5) has no u tangent along v = 0: a start there steps in t
    // and v alone, then finds the meeting at u = 2/3, v = 0.3.
    Owned<ag_surface> pole(powerPatch({0, 0, 0.5}, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}));
    Owned<ag_spline> span(powerLine({0.2, 0.3, 0}, {0, 0, 1}));
    double t = 0.1, u = 0.5, v = 0, S[3];
    ag_x_sp_sp2_it(span.ob, pole.ob, 1, kUnit, kUnit, kUnit, 1e-6, &t, &u, &v, S);
    EXPECT_EQ(u, 0.5) << "no step in u";
    EXPECT_GT(v, 0);
    EXPECT_GT(t, 0.1);
    EXPECT_EQ(ag_x_sp_sp2_it(span.ob, pole.ob, 30, kUnit, kUnit, kUnit, 1e-6, &t, &u, &v, S), 1);
    EXPECT_NEAR(u, 2.0 / 3, 1e-9);
    EXPECT_NEAR(v, 0.3, 1e-9);

    t = kNaN;
    EXPECT_EQ(ag_x_sp_sp2_it(span.ob, pole.ob, 30, kUnit, kUnit, kUnit, 1e-6, &t, &u, &v, S), 0);
}

TEST(agSpanPatchIteration, AlternatingCorrection)
{
    Owned<ag_surface> plane(powerPatch({0, 0, 0.5}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}));
    Owned<ag_spline> span(powerLine({0.1, 0.2, 0}, {0.6, 0.4, 1}));
    double t, u, v, S[3];
    ASSERT_EQ(ag_pt_cor_sp_sp2(span.ob, plane.ob, 40, kUnit, kUnit, kUnit, 0.1, 0.9, 0.1, &t, &u, &v, S), 1);
    EXPECT_NEAR(t, 0.5, 1e-9) << "the closest points of a crossing are the meeting";
    EXPECT_NEAR(u, 0.4, 1e-9);
    EXPECT_NEAR(v, 0.4, 1e-9);

    // A span that does not move has no foot problem: its step is left out,
    // and nothing becomes NaN.
    Owned<ag_spline> still(powerLine({0.3, 0.3, 1}, {0, 0, 0}));
    ASSERT_EQ(ag_pt_cor_sp_sp2(still.ob, plane.ob, 3, kUnit, kUnit, kUnit, 0.4, 0.9, 0.1, &t, &u, &v, S), 1);
    EXPECT_EQ(t, 0.4);
    EXPECT_NEAR(u, 0.3, 1e-12);
    EXPECT_NEAR(v, 0.3, 1e-12);

    // A patch that is one point: singular, the outputs untouched.
    Owned<ag_surface> dot(powerPatch({0, 0, 0.5}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}));
    t = u = v = 7;
    EXPECT_EQ(ag_pt_cor_sp_sp2(span.ob, dot.ob, 3, kUnit, kUnit, kUnit, 0.1, 0.9, 0.1, &t, &u, &v, S), 0);
    EXPECT_EQ(t, 7);
    EXPECT_EQ(u, 7);
}

// Planes as power patches; the common point of two planes and a cutting plane
// from Cramer's rule in the test; tol 1e-6.
TEST(agSpanPatchIteration, TwoSurfacesOnAPlane)
{
    // Plane 1 through (0, 0, 0) along (1, 0, 0.2) and (0, 1, 0.1); plane 2
    // through (0.2, 0, 0.7) along (0.5, 0, -1) and (0, 1, 0.3).
    Owned<ag_surface> one(powerPatch({0, 0, 0}, {1, 0, 0.2}, {0, 1, 0.1}, {0, 0, 0}));
    Owned<ag_surface> two(powerPatch({0.2, 0, 0.7}, {0.5, 0, -1}, {0, 1, 0.3}, {0, 0, 0}));
    auto normal = [](const double* a, const double* b, double* n) { ag_V_AxB(a, b, n); };
    const double a1[3] = {1, 0, 0.2}, b1[3] = {0, 1, 0.1}, a2[3] = {0.5, 0, -1}, b2[3] = {0, 1, 0.3};
    double n1[3], n2[3];
    normal(a1, b1, n1);
    normal(a2, b2, n2);
    const double p2[3] = {0.2, 0, 0.7};
    double M[3] = {0.1, 1, 0.2};
    ag_V_norm(M, 3);
    const double Q[3] = {0.3, 0.45, 0.2};
    // n1.X = 0, n2.X = n2.p2, M.X = M.Q.
    const double r[3] = {0, ag_v_dot(n2, p2, 3), ag_v_dot(M, Q, 3)};
    const double* rows[3] = {n1, n2, M};
    auto det3 = [](const double* a, const double* b, const double* c) {
        return a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
               a[2] * (b[0] * c[1] - b[1] * c[0]);
    };
    const double D = det3(rows[0], rows[1], rows[2]);
    double want[3];
    for (int k = 0; k < 3; ++k) {
        double m[3][3];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                m[i][j] = j == k ? r[i] : rows[i][j];
        want[k] = det3(m[0], m[1], m[2]) / D;
    }
    double uv1[2] = {0.5, 0.5}, uv2[2] = {0.5, 0.5};
    const int k = ag_x_sspl_itr(one.ob, two.ob, uv1, uv2, Q, M, AG_tol_dist);
    EXPECT_GE(k, 1);
    EXPECT_LE(k, 17);
    const auto X1 = patchPoint(one.ob, uv1), X2 = patchPoint(two.ob, uv2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(X1[i], want[i], 1e-12) << i;
        EXPECT_NEAR(X2[i], want[i], 1e-12) << i;
    }

    // A cutting plane that holds the planes' common line's direction.
    double L[3];
    ag_V_AxB(n1, n2, L);
    double side[3];
    ag_V_AxB(L, n1, side);
    double parallel[3];
    ag_V_AxB(L, side, parallel);
    ag_V_norm(parallel, 3);
    double uv[2][2] = {{0.5, 0.5}, {0.5, 0.5}};
    EXPECT_EQ(ag_x_sspl_itr(one.ob, two.ob, uv[0], uv[1], Q, parallel, AG_tol_dist), -2);

    // Coincident tangent planes.
    Owned<ag_surface> same(powerPatch({0, 0, 0}, {1, 0, 0.2}, {0, 1, 0.1}, {0, 0, 0}));
    double uv3[2] = {0.5, 0.5}, uv4[2] = {0.2, 0.7};
    EXPECT_EQ(ag_x_sspl_itr(one.ob, same.ob, uv3, uv4, Q, M, AG_tol_dist), -1);

    const double nanQ[3] = {kNaN, 0, 0};
    EXPECT_EQ(ag_x_sspl_itr(one.ob, two.ob, uv1, uv2, nanQ, M, AG_tol_dist), 0);
}
