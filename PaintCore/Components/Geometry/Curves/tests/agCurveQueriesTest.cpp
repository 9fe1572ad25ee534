/*
 * Checks the queries and setters of splines and curves on small shapes whose answers can be worked
 * out by hand. The builders at the top give plain spline data, agMakeSpline and agMakeCurve turn
 * it into node chains, and Owned deletes the result when a test ends. Answers that are computed
 * once and kept, such as the form, are marked invalid or overwritten first, so that the call under
 * test has to work them out. One test swaps the global allocator hooks for counting ones and puts
 * the old ones back at its end.
 */
#include "agGeometry.h"
#include "agSplineReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Deletes the object it was given when the test ends. It cannot be copied, since two holders would
// delete the same object twice. A spline handed to agMakeCurve must not be held here as well,
// because the curve deletes its splines.
template <typename T>
struct Owned
{
    explicit Owned(T* p) : ob(p) {}
    ~Owned() { ag_delete(&ob); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    T* ob;
};

// The knots are those of the node chain, so n points of degree d need n + d - 1 of them: the five
// points of clampedCubic take seven knots. With rational set, each point is x, y and weight, and x
// and y are not multiplied by the weight.
agSplineData planar(int degree, std::vector<double> knots, std::vector<double> points, bool rational = false)
{
    return agSplineData{degree, 2, rational, std::move(knots), std::move(points)};
}

// A clamped cubic on [0, 1] with a simple knot at 0.4.
agSplineData clampedCubic()
{
    return planar(3, {0, 0, 0, 0.4, 1, 1, 1}, {0, 0, 1, 2, 2, 3, 4, 1, 5, -1});
}

// The same curve reversed: knots negated in reverse order, points reversed.
agSplineData reversed(const agSplineData& s)
{
    agSplineData r = s;
    r.knots.assign(s.knots.rbegin(), s.knots.rend());
    // Negating keeps the reversed knots ascending: 0, 0, 0, 0.4, 1, 1, 1 becomes -1, -1, -1, -0.4,
    // 0, 0, 0, and the domain becomes [-1, 0].
    for (double& k : r.knots)
        k = -k;
    const int size = s.pointSize(), count = int(s.points.size()) / size;
    for (int i = 0; i < count; ++i)
        for (int c = 0; c < size; ++c)
            r.points[std::size_t(i * size + c)] = s.points[std::size_t((count - 1 - i) * size + c)];
    return r;
}

// A periodic cubic: uniform knots over [0, n] continued both ways, the first
// three control points repeated at the end.
agSplineData periodicCubic(int n)
{
    agSplineData s{3, 2, false, {}, {}};
    // A cubic needs two knots beyond each end of its domain. For n = 5 they run from -2 to 7,
    // which is ten knots for eight control points.
    for (int k = -2; k <= n + 2; ++k)
        s.knots.push_back(k);
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        s.points.push_back(3 * std::cos(a));
        s.points.push_back(2 * std::sin(a) + (i == 1 ? 0.5 : 0));
    }
    // Six doubles are three points in the plane. With them repeated, position and derivatives
    // agree where the end of the domain meets the start.
    for (int i = 0; i < 6; ++i)
        s.points.push_back(s.points[std::size_t(i)]);
    return s;
}

// The offsets lie on both sides of the knot tolerance: 5e-11 from a knot still counts as on it,
// 2e-10 does not. ag_q_bs_endknot tells the start (-1) from the end (1), and gives 0 at an
// interior knot, where only ag_q_bs_at_knot answers 1.
TEST(agCurveQueries, EndKnotsAndKnots)
{
    Owned<ag_spline> bs(agMakeSpline(clampedCubic()));
    struct Case
    {
        const char* name;
        double t;
        int endknot, atKnot;
    } cases[] = {
        {"just above the start", 5e-11, -1, 1}, {"just below the end", 1 - 5e-11, 1, 1},
        {"inside", 0.5, 0, 0},                   {"interior knot", 0.4 + 5e-11, 0, 1},
        {"outside the tolerance", 2e-10, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ag_q_bs_endknot(bs.ob, c.t), c.endknot) << c.name;
        EXPECT_EQ(ag_q_bs_at_knot(bs.ob, c.t), c.atKnot) << c.name;
    }
    EXPECT_EQ(ag_q_bs_endknot(nullptr, 0.0), -2);
    EXPECT_EQ(ag_q_bs_mek(bs.ob), 1);
    EXPECT_EQ(ag_q_Bez(bs.ob), 0) << "two spans";

    Owned<ag_spline> periodic(agMakeSpline(periodicCubic(5)));
    EXPECT_EQ(ag_q_bs_msek(periodic.ob, 0), 0);
    EXPECT_EQ(ag_q_bs_msek(periodic.ob, 1), 0);
    EXPECT_EQ(ag_q_bs_mek(periodic.ob), 0);
}

