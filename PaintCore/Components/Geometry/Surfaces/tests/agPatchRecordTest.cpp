// The patch record's forms and its quadtree of slabs, on seeded bi-Bezier
// patches; samples of the patch from the textbook reference.

#include "agCountingHooks.h"
#include "agGeometry.h"
#include "agSurfaceReference.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Builds a single-span patch of degree m in both directions over [0, 2] x [1, 3], with rat used as
// the rational flag both ways. The heights come from the caller's generator, so successive calls
// give different patches and the order of calls decides which patch a case gets.
agSurfaceData seededPatch(int m, int rat, std::mt19937& random)
{
    agSurfaceData s;
    s.mu = s.mv = m;
    s.ratu = s.ratv = rat;
    // Each end knot is repeated m times, with no inner knots: m = 2 gives {0, 0, 2, 2}, one span
    // with three columns of points.
    s.u.assign(m, 0.0);
    s.u.insert(s.u.end(), m, 2.0);
    s.v.assign(m, 1.0);
    s.v.insert(s.v.end(), m, 3.0);
    s.points.assign(std::size_t((m + 1) * (m + 1) * s.pointSize()), 0.0);
    agFillPoints(s, random);
    return s;
}

// Every sampled point of the node's rectangle lies in its slab.
void expectHeld(const agSurfaceData& s, const ag_patch_tr* node, const std::string& what)
{
    int outside = 0;
    // Dividing by 9 puts the first and last samples exactly on the rectangle's edges, so the
    // borders shared with neighbouring nodes are tested too.
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) {
            const double u = node->umin + (node->umax - node->umin) * i / 9;
            const double v = node->vmin + (node->vmax - node->vmin) * j / 9;
            // The point comes from the reference evaluator and not from the ag_surface, so the
            // slab is checked against an independent result.
            const auto P = agSurfaceDerivative(s, 0, 0, u, v);
            outside += ag_q_pt_on_cake(node->cake, P.data(), nullptr, 1e-9, nullptr) ? 0 : 1;
        }
    EXPECT_EQ(outside, 0) << what;
}

} // namespace

TEST(agPatchRecord, FormsAreMadeOnceAndSharedWhenPolynomial)
{
    std::mt19937 random(1127);
    // The record is seeded with one form only, Bezh for -1 and Bez otherwise, and the getters must
    // supply the other.
    for (int rat : {0, 1, -1}) {
        const agSurfaceData s = seededPatch(2, rat, random);
        ag_surface* srf = agMakeSurface(s);
        ag_biply* biply = ag_bld_biply();
        ASSERT_NE(biply, nullptr);
        EXPECT_EQ(biply->hold, 1);
        (rat == -1 ? biply->Bezh : biply->Bez) = ag_srf_copy(srf, nullptr);
        ag_surface* bez = ag_Bez_biply(biply);
        ag_surface* hom = ag_Bezh_biply(biply);
        ASSERT_NE(bez, nullptr) << rat;
        ASSERT_NE(hom, nullptr) << rat;
        // Only a polynomial patch may serve as both forms; its flag 0 also meets both sign checks
        // below.
        EXPECT_EQ(bez == hom, rat == 0) << "rat " << rat;
        EXPECT_GE(bez->ratu, 0) << rat;
        EXPECT_LE(hom->ratu, 0) << rat;
        ag_surface* pow = ag_pow_biply(biply);
        ASSERT_NE(pow, nullptr);
        EXPECT_EQ(ag_pow_biply(biply), pow);
        EXPECT_NE(pow, bez);
        int err = 0;
        ag_patch_tr* root = ag_tree_biply(biply, &err);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(ag_tree_biply(biply, &err), root) << "held, the same root";
        // The record was given a copy, so srf still has to be deleted separately.
        ag_db_biply(&biply);
        EXPECT_EQ(biply, nullptr);
        ag_delete(&srf);
    }
    EXPECT_EQ(ag_Bez_biply(nullptr), nullptr);
    EXPECT_EQ(ag_tree_biply(nullptr, nullptr), nullptr);
    ag_db_biply(nullptr);
}

TEST(agPatchRecord, QuadrantsSplitAtTheMidpointsAndHoldTheirPatch)
{
    std::mt19937 random(2112);
    for (int m = 1; m <= 4; ++m) {
        for (int rat : {0, 1, -1}) {
            const agSurfaceData s = seededPatch(m, rat, random);
            ag_surface* srf = agMakeSurface(s);
            const std::string what = "degree " + std::to_string(m) + " rat " + std::to_string(rat);
            ag_patch_tr* root = ag_sub_pat_init(srf);
            ASSERT_NE(root, nullptr);
            EXPECT_EQ(root->umin, 0);
            EXPECT_EQ(root->umax, 2);
            EXPECT_EQ(root->vmin, 1);
            EXPECT_EQ(root->vmax, 3);
            expectHeld(s, root, what + " root");
            ag_sp2_spl(root, srf);
            // Children run counterclockwise from the low corner, as {umin, umax, vmin, vmax}. The
            // midpoints u = 1 and v = 2 are exact in floating point, so plain equality holds.
            const double want[4][4] = {{0, 1, 1, 2}, {1, 2, 1, 2}, {1, 2, 2, 3}, {0, 1, 2, 3}};
            for (int k = 0; k < 4; ++k) {
                const ag_patch_tr* c = root->child[k];
                ASSERT_NE(c, nullptr);
                EXPECT_EQ(c->umin, want[k][0]) << what << " child " << k;
                EXPECT_EQ(c->umax, want[k][1]) << what << " child " << k;
                EXPECT_EQ(c->vmin, want[k][2]) << what << " child " << k;
                EXPECT_EQ(c->vmax, want[k][3]) << what << " child " << k;
                EXPECT_EQ(c->parent, root);
                expectHeld(s, c, what + " child " + std::to_string(k));
            }
            // A child split again cuts the patch to its own rectangle first.
            ag_patch_tr* inner = root->child[2];
            // Child 2 covers [1, 2] x [2, 3], yet the whole patch is passed in.
            ag_sp2_spl(inner, srf);
            for (int k = 0; k < 4; ++k)
                expectHeld(s, inner->child[k], what + " grandchild " + std::to_string(k));
            ag_patch_tr* kept = root->child[1];
            // The extra count stands for an outside holder, which must keep this child alive when
            // the root is released.
            ++kept->count;
            {
                ag_db_sp2_tr(&root);
                EXPECT_EQ(root, nullptr);
                EXPECT_EQ(kept->parent, nullptr) << "a referenced child outlives its parent";
            }
            // The extra count is dropped first, so that the next call really releases the child
            // and clears the pointer.
            --kept->count;
            ag_db_sp2_tr(&kept);
            EXPECT_EQ(kept, nullptr);
            ag_delete(&srf);
        }
    }
}
