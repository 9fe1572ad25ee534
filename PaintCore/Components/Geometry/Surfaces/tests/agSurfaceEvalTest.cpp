// Evaluation against the textbook tensor-product reference (agSurfaceReference),
// the evaluator's limits, closed directions, the class slot's sides, normals
// against central differences and the power forms against their Bezier forms.

#include "agAnalyticNets.h"
#include "agCountingHooks.h"
#include "agGeometry.h"
#include "agSurfaceReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

namespace {

// Rectangular derivative grids of the library's span arrays.
struct Grid
{
    // Owned by the grid: built with one node for each order from 0 up, so orders (1, 2) give 2 by
    // 3 nodes, and freed by the destructor. The evaluators are handed array->sp1, the node of the
    // point itself, and find the others through its links.
    ag_sp_array* array;
    Grid(int nu, int nv, int dim) : array(ag_bld_sp_ary(nu + 1, nv + 1, dim)) {}
    ~Grid() { ag_delete(&array); }
    // Follows vnext j times and then unext i times, so at(1, 2) is two rows up and one node
    // across. The walk has no check at the border: i and j must stay within the orders the grid
    // was built for.
    double* at(int i, int j) const
    {
        ag_spnode* n = array->sp1;
        for (int k = 0; k < j; ++k)
            n = n->vnext;
        for (int k = 0; k < i; ++k)
            n = n->unext;
        return n->P;
    }
};

// The largest absolute difference over the components of b. The length of b sets the count, so a
// must point to at least that many doubles.
double maxDifference(const double* a, const std::vector<double>& b)
{
    double d = 0.0;
    for (std::size_t c = 0; c < b.size(); ++c)
        d = std::max(d, std::fabs(a[c] - b[c]));
    return d;
}

// The maximum norm rather than the Euclidean length, which makes it comparable with maxDifference:
// (3, -4, 0) gives 4. An empty vector gives 0.
double norm(const std::vector<double>& v)
{
    double d = 0.0;
    for (double x : v)
        d = std::max(d, std::fabs(x));
    return d;
}

// Each derivative made for orders (nu, nv) at (u, v) against the reference,
// within 1e-12 of its natural size: the larger of 1, the reference value and
// the differenced net's largest coordinate.  On a knot line either side's
// reference is accepted.
void expectReference(const agSurfaceData& data, ag_surface* srf, int nu, int nv, double u, double v,
                     const std::string& name)
{
    Grid grid(nu, nv, data.dim);
    // Both 0 and 1 are accepted as success. A fatal failure here leaves just this helper, so the
    // calling test goes on with its next parameter or orders.
    ASSERT_GE(ag_eval_srf(nu, nv, srf, grid.array->sp1, u, v), 0) << name;
    // The derivatives checked form a triangle cut off at nu: i + j must not exceed the larger
    // order. For (1, 2) m is 2, so j = 0 and j = 1 take i = 0 and 1 while j = 2 takes i = 0, five
    // derivatives in all.
    const int m = std::max(nu, nv);
    for (int j = 0; j <= nv; ++j)
        for (int i = 0; i <= std::min(nu, m - j); ++i) {
            const double size = std::max(1.0, agDerivativeScale(data, i, j));
            double best = 1e300;
            // Bit 0 of sides picks the u side and bit 1 the v side, which covers the four spans
            // that can meet at a point. The loop stops at the first side that agrees, so away from
            // knot lines one reference is normally enough.
            for (int sides = 0; sides < 4 && best > 1e-12; ++sides) {
                const std::vector<double> ref =
                    agSurfaceDerivative(data, i, j, u, v, sides & 1 ? -1 : 1, sides & 2 ? -1 : 1);
                // A relative error with a floor: the difference is divided by the largest of 1,
                // the net's scale for this derivative and the reference itself. High derivatives
                // can be large, and an absolute 1e-12 would then ask for more digits than a double
                // holds.
                best = std::min(best, maxDifference(grid.at(i, j), ref) / std::max(size, norm(ref)));
            }
            EXPECT_LE(best, 1e-12) << name << " derivative (" << i << ", " << j << ") at (" << u << ", " << v << ")";
        }
}

struct Orders
{
    int nu, nv;
};
// (1, 2) is the unequal pair, where the cut at nu matters; (3, 3) goes above the degree for the
// nets of degree 1 and 2.
constexpr Orders kOrders[] = {{0, 0}, {1, 1}, {2, 2}, {1, 2}, {3, 3}};

TEST(agSurfaceEval, MatchesTheTensorProductReference)
{
    // One generator with a fixed seed serves all the loops, so a run can be repeated. Each surface
    // takes its numbers where the one before stopped: a draw added or removed early changes the
    // points and parameters of every later case.
    std::mt19937 random(2024);
    enum Knots
    {
        Clamped,
        Unclamped,
        DoubleKnot,
    };
    const char* knotNames[] = {"clamped", "unclamped", "double knot"};
    const char* storageNames[] = {"polynomial", "rational", "homogeneous"};
    for (int mu = 1; mu <= 5; ++mu)
        for (int mv = 1; mv <= 5; ++mv)
            for (int knots : {Clamped, Unclamped, DoubleKnot})
                for (int storage = 0; storage < 3; ++storage) {
                    agSurfaceData s;
                    s.mu = mu;
                    s.mv = mv;
                    // A double knot needs a degree of 2 at least to keep the
                    // surface continuous across it.
                    const bool doubled = knots == DoubleKnot && mu >= 2;
                    // With degree 1 in u the double-knot case falls back to two spans without a
                    // repeated knot. It is still clamped, because the third argument is false for
                    // Unclamped alone.
                    s.u = agKnots(mu, doubled ? 3 : 2, knots != Unclamped, doubled ? 1 : 0);
                    s.v = agKnots(mv, 2, knots != Unclamped);
                    // Maps the loop index to the flag kept in the data: 0 stays 0 (polynomial), 1
                    // stays 1 (rational) and 2 becomes -1 (homogeneous). The order must match
                    // storageNames.
                    s.ratu = s.ratv = storage == 0 ? 0 : (storage == 1 ? 1 : -1);
                    agFillPoints(s, random);
                    ag_surface* srf = agMakeSurface(s);
                    ASSERT_NE(srf, nullptr);
                    const std::string name = "degrees " + std::to_string(mu) + ", " + std::to_string(mv) + ", " +
                                             knotNames[knots] + ", " + storageNames[storage];
                    // The domain starts at knot index mu - 1 and ends nu() spans later. For degree
                    // 3 with one span the knots are 0, 0, 0, 1, 1, 1, so it runs from index 2 to
                    // index 3, from 0 to 1. Unclamped vectors have further knots outside this
                    // range.
                    const double u0 = s.u[std::size_t(mu - 1)], u1 = s.u[std::size_t(mu - 1 + s.nu())];
                    const double v0 = s.v[std::size_t(mv - 1)], v1 = s.v[std::size_t(mv - 1 + s.nv())];
                    std::vector<std::pair<double, double>> at;
                    std::uniform_real_distribution<double> ru(u0, u1), rv(v0, v1);
                    for (int k = 0; k < 4; ++k)
                        at.push_back({ru(random), rv(random)});
                    // The four corners lie at the very ends of the domain, where the span search
                    // has to settle on the last span instead of looking for one beyond it.
                    for (double x : {u0, u1})
                        for (double y : {v0, v1})
                            at.push_back({x, y});
                    // Every interior knot line, crossed at a seeded place.
                    for (int k = 1; k < s.nu(); ++k)
                        at.push_back({s.u[std::size_t(mu - 1 + k)], rv(random)});
                    for (int k = 1; k < s.nv(); ++k)
                        at.push_back({ru(random), s.v[std::size_t(mv - 1 + k)]});
                    for (const auto& [u, v] : at)
                        for (const Orders& o : kOrders)
                            expectReference(s, srf, o.nu, o.nv, u, v, name);
                    ag_delete(&srf);
                }
}

// A one-span patch of the given degrees on [0, 1] x [0, 1] with seeded points.
agSurfaceData patch(int mu, int mv, int rat, unsigned seed, int dim = 3)
{
    agSurfaceData s;
    s.mu = mu;
    s.mv = mv;
    s.dim = dim;
    // The same storage flag goes to both directions. A caller may replace the knots afterwards,
    // but if their number changes it must also fill the points again, since these were drawn for
    // one span.
    s.ratu = s.ratv = rat;
    s.u = agKnots(mu, 1, true);
    s.v = agKnots(mv, 1, true);
    std::mt19937 random(seed);
    agFillPoints(s, random);
    return s;
}

TEST(agSurfaceEval, OrdersAndGrids)
{
    // (1, 2) fills S, Su, Sv, Suv, Svv and nothing else of its grid.
    agSurfaceData s = patch(3, 3, 0, 5);
    ag_surface* srf = agMakeSurface(s);
    // Two by three nodes, one more than orders (1, 2) produce: the node (1, 2) has total order 3
    // and exists only because the grid is rectangular. The check further down reads it back as 0,
    // the value it had before the evaluation.
    Grid grid(1, 2, 3);
    ASSERT_EQ(ag_eval_srf(1, 2, srf, grid.array->sp1, 0.3, 0.6), 1);
    const std::pair<int, int> made[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}};
    for (const auto& [i, j] : made)
        EXPECT_LE(maxDifference(grid.at(i, j), agSurfaceDerivative(s, i, j, 0.3, 0.6)), 1e-12) << i << ", " << j;
    EXPECT_EQ(norm({grid.at(1, 2)[0], grid.at(1, 2)[1], grid.at(1, 2)[2]}), 0.0) << "(1, 2) is not made";