TEST(agCurveQueries, Sameness)
{
    const agSplineData s = clampedCubic();
    Owned<ag_spline> a(agMakeSpline(s));
    Owned<ag_spline> back(agMakeSpline(reversed(s)));
    agSplineData shifted = s;
    for (double& k : shifted.knots)
        k += 10;
    Owned<ag_spline> moved(agMakeSpline(shifted));
    agSplineData other = s;
    // Index 4 is x of the third point, moved from 2 to 2.001, far beyond the 1e-9 allowed.
    other.points[4] += 1e-3;
    Owned<ag_spline> different(agMakeSpline(other));
    int direction = 7;
    EXPECT_EQ(ag_q_bs_same(a.ob, back.ob, &direction, 1e-9), -1);
    EXPECT_EQ(direction, -1);
    EXPECT_EQ(ag_q_bs_same(a.ob, moved.ob, &direction, 1e-9), 1);
    EXPECT_EQ(direction, 1);
    EXPECT_EQ(ag_q_bs_same(a.ob, different.ob, &direction, 1e-9), 0);
    EXPECT_EQ(direction, 0);
    EXPECT_EQ(ag_q_bs_same(a.ob, nullptr, &direction, 1e-9), 0);

    // Single Bezier spans, with weights that describe the same rational curve.
    Owned<ag_spline> arc(agMakeSpline(planar(2, {0, 0, 1, 1}, {1, 0, 1, 1, 1, 0.5, 0, 1, 1}, true)));
    // Multiplying the weights 1, 0.5, 1 by 1, 2, 4 changes only the speed along the curve. The
    // middle weight squared over the product of the outer ones stays the same: 0.25 / 1 for arc
    // and 1 / 4 here.
    Owned<ag_spline> scaled(agMakeSpline(planar(2, {0, 0, 1, 1}, {1, 0, 1, 1, 1, 1, 0, 1, 4}, true)));
    EXPECT_EQ(ag_q_Bez(arc.ob), 1);
    EXPECT_EQ(ag_q_Bez_eq_dir(arc.ob, scaled.ob, 1, 1e-9), 1);
    EXPECT_EQ(ag_q_Bez_eq_dir(arc.ob, scaled.ob, 0, 1e-9), 0);
    EXPECT_EQ(ag_q_Bez_eq_end(arc.ob, scaled.ob, 1, 1, 1e-9), 1);
}

// The query answers 2 for periodic, 1 for closed only and 0 for open; a null spline counts as
// open.
TEST(agCurveQueries, PeriodicClosedOrOpen)
{
    Owned<ag_spline> periodic(agMakeSpline(periodicCubic(5)));
    EXPECT_EQ(ag_q_bsp(periodic.ob, AG_tol_knot, AG_tol_dist), 2);

    // Clamped with first and last control points equal: closed, not periodic.
    Owned<ag_spline> loop(agMakeSpline(planar(3, {0, 0, 0, 1, 1, 1}, {0, 0, 4, 0, 4, 4, 0, 0})));
    EXPECT_EQ(ag_q_bsp(loop.ob, AG_tol_knot, AG_tol_dist), 1);
    Owned<ag_spline> open(agMakeSpline(clampedCubic()));
    EXPECT_EQ(ag_q_bsp(open.ob, AG_tol_knot, AG_tol_dist), 0);
    // Below the distance tolerance everything is open.
    Owned<ag_spline> tiny(agMakeSpline(planar(3, {0, 0, 0, 1, 1, 1}, {0, 0, 4e-7, 0, 4e-7, 4e-7, 0, 0})));
    EXPECT_EQ(ag_q_bsp(tiny.ob, AG_tol_knot, AG_tol_dist), 0);
    EXPECT_EQ(ag_q_bsp(nullptr, AG_tol_knot, AG_tol_dist), 0);
}

