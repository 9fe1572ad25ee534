#include "agGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void unit(double* V)
{
    const double n = std::sqrt(V[0] * V[0] + V[1] * V[1] + V[2] * V[2]);
    for (int i = 0; i < 3; ++i)
        V[i] /= n;
}

double det3(const double* a, const double* b, const double* c)
{
    return a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
           a[2] * (b[0] * c[1] - b[1] * c[0]);
}

// The patch over [10, 12] x [-1, 3]: a parallelogram in the plane z = 0.5 with
// edges of 2 along x and 3 along the skew direction (1, 1, 0).
ag_patch_parallelogram skewPatch()
{
    ag_patch_parallelogram p{10, 12, -1, 3, {0, 0, 0.5}, {1, 0, 0}, {1, 1, 0}, {0, 0, 1}, 2, 3};
    unit(p.V);
    return p;
}

// Where the line A + sD meets the parallelogram's plane, by Cramer's rule on
// A + sD = O + aLuU + bLvV: the fraction s / L and the edge fractions a, b.
void crossing(const ag_span_segment& c, const ag_patch_parallelogram& p, double* r, double* a, double* b)
{
    double cols[3][3], rhs[3];
    for (int i = 0; i < 3; ++i) {
        cols[0][i] = -c.D[i];
        cols[1][i] = p.Lu * p.U[i];
        cols[2][i] = p.Lv * p.V[i];
        rhs[i] = c.A[i] - p.O[i];
    }
    const double d = det3(cols[0], cols[1], cols[2]);
    *r = det3(rhs, cols[1], cols[2]) / d / c.L;
    *a = det3(cols[0], rhs, cols[2]) / d;
    *b = det3(cols[0], cols[1], rhs) / d;
}

TEST(agContactStart, StartingParameters)
{
    const ag_patch_parallelogram patch = skewPatch();
    const double tol = 1e-12;
    struct Case
    {
        const char* name;
        ag_span_segment seg;
        double r;  // the fraction asked for; negative for an estimate
        double t, u, v;
    };
    // Closed forms: the crossing of the line and the plane, the foot on the
    // parallelogram in edge fractions, mapped onto the intervals.
    ag_span_segment oblique{2, 6, {1.5, 1.0, -0.5}, {0.3, 0.2, 1.0}, 3.0};
    unit(oblique.D);
    double r = 0, a = 0, b = 0;
    crossing(oblique, patch, &r, &a, &b);
    ASSERT_GT(r, 0);
    ASSERT_LT(r, 1);
    ASSERT_GT(a, 0);
    ASSERT_LT(a, 1);
    ASSERT_GT(b, 0);
    ASSERT_LT(b, 1);

    const Case cases[] = {
        // Lies in the plane: the middle of the span, the foot of its midpoint
        // (1.5, 0.5, 0.5): b = 0.5 * sqrt 2 / 3, a = (1.5 - 0.5) / 2.
        {"in the plane starts at the middle", {0, 1, {1, 0.5, 0.5}, {1, 0, 0}, 1}, -1, 0.5,
         10 + 2 * 0.5, -1 + 4 * (0.5 * std::sqrt(2.0) / 3)},
        {"crosses the plane at a quarter", {0, 8, {1.0, 0.75, -0.5}, {0, 0, 1}, 4}, -1, 2, 10 + 2 * (0.25 / 2),
         -1 + 4 * (0.75 * std::sqrt(2.0) / 3)},
        {"crosses obliquely", oblique, -1, 2 + 4 * r, 10 + 2 * a, -1 + 4 * b},
        {"crosses beyond its end: the end", {0, 1, {1.0, 0.75, -3}, {0, 0, 1}, 2}, -1, 1, 10 + 2 * (0.25 / 2),
         -1 + 4 * (0.75 * std::sqrt(2.0) / 3)},
        {"crosses before its start: the start", {0, 1, {1.0, 0.75, 1.5}, {0, 0, 1}, 2}, -1, 0,
         10 + 2 * (0.25 / 2), -1 + 4 * (0.75 * std::sqrt(2.0) / 3)},
        {"the fraction given", {0, 10, {1.0, 0.75, -0.5}, {0, 0, 1}, 4}, 0.75, 7.5, 10 + 2 * (0.25 / 2),
         -1 + 4 * (0.75 * std::sqrt(2.0) / 3)},
        // The crossing (3, 0.5, 0.5) lies past the u edge: kept at a = 1, b as
        // it was, and the fraction becomes that of the segment's point nearest
        // Y = (2 + 0.5, 0.5, 0.5): x = 2.5 on the segment from x = 1.
        {"a foot outside is kept on the patch", {0, 1, {1, 0.5, 0.5}, {1, 0, 0}, 4}, 0.5, 1.5 / 4, 12,
         -1 + 4 * (0.5 * std::sqrt(2.0) / 3)},
        {"no length starts at the middle", {4, 6, {1.0, 0.75, -0.5}, {0, 0, 1}, 0}, -1, 5, 10 + 2 * (0.25 / 2),
         -1 + 4 * (0.75 * std::sqrt(2.0) / 3)},
    };
    for (const Case& c : cases) {
        double t = NAN, u = NAN, v = NAN;
        ASSERT_EQ(ag_sbx_tuv(&c.seg, &patch, &t, &u, &v, c.r), 0) << c.name;
        EXPECT_NEAR(t, c.t, tol) << c.name;
        EXPECT_NEAR(u, c.u, tol) << c.name;
        EXPECT_NEAR(v, c.v, tol) << c.name;
    }
}

TEST(agContactStart, DegenerateEdgesAndArguments)
{
    ag_patch_parallelogram patch = skewPatch();
    const ag_span_segment seg{0, 1, {1.0, 0.75, -0.5}, {0, 0, 1}, 4};
    double t = NAN, u = NAN, v = NAN;

    // Parallel edges span no plane: the patch's corner.
    ag_patch_parallelogram flat = patch;
    flat.V[0] = 1;
    flat.V[1] = 0;
    flat.V[2] = 0;
    ASSERT_EQ(ag_sbx_tuv(&seg, &flat, &t, &u, &v, -1), 0);
    EXPECT_EQ(u, 10);
    EXPECT_EQ(v, -1);

    // An edge of no length has its fraction 0.
    patch.Lv = 0;
    ASSERT_EQ(ag_sbx_tuv(&seg, &patch, &t, &u, &v, -1), 0);
    EXPECT_EQ(v, -1);
    EXPECT_NEAR(u, 10 + 2 * (0.25 / 2), 1e-12);

    EXPECT_EQ(ag_sbx_tuv(&seg, &patch, nullptr, nullptr, nullptr, -1), 0) << "outputs not wanted";
    EXPECT_EQ(ag_sbx_tuv(nullptr, &patch, &t, &u, &v, -1), -1);
    EXPECT_EQ(ag_sbx_tuv(&seg, nullptr, &t, &u, &v, -1), -1);
}

} // namespace