    // An ag_set_sp2 grid with orders 2 and 2: each node by its name.
    ag_spnode nodes[6];
    double vectors[6][3];
    // The nodes are linked to the caller's own vectors, so the results are read from vectors
    // without walking the grid. The names table below must list them in the order in which they
    // are passed here.
    ag_spnode* S = ag_set_sp2(&nodes[0], &nodes[1], &nodes[2], &nodes[3], &nodes[4], &nodes[5], vectors[0],
                              vectors[1], vectors[2], vectors[3], vectors[4], vectors[5]);
    ASSERT_EQ(ag_eval_srf(2, 2, srf, S, 0.7, 0.2), 1);
    const struct
    {
        const char* name;
        int i, j;
    } names[] = {{"S", 0, 0}, {"Su", 1, 0}, {"Sv", 0, 1}, {"Suu", 2, 0}, {"Suv", 1, 1}, {"Svv", 0, 2}};
    for (int k = 0; k < 6; ++k)
        EXPECT_LE(maxDifference(vectors[k], agSurfaceDerivative(s, names[k].i, names[k].j, 0.7, 0.2)), 1e-12)
            << names[k].name;

    // The list entries and the span entry agree with the grid entry.
    double P[3], Su[3], Sv[3];
    EXPECT_EQ(ag_eval_srf_1(srf, P, Su, Sv, 0.7, 0.2), 1);
    EXPECT_LE(maxDifference(Su, agSurfaceDerivative(s, 1, 0, 0.7, 0.2)), 1e-12);
    // The search comes first because ag_eval_spsp evaluates in the surface's current span. It also
    // reports 0 where the searching entries above report 1, so the two results cannot be compared
    // with each other.
    ASSERT_EQ(ag_find_snode(srf, 0.1, 0.9), 1);
    Grid span(2, 2, 3);
    EXPECT_EQ(ag_eval_spsp(2, 2, srf, span.array->sp1, 0.1, 0.9), 0);
    EXPECT_LE(maxDifference(span.at(1, 1), agSurfaceDerivative(s, 1, 1, 0.1, 0.9)), 1e-12);
    ag_delete(&srf);

