// The set-up of a span-tree leaf's patch for the span-patch intersections, on a
// seeded bicubic surface of 3 x 3 spans.

#include "agGeometry.h"
#include "agSurfaceReference.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// The leaf at the far corner of the tree: the last child until one span is left.
spa_tree* cornerLeaf(ag_surface* srf, spa_tree* root)
{
    spa_tree* node = root;
    for (;;) {
        // Splitting yields 0 while the node still has children to give; a nonzero result ends the
        // descent, and a negative one is also reported as a failure. With two children, nodes[1]
        // is the last, so the walk keeps to the far end of the tree.
        int count = 0;
        spa_tree* nodes[2] = {};
        const int r = ag_spa_tr_spl(srf, node, &count, nodes);
        EXPECT_GE(r, 0);
        if (r != 0)
            return node;
        node = nodes[1];
    }
}

// Runs the set-up twice on one leaf, then with null inputs. The return value tells only whether
// the box was tightened; success is read from err.
TEST(agPatchSetup, LeafPatchKeepsTheSurfaceParametersAndTightensTheBoxOnce)
{
    std::mt19937 random(84);
    agSurfaceData s;
    s.mu = s.mv = 3;
    s.u = agKnots(3, 3, true);
    s.v = agKnots(3, 3, true);
    s.points.assign(std::size_t(s.columns() * s.rows() * s.pointSize()), 0.0);
    agFillPoints(s, random);
    ag_surface* srf = agMakeSurface(s);
    ASSERT_NE(srf, nullptr);
    spa_tree* root = ag_spa_tr_init(srf);
    ASSERT_NE(root, nullptr);
    spa_tree* leaf = cornerLeaf(srf, root);
    ASSERT_EQ(leaf->range->n_u, 1);
    ASSERT_EQ(leaf->range->n_v, 1);
    const double u0 = *leaf->range->start->u, v0 = *leaf->range->start->v;
    // Copied by value because the set-up writes its tighter box into the leaf itself; a pointer
    // would compare the new box with itself.
    const double oldMin[3] = {leaf->box->min[0], leaf->box->min[1], leaf->box->min[2]};
    const double oldMax[3] = {leaf->box->max[0], leaf->box->max[1], leaf->box->max[2]};

    ag_biply* biply = nullptr;
    int err = -1;
    EXPECT_EQ(ag_pdat_s_init(leaf, srf, &biply, &err), 1) << "first set-up tightens the box";
    EXPECT_EQ(err, 0);
    ASSERT_NE(biply, nullptr);
    ag_surface* Bez = biply->Bez;
    ASSERT_NE(Bez, nullptr);
    EXPECT_EQ(Bez->stype, AG_BEZIER);
    // A side effect callers meet: the surface's current node has moved to the start of the leaf's
    // span.
    EXPECT_EQ(srf->node, leaf->range->start);
    EXPECT_EQ(*Bez->node0->u, u0);
    EXPECT_EQ(*Bez->node0->v, v0);
    // The patch keeps the surface's own parameters instead of running over 0 to 1: a span starting
    // at 2 gives a patch ending at 3. The evaluations below rely on this by passing the same u and
    // v to both.
    EXPECT_EQ(*Bez->noden->u, u0 + 1);
    EXPECT_EQ(*Bez->noden->v, v0 + 1);
    for (int k = 0; k < 3; ++k) {
        EXPECT_GE(leaf->box->min[k], oldMin[k]);
        EXPECT_LE(leaf->box->max[k], oldMax[k]);
    }
    // The patch is the surface on its span (1e-12) and lies in the new box.
    for (int a = 0; a <= 4; ++a)
        for (int b = 0; b <= 4; ++b) {
            const double u = u0 + a / 4.0, v = v0 + b / 4.0;
            double P[3], Q[3];
            ag_eval_srf_0(srf, P, u, v);
            ag_eval_srf_0(Bez, Q, u, v);
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(Q[k], P[k], 1e-12) << u << ", " << v;
            // The tolerance is squared: 1e-24 stands for a distance of 1e-12.
            EXPECT_EQ(ag_box_pt_eps2(leaf->box, P, 3, 1e-24), 1);
        }
    ag_db_biply(&biply);

    const double tightMin0 = leaf->box->min[0];
    EXPECT_EQ(ag_pdat_s_init(leaf, srf, &biply, &err), 0) << "a second set-up leaves the box";
    EXPECT_EQ(err, 0);
    ASSERT_NE(biply, nullptr);
    EXPECT_NE(biply->Bez, nullptr);
    EXPECT_EQ(leaf->box->min[0], tightMin0);
    ag_db_biply(&biply);

    // A refusal returns 0 just as an untouched box does, so err = 1 and the null patch are what
    // set it apart.
    EXPECT_EQ(ag_pdat_s_init(nullptr, srf, &biply, &err), 0);
    EXPECT_EQ(err, 1);
    EXPECT_EQ(biply, nullptr);
    EXPECT_EQ(ag_pdat_s_init(leaf, nullptr, &biply, &err), 0);
    EXPECT_EQ(err, 1);
    // The tree goes before the surface, because the leaf's range points at the surface's own
    // nodes.
    ag_spa_tr_del(&root);
    ag_delete(&srf);
}

} // namespace
