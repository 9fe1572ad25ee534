/*
 * Tests the operations that change or query a face in place: continuity across a sewn edge and its
 * reset, building faces and shells, flipping normals, transposing u and v, and bringing edge
 * parameters to a normal form. Most tests start from a Pair, two faces joined by sew along x = 1,
 * and check the effect on both sides of the joint. Where an operation undoes itself, it is applied
 * twice and the result compared with the start. Several tests also pass null, which must be
 * accepted.
 */
#include "agGeometry.h"
#include "agLibraryState.h"
#include "agLinks.h"
#include "agTopologyFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

using agFaceEdit = agLibraryTest;
using Point2 = std::array<double, 2>;

// Makes tb the twin of ta, taking ta's 3-D curve: tb's side must run along the
// same stretch the other way, both parametrised from 0 to 1.
void sew(ag_tedge* ta, ag_tedge* tb)
{
    // The twins share one curve in space, held by ta, so tb's own copy has to go before the two
    // are linked.
    ag_delete(&tb->edge);
    // Moves tb's pedge from [0, 1] to [-1, 0]. With revedge set, parameter t on the pedge belongs
    // to -t on the shared curve: -1 meets the curve's end at 1, and 0 its start.
    ag_crv_re_par(tb->pedge, -1);
    tb->revedge = 1;
    ta->twin = tb;
    tb->twin = ta;
}

// The unit plane face, and a face whose side u = umin lies along x = 1, y in
// [0, 1], z = 0, on the patch with control points grid(i, j) (i along u, j
// along v, mv + 1 rows); sewn along that line.
struct Pair
{
    // These pointers have no initial value and the destructor deletes a and b, so sewnPair must
    // fill a Pair before it goes out of scope. The destructor also frees the faces when an ASSERT
    // leaves the test early.
    ag_face* a;
    ag_face* b;
    ag_tedge* ta;
    ag_tedge* tb;
    ~Pair()
    {
        ag_delete(&a);
        ag_delete(&b);
    }
};

template <typename Grid>
ag_surface* patch(int mv, Grid grid)
{
    // Degree 1 along u and mv along v, which gives 2 by mv + 1 control points for the loops below
    // to fill.
    ag_surface* srf = ag_bld_srf_Bez(3, 0, 1, mv, 0, 0, 0, 0);
    int j = 0;
    for (ag_snode* row = srf->node0; row; row = row->vnext, ++j) {
        int i = 0;
        for (ag_snode* n = row; n && i < 2; n = n->unext, ++i) {
            const std::array<double, 3> P = grid(i, j);
            std::copy(P.begin(), P.end(), n->Pw);
        }
    }
    return srf;
}

void sewnPair(Pair& p, ag_surface* second)
{
    p.a = agFaceOver(agUnitPlane());
    p.b = agFaceOver(second);
    // Side 1 of a runs up along x = 1 and side 3 of b runs down along its u = umin, the opposite
    // directions that sew asks for.
    p.ta = agSide(p.a, 1);
    p.tb = agSide(p.b, 3);
    sew(p.ta, p.tb);
}