// The domain is [0, 5] and the period 5, so a knot put in at 0.5 must also appear at 5.5, among
// the knots beyond the end. Without that image the knots would no longer repeat across the seam.
// The samples before and after must agree, since inserting a knot does not change the shape.
TEST(agCurveQueries, PeriodicInsertionIsChosenByThePeriodicTest)
{
    const agSplineData s = periodicCubic(5);
    Owned<ag_spline> bs(agMakeSpline(s));
    std::vector<std::vector<double>> before;
    for (int i = 0; i <= 20; ++i)
        before.push_back(agReferenceEval(s, 5.0 * i / 20, 0)[0]);
    ASSERT_EQ(ag_bs_add_kn(1, bs.ob, 0.5), 1);
    EXPECT_EQ(ag_q_bsp(bs.ob, AG_tol_knot, AG_tol_dist), 2) << "still periodic across the seam";
    const std::vector<double> knots = agNodeKnots(bs.ob);
    EXPECT_NE(std::find(knots.begin(), knots.end(), 5.5), knots.end()) << "the image past the seam";
    for (int i = 0; i <= 20; ++i) {
        double P[2];
        ASSERT_GE(ag_eval1_0(bs.ob, P, 5.0 * i / 20), 0);
        EXPECT_NEAR(P[0], before[std::size_t(i)][0], 1e-12) << i;
        EXPECT_NEAR(P[1], before[std::size_t(i)][1], 1e-12) << i;
    }
}

TEST(agCurveQueries, EndPoints)
{
    const agSplineData s = periodicCubic(5);
    Owned<ag_spline> periodic(agMakeSpline(s));
    double P[2];
    ASSERT_EQ(ag_set_pt_soe_bs(periodic.ob, 0, P), 0);
    // At t = 0 the uniform cubic lies at (P0 + 4 P1 + P2) / 6, about 0.71 in x, while its first
    // control point has x = 3. Only at a clamped end, as in open below, do the curve and the
    // control point coincide.
    const auto start = agReferenceEval(s, 0.0, 0)[0];
    EXPECT_NEAR(P[0], start[0], 1e-12) << "an unclamped end is evaluated";
    EXPECT_NEAR(P[1], start[1], 1e-12);
    EXPECT_GT(std::fabs(P[0] - s.points[0]), 0.1);
    ASSERT_EQ(ag_set_pt_soe_bs(periodic.ob, 1, P), 0);
    EXPECT_NEAR(P[0], start[0], 1e-12);

    Owned<ag_spline> open(agMakeSpline(clampedCubic()));
    ASSERT_EQ(ag_set_pt_soe_bs(open.ob, 1, P), 0);
    EXPECT_EQ(P[0], 5.0);
    EXPECT_EQ(P[1], -1.0);

    Owned<ag_curve> crv(agMakeCurve({agMakeSpline(clampedCubic())}, 0));
    double t = -1;
    const double end[2] = {5, -1 + 1e-9}, middle[2] = {2, 2};
    EXPECT_EQ(ag_q_pt_on_crv_soe(end, crv.ob, &t, 1e-6), 1);
    EXPECT_EQ(t, 1.0);
    EXPECT_EQ(ag_q_pt_on_crv_soe(middle, crv.ob, &t, 1e-6), 0);
    EXPECT_EQ(ag_q_crv_clsd(crv.ob), 0);
    Owned<ag_curve> ring(agMakeCurve({agMakeSpline(s)}, 2));
    EXPECT_EQ(ag_q_crv_clsd(ring.ob), 1);
}

