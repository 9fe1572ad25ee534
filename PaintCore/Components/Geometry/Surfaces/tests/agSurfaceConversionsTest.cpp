// Spans as bi-Bezier patches, Bezier and power forms, the rational storages,
// the span tree and the two helpers of curve fitting.

#include "agCountingHooks.h"
#include "agGeometry.h"
#include "agSurfaceReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

namespace {

// The generator is built afresh from the seed, so equal arguments give equal points and a test can
// compare a surface with s after it has been converted. The sizes, knots and storage are set
// before agFillPoints, which is handed nothing but s and the generator.
agSurfaceData seeded(int mu, int mv, std::vector<double> u, std::vector<double> v, int rat, unsigned seed)
{
    agSurfaceData s;
    s.mu = mu;
    s.mv = mv;
    s.u = std::move(u);
    s.v = std::move(v);
    s.ratu = s.ratv = rat;
    std::mt19937 random(seed);
    agFillPoints(s, random);
    return s;
}

// The largest difference of one coordinate, not the Euclidean distance, which can be up to sqrt(3)
// times larger. A negative result of an evaluation counts as its failure.
double pointDistance(ag_surface* a, ag_surface* b, double u, double v)
{
    double P[3], Q[3];
    EXPECT_GE(ag_eval_srf_0(a, P, u, v), 0);
    EXPECT_GE(ag_eval_srf_0(b, Q, u, v), 0);
    return std::max({std::fabs(P[0] - Q[0]), std::fabs(P[1] - Q[1]), std::fabs(P[2] - Q[2])});
}

TEST(agSurfaceConversions, ASpanAsABezierPatch)
{
    for (int rat : {0, 1, -1}) {
        const agSurfaceData s = seeded(3, 2, agKnots(3, 3, false), agKnots(2, 3, true, 1), rat, 21);
        ag_surface* srf = agMakeSurface(s);
        // The middle span in u, the second in v: [1, 2] x [1, 2].
        ag_snode* start = srf->node0->unext->vnext->vnext;
        ASSERT_EQ(*start->u, 1.0);
        ASSERT_EQ(*start->v, 1.0);
        // The conversion has no argument for the span: it is chosen through srf->node, which is
        // therefore set before each call. Two steps in v are needed because 1 is a double knot:
        // the first step lands on the empty span [1, 1], the second on [1, 2].
        srf->node = start;
        // A value no success leaves behind, so the check for 0 shows that the call writes it.
        int error = 9;
        ag_surface* patch = ag_srf_sp_to_Bez(srf, nullptr, &error);
        ASSERT_NE(patch, nullptr) << rat;
        EXPECT_EQ(error, 0);
        EXPECT_EQ(ag_q_biBez(patch), 1);
        EXPECT_EQ(patch->ratu, rat) << "the surface's storage";
        for (int k = 0; k < 100; ++k) {
            // A 10 by 10 grid that includes both ends of the span: k = 37 gives u = 1 + 7/9 and v
            // = 1 + 3/9. Both surfaces are evaluated at the same u and v, so the patch has to keep
            // the span's own parameters and not move to [0, 1].
            const double u = 1.0 + (k % 10) / 9.0, v = 1.0 + (k / 10) / 9.0;
            EXPECT_LE(pointDistance(srf, patch, u, v), 1e-12) << rat << " at " << u << ", " << v;
        }
        // An empty span: none, and no error.
        srf->node = srf->node0->vnext;
        ASSERT_EQ(srf->node->v, srf->node->vnext->v);
        // A null result alone does not mean failure; error tells the two apart. The patch passed
        // in still belongs to the test, which deletes it below.
        EXPECT_EQ(ag_srf_sp_to_Bez(srf, patch, &error), nullptr);
        EXPECT_EQ(error, 0);
        ag_delete(&patch);
        ag_delete(&srf);
    }
}

TEST(agSurfaceConversions, PoleFlagsOfThePatches)
{
    // Both u edges collapsed on a surface of three u spans, and on one of one span.
    const agSurfaceData s = seeded(2, 1, agKnots(2, 3, true), {0, 1}, 0, 1);
    ag_surface* srf = agMakeSurface(s);
    srf->poleu = 3;
    // Bit 1 of poleu stands for the collapsed start edge and bit 2 for the end edge. A patch
    // inherits a bit only if it touches that edge: the first span gets 1, the middle one 0, the
    // last one 2, and an only span both, 3.
    const int expected[3] = {1, 0, 2};
    ag_snode* n = srf->node0;
    for (int k = 0; k < 3; ++k, n = n->unext) {
        srf->node = n;
        int error = 0;
        ag_surface* patch = ag_srf_sp_to_Bez(srf, nullptr, &error);
        ASSERT_NE(patch, nullptr);
        EXPECT_EQ(patch->poleu, expected[k]) << "span " << k;
        EXPECT_EQ(patch->polev, 0);
        ag_delete(&patch);
    }
    ag_delete(&srf);
    const agSurfaceData one = seeded(2, 1, agKnots(2, 1, true), {0, 1}, 0, 1);
    srf = agMakeSurface(one);
    srf->poleu = 3;
    int error = 0;
    ag_surface* patch = ag_srf_sp_to_Bez(srf, nullptr, &error);
    EXPECT_EQ(patch->poleu, 3) << "an only span";
    ag_delete(&patch);
    ag_delete(&srf);
}

TEST(agSurfaceConversions, BezierToPowerAndBack)
{
    struct Case
    {
        const char* name;
        int type, rat, power;
    };
    const Case cases[] = {
        {"BEZIER", AG_BEZIER, 0, AG_POWER},
        {"BEZIER01", AG_BEZIER01, 0, AG_POWER01},
        {"rational BEZIER", AG_BEZIER, 1, AG_POWER},
    };
    for (const Case& c : cases) {
        const agSurfaceData s = seeded(3, 2, agKnots(3, 1, true), agKnots(2, 1, true), c.rat, 33);
        ag_surface* patch = agMakeSurface(s);
        patch->stype = c.type;
        // The conversion works in place and returns its argument, while the way back returns a
        // status, with 0 for success.
        ASSERT_EQ(ag_srf_Bez_to_pow(patch), patch);
        EXPECT_EQ(patch->stype, c.power) << c.name;
        if (c.rat) {
            EXPECT_EQ(patch->ratu, -1) << c.name << ": homogeneous coefficients say so";
        }
        ASSERT_EQ(ag_srf_pow_to_Bez(patch), 0);
        // The way back yields AG_BEZIER for both power types, so the BEZIER01 case does not return
        // to the type it started with.
        EXPECT_EQ(patch->stype, AG_BEZIER) << c.name;
        // The rational patch comes back in homogeneous form and must be divided before its points
        // can be compared with s. For the polynomial cases the call has to leave ratu at 0.
        ag_srf_to_real(patch);
        EXPECT_EQ(patch->ratu, c.rat) << c.name;
        // vnext leads from row to row and unext along a row, so n restarts from row for each j:
        // three rows of four points for degrees 3 in u and 2 in v.
        ag_snode* row = patch->node0;
        for (int j = 0; j <= 2; ++j, row = row->vnext) {
            ag_snode* n = row;
            for (int i = 0; i <= 3; ++i, n = n->unext)
                for (int k = 0; k < s.pointSize(); ++k)
                    EXPECT_NEAR(n->Pw[k], s.point(i, j)[k], 1e-14) << c.name << " (" << i << ", " << j << ")";
        }
        ag_delete(&patch);
    }
}

TEST(agSurfaceConversions, RationalStorages)
{
    agSurfaceData s = seeded(1, 1, {0, 1}, {0, 1}, 1, 2);
    // With weight 1 the real form (x, y, z, w) and the homogeneous form (wx, wy, wz, w) are the
    // same numbers, so this corner can be compared exactly after both conversions.
    s.point(0, 0)[3] = 1.0;
    ag_surface* srf = agMakeSurface(s);
    ag_srf_to_hom(srf);
    EXPECT_EQ(srf->ratu, -1);
    EXPECT_EQ(srf->ratv, -1);
    // A homogeneous point of weight 0 cannot be divided: it stays as it is.
    double* zero = srf->node0->vnext->unext->Pw;
    const double kept[4] = {0.3, -0.2, 0.1, 0.0};
    // Written after ag_srf_to_hom, because multiplying by a weight of 0 would have wiped out the
    // coordinates that have to survive. The node is the corner (1, 1).
    std::copy(kept, kept + 4, zero);
    ag_srf_to_real(srf);
    EXPECT_EQ(srf->ratu, 1);
    EXPECT_EQ(srf->ratv, 1);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(srf->node0->Pw[k], s.point(0, 0)[k]) << "weight 1 untouched";
        EXPECT_EQ(zero[k], kept[k]) << "weight 0 divides nothing";
    }
    const double* P = srf->node0->unext->Pw;
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(P[k], s.point(1, 0)[k], 1e-15) << "there and back";
    ag_delete(&srf);

