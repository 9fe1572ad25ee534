/*
 * Checks the circle, arc, conic and segment builders against values worked out by hand, and the
 * span analysis against shapes whose type is known beforehand. Most tests run a table of named
 * cases, so a failure message says which row broke. Built splines are judged two ways: by their
 * control nodes, where weights and span counts show how the arc was split up, and by evaluating
 * points on them. The caller releases what the builders return; a refused build returns null and
 * leaves nothing to release.
 */
#include "agGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The weights along the spline's control nodes.
std::vector<double> weights(const ag_spline* bs)
{
    // The weight follows the coordinates in Pw, hence the index bs->dim. Pass rational splines
    // only, as a polynomial point has no value there.
    std::vector<double> w;
    for (const ag_cnode* n = bs->node0; n; n = n->next)
        w.push_back(n->Pw[bs->dim]);
    return w;
}

TEST(agConic, CircleThroughThreePoints)
{
    // code is the expected return: 0 for a circle found, 3 for none. In the rows with code 3, C
    // repeats P0 and the radius is 0.
    struct Case
    {
        const char* name;
        double P0[2], P1[2], P2[2];
        int code;
        double C[2], r;
    };
    const double s = std::sqrt(2.0);
    // In the first row the right angle sits at P0, so the segment from (2, 0) to (0, 2) is a
    // diameter: centre (1, 1), radius sqrt(2).
    const Case cases[] = {
        {"right angle", {0, 0}, {2, 0}, {0, 2}, 0, {1, 1}, s},
        {"unit circle at 0, 90 and 180 degrees", {1, 0}, {0, 1}, {-1, 0}, 0, {0, 0}, 1},
        {"collinear", {0, 0}, {1, 1}, {3, 3}, 3, {0, 0}, 0},
        {"P0 = P1 counts as collinear", {4, 5}, {4, 5}, {0, 2}, 3, {4, 5}, 0},
        {"P1 = P2 counts as collinear", {4, 5}, {0, 2}, {0, 2}, 3, {4, 5}, 0},
        {"not a number", {std::nan(""), 0}, {0, 1}, {1, 0}, 3, {std::nan(""), 0}, 0},
    };
    for (const Case& c : cases) {
        // The starting values match no expected result, so a function that left its outputs
        // unwritten would fail the row.
        double C[2] = {-9, -9}, N[3], r = -1;
        EXPECT_EQ(ag_cir_CrN_3pt(c.P0, c.P1, c.P2, 2, C, &r, N), c.code) << c.name;
        EXPECT_NEAR(r, c.r, 1e-15) << c.name;
        // A NaN centre cannot pass a nearness test; for that row the code and the radius, checked
        // above, have to do.
        if (std::isnan(c.C[0]))
            continue;
        EXPECT_NEAR(C[0], c.C[0], 1e-15) << c.name;
        EXPECT_NEAR(C[1], c.C[1], 1e-15) << c.name;
    }
    // In 3-D the normal is that of the points' plane.
    const double P0[3] = {0, 0, 0}, P1[3] = {2, 0, 0}, P2[3] = {0, 0, 2};
    double C[3], N[3], r;
    EXPECT_EQ(ag_cir_CrN_3pt(P0, P1, P2, 3, C, &r, N), 0);
    EXPECT_NEAR(C[0], 1, 1e-15);
    EXPECT_NEAR(C[2], 1, 1e-15);
    // The three points lie in the plane y = 0, so the unit normal runs along y. Either sense is
    // accepted.
    EXPECT_NEAR(std::fabs(N[1]), 1, 1e-15);
}

