// The contact iteration of a curve span and a surface patch, on power forms
// written in the test, against contacts known in closed form.

#include "agGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// A quadratic span over [0, 1] in power form: Q(t) = a0 + a1 t + a2 t^2.
ag_spline* powerSpan(const double* a0, const double* a1, const double* a2)
{
    const double knots[] = {0, 0, 1, 1};
    std::vector<double> coefficients(a0, a0 + 3);
    coefficients.insert(coefficients.end(), a1, a1 + 3);
    coefficients.insert(coefficients.end(), a2, a2 + 3);
    int error = 0;
    ag_spline* bs = ag_bs_array(2, 1, knots, 0, coefficients.data(), 3, 0, &error);
    EXPECT_NE(bs, nullptr);
    if (bs)
        bs->ctype = AG_POWER;
    return bs;
}

// A patch over [0, 1] x [0, 1] in power form from its coefficients c[i][j] of
// u^i v^j, degrees m by m.
ag_surface* powerPatch(int m, const std::vector<std::vector<std::vector<double>>>& c)
{
    ag_surface* srf = ag_bld_srf_Bez(3, AG_POWER, m, m, 0, 0, 0, 0);
    EXPECT_NE(srf, nullptr);
    ag_snode* column = srf->node0;
    for (int i = 0; i <= m; ++i, column = column->unext) {
        ag_snode* n = column;
        for (int j = 0; j <= m; ++j, n = n->vnext)
            for (int k = 0; k < 3; ++k)
                n->Pw[k] = c[std::size_t(i)][std::size_t(j)][std::size_t(k)];
    }
    return srf;
}

// The plane z = 0.5: S(u, v) = (u, v, 0.5).
ag_surface* plane()
{
    return powerPatch(1, {{{0, 0, 0.5}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, 0}}});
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

const double kUnit[2] = {0, 1};

// Spans over the plane z = 0.5 whose contact is known: the parabola
// (t, 0.2, h + (t - c)^2) touches it at t = u = c, v = 0.2 when h = 0.5 and
// passes it at the stationary distance h - 0.5 otherwise; the residuals are
// linear in (t, u, v), so one step lands on the contact.
TEST(agContactIteration, ParabolasOverAPlane)
{
    const struct
    {
        const char* name;
        double height, vertex;
        int steps;
        double tol;
        int result;
        double t, u, v;
    } cases[] = {
        {"touching, one step", 0.5, 0.3, 1, 1e-9, 1, 0.3, 0.3, 0.2},
        {"touching, ten steps", 0.5, 0.3, 10, 1e-9, 1, 0.3, 0.3, 0.2},
        {"0.01 above, within 0.02", 0.51, 0.3, 1, 0.02, 1, 0.3, 0.3, 0.2},
        {"0.01 above, not within 1e-3", 0.51, 0.3, 3, 1e-3, 0, 0.3, 0.3, 0.2},
        {"the contact beyond the span's end sticks to it", 0.5, 1.3, 10, 1e-9, -1, 1.0, 1.3, 0.2},
        {"no step: the start compared", 0.5, 0.3, 0, 1e-9, 0, 0.6, 0.5, 0.5},
    };
    Owned<ag_surface> patch(plane());
    const double uRange[2] = {0, 2};
    for (const auto& c : cases) {
        const double a0[3] = {0, 0.2, c.height + c.vertex * c.vertex}, a1[3] = {1, 0, -2 * c.vertex},
                     a2[3] = {0, 0, 1};
        Owned<ag_spline> span(powerSpan(a0, a1, a2));
        double t = 0.6, u = 0.5, v = 0.5, S[3] = {kNaN, kNaN, kNaN};
        EXPECT_EQ(ag_ext_crv_srf_it(span.ob, patch.ob, c.steps, kUnit, uRange, kUnit, c.tol, &t, &u, &v, S),
                  c.result)
            << c.name;
        EXPECT_NEAR(t, c.t, 1e-12) << c.name;
        EXPECT_NEAR(u, c.u, 1e-12) << c.name;
        EXPECT_NEAR(v, c.v, 1e-12) << c.name;
        if (c.result >= 0) {
            EXPECT_NEAR(S[0], c.u, 1e-12) << c.name;
            EXPECT_NEAR(S[1], c.v, 1e-12) << c.name;
            EXPECT_NEAR(S[2], 0.5, 1e-12) << c.name;
        }
    }
}