TEST(agCurveQueries, TangentContinuityBetweenSplines)
{
    // This one ends at (2, 1) heading along x. The smooth one leaves that point in the same
    // direction, the kinked one at 45 degrees, and the last heads the right way but starts 0.1 too
    // high: position and direction both have to agree.
    Owned<ag_spline> a(agMakeSpline(planar(2, {0, 0, 1, 1}, {0, 0, 1, 1, 2, 1})));
    Owned<ag_spline> smooth(agMakeSpline(planar(2, {1, 1, 2, 2}, {2, 1, 3, 1, 4, 0})));
    Owned<ag_spline> kinked(agMakeSpline(planar(2, {1, 1, 2, 2}, {2, 1, 3, 2, 4, 0})));
    Owned<ag_spline> apart(agMakeSpline(planar(2, {1, 1, 2, 2}, {2, 1.1, 3, 1.1, 4, 0})));
    EXPECT_EQ(ag_q_bs2_G1(a.ob, smooth.ob), 1);
    EXPECT_EQ(ag_q_bs2_G1(a.ob, kinked.ob), 0);
    EXPECT_EQ(ag_q_bs2_G1(a.ob, apart.ob), 0);

    // At a full-multiplicity knot the curve's tangents decide, node kept.
    Owned<ag_spline> corner(agMakeSpline(planar(2, {0, 0, 1, 1, 2, 2}, {0, 0, 1, 1, 2, 1, 3, 2, 4, 0})));
    // Two steps from node0 reach a node at the double knot 1, where the curve passes through (2,
    // 1) and turns from the x direction to 45 degrees. The query works at the spline's current
    // node, so that has to be set first, and it must still be current afterwards.
    ag_cnode* atKnot = corner.ob->node0->next->next;
    ASSERT_EQ(ag_mlt_kn_bs(atKnot), 2);
    corner.ob->node = atKnot;
    EXPECT_EQ(ag_q_node_G1(corner.ob, AG_tol_parall), 0);
    EXPECT_EQ(corner.ob->node, atKnot);
    corner.ob->node = corner.ob->node0;
    EXPECT_EQ(ag_q_node_G1(corner.ob, AG_tol_parall), 1) << "the open start is no break point";
}

TEST(agCurveQueries, CoplanarPoints)
{
    const double O[3] = {0, 0, 0}, X[3] = {1, 0, 0}, X2[3] = {2, 0, 0}, Y[3] = {0, 1, 0}, Z[3] = {3, 4, 1},
                 W[3] = {3, 4, 1e-9};
    EXPECT_EQ(ag_q_copln_4pt(O, X, X2, Z), 1) << "three collinear";
    EXPECT_EQ(ag_q_copln_4pt(O, X, Y, Z), 0);
    EXPECT_EQ(ag_q_copln_4pt(O, X, Y, W), 1);
}