    // Orders above the degree: zero for a polynomial bilinear patch, the quotient
    // rule's values for a rational one.
    for (int rat : {0, 1}) {
        agSurfaceData b = patch(1, 1, rat, 9);
        ag_surface* bilinear = agMakeSurface(b);
        Grid g(3, 3, 3);
        ASSERT_EQ(ag_eval_srf(3, 3, bilinear, g.array->sp1, 0.4, 0.5), 1);
        // The reference is tested along with the evaluator: the third u derivative of a bilinear
        // patch has to be exactly 0 without weights, and must not vanish once a varying weight
        // stands in the denominator.
        const std::vector<double> ref = agSurfaceDerivative(b, 3, 0, 0.4, 0.5);
        EXPECT_LE(maxDifference(g.at(3, 0), ref), 1e-12) << rat;
        EXPECT_EQ(norm(ref) == 0.0, rat == 0) << "Suuu of the " << (rat ? "rational" : "polynomial") << " patch";
        ag_delete(&bilinear);
    }
}

TEST(agSurfaceEval, QuarterCylinderLiesOnTheUnitCircle)
{
    // Rational quadratic in u (the quarter circle, middle weight sqrt(2)/2), linear in z.
    agSurfaceData s;
    s.mu = 2;
    s.mv = 1;
    s.ratu = 1;
    s.ratv = 0;
    s.u = {0, 0, 1, 1};
    s.v = {0, 1};
    const double w = std::sqrt(0.5);
    // Four numbers a point, x, y, z and weight, with u running fastest: three points at z = 0,
    // then three at z = 2. The middle point is stored as (1, 1) beside its weight and not
    // multiplied by it.
    s.points = {1, 0, 0, 1, 1, 1, 0, w, 0, 1, 0, 1, 1, 0, 2, 1, 1, 1, 2, w, 0, 1, 2, 1};
    ag_surface* srf = agMakeSurface(s);
    for (int k = 0; k <= 20; ++k) {
        double P[3];
        ASSERT_EQ(ag_eval_srf_0(srf, P, k / 20.0, 0.37), 1);
        // At u = 0.5 the basis values are 0.25, 0.5 and 0.25. Both x and y are then (0.25 + 0.5 w)
        // / (0.5 + w) = 0.60355 / 0.85355 = 0.70711, at distance 1 from the axis. Without the
        // division by the weight the points would leave the circle.
        EXPECT_NEAR(std::hypot(P[0], P[1]), 1.0, 1e-14) << k;
        // z is linear in v from 0 to 2, so v = 0.37 gives 0.74. Both rows have the same weights,
        // which therefore cancel.
        EXPECT_NEAR(P[2], 0.74, 1e-14) << k;
    }
    ag_delete(&srf);
}