    agSurfaceData p = seeded(2, 1, agKnots(2, 1, true), {0, 1}, 0, 3);
    ag_surface* polynomial = agMakeSurface(p);
    ASSERT_EQ(ag_srf_to_rat(polynomial), 0);
    EXPECT_EQ(polynomial->ratu, 1);
    for (ag_snode* row = polynomial->node0; row; row = row->vnext)
        for (ag_snode* n = row; n; n = n->unext)
            EXPECT_EQ(n->Pw[3], 1.0);
    ag_delete(&polynomial);
}

// The surface over the node's range, sampled, lies in the node's box.
void expectBoxHoldsItsRange(ag_surface* srf, spa_tree* node, const std::string& name)
{
    const double u0 = *node->range->start->u, v0 = *node->range->start->v;
    // The range counts non-empty spans, but a repeated knot adds nodes, so the count is first
    // turned into node steps. From u = 0 over the nodes 0, 1, 1, 2, two spans take three steps.
    ag_snode* end = AGI_snode_step(node->range->start, 0, ag_n_snd_in_spu(node->range->start, node->range->n_u, 0));
    ag_snode* top = AGI_snode_step(node->range->start, 1, ag_n_snd_in_spv(node->range->start, node->range->n_v, 0));
    const double u1 = *end->u, v1 = *top->v;
    for (int a = 0; a <= 8; ++a)
        for (int b = 0; b <= 8; ++b) {
            double P[3];
            ag_eval_srf_0(srf, P, u0 + (u1 - u0) * a / 8, v0 + (v1 - v0) * b / 8);
            EXPECT_EQ(ag_box_pt_eps2(node->box, P, 3, 1e-24), 1) << name;
        }
}