TEST(agConic, ArcsAboutACentre)
{
    struct Case
    {
        const char* name;
        double A[2], B[2];
        double N[3];
        // An arc is split into quadratic pieces of at most 90 degrees: 45 gives 1, 135 gives 2,
        // 315 gives 4.
        int pieces;
    };
    // This is 10 * cos(45 degrees), which puts (-c, c) on the circle of radius 10 at 135 degrees.
    const double c = std::sqrt(0.5) * 10;
    // The first two rows share their end points; the sign of the normal alone decides between the
    // short way round and the long one.
    const Case cases[] = {
        {"90 degrees, normal -z", {10, 0}, {0, 10}, {0, 0, -1}, 1},
        {"270 degrees, normal +z", {10, 0}, {0, 10}, {0, 0, 1}, 3},
        {"180 degrees", {10, 0}, {-10, 0}, {0, 0, -1}, 2},
        {"135 degrees", {10, 0}, {-c, c}, {0, 0, -1}, 2},
        {"45 degrees", {10, 0}, {c, c}, {0, 0, -1}, 1},
        {"315 degrees", {10, 0}, {c, -c}, {0, 0, -1}, 4},
        {"330 degrees", {10, 0}, {10 * std::cos(-M_PI / 6), 10 * std::sin(-M_PI / 6)}, {0, 0, -1}, 4},
    };
    const double O[2] = {0, 0};
    for (const Case& k : cases) {
        int code = -1;
        ag_spline* bs = ag_bs_carc_radius(k.A, k.B, O, k.N, 2, &code, 10);
        ASSERT_NE(bs, nullptr) << k.name;
        EXPECT_EQ(code, 0) << k.name;
        EXPECT_EQ(bs->ctype, AG_BS_CIRCLE) << k.name;
        // The count includes the empty span at the double knot between two pieces: 3 pieces give 3
        // real spans and 2 empty ones, 5 in all.
        EXPECT_EQ(bs->span_count, 2 * k.pieces - 1) << k.name;
        // End weights 1, middle weights the cosine of half the piece's angle.
        const std::vector<double> w = weights(bs);
        // Neighbouring pieces share their joint point, so 3 pieces need 7 control points.
        ASSERT_EQ(int(w.size()), 2 * k.pieces + 1) << k.name;
        for (int p = 0; p < k.pieces; ++p) {
            EXPECT_EQ(w[std::size_t(2 * p)], 1) << k.name;
            const double* S = nullptr;
            const ag_cnode* n = bs->node0;
            // Piece p starts at control node 2p; the next two nodes are its middle and end points.
            for (int i = 0; i < 2 * p; ++i)
                n = n->next;
            const double* P = n->Pw;
            S = n->next->Pw;
            const double* Q = n->next->next->Pw;
            // On a circle of radius 10 about the origin the dot product of the end points is 100 *
            // cos(angle). For 90 degrees it is 0, half is 45 degrees and the middle weight 0.7071.
            const double half = std::acos((P[0] * Q[0] + P[1] * Q[1]) / 100) / 2;
            EXPECT_NEAR(S[2], std::cos(half), 1e-12) << k.name << ", piece " << p;
        }
        EXPECT_EQ(w.back(), 1) << k.name;
        double range[2];
        ag_domain_bs(bs, range);
        double worst = 0;
        for (int i = 0; i <= 1000; ++i) {
            double P[2];
            ag_eval_bs_0(bs, P, range[0] + (range[1] - range[0]) * i / 1000);
            worst = std::fmax(worst, std::fabs(std::hypot(P[0], P[1]) - 10));
        }
        EXPECT_LT(worst, 1e-12 * 10) << k.name;
        ag_db_bs(&bs);
    }

    // The quarter arc passes through the point at 45 degrees.
    int code = -1;
    const double A[2] = {10, 0}, B[2] = {0, 10}, N[3] = {0, 0, -1};
    ag_spline* bs = ag_bs_carc_radius(A, B, O, N, 2, &code, 10);
    double P[2], range[2];
    ag_domain_bs(bs, range);
    // The arc is symmetric, so the middle of its domain is the middle of its sweep: 10 * sqrt(0.5)
    // in both coordinates.
    ag_eval_bs_0(bs, P, (range[0] + range[1]) / 2);
    EXPECT_NEAR(P[0], 7.0710678118654752, 1e-9);
    EXPECT_NEAR(P[1], 7.0710678118654752, 1e-9);
    ag_db_bs(&bs);
}

TEST(agConic, ArcBuildersRefuseBadInput)
{
    // code is 1 for a dimension that is not supported and 2 for geometry that defines no arc.
    struct Case
    {
        const char* name;
        double A[3], B[3], O[3];
        int dim;
        double r;
        int code;
    };
    const Case cases[] = {
        {"A = B", {10, 0, 0}, {10, 0, 0}, {0, 0, 0}, 2, 10, 2},
        {"centre on the end point", {10, 0, 0}, {0, 10, 0}, {0, 10, 0}, 2, 10, 2},
        {"radius 0", {10, 0, 0}, {0, 10, 0}, {0, 0, 0}, 2, 0, 2},
        {"not a number", {std::nan(""), 0, 0}, {0, 10, 0}, {0, 0, 0}, 2, 10, 2},
        {"dimension 4", {10, 0, 0}, {0, 10, 0}, {0, 0, 0}, 4, 10, 1},
    };
    const double N[3] = {0, 0, 1};
    for (const Case& c : cases) {
        int code = -1;
        ag_spline* bs = ag_bs_carc_radius(c.A, c.B, c.O, N, c.dim, &code, c.r);
        EXPECT_EQ(bs, nullptr) << c.name;
        EXPECT_EQ(code, c.code) << c.name;
    }
    // Collinear points come back as 2 from this builder, whereas ag_cir_CrN_3pt reports them as 3.
    int code = -1;
    const double P0[2] = {0, 0}, P1[2] = {1, 1}, P2[2] = {2, 2};
    EXPECT_EQ(ag_bs_carc_3pt(P0, P1, P2, 2, &code), nullptr);
    EXPECT_EQ(code, 2) << "collinear";
}