TEST_F(agFaceEdit, ContinuityAcrossAnEdge)
{
    const struct
    {
        const char* name;
        ag_surface* (*second)();
        int gcon;
    } cases[] = {
        {"a right angle", [] { return patch(1, [](int i, int j) { return std::array<double, 3>{1, double(j), double(i)}; }); }, 0},
        {"one plane split in two", [] { return agUnitPlane(1); }, 1},
        // z = 4 u v (1 - v): level at both ends of the edge, tilted 45 degrees
        // across its middle.
        {"agreeing at the ends only",
         [] {
             // At u = 1 the middle control height 2 has weight 0.5 at v = 0.5, giving z = 1 over a
             // width of 1, hence the 45 degrees. Comparing normals at the ends alone would wrongly
             // find the faces smooth.
             return patch(2, [](int i, int j) {
                 return std::array<double, 3>{1.0 + i, 0.5 * j, i == 1 && j == 1 ? 2.0 : 0.0};
             });
         },
         0},
    };
    for (const auto& c : cases) {
        Pair p;
        sewnPair(p, c.second());
        // Starts at a value other than 0, so the test below shows that err is really written.
        int err = 7;
        EXPECT_EQ(ag_gcon_of_te(p.ta, &err), c.gcon) << c.name;
        EXPECT_EQ(err, 0) << c.name;
        EXPECT_EQ(p.ta->gcon, c.gcon) << c.name;
        EXPECT_EQ(p.tb->gcon, c.gcon) << c.name << ": written to the twin too";
        // Stores the opposite of the computed value on both twins. Getting it back shows that a
        // known value is returned and not computed again.
        p.ta->gcon = p.tb->gcon = 1 - c.gcon;
        EXPECT_EQ(ag_gcon_of_te(p.tb, &err), 1 - c.gcon) << c.name << ": a known value is kept";
    }
    Pair p;
    sewnPair(p, agUnitPlane(1));
    ag_tedge* free = agSide(p.a, 0);
    ag_tedge* other = agSide(p.a, 2);
    // A marker on another edge of the same face, to show that the query leaves it alone.
    other->gcon = 1;
    EXPECT_EQ(ag_gcon_of_te(free, nullptr), -1) << "no twin";
    EXPECT_EQ(free->gcon, -1);
    EXPECT_EQ(other->gcon, 1) << "only the edge itself is written";
}

TEST_F(agFaceEdit, ResettingContinuity)
{
    // gcon of a's side 0 (free), side 1 (sewn to b) and of b's sewn side, after a
    // reset of a, from -2, 0 and 1.
    const struct
    {
        // Reading the table from the start values: kind 2 turns the 0 into -1 and keeps -2 and 1,
        // kind 1 turns the -2 into -1 and keeps 0 and 1, kind 0 sets all three to -1, the twin in
        // the other face included.
        int kind;
        int freeSide, sewnSide, twinSide;
    } cases[] = {{2, -2, -1, 1}, {1, -1, 0, 1}, {0, -1, -1, -1}};
    for (const auto& c : cases) {
        Pair p;
        sewnPair(p, agUnitPlane(1));
        ag_tedge* freeTe = agSide(p.a, 0);
        freeTe->gcon = -2;
        // The twins are given different values on purpose, so that each entry of the table shows
        // what happened to its own edge.
        p.ta->gcon = 0;
        p.tb->gcon = 1;
        ag_reset_face_gcon(p.a, c.kind);
        EXPECT_EQ(freeTe->gcon, c.freeSide) << "kind " << c.kind;
        EXPECT_EQ(p.ta->gcon, c.sewnSide) << "kind " << c.kind;
        EXPECT_EQ(p.tb->gcon, c.twinSide) << "kind " << c.kind;
    }
    ag_reset_face_gcon(nullptr, 0);
}

TEST_F(agFaceEdit, FacesOverSurfacesAndShellsAroundFaces)
{
    ag_surface* srf = agUnitPlane();
    ag_face* face = ag_face_srf(srf);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->srf, srf) << "taken over, not copied";
    EXPECT_EQ(face->next, face);
    EXPECT_EQ(face->owner, nullptr);
    EXPECT_EQ(face->flipnorm, 0);
    EXPECT_EQ(ag_check(face), 0);

    ag_face* second = agFaceOver(agUnitPlane(1));
    // Puts a second face into the ring before the shell is built, so that the owner of both can be
    // tested.
    AGI_ring_insert(second, face, face);
    ag_shell* shell = ag_sh_face(face);
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->face0, face);
    EXPECT_EQ(face->owner, shell);
    EXPECT_EQ(second->owner, shell) << "every face of the ring";
    EXPECT_EQ(shell->owner, nullptr);
    EXPECT_EQ(shell->outer, 0) << "free edges: open";
    EXPECT_EQ(ag_check(shell), 0);
    // Frees both faces with the shell, so they are not deleted on their own.
    ag_delete(&shell);
    EXPECT_EQ(ag_face_srf(nullptr), nullptr);
    EXPECT_EQ(ag_sh_face(nullptr), nullptr);
}