TEST(agSurfaceEval, PowerFormsMatchTheirBezierPatches)
{
    struct Case
    {
        const char* name;
        int type;  // of the Bezier patch
        int rat;
        double u0, u1, v0, v1;
    };
    const Case cases[] = {
        {"POWER from a Bezier patch", AG_BEZIER, 0, 1, 3, -1, 0.5},
        {"POWER01 from a Bezier patch on [0, 1]", AG_BEZIER01, 0, 0, 1, 0, 1},
        {"rational POWER", AG_BEZIER, 1, 2, 2.5, 0, 4},
        {"rational POWER01", AG_BEZIER01, 1, 0, 1, 0, 1},
    };
    for (const Case& c : cases) {
        agSurfaceData s = patch(3, 2, c.rat, 17);
        // Six and four knots, as many as patch made for degrees 3 and 2, so its points still fit;
        // only the domain moves.
        s.u = {c.u0, c.u0, c.u0, c.u1, c.u1, c.u1};
        s.v = {c.v0, c.v0, c.v1, c.v1};
        ag_surface* bezier = agMakeSurface(s);
        bezier->stype = c.type;
        // The conversion works in place and returns its argument, so it is run on a copy. The
        // Bezier patch has to survive as the source of the expected values.
        ag_surface* power = ag_srf_copy(bezier, nullptr);
        ASSERT_EQ(ag_srf_Bez_to_pow(power), power) << c.name;
        EXPECT_EQ(power->stype, c.type == AG_BEZIER01 ? AG_POWER01 : AG_POWER) << c.name;
        // Fractions of the domain. In the first case (0.25, 0.75) becomes u = 1 + 0.25 * 2 = 1.5
        // and v = -1 + 0.75 * 1.5 = 0.125. A domain that does not start at 0 or has a length other
        // than 1 shows whether the power form shifts and scales its parameter, derivatives
        // included.
        for (const auto& [a, b] : {std::pair{0.25, 0.75}, {0.0, 1.0}, {0.6, 0.1}}) {
            const double u = c.u0 + a * (c.u1 - c.u0), v = c.v0 + b * (c.v1 - c.v0);
            Grid expected(2, 2, 3), got(2, 2, 3);
            ASSERT_GE(ag_eval_srf(2, 2, bezier, expected.array->sp1, u, v), 0);
            ASSERT_EQ(ag_eval_bipow(2, 2, power, got.array->sp1, u, v), 0) << c.name;
            for (int j = 0; j <= 2; ++j)
                for (int i = 0; i <= 2 - j; ++i) {
                    const double* e = expected.at(i, j);
                    // Relative to the derivative's size with a floor of 1, and ten times wider
                    // than the bound used against the reference: both sides are computed values
                    // here, and the change of basis adds rounding of its own.
                    EXPECT_LE(maxDifference(got.at(i, j), {e[0], e[1], e[2]}), 1e-11 * std::max(1.0, norm({e[0], e[1], e[2]})))
                        << c.name << " (" << i << ", " << j << ")";
                }
        }
        ag_delete(&bezier);
        ag_delete(&power);
    }
}

// A periodic bicubic in u: uniform knots, the first three columns repeated at
// the end.
agSurfaceData periodic(unsigned seed)
{
    agSurfaceData s;
    s.mu = 3;
    s.mv = 2;
    s.formu = 2;
    // Four spans of degree 3 give 7 columns, and the inner loop below copies columns 0, 1 and 2
    // onto 4, 5 and 6. With uniform knots the last span's end then uses the same three points as
    // the first span's start, so position, first and second derivative agree across the seam.
    s.u = agKnots(3, 4, false);
    s.v = agKnots(2, 1, true);
    std::mt19937 random(seed);
    agFillPoints(s, random);
    for (int j = 0; j < s.rows(); ++j)
        for (int i = 0; i < 3; ++i)
            std::copy(s.point(i, j), s.point(i, j) + 3, s.point(i + 4, j));
    return s;
}