TEST(agConic, SameArcInTwoAndThreeDimensions)
{
    // The points lie on the circle of radius 2 about (1, 1), at 0, 90 and 180 degrees, so the arc
    // is a half circle of length 2 * pi.
    const double A2[2] = {3, 1}, M2[2] = {1, 3}, B2[2] = {-1, 1};
    const double A3[3] = {3, 1, 0}, M3[3] = {1, 3, 0}, B3[3] = {-1, 1, 0};
    int code2 = -1, code3 = -1;
    ag_spline* flat = ag_bs_carc_3pt(A2, M2, B2, 2, &code2);
    ag_spline* space = ag_bs_carc_3pt(A3, M3, B3, 3, &code3);
    ASSERT_NE(flat, nullptr);
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(code2, 0);
    EXPECT_EQ(code3, 0);
    ASSERT_EQ(flat->span_count, space->span_count);
    for (const ag_cnode *a = AGI_getFirstSplineNode(flat), *b = AGI_getFirstSplineNode(space); a && b;
         a = a->next, b = b->next) {
        EXPECT_EQ(*a->t, *b->t);
        // Nodes ahead of the first control point carry only a knot.
        if (!a->Pw)
            continue;
        EXPECT_EQ(a->Pw[0], b->Pw[0]);
        EXPECT_EQ(a->Pw[1], b->Pw[1]);
        EXPECT_EQ(b->Pw[2], 0);
        // The extra z coordinate moves the weight from index 2 to index 3.
        EXPECT_EQ(a->Pw[2], b->Pw[3]) << "weight";
    }
    // The arc runs through the middle point.
    EXPECT_NEAR(ag_len_bs(flat, nullptr, 1e-9), M_PI * 2, 1e-12);
    ag_db_bs(&flat);
    ag_db_bs(&space);
}

TEST(agConic, SpanAnalysis)
{
    const double P0[2] = {0, 0}, P1[2] = {1, 2}, P2[2] = {3, 0};
    // With end weights of 1 the middle weight w decides the type: 1 is a parabola, below 1 an
    // ellipse, above 1 a hyperbola. A circular span has a type of its own, 3, as the arc below
    // shows.
    struct Case
    {
        const char* name;
        double w;
        int type;
    };
    const Case cases[] = {{"w = 1 parabola", 1, 2}, {"w = 0.5 ellipse", 0.5, 4}, {"w = 2 hyperbola", 2, 5}};
    for (const Case& c : cases) {
        ag_spline* bs = ag_bs_conic_w1(P0, P1, P2, nullptr, nullptr, 2, c.w, -1);
        EXPECT_EQ(bs->ctype, c.type) << c.name << ", built";
        ag_conic_props pro;
        EXPECT_EQ(ag_q_sp_pro(bs, &pro), c.type) << c.name;
        EXPECT_EQ(ag_type_conic(bs), c.type) << c.name;
        ag_db_bs(&bs);
    }

    // A quarter circle of radius 2 about (1, 1).
    const double Q0[2] = {3, 1}, Q1[2] = {3, 3}, Q2[2] = {1, 3};
    // The legs are equal and perpendicular, so the weight cos(45 degrees) = sqrt(0.5) makes this
    // ellipse a circle.
    ag_spline* arc = ag_bs_conic_w1(Q0, Q1, Q2, nullptr, nullptr, 2, std::sqrt(0.5), -1);
    ag_conic_props pro;
    EXPECT_EQ(ag_q_sp_pro(arc, &pro), 3);
    double C[3], N[3], r = 0;
    EXPECT_EQ(ag_pro_cir(arc, &pro, C, &r, N), 1);
    EXPECT_NEAR(C[0], 1, 1e-15);
    EXPECT_NEAR(C[1], 1, 1e-15);
    EXPECT_NEAR(r, 2, 1e-15);
    EXPECT_EQ(N[2], -1) << "B x A of a counter-clockwise span";
    EXPECT_EQ(ag_pro_cir(arc, nullptr, C, &r, N), 1) << "without a record";

    double S[3], chord[3], bulge[3], length = 0, sagitta = 0;
    EXPECT_EQ(ag_carc_prl(arc, S, chord, bulge, &length, &sagitta, N), 1);
    // The chord runs from (3, 1) to (1, 3). The sagitta is r - r * cos(45 degrees) = 2 - sqrt(2),
    // about 0.586, and the bulge is the unit vector from the centre towards the arc's middle.
    EXPECT_NEAR(length, 2 * std::sqrt(2.0), 1e-15);
    EXPECT_NEAR(sagitta, 2 - std::sqrt(2.0), 1e-14);
    EXPECT_NEAR(bulge[0], std::sqrt(0.5), 1e-15);
    ag_db_bs(&arc);

    // A span of the parabola inside a two-span spline is read through its Bezier form.
    const double points[] = {0, 0, 1, 0, 2, 2, 3, 6};
    ag_spline* two = ag_bs_array(2, 2, nullptr, 0, points, 2, 0, nullptr);
    // This makes the second span the current one, so the answer does not come from the spline's
    // first span.
    two->node = two->node0->next;
    EXPECT_EQ(ag_type_conic(two), 2);
    ag_db_bs(&two);
    EXPECT_EQ(ag_type_conic(nullptr), 0);
}

