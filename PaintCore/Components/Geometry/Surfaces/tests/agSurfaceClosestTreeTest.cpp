// The closest point through a kept subdivision tree: against the sampled
// reference and the global search, with fresh and kept trees, bounds given by
// the caller, points on the surface and beyond its edges, and the tree's memory.

#include "agClosestReference.h"
#include "agCountingHooks.h"
#include "agGeometry.h"
#include "agSurfaceReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// A seeded surface over about [0, 4]^2: a grid of control points moved by up
// to 0.4 in every coordinate, weights in [0.5, 2] when rational.
agSurfaceData seeded(int degree, int spans, int rat, unsigned seed)
{
    // Both directions share the degree, the span count and the rational form, so the net is
    // square.
    agSurfaceData s;
    s.mu = s.mv = degree;
    s.ratu = s.ratv = rat;
    s.u = agKnots(degree, spans, true);
    s.v = agKnots(degree, spans, true);
    std::mt19937 random(seed);
    agFillPoints(s, random);
    for (int j = 0; j < s.rows(); ++j)
        for (int i = 0; i < s.columns(); ++i) {
            double* p = s.point(i, j);
            // The grid step needs at least two columns and two rows, or the division is by zero.
            // With 5 columns the centres are 0, 1, 2, 3 and 4. Only the three coordinates change
            // here; anything stored after them stays as filled.
            p[0] = 0.4 * p[0] + 4.0 * i / (s.columns() - 1);
            p[1] = 0.4 * p[1] + 4.0 * j / (s.rows() - 1);
            p[2] = 0.4 * p[2];
        }
    return s;
}

// A flat grid of degree 1 in z = 0 with nu x nv unit spans.
agSurfaceData flatGrid(int nu, int nv)
{
    agSurfaceData s;
    // nu spans need nu + 1 knots, at 0, 1, ..., nu. Each point sits at its own knot values, so u
    // equals x and v equals y, and expected parameters can be read straight off a test point.
    for (int i = 0; i <= nu; ++i)
        s.u.push_back(i);
    for (int j = 0; j <= nv; ++j)
        s.v.push_back(j);
    // u runs fastest, the row-by-row order of the net.
    for (int j = 0; j <= nv; ++j)
        for (int i = 0; i <= nu; ++i)
            s.points.insert(s.points.end(), {double(i), double(j), 0.0});
    return s;
}

// Counts a tree or subtree, its root included. A null child counts 0, which ends the recursion at
// the leaves.
int nodes(const AS_ST* n)
{
    if (!n)
        return 0;
    int count = 1;
    for (const AS_ST* c : n->child)
        count += nodes(c);
    return count;
}

// A fresh tree's answer: the distance, or -1 for none.
double fresh(ag_surface* srf, const double* P, double* uv)
{
    // A null tree makes the search grow its own. The bound of 0 is no limit here, because the
    // fifth argument is 0; on success it carries the distance out.
    AS_ST* tree = nullptr;
    double bound = 0.0;
    const int r = as_clsp_srf_tree(srf, P, &bound, &tree, 0, 0, uv);
    // The tree can go before the return, since the distance is held in a local. No distance is
    // negative, so -1 cannot be taken for an answer.
    as_db_st(&tree);
    return r == 1 ? bound : -1.0;
}

}  // namespace