TEST(agSurfaceEval, ClosedDirectionsShiftByWholePeriods)
{
    const agSurfaceData s = periodic(3);
    ag_surface* srf = agMakeSurface(s);
    const double u0 = 0, u1 = 4, period = u1 - u0;
    double A[3], B[3];
    // u = 5 lies one unit past the domain [0, 4] and has to come back as u = 1, which the next
    // line evaluates directly.
    EXPECT_EQ(ag_eval_srf_0(srf, A, u1 + 0.25 * period, 0.5), 1);
    EXPECT_EQ(ag_eval_srf_0(srf, B, u0 + 0.25 * period, 0.5), 1);
    EXPECT_LE(maxDifference(A, {B[0], B[1], B[2]}), 1e-12);
    EXPECT_EQ(ag_eval_srf_0(srf, A, u0 + period, 0.5), 1);
    EXPECT_LE(maxDifference(A, agSurfaceDerivative(s, 0, 0, u1, 0.5)), 1e-12) << "one period above umin is umax";
    ag_delete(&srf);
}

TEST(agSurfaceEval, TheLimitsRefuseAndWriteNothing)
{
    struct Case
    {
        const char* name;
        int dim, rat, nu, nv;
        double u;
    };
    const double nan = std::nan(""), inf = INFINITY;
    const Case cases[] = {
        {"five coordinates", 5, 0, 0, 0, 0.5},
        {"four coordinates and a weight", 4, 1, 0, 0, 0.5},
        {"order 33", 3, 0, 33, 0, 0.5},
        {"rational order 5", 3, 1, 5, 1, 0.5},
        {"u not a number", 3, 0, 1, 1, nan},
        {"u infinite", 3, 0, 1, 1, inf},
        {"u below infinity", 3, 1, 0, 0, -inf},
    };
    for (const Case& c : cases) {
        agSurfaceData s = patch(2, 2, c.rat, 4, c.dim);
        ag_surface* srf = agMakeSurface(s);
        // A marker: for u = 0.5 in this one-span patch a search would set the current node to
        // node0. The current node is put one further on, so a search made before the refusal shows
        // up in the comparison at the end.
        ag_snode* node = srf->node0->unext;
        srf->node = node;
        ag_sp_array* grid = ag_bld_sp_ary(c.nu + 1, c.nv + 1, c.dim);
        // 7 is written to every coordinate beforehand, so that even a partial result or a cleared
        // vector is noticed after the calls.
        for (ag_spnode* row = grid->sp1; row; row = row->vnext)
            for (ag_spnode* n = row; n; n = n->unext)
                std::fill(n->P, n->P + c.dim, 7.0);
        EXPECT_EQ(ag_eval_srf(c.nu, c.nv, srf, grid->sp1, c.u, 0.5), -1) << c.name;
        double* list[3] = {grid->sp1->P, nullptr, nullptr};
        EXPECT_EQ(ag_eval_bisp(c.nu, c.nv, srf, list, c.u, 0.5), -1) << c.name;
        EXPECT_EQ(ag_eval_spsp(c.nu, c.nv, srf, grid->sp1, c.u, 0.5), -1) << c.name;
        // The braces set the first pointer and leave the others null, so one real vector is on
        // offer and it belongs to the grid that is checked for 7 below.
        double* out[600] = {grid->sp1->P};
        EXPECT_EQ(ag_eval2_n(srf, 1, std::max(c.nu, c.nv), out, c.u, 0.5), -1) << c.name;
        // These two entries have fixed orders 0 and 1. The cases refused for their order would be
        // valid input here, so just those with a bad dimension or parameter are passed on.
        if (c.nu <= 1 && c.nv <= 1) {
            EXPECT_EQ(ag_eval_srf_0(srf, grid->sp1->P, c.u, 0.5), -1) << c.name;
            EXPECT_EQ(ag_eval_srf_1(srf, grid->sp1->P, nullptr, nullptr, c.u, 0.5), -1) << c.name;
        }
        for (ag_spnode* row = grid->sp1; row; row = row->vnext)
            for (ag_spnode* n = row; n; n = n->unext)
                for (int k = 0; k < c.dim; ++k)
                    ASSERT_EQ(n->P[k], 7.0) << c.name;
        EXPECT_EQ(srf->node, node) << c.name << ": no search";
        ag_delete(&grid);
        ag_delete(&srf);
    }
    EXPECT_EQ(ag_eval_srf_0(nullptr, nullptr, 0.5, 0.5), -1) << "no surface";
}