TEST(agConic, SegmentsAndCubics)
{
    // near lies 5e-7 from P0, half the shortest length accepted.
    const double P0[2] = {1, 1}, P1[2] = {4, 5}, near[2] = {1 + 5e-7, 1};
    ag_spline* bs = ag_bs_line_2pt(P0, P1, 2);
    ASSERT_NE(bs, nullptr);
    EXPECT_EQ(bs->ctype, AG_BS_LINE);
    double range[2];
    ag_domain_bs(bs, range);
    // The domain starts at 0 and is as long as the segment: the offsets 3 and 4 give 5.
    EXPECT_EQ(range[0], 0);
    EXPECT_EQ(range[1], 5);
    ag_db_bs(&bs);
    EXPECT_EQ(ag_bs_line_2pt(P0, near, 2), nullptr) << "shorter than 1e-6";
    EXPECT_EQ(ag_crv_line_2pt(P0, near, 2), nullptr);

    ag_curve* crv = ag_crv_line_t2pt(P0, P1, 2, 2, 3);
    ASSERT_NE(crv, nullptr);
    ag_domain_crv(crv, range);
    EXPECT_EQ(range[0], 2);
    EXPECT_EQ(range[1], 3);
    ag_db_crv(&crv);
    EXPECT_EQ(ag_crv_line_t2pt(P0, P1, 2, 3, 3), nullptr) << "empty domain";

    const double Q0[2] = {0, 0}, Q1[2] = {1, 2}, Q2[2] = {3, 2}, Q3[2] = {4, 0};
    // The arguments 2 and 0.5 are the two inner weights, the end weights being 1, and the last two
    // are the domain.
    ag_spline* cubic = ag_bs_cub_rB(Q0, Q1, Q2, Q3, 2, 2, 0.5, 1, 4);
    ASSERT_NE(cubic, nullptr);
    EXPECT_EQ(weights(cubic), (std::vector<double>{1, 2, 0.5, 1}));
    ag_domain_bs(cubic, range);
    EXPECT_EQ(range[0], 1);
    EXPECT_EQ(range[1], 4);
    double E[2];
    ag_eval_bs_0(cubic, E, 4);
    EXPECT_NEAR(E[0], 4, 1e-15);
    ag_db_bs(&cubic);

    // The knot increment: the two chords through the shoulder point.
    const double A[2] = {0, 0}, B[2] = {1, 1}, C[2] = {2, 0};
    // For w = 1 the shoulder is (A + 2B + C) / 4 = (1, 0.5), so both chords measure hypot(1, 0.5),
    // about 1.118.
    EXPECT_NEAR(ag_fn_conic_dt(A, B, C, 2, 1), 2 * std::hypot(1, 0.5), 1e-15);
    // At w = -1 the shoulder's divisor 2(1 + w) is zero; the result is then the plain chord from A
    // to C, 2.
    EXPECT_NEAR(ag_fn_conic_dt(A, B, C, 2, -1), 2, 1e-15) << "w = -1";
}

} // namespace