// A span touching the paraboloid S = (u, v, u^2 + v^2) at (0.4, 0.3): at
// t = 0.5 it passes S(0.4, 0.3) along the tangent Su + Sv and bends off it
// along the normal.  From a start 0.05 away the steps find the contact.
TEST(agContactIteration, ASpanTouchingACurvedPatch)
{
    Owned<ag_surface> patch(powerPatch(2, {{{0, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                                           {{1, 0, 0}, {0, 0, 0}, {0, 0, 0}},
                                           {{0, 0, 1}, {0, 0, 0}, {0, 0, 0}}}));
    const double P0[3] = {0.4, 0.3, 0.25}, T[3] = {1, 1, 1.4}, N[3] = {-0.8, -0.6, 1};
    const double k = 3.0;
    double a0[3], a1[3], a2[3];
    for (int c = 0; c < 3; ++c) {
        // P0 + (t - 0.5) T + k (t - 0.5)^2 N in powers of t.
        a0[c] = P0[c] - 0.5 * T[c] + 0.25 * k * N[c];
        a1[c] = T[c] - k * N[c];
        a2[c] = k * N[c];
    }
    Owned<ag_spline> span(powerSpan(a0, a1, a2));
    double t = 0.55, u = 0.45, v = 0.26, S[3];
    ASSERT_EQ(ag_ext_crv_srf_it(span.ob, patch.ob, 10, kUnit, kUnit, kUnit, 1e-9, &t, &u, &v, S), 1);
    EXPECT_NEAR(t, 0.5, 1e-8);
    EXPECT_NEAR(u, 0.4, 1e-8);
    EXPECT_NEAR(v, 0.3, 1e-8);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(S[c], P0[c], 1e-8);
}

// A straight span over a flat patch gives a singular system, which the
// alternating correction takes over; a line 0.2 above the plane has no
// contact within 1e-6 either way.  Bad arguments give 0 and leave the
// parameters.
TEST(agContactIteration, SingularSystemsAndBadArguments)
{
    Owned<ag_surface> patch(plane());
    const double a0[3] = {0, 0.2, 0.7}, a1[3] = {1, 0, 0}, a2[3] = {0, 0, 0};
    Owned<ag_spline> line(powerSpan(a0, a1, a2));
    double t = 0.5, u = 0.5, v = 0.5;
    EXPECT_EQ(ag_ext_crv_srf_it(line.ob, patch.ob, 10, kUnit, kUnit, kUnit, 1e-6, &t, &u, &v, nullptr), 0);

    const double b0[3] = {0, 0.2, 0.59}, b1[3] = {1, 0, -0.6}, b2[3] = {0, 0, 1};
    Owned<ag_spline> parabola(powerSpan(b0, b1, b2));
    double start = kNaN;
    EXPECT_EQ(ag_ext_crv_srf_it(parabola.ob, patch.ob, 10, kUnit, kUnit, kUnit, 1e-6, &start, &u, &v, nullptr), 0);
    EXPECT_TRUE(std::isnan(start));
    t = 0.5;
    EXPECT_EQ(ag_ext_crv_srf_it(parabola.ob, nullptr, 10, kUnit, kUnit, kUnit, 1e-6, &t, &u, &v, nullptr), 0);
    EXPECT_EQ(ag_ext_crv_srf_it(nullptr, patch.ob, 10, kUnit, kUnit, kUnit, 1e-6, &t, &u, &v, nullptr), 0);
    EXPECT_EQ(ag_ext_crv_srf_it(parabola.ob, patch.ob, 10, nullptr, kUnit, kUnit, 1e-6, &t, &u, &v, nullptr), 0);
    EXPECT_EQ(t, 0.5);
}

// A straight span over a flat patch makes the Newton system singular; the
// alternating correction then moves the pair in one step: the patch point's
// foot on the line, then that line point's foot on the plane z = 0.5.  From
// (0.3, 0.7, 0.6) both land on t = u = 0.7, v = 0.2; a line in the plane
// meets it there, one 0.1 above stays 0.1 away (tolerance 1e-9, 1e-12).
TEST(agContactIteration, ALineWithAPlanePatchInOneStep)
{
    const struct
    {
        const char* name;
        double height;
        int result;
    } cases[] = {{"in the plane", 0.5, 1}, {"0.1 above", 0.6, 0}};
    Owned<ag_surface> patch(plane());
    for (const auto& c : cases) {
        const double a0[3] = {0, 0.2, c.height}, a1[3] = {1, 0, 0}, a2[3] = {0, 0, 0};
        Owned<ag_spline> line(powerSpan(a0, a1, a2));
        double t = 0.3, u = 0.7, v = 0.6, S[3] = {kNaN, kNaN, kNaN};
        EXPECT_EQ(ag_ext_crv_srf_it(line.ob, patch.ob, 1, kUnit, kUnit, kUnit, 1e-9, &t, &u, &v, S), c.result)
            << c.name;
        EXPECT_NEAR(t, 0.7, 1e-12) << c.name;
        EXPECT_NEAR(u, 0.7, 1e-12) << c.name;
        EXPECT_NEAR(v, 0.2, 1e-12) << c.name;
        const double foot[3] = {0.7, 0.2, 0.5};
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(S[k], foot[k], 1e-12) << c.name;
    }
}

} // namespace