TEST(agSurfaceEval, OrdinaryEvaluationAllocatesNothing)
{
    for (int m = 1; m <= 3; ++m)
        for (int rat : {0, 1}) {
            agSurfaceData s = patch(m, m, rat, 11);
            // Three spans in place of one need m + 3 points in each direction, so the points must
            // be filled again after the knots are replaced and before the surface is made.
            s.u = agKnots(m, 3, true);
            s.v = agKnots(m, 3, true);
            std::mt19937 random(1);
            agFillPoints(s, random);
            ag_surface* srf = agMakeSurface(s);
            Grid grid(2, 2, 3);
            // Declared after the surface and the grid are built, so that their memory stays out of
            // the count, and read before ag_delete. Moving it up would make the expected 0
            // impossible.
            agCountingHooks hooks;
            // u reaches 2.85 and v 1.9 over knots at 0, 1, 2 and 3, so the current span changes
            // during the loop and the search is covered as well as the arithmetic.
            for (int k = 0; k < 20; ++k)
                for (const Orders& o : {Orders{0, 0}, Orders{1, 1}, Orders{2, 2}, Orders{1, 2}})
                    ASSERT_GE(ag_eval_srf(o.nu, o.nv, srf, grid.array->sp1, 0.15 * k, 0.1 * k), 0);
            EXPECT_EQ(hooks.allocations(), 0) << "degree " << m << (rat ? ", rational" : "");
            ag_delete(&srf);
        }
}

TEST(agSurfaceEval, TheClassSlotTakesTheSideAsked)
{
    // A bicubic with a knot of multiplicity 3 at u = 1: only C0 there.
    agSurfaceData s;
    s.mu = 3;
    s.mv = 3;
    // Nine knots of degree 3 make 4 spans, two of them empty at u = 1. The spans on either side
    // share just one column of points, so the position agrees there while Su depends on the side.
    s.u = {0, 0, 0, 1, 1, 1, 2, 2, 2};
    s.v = agKnots(3, 1, true);
    std::mt19937 random(8);
    agFillPoints(s, random);
    ag_surface* srf = agMakeSurface(s);
    double P1[3], Su1[3], Sv1[3], P2[3], Su2[3], Sv2[3];
    double* right[3] = {P1, Su1, Sv1};
    double* left[3] = {P2, Su2, Sv2};
    EXPECT_EQ(ag_eval2_n(srf, AG_SIDE_RIGHT_UPPER, 1, right, 1.0, 0.4), 0);
    EXPECT_EQ(ag_eval2_n(srf, AG_SIDE_LEFT_UPPER, 1, left, 1.0, 0.4), 0);
    EXPECT_LE(maxDifference(P1, {P2[0], P2[1], P2[2]}), 1e-14) << "the same point";
    EXPECT_LE(maxDifference(Su1, agSurfaceDerivative(s, 1, 0, 1.0, 0.4, 1)), 1e-12) << "the span to the right";
    EXPECT_LE(maxDifference(Su2, agSurfaceDerivative(s, 1, 0, 1.0, 0.4, -1)), 1e-12) << "the span to the left";
    // Shows that the net really has a jump at u = 1. If the two derivatives were equal, the side
    // checks above would pass whichever side was taken.
    EXPECT_GT(maxDifference(Su1, {Su2[0], Su2[1], Su2[2]}), 1e-3) << "one-sided derivatives differ";
    ag_delete(&srf);

    // Side 3 at umin of a closed surface: the last span's derivatives at umax.
    const agSurfaceData c = periodic(6);
    ag_surface* closed = agMakeSurface(c);
    closed->formu = 1;
    double P[3], Su[3], Sv[3];
    double* out[3] = {P, Su, Sv};
    // There is no span to the left of u = 0, so on a closed surface the request goes round the
    // seam to the last span. That is why the reference is taken at u = 4 from the left.
    EXPECT_EQ(ag_eval2_n(closed, AG_SIDE_LEFT_LOWER, 1, out, 0.0, 0.5), 0);
    EXPECT_LE(maxDifference(Su, agSurfaceDerivative(c, 1, 0, 4.0, 0.5, -1, -1)), 1e-12);
    ag_delete(&closed);

    // Degree 1 at an interior knot: a crease.
    agSurfaceData d;
    d.mu = 1;
    d.mv = 2;
    // Degree 1 with 3 knots is two spans meeting at u = 1. The point on the knot returns 1 and the
    // one inside the first span returns 0, so the crease is reported through the result and is not
    // a failure.
    d.u = {0, 1, 2};
    d.v = agKnots(2, 1, true);
    agFillPoints(d, random);
    ag_surface* creased = agMakeSurface(d);
    EXPECT_EQ(ag_eval2_n(creased, AG_SIDE_RIGHT_UPPER, 1, out, 1.0, 0.5), 1);
    EXPECT_EQ(ag_eval2_n(creased, AG_SIDE_RIGHT_UPPER, 1, out, 0.5, 0.5), 0);
    ag_delete(&creased);
}