TEST(agSurfaceClosestTree, FreshAndKeptTreesAgreeWithTheReferenceAndTheGlobalSearch)
{
    struct Case
    {
        const char* name;
        agSurfaceData data;
    };
    const Case cases[] = {
        {"bicubic 5 x 5", seeded(3, 5, 0, 41)},
        {"rational bicubic 5 x 5", seeded(3, 5, 1, 42)},
        {"homogeneous bicubic 5 x 5", seeded(3, 5, -1, 43)},
        {"biquintic 2 x 2", seeded(5, 2, 0, 44)},
    };
    // One generator serves all cases in turn, so adding or reordering draws changes every later
    // point.
    std::mt19937 random(51);
    std::uniform_real_distribution<double> unit(0.0, 1.0), coord(-4.0, 8.0), offset(-0.04, 0.04);
    for (const Case& c : cases) {
        ag_surface* srf = agMakeSurface(c.data);
        ASSERT_NE(srf, nullptr) << c.name;
        double dom[4];
        // The order is umin, vmin, umax, vmax.
        agReferenceDomain(c.data, dom);
        AS_ST* kept = nullptr;
        for (int i = 0; i < 10; ++i) {
            // Even rounds take a surface point and move each coordinate by at most 0.04; odd
            // rounds draw from a cube reaching 4 beyond the net's [0, 4] square on every side.
            const bool near = i % 2 == 0;
            double P[3];
            if (near) {
                const std::vector<double> S = agSurfaceDerivative(c.data, 0, 0, dom[0] + unit(random) * (dom[2] - dom[0]),
                                                                  dom[1] + unit(random) * (dom[3] - dom[1]));
                for (int k = 0; k < 3; ++k)
                    P[k] = S[std::size_t(k)] + offset(random);
            } else {
                for (double& x : P)
                    x = coord(random);
            }
            const std::string name = std::string(c.name) + (near ? " near " : " far ") + std::to_string(i);
            double refUv[2];
            const double ref = agReferenceClosest(c.data, P, refUv);

            double uv[2] = {-1, -1};
            const double d = fresh(srf, P, uv);
            ASSERT_GE(d, 0.0) << name;
            EXPECT_NEAR(d, ref, 1e-9) << name << ": the fresh tree";
            EXPECT_NEAR(agReferenceDistance(c.data, P, uv[0], uv[1]), d, 1e-9) << name << ": uv matches the distance";
            EXPECT_GE(uv[0], dom[0]) << name;
            EXPECT_LE(uv[0], dom[2]) << name;
            EXPECT_GE(uv[1], dom[1]) << name;
            EXPECT_LE(uv[1], dom[3]) << name;

            double global[2];
            int error = 0;
            ASSERT_EQ(ag_cls_pt_srf(srf, P, global, &error), 1) << name;
            // The global search hands back parameters only, so its distance is evaluated from
            // them.
            EXPECT_NEAR(agReferenceDistance(c.data, P, global[0], global[1]), d, 1e-9) << name << ": the global search";

            // The bound starts again at 0 for each point, while the tree stays for all ten, so
            // later searches start from nodes grown for earlier points. The result may not depend
            // on that history, hence the tighter tolerance than against the sampled reference.
            double keptUv[2], bound = 0.0;
            ASSERT_EQ(as_clsp_srf_tree(srf, P, &bound, &kept, 0, 1, keptUv), 1) << name;
            EXPECT_NEAR(bound, d, 1e-12) << name << ": the kept tree";
        }
        as_db_st(&kept);
        EXPECT_EQ(kept, nullptr);
        ag_delete(&srf);
    }
}

TEST(agSurfaceClosestTree, BoundsPointsOnTheSurfaceAndEdges)
{
    ag_surface* grid = agMakeSurface(flatGrid(4, 3));  // [0, 4] x [0, 3] in z = 0
    struct Case
    {
        const char* name;
        double P[3];
        double uv[2];
        double d;
    };
    // The corner case is offset by 0.3, 0.4 and 1.2 from its foot (0, 3, 0), so its distance is
    // sqrt(1.69) = 1.3.
    const Case cases[] = {
        {"on the surface", {1.3, 2.2, 0.0}, {1.3, 2.2}, 0.0},
        {"above a span", {2.5, 0.5, 0.7}, {2.5, 0.5}, 0.7},
        {"beyond the edge u = 4", {4.5, 1.5, 0.0}, {4.0, 1.5}, 0.5},
        {"beyond the corner (0, 3)", {-0.3, 3.4, 1.2}, {0.0, 3.0}, std::sqrt(0.09 + 0.16 + 1.44)},
        {"beyond an inner edge's end", {2.0, -1.0, 0.0}, {2.0, 0.0}, 1.0},
    };
    for (const Case& c : cases) {
        double uv[2];
        const double d = fresh(grid, c.P, uv);
        EXPECT_NEAR(d, c.d, 1e-12) << c.name;
        EXPECT_NEAR(uv[0], c.uv[0], 1e-9) << c.name;
        EXPECT_NEAR(uv[1], c.uv[1], 1e-9) << c.name;

        // A bound of the caller's below the distance finds nothing and is kept;
        // one above it gives the same answer.
        AS_ST* tree = nullptr;
        // With the fifth argument 1 the bound is a real limit: 0.35 for the point 0.7 above a
        // span. For the point on the surface it is 0, equal to the distance, and still nothing is
        // found, so an answer has to be strictly nearer than the bound.
        double bound = 0.5 * c.d;
        EXPECT_EQ(as_clsp_srf_tree(grid, c.P, &bound, &tree, 1, 0, uv), 0) << c.name;
        EXPECT_EQ(bound, 0.5 * c.d) << c.name;
        bound = c.d + 1.0;
        // The same tree goes in again, so a search that found nothing must leave it fit for the
        // next one.
        EXPECT_EQ(as_clsp_srf_tree(grid, c.P, &bound, &tree, 1, 1, uv), 1) << c.name;
        EXPECT_NEAR(bound, c.d, 1e-12) << c.name;
        as_db_st(&tree);
    }
    ag_delete(&grid);

    // One span: the root is the leaf, solved at once.
    const agSurfaceData one = seeded(3, 1, 0, 61);
    ag_surface* patch = agMakeSurface(one);
    const double P[3] = {1.7, 2.1, 1.5};
    AS_ST* tree = nullptr;
    double bound = 0.0, uv[2], refUv[2];
    ASSERT_EQ(as_clsp_srf_tree(patch, P, &bound, &tree, 0, 0, uv), 1);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->kind, 2);
    EXPECT_EQ(tree->bez, -1) << "the box of the Bezier patch";
    EXPECT_EQ(nodes(tree), 1);
    EXPECT_NEAR(bound, agReferenceClosest(one, P, refUv), 1e-9);
    as_db_st(&tree);
    ag_delete(&patch);
}