TEST(agCurveQueries, ParallelogramsWithinATolerance)
{
    // The first parallelogram is the unit square at z = 0. The one at beside starts at x = 1.5,
    // which leaves 1.5 - 1 = 0.5 between them. The one at above runs from x = 0.9 to 2.9 and so
    // overlaps the square at a height of 0.1, which is then the distance. For equal squares the
    // distance is 0 and a tolerance of 0 is enough.
    const double O[3] = {0, 0, 0}, N[3] = {0, 0, 1}, U[3] = {1, 0, 0}, V[3] = {0, 1, 0};
    const double beside[3] = {1.5, 0, 0}, above[3] = {0.9, 0, 0.1};
    struct Case
    {
        const char* name;
        const double* corner;
        double lenU, tol;
        int want;
    } cases[] = {
        {"0.5 apart, tol 0.6", beside, 1, 0.6, 1},
        {"0.5 apart, tol 0.4", beside, 1, 0.4, 0},
        {"an edge 0.1 above, tol 0.15", above, 2, 0.15, 1},
        {"an edge 0.1 above, tol 0.05", above, 2, 0.05, 0},
        {"the same square", O, 1, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ag_q_prl_prl_eps(O, N, U, V, 1, 1, c.corner, N, U, V, c.lenU, 1, c.tol), c.want) << c.name;
}

// A left turn gives 1, a right turn -1, straight on 0 and a cusp 2. The flag before each curve
// says whether it is run backwards, so east followed by east reversed doubles back on itself.
TEST(agCurveQueries, TurningDirection)
{
    Owned<ag_curve> east(agMakeCurve({agMakeSpline(planar(1, {0, 1}, {0, 0, 1, 0}))}, 0));
    Owned<ag_curve> north(agMakeCurve({agMakeSpline(planar(1, {0, 1}, {1, 0, 1, 1}))}, 0));
    Owned<ag_curve> south(agMakeCurve({agMakeSpline(planar(1, {0, 1}, {1, 0, 1, -1}))}, 0));
    double T1[3] = {9, 9, 9}, T2[3] = {7, 7, 7};
    int err = -1;
    EXPECT_EQ(ag_turn_at_V(nullptr, 0, east.ob, 0, east.ob, T1, 0.5, 0.5, T2, &err), 0);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(T2[0], T1[0]);
    EXPECT_EQ(T2[1], T1[1]);
    EXPECT_EQ(ag_turn_at_V(nullptr, 0, east.ob, 0, north.ob, T1, 1, 0, T2, &err), 1);
    EXPECT_EQ(ag_turn_at_V(nullptr, 0, east.ob, 0, south.ob, T1, 1, 0, T2, &err), -1);
    EXPECT_EQ(ag_turn_at_V(nullptr, 0, east.ob, 1, east.ob, T1, 1, 0.5, T2, &err), 2) << "a cusp on a line";

    // 3-D tangents one degree out of the plane of N.
    const double a = M_PI / 180;
    // The first segment runs along x into (1, 0, 0); the second leaves that point with a z part of
    // sin(1 degree), about 0.017. Such a tangent makes the result 99, and err tells which curve it
    // belongs to: 3 for the first, 4 for the second.
    agSplineData flat{1, 3, false, {0, 1}, {0, 0, 0, 1, 0, 0}};
    agSplineData tilted{1, 3, false, {0, 1}, {1, 0, 0, 1, std::cos(a), std::sin(a)}};
    Owned<ag_curve> inPlane(agMakeCurve({agMakeSpline(flat)}, 0));
    Owned<ag_curve> outOfPlane(agMakeCurve({agMakeSpline(tilted)}, 0));
    const double N[3] = {0, 0, 1};
    EXPECT_EQ(ag_turn_at_V(N, 0, inPlane.ob, 0, outOfPlane.ob, T1, 1, 0, T2, &err), 99);
    EXPECT_EQ(err, 4);
    EXPECT_EQ(ag_turn_at_V(N, 0, outOfPlane.ob, 0, inPlane.ob, T1, 0, 1, T2, &err), 99);
    EXPECT_EQ(err, 3);
}

TEST(agCurveSetters, FormsOfSplines)
{
    // With a single cubic span noden carries the second control point, so noden->next->next is the
    // last one. Moving its x from 0 to 9 takes it away from the first point.
    Owned<ag_spline> loop(agMakeSpline(planar(3, {0, 0, 0, 1, 1, 1}, {0, 0, 4, 0, 4, 4, 0, 0})));
    ag_set_form_bs_invalid(loop.ob);
    EXPECT_EQ(loop.ob->form, -2);
    EXPECT_EQ(ag_get_form_bs(loop.ob), 1);
    // Computed once: opening the loop afterwards is not noticed until the form
    // is marked invalid.
    loop.ob->noden->next->next->Pw[0] = 9;
    EXPECT_EQ(ag_get_form_bs(loop.ob), 1);
    ag_set_form_bs_invalid(loop.ob);
    EXPECT_EQ(ag_get_form_bs(loop.ob), 0);

    Owned<ag_spline> arc(agMakeSpline(planar(2, {0, 0, 1, 1}, {0, 0, 1, 1, 0, 0})));
    ag_set_form_bs_invalid(arc.ob);
    EXPECT_EQ(ag_get_form_bs(arc.ob), 0) << "a single quadratic span stays open";

    Owned<ag_spline> periodic(agMakeSpline(periodicCubic(5)));
    ag_set_form_bs_invalid(periodic.ob);
    EXPECT_EQ(ag_get_form_bs(periodic.ob), 2);
    EXPECT_EQ(ag_get_form_bs(nullptr), -2);
}

TEST(agCurveSetters, FormsOfCurves)
{
    struct Case
    {
        const char* name;
        double gap;
        bool closing;
        int form;
    } cases[] = {
        {"joined and open", 0, false, 0},
        {"joined and closed", 0, true, 1},
        {"a gap of 1e-3", 1e-3, false, -1},
    };
    for (const Case& c : cases) {
        // The first spline goes from (0, 0) to (2, 0); the second starts at x = 2 + gap and ends
        // at x = 0 when closing, else at 3. Both stay raw pointers because the curve takes them
        // over. Its form of -2 means not yet known.
        ag_spline* a = agMakeSpline(planar(2, {0, 0, 1, 1}, {0, 0, 1, 1, 2, 0}));
        ag_spline* b = agMakeSpline(planar(2, {1, 1, 2, 2}, {2 + c.gap, 0, 1, -1, c.closing ? 0.0 : 3.0, 0}));
        Owned<ag_curve> crv(agMakeCurve({a, b}, -2));
        EXPECT_EQ(ag_set_nbs(crv.ob), 2) << c.name;
        EXPECT_EQ(ag_get_form_crv(crv.ob), c.form) << c.name;
        EXPECT_EQ(crv.ob->form, c.form) << c.name;
    }
    Owned<ag_curve> one(agMakeCurve({agMakeSpline(periodicCubic(5))}, -2));
    one.ob->bs0->form = -2;
    EXPECT_EQ(ag_get_form_crv(one.ob), 2) << "one spline: its form";
    ag_set_form_crv_invalid(one.ob);
    EXPECT_EQ(one.ob->form, -2);
}

// For one quadratic span the middle weight squared is compared with the product of the outer ones:
// 0.25 < 1 is an ellipse, 1 = 1 a parabola and 4 > 1 a hyperbola. Without weights all count as 1,
// hence the parabola.
TEST(agCurveSetters, TypeCodes)
{
    struct Case
    {
        const char* name;
        agSplineData spline;
        int type;
    } cases[] = {
        {"weights 1 0.5 1", planar(2, {0, 0, 1, 1}, {0, 0, 1, 1, 1, 0.5, 2, 0, 1}, true), AG_BS_ELLIPSE},
        {"weights 1 1 1", planar(2, {0, 0, 1, 1}, {0, 0, 1, 1, 1, 1, 2, 0, 1}, true), AG_BS_PARABOLA},
        {"weights 1 2 1", planar(2, {0, 0, 1, 1}, {0, 0, 1, 1, 1, 2, 2, 0, 1}, true), AG_BS_HYPERBOLA},
        {"polynomial quadratic", planar(2, {0, 0, 1, 1}, {0, 0, 1, 1, 2, 0}), AG_BS_PARABOLA},
        {"segment", planar(1, {0, 1}, {0, 0, 1, 1}), AG_BS_LINE},
        {"cubic", clampedCubic(), AG_BS_GENERAL},
    };
    for (const Case& c : cases) {
        Owned<ag_spline> bs(agMakeSpline(c.spline));
        bs.ob->ctype = 77;
        EXPECT_EQ(ag_set_type_bs(bs.ob), c.type) << c.name;
        EXPECT_EQ(bs.ob->ctype, c.type) << c.name;
    }
    EXPECT_EQ(ag_set_type_bs(nullptr), -1);
}

// Blocks of the geometry allocator not yet given back.
int sm_live = 0;
// The hooks that were in place before. The counting ones pass each call on to them, so both have
// to be saved before the counting ones are installed.
agAllocHook sm_allocate = nullptr;
agFreeHook sm_free = nullptr;
void* countedAllocate(std::size_t bytes)
{
    void* block = sm_allocate(bytes);
    if (block)
        ++sm_live;
    return block;
}
void countedFree(void** block, std::size_t bytes)
{
    if (block && *block)
        --sm_live;
    sm_free(block, bytes);
}

// Filling a spline that has knots replaces them: each replaced knot is given
// back unless a node still shares it, so a spline filled and deleted leaves
// no block behind and none freed twice.
TEST(agCurveSetters, FillingGivesBackTheKnotsItReplaces)
{
    const struct
    {
        const char* name;
        int degree, spans;
        bool newKnots; // each node after the first its own knot, or the one before
        bool clamped;  // knots from a clamped array, the end ones shared
    } cases[] = {
        {"quadratic, knots of their own", 2, 2, true, false},  {"cubic, knots of their own", 3, 2, true, false},
        {"cubic, knots shared", 3, 2, false, false},           {"clamped cubic, new knots", 3, 2, true, true},
        {"clamped cubic, knots shared", 3, 2, false, true},    {"line", 1, 3, true, false},
    };
    sm_allocate = ag_al_mem;
    sm_free = ag_dal_mem;
    ag_al_mem = countedAllocate;
    ag_dal_mem = countedFree;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Counts anew for each case. After the delete, a count above 0 means a block left behind,
        // and one below 0 a block given back twice.
        sm_live = 0;
        ag_spline* bs = c.clamped ? ag_bs_array(c.degree, c.spans, nullptr, 0, nullptr, 2, 0, nullptr)
                                  : ag_bld_bs_kn(2, nullptr, nullptr, 0, c.degree, c.spans, 0, 0, 1);
        ASSERT_NE(bs, nullptr);
        const double P[2] = {1, 2};
        ASSERT_EQ(ag_set_cnode_1(bs, P, 0.0, 1), 0);
        // There are degree + spans control nodes: four for the quadratic of two spans, the first
        // filled by ag_set_cnode_1 and the other three here, each call moving on by one node.
        for (int k = 1; k < c.degree + c.spans; ++k) {
            const double knot = double(k);
            ASSERT_EQ(ag_set_cnode_2(bs, c.newKnots ? &knot : nullptr, P, 1), 0);
        }
        ag_delete(&bs);
        EXPECT_EQ(sm_live, 0);
    }
    ag_al_mem = sm_allocate;
    ag_dal_mem = sm_free;
}