// The unit normal by central differences of the evaluated point.
std::vector<double> differencedNormal(ag_surface* srf, double u, double v, double h)
{
    double a[3], b[3], c[3], d[3];
    ag_eval_srf_0(srf, a, u + h, v);
    ag_eval_srf_0(srf, b, u - h, v);
    ag_eval_srf_0(srf, c, u, v + h);
    ag_eval_srf_0(srf, d, u, v - h);
    double du[3], dv[3], N[3];
    ag_V_AmB(a, b, du, 3);
    ag_V_AmB(c, d, dv, 3);
    ag_V_AxB(du, dv, N);
    ag_V_norm(N, 3);
    return {N[0], N[1], N[2]};
}

TEST(agSurfaceEval, NormalsAgainstCentralDifferences)
{
    agSurfaceData s = patch(3, 2, 1, 21);
    ag_surface* srf = agMakeSurface(s);
    std::mt19937 random(5);
    // Keeps the parameters 0.1 away from the borders, far more than the step of 1e-6. At that step
    // rounding in the differences is about 1e-16 / 1e-6 = 1e-10, well below the bound of 1e-7.
    std::uniform_real_distribution<double> r(0.1, 0.9);
    for (int k = 0; k < 10; ++k) {
        const double u = r(random), v = r(random);
        double N[3];
        ASSERT_EQ(ag_eval_srf_0_n(srf, nullptr, N, u, v), 0);
        EXPECT_LE(maxDifference(N, differencedNormal(srf, u, v, 1e-6)), 1e-7) << k;
    }
    double P[3], N[3];
    EXPECT_EQ(ag_eval_srf_norm_mid(srf, P, N), 0);
    EXPECT_LE(maxDifference(N, differencedNormal(srf, 0.5, 0.5, 1e-6)), 1e-7);
    ag_delete(&srf);

    // Su and Sv nearly parallel.
    agSurfaceData flat = patch(1, 1, 0, 1);
    // Here Su is (1, 0, 0) and Sv is (1, 1e-10, 0), so their cross product has length 1e-10. It is
    // not zero, and the evaluator answers 1 instead of the 0 of a regular point.
    flat.points = {0, 0, 0, 1, 0, 0, 1, 1e-10, 0, 2, 1e-10, 0};
    ag_surface* sliver = agMakeSurface(flat);
    EXPECT_EQ(ag_eval_srf_0_n(sliver, nullptr, N, 0.5, 0.5), 1);
    ag_delete(&sliver);
}