TEST_F(agFaceEdit, FlippingTwiceRestoresTheNormals)
{
    ag_face* a = agFaceOver(agUnitPlane());
    ag_face* b = agFaceOver(agUnitPlane(1));
    AGI_ring_insert(b, a, a);
    // The two faces start with different flags, which tells inverting each flag from setting all
    // of them to one value.
    b->flipnorm = 1;
    ag_shell* shell = ag_bld_sh(nullptr, nullptr, nullptr, 1, a);
    ag_sh_flipnrm(shell);
    EXPECT_EQ(a->flipnorm, 1);
    EXPECT_EQ(b->flipnorm, 0);
    EXPECT_EQ(shell->outer, -1);
    ag_sh_flipnrm(shell);
    EXPECT_EQ(a->flipnorm, 0);
    EXPECT_EQ(b->flipnorm, 1);
    EXPECT_EQ(shell->outer, 1);
    ag_delete(&shell);
    ag_sh_flipnrm(nullptr);
}

// The (u, v) points of every boundary of the face, sampled along each pedge
// and sorted, boundary by boundary in ring order.
std::vector<std::vector<Point2>> pointSets(ag_face* face, bool swapped = false)
{
    // Sorting drops the start edge and the direction of each boundary, so two faces agree when
    // their loops cover the same points, even if one runs the other way round.
    std::vector<std::vector<Point2>> sets;
    ag_boundary* b = face->ob;
    do {
        std::vector<Point2> set;
        ag_tedge* te = b->te0;
        do {
            double d[2];
            EXPECT_EQ(ag_domain(te->pedge, d), 0);
            // Five samples with both ends included, so a corner is found twice, once from each
            // edge. A square gives 20 samples and 16 distinct points.
            for (int k = 0; k <= 4; ++k) {
                double uv[2];
                EXPECT_EQ(ag_eval_crv_0(te->pedge, uv, d[0] + (d[1] - d[0]) * k / 4), 0);
                set.push_back(swapped ? Point2{uv[1], uv[0]} : Point2{uv[0], uv[1]});
            }
            te = te->next;
        } while (te != b->te0);
        // Must come before sorting and unique: corners that differ by rounding noise would
        // otherwise stay as two points.
        for (auto& P : set)
            for (double& x : P)
                x = std::round(x * 1e9) / 1e9;  // the same point from either neighbour
        std::sort(set.begin(), set.end());
        set.erase(std::unique(set.begin(), set.end()), set.end());
        sets.push_back(set);
        b = b->next;
    } while (b != face->ob);
    return sets;
}

// The unit plane face with a triangular hole.
ag_face* holedFace()
{
    ag_face* face = agFaceOver(agUnitPlane());
    // Clockwise, as a hole runs, and not symmetric in u and v. The square is unchanged by
    // exchanging them, so only the hole can show a missing exchange.
    ag_boundary* hole = agLoop({{0.2, 0.2}, {0.3, 0.7}, {0.6, 0.3}}, 1);
    AGI_ring_insert(hole, face->ob, face->ob);
    // The hole joins the ring after the face was built, so its owner is set by hand.
    hole->owner = face;
    return face;
}

