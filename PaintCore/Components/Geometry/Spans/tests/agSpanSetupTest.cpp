// The set-up of a curve span-tree leaf's span for the span-level
// intersections, on seeded cubic splines of three spans in each storage of
// their weights.

#include "agEditSupport.h"
#include "agGeometry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Frees the curve, with the splines given to it, when the scope ends, also when an ASSERT returns
// early. Copying is disabled because two owners would free the same curve twice.
struct OwnedCurve
{
    explicit OwnedCurve(ag_curve* c) : crv(c) {}
    ~OwnedCurve() { ag_delete(&crv); }
    OwnedCurve(const OwnedCurve&) = delete;
    OwnedCurve& operator=(const OwnedCurve&) = delete;
    ag_curve* crv;
};

// The leaves of the tree under node, in order.
void collectLeaves(ag_scv_tree* node, int dim, std::vector<ag_scv_tree*>* leaves)
{
    // Splits down to the leaves, left half first, which gives the spans in parameter order.
    // ag_scv_tr_spl returns 1 for a leaf, 0 after filling both children and a negative value on
    // failure. A failed ASSERT leaves only this call and not the test, so callers check the number
    // of leaves themselves.
    int status = 0;
    ag_scv_tree* children[2] = {nullptr, nullptr};
    const int r = ag_scv_tr_spl(node, &status, children, dim);
    ASSERT_GE(r, 0);
    if (r == 1) {
        leaves->push_back(node);
        return;
    }
    collectLeaves(children[0], dim, leaves);
    collectLeaves(children[1], dim, leaves);
}

// rat tells how weights are stored: 0 for none, 1 for plain points with a weight beside them, -1
// for points multiplied by their weight.
struct Storage
{
    const char* name;
    int rat;
};

} // namespace

TEST(agSpanSetup, EachLeafGetsItsSpanAndTightensItsBoxOnce)
{
    const Storage storages[] = {{"polynomial", 0}, {"rational", 1}, {"homogeneous", -1}};
    for (const Storage& storage : storages) {
        SCOPED_TRACE(storage.name);
        // Two inner knots give three spans: 0 to 0.25, 0.25 to 0.6 and 0.6 to 1.
        const agSplineData data = agClampedData(3, {0.25, 0.6}, 3, storage.rat != 0, 91);
        ag_spline* bs = agMakeSpline(data);
        ASSERT_NE(bs, nullptr);
        if (storage.rat < 0)
            ag_bs_to_hom(bs);
        OwnedCurve c(agMakeCurve({bs}, 0));
        ag_scv_tree* root = ag_scv_tr_init(c.crv);
        ASSERT_NE(root, nullptr);
        std::vector<ag_scv_tree*> leaves;
        collectLeaves(root, 3, &leaves);
        ASSERT_EQ(leaves.size(), 3u);

        for (ag_scv_tree* leaf : leaves) {
            const double a = *leaf->set->node->t, b = *leaf->set->node->next->t;
            SCOPED_TRACE("span from " + std::to_string(a));
            // Copied by value, because the set-up changes the leaf's box in place.
            const std::vector<double> oldMin(leaf->box->min, leaf->box->min + 3);
            const std::vector<double> oldMax(leaf->box->max, leaf->box->max + 3);

            ag_ply* ply = nullptr;
            int err = -1;
            EXPECT_EQ(ag_pdat_c_init(leaf, &ply, &err), 1) << "the first set-up tightens the box";
            EXPECT_EQ(err, 0);
            ASSERT_NE(ply, nullptr);
            EXPECT_EQ(ply->dim, 3);
            ag_spline* Bez = ply->Bez;
            ASSERT_NE(Bez, nullptr);
            EXPECT_EQ(Bez->ctype, AG_BEZIER);
            // A homogeneous spline also arrives here as 1, since its points are divided by their
            // weights on the way into this slot.
            EXPECT_EQ(Bez->rat, storage.rat != 0 ? 1 : 0) << "the plain slot holds Cartesian points";
            EXPECT_EQ(bs->node, leaf->set->node) << "the span is the spline's current one";
            EXPECT_EQ(*Bez->node0->t, a);
            EXPECT_EQ(*Bez->noden->t, b);
            // refine is the flag for a box still to be tightened. Cleared here, it makes the
            // second set-up below return 0 and leave the box alone.
            EXPECT_EQ(leaf->set->refine, 0);

            // The Bezier is the spline on its span (1e-12, against the textbook
            // evaluation), and the new box is no larger and holds it.
            for (int k = 0; k <= 8; ++k) {
                // k = 0 and k = 8 give the two ends of the span, so the joints with the
                // neighbouring spans are tested too.
                const double t = a + (b - a) * k / 8.0;
                const std::vector<double> R = agReferenceEval(data, t, 0)[0];
                double P[3];
                ASSERT_EQ(ag_eval1_0(Bez, P, t), 0);
                for (int i = 0; i < 3; ++i)
                    EXPECT_NEAR(P[i], R[i], 1e-12) << "t " << t;
                // The tolerance is a squared distance: 1e-24 stands for 1e-12.
                EXPECT_EQ(ag_box_pt_eps2(leaf->box, R.data(), 3, 1e-24), 1) << "t " << t;
            }
            for (int i = 0; i < 3; ++i) {
                EXPECT_GE(leaf->box->min[i], oldMin[i]);
                EXPECT_LE(leaf->box->max[i], oldMax[i]);
            }
            ag_db_ply(&ply);

            const std::vector<double> tightMin(leaf->box->min, leaf->box->min + 3);
            // The record is made anew although the box is done: the return value speaks only of
            // the box, and err of failure.
            EXPECT_EQ(ag_pdat_c_init(leaf, &ply, &err), 0) << "a second set-up leaves the box";
            EXPECT_EQ(err, 0);
            ASSERT_NE(ply, nullptr);
            EXPECT_NE(ply->Bez, nullptr);
            EXPECT_EQ(std::vector<double>(leaf->box->min, leaf->box->min + 3), tightMin);
            ag_db_ply(&ply);
        }
        // Freed inside the loop body, before c goes out of scope, because the nodes refer to the
        // curve's splines.
        ag_scv_tr_del(root, 3);
    }
}