TEST(agSpanTree, SplitsHalveTheLongerDirection)
{
    // Created before the first surface, so that the balance checked at the end covers both halves
    // of the test.
    agCountingHooks hooks;
    {
        const agSurfaceData s = seeded(2, 2, agKnots(2, 1, true), agKnots(2, 1, true), 0, 1);
        ag_surface* srf = agMakeSurface(s);
        spa_tree* root = ag_spa_tr_init(srf);
        int count = 0;
        spa_tree* nodes[2] = {};
        // For a leaf the node itself is handed back as the only entry, with a count of 1, so a
        // caller can go through the result in the same way as after a split, which returns 0 and
        // two children.
        EXPECT_EQ(ag_spa_tr_spl(srf, root, &count, nodes), 1) << "one span: a leaf";
        EXPECT_EQ(count, 1);
        EXPECT_EQ(nodes[0], root);
        // The tree goes before its surface, because the ranges of its nodes point at the surface's
        // own nodes.
        ag_spa_tr_del(&root);
        ag_delete(&srf);
    }
    // Three non-empty u spans (a double knot at 1 makes a fourth, empty) by two v spans.
    const agSurfaceData s = seeded(2, 2, {0, 0, 1, 1, 2, 3, 3}, agKnots(2, 2, true), 0, 5);
    ag_surface* srf = agMakeSurface(s);
    spa_tree* root = ag_spa_tr_init(srf);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->range->n_u, 3);
    EXPECT_EQ(root->range->n_v, 2);
    int count = 0;
    spa_tree* nodes[2] = {};
    ASSERT_EQ(ag_spa_tr_spl(srf, root, &count, nodes), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(nodes[0]->range->n_u, 2) << "u split, (3 + 1) / 2 to the first";
    EXPECT_EQ(nodes[1]->range->n_u, 1);
    EXPECT_EQ(nodes[1]->range->n_v, 2);
    EXPECT_EQ(*nodes[1]->range->start->u, 2.0);
    spa_tree* again[2] = {};
    ag_spa_tr_spl(srf, root, &count, again);
    EXPECT_EQ(again[0], nodes[0]) << "children are made once";
    EXPECT_EQ(again[1], nodes[1]);
    // The first child: 2 by 2 spans, a tie split along u; its second child
    // starts after the empty span.
    spa_tree* grand[2] = {};
    ASSERT_EQ(ag_spa_tr_spl(srf, nodes[0], &count, grand), 0);
    EXPECT_EQ(grand[0]->range->n_u, 1);
    EXPECT_EQ(grand[1]->range->n_u, 1);
    // Starting at the first node of the run would give the child the empty span [1, 1] in place of
    // [1, 2].
    EXPECT_EQ(grand[1]->range->start, srf->node0->unext->unext) << "the last node of the double knot's run";
    for (spa_tree* n : {nodes[0], nodes[1], grand[0], grand[1]})
        expectBoxHoldsItsRange(srf, n, "child");

    // Deletion: not below the root, not in use; a child in use survives alone.
    spa_tree* child = nodes[1];
    // Deletion clears the pointer it is given and a refusal leaves it alone. The copy keeps
    // nodes[1] usable either way.
    ag_spa_tr_del(&child);
    EXPECT_NE(child, nullptr) << "a node with a parent";
    root->use_count = 1;
    ag_spa_tr_del(&root);
    EXPECT_NE(root, nullptr) << "a root in use";
    root->use_count = 0;
    nodes[1]->use_count = 1;
    // This frees nodes[0] and its two children as well, so those pointers must not be used from
    // here on. nodes[1] is only cut loose.
    ag_spa_tr_del(&root);
    EXPECT_EQ(root, nullptr);
    EXPECT_EQ(nodes[1]->parent, nullptr) << "the child in use is a root now";
    nodes[1]->use_count = 0;
    // Without a parent and with a count of 0 the survivor can now be deleted itself; left out, it
    // would show up in the count of outstanding blocks.
    ag_spa_tr_del(&nodes[1]);
    ag_delete(&srf);
    EXPECT_EQ(hooks.outstanding(), 0);
    EXPECT_TRUE(hooks.sizesMatched());
}