TEST_F(agFaceEdit, TransposingTwiceGivesTheFaceBack)
{
    ag_face* face = holedFace();
    const auto before = pointSets(face);
    const double S0[2] = {0.3, 0.8};
    double P0[3], P1[3];
    ASSERT_GE(ag_eval_srf_0(face->srf, P0, S0[0], S0[1]), 0);
    // A known value on one edge, so that the loop below can show it being reset to -1.
    agSide(face, 0)->gcon = 1;

    ag_face_trns(face);
    EXPECT_EQ(pointSets(face, true), before) << "u and v exchanged";
    // The same point must now be found with the parameters exchanged.
    ASSERT_GE(ag_eval_srf_0(face->srf, P1, S0[1], S0[0]), 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(P1[i], P0[i], 1e-12) << "the surface is transposed";
    EXPECT_EQ(ag_check(face), 0) << "the outer boundary still runs counter-clockwise";
    ag_tedge* t = face->ob->te0;
    do {
        EXPECT_EQ(t->gcon, -1);
        t = t->next;
    } while (t != face->ob->te0);

    ag_face_trns(face);
    EXPECT_EQ(pointSets(face), before);
    EXPECT_EQ(ag_check(face), 0);
    ag_delete(&face);
    ag_face_trns(nullptr);
}

TEST_F(agFaceEdit, NormalFormOfTheEdgeParameters)
{
    Pair p;
    sewnPair(p, agUnitPlane(1));
    // a's side 0 shifted to [5, 6] on both curves; its side 2 turned against
    // its curve, without twin.
    ag_tedge* shifted = agSide(p.a, 0);
    ag_crv_re_par(shifted->edge, 5);
    ag_crv_re_par(shifted->pedge, 5);
    ag_tedge* against = agSide(p.a, 2);
    ag_crv_rev_dir(against->edge);
    against->revedge = 1;
    double d[2];
    ASSERT_EQ(ag_domain(against->pedge, d), 0);
    double start[3], end[3];
    // Records where the edge starts and ends in space before the change; its course along the
    // boundary must stay the same although its curve is turned.
    ASSERT_EQ(ag_eval1_0(against, start, d[0]), 0);
    ASSERT_EQ(ag_eval1_0(against, end, d[1]), 0);
    // The shared curve shifted to [2, 3], the twin's pedge to [-3, -2].
    ag_crv_re_par(p.ta->edge, 2);
    // The three shifts keep the twins in step: the shared curve and ta's pedge run over [2, 3],
    // and tb's pedge over [-3, -2], the negated range.
    ag_crv_re_par(p.ta->pedge, 2);
    ag_crv_re_par(p.tb->pedge, -3);

    int err = 0;
    ag_face_re_par(p.a, &err);
    EXPECT_EQ(err, 0);
    for (int side = 0; side < 4; ++side) {
        ag_tedge* te = agSide(p.a, side);
        // The curve is asked for through ag_edge_of_te because a twin may hold none itself.
        ASSERT_EQ(ag_domain(ag_edge_of_te(te), d), 0);
        EXPECT_EQ(d[0], 0) << "side " << side << ": the 3-D curve starts at 0";
        ASSERT_EQ(ag_domain(te->pedge, d), 0);
        // An edge along its curve has a pedge that starts at 0; one against it has a pedge that
        // ends at 0, such as [-1, 0].
        EXPECT_EQ(te->revedge ? d[1] : d[0], 0) << "side " << side;
    }
    // Only face a was passed in, but moving the shared curve to start at 0 obliges the twin's
    // pedge in b to follow.
    ASSERT_EQ(ag_domain(p.tb->pedge, d), 0);
    EXPECT_EQ(d[1], 0) << "the twin's pedge ends at 0";
    EXPECT_EQ(p.tb->revedge, 1) << "a twin keeps its direction";
    EXPECT_EQ(against->revedge, 0) << "a free edge is turned along its curve";
    ASSERT_EQ(ag_domain(against->pedge, d), 0);
    double P[3];
    ASSERT_EQ(ag_eval1_0(against, P, d[0]), 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(P[i], start[i], 1e-12);
    ASSERT_EQ(ag_eval1_0(against, P, d[1]), 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(P[i], end[i], 1e-12);
    EXPECT_EQ(ag_check(p.a), 0);
    ag_face_re_par(nullptr, &err);
}

}  // namespace