TEST(agCurveSetters, FillingAndChains)
{
    // A quadratic of two spans has four control nodes. Those for the knots 0, 1 and 2 end at
    // noden, and one more follows, which takes the null knot. The next call finds no node left and
    // fails.
    ag_spline* bs = ag_bld_bs(2, nullptr, nullptr, 0, 2, 2, 1, 0);
    ASSERT_NE(bs, nullptr);
    const double P[2] = {1, 2};
    const double one = 1, two = 2;
    ASSERT_EQ(ag_set_cnode_1(bs, P, 0.0, 0.5), 0);
    EXPECT_EQ(bs->node0->prev->t, bs->node0->t);
    EXPECT_EQ(bs->node0->Pw[2], 0.5);
    ASSERT_EQ(ag_set_cnode_2(bs, &one, P, 1), 0);
    ASSERT_EQ(ag_set_cnode_2(bs, &two, P, 1), 0);
    EXPECT_EQ(bs->node, bs->noden);
    ASSERT_EQ(ag_set_cnode_2(bs, nullptr, P, 1), 0);
    EXPECT_EQ(bs->node->t, bs->noden->t) << "a null knot shares the one before";
    EXPECT_EQ(*bs->noden->t, 2.0);
    EXPECT_EQ(ag_set_cnode_2(bs, nullptr, P, 1), -1) << "past the last node";
    ag_delete(&bs);

    ag_cpoint nodes[4];
    double coordinates[8] = {0};
    EXPECT_EQ(ag_set_cpn(nodes, coordinates, 0, 2), nodes);
    EXPECT_EQ(nodes[0].next, nullptr);
    EXPECT_EQ(nodes[0].prev, nullptr);
    ag_cpoint* cursor = nodes;
    double* values = coordinates;
    // The count is the highest index, so 1 links two nodes. Both cursors then stand just past what
    // was used: two nodes on, and four doubles on at two per point. The nodes point into
    // coordinates and hold no copies.
    ag_set_cpn_inc(&cursor, &values, 1, 2);
    EXPECT_EQ(cursor, nodes + 2);
    EXPECT_EQ(values, coordinates + 4);
    EXPECT_EQ(nodes[1].point, coordinates + 2);
    ag_set_cp3(&nodes[0], &nodes[1], &nodes[2], &nodes[3], coordinates, coordinates + 2, coordinates + 4,
               coordinates + 6);
    EXPECT_EQ(nodes[3].prev, &nodes[2]);
    EXPECT_EQ(nodes[3].next, nullptr);
    EXPECT_EQ(nodes[0].next->next->next->point, coordinates + 6);
}

} // namespace