TEST(agSpanSetup, RefusesWhatIsNotOneSpan)
{
    const agSplineData data = agClampedData(2, {0.5}, 2, false, 7);
    OwnedCurve c(agMakeCurve({agMakeSpline(data)}, 0));
    ag_scv_tree* root = ag_scv_tr_init(c.crv);
    ASSERT_NE(root, nullptr);
    // One inner knot makes two spans, so the root is no leaf. Its box is copied to show that a
    // refusal does not touch it.
    const std::vector<double> rootMin(root->box->min, root->box->min + 2);

    ag_ply* ply = reinterpret_cast<ag_ply*>(&ply);  // set, to see it nulled
    int err = 0;
    EXPECT_EQ(ag_pdat_c_init(root, &ply, &err), 0) << "a node of two spans";
    EXPECT_EQ(err, 1);
    EXPECT_EQ(ply, nullptr);
    EXPECT_EQ(std::vector<double>(root->box->min, root->box->min + 2), rootMin) << "its box is kept";
    // Still set, so a refused call does not count as the tightening.
    EXPECT_EQ(root->set->refine, 1);

    EXPECT_EQ(ag_pdat_c_init(nullptr, &ply, &err), 0);
    EXPECT_EQ(err, 1);
    EXPECT_EQ(ply, nullptr);

    std::vector<ag_scv_tree*> leaves;
    collectLeaves(root, 2, &leaves);
    ASSERT_EQ(leaves.size(), 2u);
    // Without a place to return the record the call must fail through err, even for a proper leaf.
    EXPECT_EQ(ag_pdat_c_init(leaves[0], nullptr, &err), 0);
    EXPECT_EQ(err, 1);

    // A leaf whose start has no span after it: the record comes back for the
    // caller to free, with the error.
    ag_cnode* start = leaves[1]->set->node;
    // noden is the spline's last node, where its last span ends, so no Bezier can be made from it.
    // The true start is saved above and put back before the tree is deleted.
    leaves[1]->set->node = c.crv->bs0->noden;
    EXPECT_EQ(ag_pdat_c_init(leaves[1], &ply, &err), 0);
    EXPECT_EQ(err, 1);
    ASSERT_NE(ply, nullptr);
    // Unlike the refusals above, this failure comes after the record is made, so the caller gets
    // one with an empty slot and has to free it although err is set.
    EXPECT_EQ(ply->Bez, nullptr);
    EXPECT_EQ(leaves[1]->set->refine, 1);
    ag_db_ply(&ply);
    leaves[1]->set->node = start;
    ag_scv_tr_del(root, 2);
}