TEST(agSurfaceClosestTree, TheTreeGivesEveryNodeBackAlsoWhenItStoppedGrowing)
{
    const agSurfaceData data = seeded(3, 5, 0, 71);
    ag_surface* srf = agMakeSurface(data);
    const double P[3] = {2.2, 1.1, 0.9};
    double uv[2];
    // Filling that store before any hooks exist matters: patches allocated later would be counted
    // along with the nodes and break the equality below.
    const double expected = fresh(srf, P, uv);  // also fills the store of work patches
    ASSERT_GE(expected, 0.0);
    {
        agCountingHooks hooks;
        AS_ST* tree = nullptr;
        double bound = 0.0;
        ASSERT_EQ(as_clsp_srf_tree(srf, P, &bound, &tree, 0, 0, uv), 1);
        // Counted while the tree still exists; each node is one allocation.
        const int count = nodes(tree);
        EXPECT_GT(count, 1);
        EXPECT_EQ(hooks.outstanding(), count) << "the nodes are all the search keeps";
        as_db_st(&tree);
        EXPECT_EQ(tree, nullptr);
        EXPECT_EQ(hooks.outstanding(), 0);
        EXPECT_TRUE(hooks.sizesMatched());
    }
    int failures = 0;
    // Each round has its own hooks and an empty tree, and refuses one allocation, the first up to
    // the twelfth. A search may still succeed, but then its distance must be the full one. Either
    // way, releasing what was grown must leave nothing outstanding, even from a tree cut short.
    for (int refused = 1; refused <= 12; ++refused) {
        agCountingHooks hooks;
        hooks.refuseAllocation(refused);
        AS_ST* tree = nullptr;
        double bound = 0.0;
        const int r = as_clsp_srf_tree(srf, P, &bound, &tree, 0, 0, uv);
        if (r == 0)
            ++failures;
        else
            EXPECT_NEAR(bound, expected, 1e-12) << refused;
        as_db_st(&tree);
        EXPECT_EQ(hooks.outstanding(), 0) << refused;
    }
    EXPECT_GT(failures, 0) << "a refused node ends the search";
    ag_delete(&srf);
}

TEST(agSurfaceClosestTree, APointThatIsNotFiniteFindsNothing)
{
    ag_surface* srf = agMakeSurface(flatGrid(2, 2));
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const double points[2][3] = {{nan, 0.5, 0.5}, {0.5, -inf, 0.5}};
    for (const auto& P : points) {
        AS_ST* tree = nullptr;
        // The bound of 3 and the parameters of 7 are markers: finding them unchanged shows that a
        // failed search leaves the caller's values alone. The tree stays null too, so there is
        // nothing to release.
        double bound = 3.0, uv[2] = {7, 7};
        EXPECT_EQ(as_clsp_srf_tree(srf, P, &bound, &tree, 0, 0, uv), 0);
        EXPECT_EQ(tree, nullptr);
        EXPECT_EQ(bound, 3.0);
        EXPECT_EQ(uv[0], 7.0);
    }
    ag_delete(&srf);
}