TEST(agSurfaceEval, TheNormalOfACollapsedEdge)
{
    // A cone-like cap: the vmin row collapsed to the apex (0, 0, 1).
    agSurfaceData s;
    s.mu = 2;
    s.mv = 1;
    s.u = {0, 0, 1, 1};
    s.v = {0, 1};
    s.points = {0, 0, 1, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    ag_surface* srf = agMakeSurface(s);
    double N[3];
    // All points of the vmin row are equal, so Su is 0 at v = 0 and the cross product has no
    // direction. Setting polev to 1 marks that edge as collapsed, and the same call then has to
    // find the limit normal.
    EXPECT_EQ(ag_eval_srf_0_n(srf, nullptr, N, 0.3, 0.0), -1) << "without the pole flag";
    srf->polev = 1;
    EXPECT_GE(ag_eval_srf_0_n(srf, nullptr, N, 0.3, 0.0), 0);
    double P[3], Su[3], Sv[3], inside[3];
    // On this net Su is v times the derivative of the vmax curve, so the direction of Su x Sv is
    // the same for every v above 0. A point at v = 1e-6 therefore gives the normal expected at the
    // apex.
    ag_eval_srf_1(srf, P, Su, Sv, 0.3, 1e-6);
    ag_V_AxB(Su, Sv, inside);
    ag_V_norm(inside, 3);
    EXPECT_LE(maxDifference(N, {inside[0], inside[1], inside[2]}), 1e-5);
    ag_delete(&srf);
}

TEST(agSurfaceEval, ParametersOfTheUnitSquare)
{
    agSurfaceData s = patch(2, 2, 0, 2);
    s.u = {1, 1, 3, 3};
    s.v = {-2, -2, 2, 2};
    ag_surface* srf = agMakeSurface(s);
    double st[2], uv[2];
    const double ends[2][2] = {{1, -2}, {3, 2}};
    EXPECT_EQ(ag_uv_to_uv01(st, srf, ends[0]), 0);
    EXPECT_EQ(st[0], 0.0);
    EXPECT_EQ(st[1], 0.0);
    EXPECT_EQ(ag_uv_to_uv01(st, srf, ends[1]), 0);
    EXPECT_EQ(st[0], 1.0);
    EXPECT_EQ(st[1], 1.0);
    const double middle[2] = {0.25, 0.5};
    // Traced: u = 1 + 0.25 * 2 = 1.5 and v = -2 + 0.5 * 4 = 0. These numbers are exact in binary,
    // so the test compares without a tolerance.
    EXPECT_EQ(ag_uv01_to_uv(middle, srf, uv), 0);
    EXPECT_EQ(uv[0], 1.5);
    EXPECT_EQ(uv[1], 0.0);
    *srf->noden->u = 1.0;  // a u domain of length 0
    // With both u ends at 1 there is no length to divide by. The call reports 1 and puts the
    // middle, 0.5, in the u place.
    EXPECT_EQ(ag_uv_to_uv01(st, srf, ends[0]), 1);
    EXPECT_EQ(st[0], 0.5);
    ag_delete(&srf);
}

TEST(agSurfaceEval, ThePoleNormalOfASphereDoesNotHangOnItsBox)
{
    // Exact sphere nets: at a pole one first derivative is rounding noise,
    // and the normal there is the outward one, (0, 0, -1) at the south pole
    // and (0, 0, 1) at the north, whether or not the box was asked for.
    struct Case
    {
        const char* name;
        double zc, rho;
        bool circleInU;
        int rat;
    };
    const Case cases[] = {
        {"r 1.5, circles along u", 0.0, 1.5, true, 1},
        {"r 1.5, circles along v", 0.0, 1.5, false, 1},
        {"r 1.5, homogeneous", 0.0, 1.5, true, -1},
        {"r 40 about z = 7", 7.0, 40.0, true, 1},
    };
    const double half = std::acos(-1.0) / 2.0;
    for (const Case& c : cases) {
        agSweep sweep;
        sweep.circleInU = c.circleInU;
        sweep.rat = c.rat;
        ag_surface* srf = agMakeSurface(agRevolve(agArcProfile(0.0, c.zc, c.rho, -half, 2), sweep));
        ASSERT_NE(srf, nullptr) << c.name;
        (c.circleInU ? srf->polev : srf->poleu) = 3;
        // The run without a box must come first: once ag_set_box_srf has made the box it stays
        // valid, as the check after the loops confirms.
        for (const bool boxed : {false, true}) {
            if (boxed)
                ag_set_box_srf(srf);
            ASSERT_EQ(ag_q_box_valid(srf->box) != 0, boxed) << c.name;
            for (const double around : {0.0, 0.3, 1.7, 3.1}) {
                for (const double end : {0.0, 2.0}) {  // the profile runs from the south pole (0) to the north (2)
                    const double u = c.circleInU ? around : end, v = c.circleInU ? end : around;
                    const std::string name = std::string(c.name) + (boxed ? ", boxed" : ", no box") + " at " +
                                             std::to_string(u) + ", " + std::to_string(v);
                    double P[3], N[3];
                    ASSERT_GE(ag_eval_srf_0_n(srf, P, N, u, v), 0) << name;
                    // The poles lie rho below and above the centre, for the last case at z = -33
                    // and z = 47. The bound grows with the radius because the rounding of the
                    // coordinates does.
                    EXPECT_NEAR(P[2], c.zc + (end == 0.0 ? -c.rho : c.rho), 1e-12 * c.rho) << name;
                    EXPECT_LE(maxDifference(N, {0.0, 0.0, end == 0.0 ? -1.0 : 1.0}), 1e-9) << name;
                }
            }
            EXPECT_EQ(ag_q_box_valid(srf->box) != 0, boxed) << c.name << ": the normal keeps no box";
        }
        ag_delete(&srf);
    }
}

} // namespace