TEST(agFittingPiece, ChordsAndTypes)
{
    double P0[3] = {0, 0, 0}, P1[3] = {2, 0, 0}, Pm[3] = {1, 0, 0};
    double T[3] = {1, 0, 0};
    double k[3] = {0, 0.5, 1};
    // The type starts at 9, which is none of the expected results, so each check sees a value the
    // call has written. The record points at the arrays above, which have to outlive it.
    pcrv_quad straight{9, P0, Pm, P1, T, T, T, &k[0], &k[1], &k[2]};
    EXPECT_LT(ag_qd_spsp_qtype_set(0, 0, &straight, 1e-6), 1e-6);
    EXPECT_EQ(straight.qtype, 1) << "a straight piece";
    // Here the result is exactly the tolerance passed in, not a measured deviation.
    EXPECT_EQ(ag_qd_spsp_qtype_set(2, 1, &straight, 1e-6), 1e-6);
    EXPECT_EQ(straight.qtype, 3) << "tangent code 2 with the flag";
    double bent[3] = {1, 0.5, 0};
    pcrv_quad curved{9, P0, bent, P1, T, T, T, &k[0], &k[1], &k[2]};
    EXPECT_NEAR(ag_qd_spsp_qtype_set(0, 0, &curved, 1e-6), 0.5, 1e-15) << "the middle off the start tangent";
    EXPECT_EQ(curved.qtype, 0);

    double M[3], D[3];
    const double X1[3] = {1, 1, 0};
    EXPECT_EQ(ag_pln_quad_midchd(P0, X1, X1, P0, 1, M, D), 0) << "coincident ends";
    // M is the middle of the chord from (0, 0, 0) to (2, 0, 0), and with code 0 D is the unit
    // chord direction.
    EXPECT_EQ(ag_pln_quad_midchd(P0, X1, X1, P1, 0, M, D), 1);
    EXPECT_EQ(M[0], 1.0);
    EXPECT_EQ(D[0], 1.0);
    // Tangents meeting at X: the direction is square to X - M in the plane.
    const double X[3] = {1.5, 1, 0};
    // X - M is (0.5, 1, 0), so D is (1, -0.5, 0) scaled to length 1: of the two directions square
    // to it, the one that runs along with the chord.
    EXPECT_EQ(ag_pln_quad_midchd(P0, X, X, P1, 1, M, D), 1);
    EXPECT_NEAR(0.5 * D[0] + D[1], 0.0, 1e-15);
    EXPECT_NEAR(std::hypot(D[0], D[1]), 1.0, 1e-15);
    EXPECT_LT(D[1], 0.0) << "not the chord";
    // Other codes: the normal of the plane of M, X1 and X2 ...
    const double X2[3] = {3, 1, 1};
    // X1 - M = (0, 1, 0) and X2 - M = (2, 1, 1) have the cross product (1, 0, -2), which satisfies
    // both checks below.
    EXPECT_EQ(ag_pln_quad_midchd(P0, X1, X2, P1, 2, M, D), 1);
    EXPECT_NEAR(D[1], 0.0, 1e-15);
    EXPECT_NEAR(2 * D[0] + D[2], 0.0, 1e-15) << "square to X2 - M";
    // ... unless it is nearly square to the chord.
    const double flat[3] = {2, 1, 0};
    // Now the cross product of (0, 1, 0) and (1, 1, 0) is (0, 0, -1), square to the chord, so D
    // falls back to the chord direction.
    EXPECT_EQ(ag_pln_quad_midchd(P0, X1, flat, P1, 2, M, D), 1);
    EXPECT_EQ(D[0], 1.0);
}

} // namespace
