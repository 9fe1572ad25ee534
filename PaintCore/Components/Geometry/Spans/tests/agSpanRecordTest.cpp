/*
 * Exercises the record that keeps the forms of one Bezier span (plain, homogeneous and power) and
 * a tree of its sub-spans, which serves to test whether a point lies on the span. recordOf fills
 * the slot that fits the spline's storage; the other forms are made from it on request, and
 * ag_db_ply gives back what the record owns. Point tests split the tree as they go, so a record
 * carries work from one query to the next. Expected points come from a separate evaluation of the
 * same data.
 */
#include "agCountingHooks.h"
#include "agGeometry.h"
#include "agSplineReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

// The degree follows from the number of values: eight values in dimension 2 without weights are
// four points, so degree 3, and over [1, 3] the knots are 1 1 1 3 3 3. Rational points take one
// more value each, the weight, after their coordinates.
agSplineData bezierData(int dim, bool rational, std::vector<double> points, double a = 0, double b = 1)
{
    const int size = dim + (rational ? 1 : 0);
    const int m = int(points.size()) / size - 1;
    std::vector<double> knots(m, a);
    knots.insert(knots.end(), m, b);
    return {m, dim, rational, knots, points};
}

std::vector<double> pointAt(const agSplineData& s, double t)
{
    return agBezierEval(s, s.knots.front(), s.knots.back(), t, 0)[0];
}

// Reads the stored values as they are, weights included and without dividing by them, so a
// homogeneous spline gives its multiplied coordinates. The walk takes degree + 1 nodes, which is
// the whole spline only when it has one span.
std::vector<double> controlPoints(const ag_spline* bs)
{
    std::vector<double> out;
    const ag_cnode* n = bs->node0;
    for (int i = 0; i <= bs->degree; ++i, n = n->next)
        out.insert(out.end(), n->Pw, n->Pw + AGI_bs_point_size(bs));
    return out;
}

// The span's record with a store copy of the spline in the slot its storage
// belongs to, owned by the record.
ag_ply* recordOf(ag_spline* bs)
{
    ag_ply* ply = ag_bld_ply(bs->dim);
    ag_spline* copy = ag_Bez_copy(bs, nullptr);
    if (bs->rat == -1)
        ply->Bezh = copy;
    else
        ply->Bez = copy;
    return ply;
}

// An unsplit node has null children, which count 0, so a root split once gives 3.
int nodesUnder(const ag_ss_tr* node)
{
    return node ? 1 + nodesUnder(node->left) + nodesUnder(node->right) : 0;
}

// The domain is [1, 3] and not [0, 1], so a parameter mistaken for a fraction of the span shows
// up: the middle is 2, not 0.5.
const agSplineData kCubic = bezierData(2, false, {0, 0, 1, 2, 3, 2, 4, 0}, 1, 3);

} // namespace

TEST(agSpanRecord, FormsAreMadeOnceAndGivenBackOnce)
{
    ag_spline* cubic = agMakeSpline(kCubic);
    {
        // Without the lock hooks the span store keeps nothing: every record
        // taken is built new and freed when given back, so the hooks see it.
        struct NoStore
        {
            agLockHook lock = ag_lock, unlock = ag_unlock;
            NoStore() { ag_lock = ag_unlock = nullptr; }
            ~NoStore()
            {
                ag_lock = lock;
                ag_unlock = unlock;
            }
        } noStore;
        // Declared after noStore, so it is destroyed first and the lock hooks come back last, also
        // when an ASSERT leaves the test early.
        agCountingHooks hooks;
        ag_ply* ply = recordOf(cubic);
        ag_spline* bez = ag_Bez_ply(ply);
        EXPECT_EQ(ag_Bezh_ply(ply), bez) << "a polynomial span keeps one object for both forms";
        ag_spline* pow = ag_pow_ply(ply);
        ASSERT_NE(pow, nullptr);
        EXPECT_NE(pow, bez);
        EXPECT_EQ(pow->ctype, AG_POWER);
        EXPECT_EQ(ag_pow_ply(ply), pow) << "made once";
        int err = 0;
        // The tree is built only so that its nodes are part of what ag_db_ply has to give back.
        ASSERT_NE(ag_tree_ply(ply, &err), nullptr);
        ag_db_ply(&ply);
        EXPECT_EQ(ply, nullptr);
        EXPECT_EQ(hooks.outstanding(), 0) << "every form and node given back, the shared one once";
        EXPECT_TRUE(hooks.sizesMatched());

        // A record of dimension 0 gives its forms back all the same.
        ply = recordOf(cubic);
        ply->dim = 0;
        ag_pow_ply(ply);
        ag_db_ply(&ply);
        EXPECT_EQ(hooks.outstanding(), 0);
    }
    EXPECT_EQ(ag_Bez_ply(nullptr), nullptr);
    EXPECT_EQ(ag_pow_ply(nullptr), nullptr);
    ag_ply* empty = ag_bld_ply(2);
    EXPECT_EQ(ag_Bez_ply(empty), nullptr) << "no form to make one from";
    ag_db_ply(&empty);
    // The first call has set the pointer to null, so this one checks that a null record is
    // accepted.
    ag_db_ply(&empty);
    ag_db_bs(&cubic);
}

TEST(agSpanRecord, AHomogeneousSpanInItsSlotGivesAPlainCopy)
{
    const double w = std::sqrt(0.5);
    ag_spline* quarter = agMakeSpline(bezierData(2, true, {1, 0, 1, 1, 1, w, 0, 1, 1}));
    // From here the middle point is stored multiplied by its weight, as (w, w, w) in place of (1,
    // 1, w). The plain copy must divide it back, and w / w is exactly 1, which allows the exact
    // comparison below.
    ag_bs_to_hom(quarter);
    const std::vector<double> before = controlPoints(quarter);
    ag_ply* ply = ag_bld_ply(2);
    ply->Bezh = quarter;
    ag_spline* bez = ag_Bez_ply(ply);
    ASSERT_NE(bez, nullptr);
    EXPECT_NE(bez, quarter);
    EXPECT_EQ(bez->rat, 1);
    EXPECT_EQ(controlPoints(bez), (std::vector<double>{1, 0, 1, 1, 1, w, 0, 1, 1}));
    ag_pow_ply(ply);
    EXPECT_EQ(quarter->rat, -1);
    EXPECT_EQ(controlPoints(quarter), before) << "the caller's spline is untouched";
    // The slot holds the test's own spline, not a copy. It is emptied first because the record
    // gives back the forms in its slots, and quarter would then be freed twice.
    ply->Bezh = nullptr;
    ag_db_ply(&ply);
    ag_db_bs(&quarter);
}

TEST(agSpanRecord, TheTreeCoversTheSpanAndIsKeptWhileHeld)
{
    ag_spline* cubic = agMakeSpline(kCubic);
    struct Case
    {
        const char* name;
        int ctype;
        double t0, t1;
    };
    for (const Case& c : {Case{"over its knots", AG_BEZIER, 1, 3}, Case{"over [0, 1]", AG_BEZIER01, 0, 1}}) {
        ag_ply* ply = recordOf(cubic);
        // Only the record's copy is retagged, so cubic keeps its type for the next case. The type
        // alone decides whether the tree runs over the knots 1 to 3 or over 0 to 1.
        ply->Bez->ctype = c.ctype;
        // Starts at a value that is not 0, to see that success writes err.
        int err = 7;
        ag_ss_tr* root = ag_tree_ply(ply, &err);
        ASSERT_NE(root, nullptr) << c.name;
        EXPECT_EQ(err, 0);
        EXPECT_EQ(root->t0, c.t0) << c.name;
        EXPECT_EQ(root->t1, c.t1) << c.name;
        EXPECT_EQ(root->count, 1) << c.name;
        EXPECT_EQ(ag_tree_ply(ply, &err), root) << c.name << ": held, the same root";
        ag_db_ply(&ply);
    }

    ag_ply* ply = recordOf(cubic);
    // With hold at 0 the record does not keep the tree, so each root belongs to the caller and is
    // freed below before the record.
    ply->hold = 0;
    int err = 0;
    ag_ss_tr* first = ag_tree_ply(ply, &err);
    ag_ss_tr* second = ag_tree_ply(ply, &err);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second) << "not held: a new tree each time, the caller's";
    EXPECT_EQ(ply->tree, nullptr);
    ag_db_ss_tr(&first);
    ag_db_ss_tr(&second);
    EXPECT_EQ(first, nullptr);
    ag_db_ply(&ply);

    // Splits halve at the midpoint; a referenced child outlives its parent.
    ply = recordOf(cubic);
    ag_ss_tr* root = ag_tree_ply(ply, &err);
    ag_ss_tr_spl(root, ag_Bez_ply(ply), &err);
    ASSERT_EQ(err, 0);
    EXPECT_EQ(root->left->t1, 2);
    EXPECT_EQ(root->right->t0, 2);
    ag_ss_tr* right = root->right;
    // The extra count stands for another user of the child. It keeps the node alive when the
    // record frees the tree above it, and must be taken back before ag_db_ss_tr can free the node.
    ++right->count;
    ag_db_ply(&ply);
    EXPECT_EQ(right->parent, nullptr) << "orphaned, still alive";
    --right->count;
    ag_db_ss_tr(&right);
    EXPECT_EQ(right, nullptr);
    ag_db_bs(&cubic);
}

TEST(agSpanRecord, PointTestOnSpans)
{
    ag_spline* cubic = agMakeSpline(kCubic);
    struct Case
    {
        const char* name;
        std::vector<double> P;
        int on;
        double t;
    };
    // 1.74 is 1 + 0.37 * 2, a parameter that no halving of [1, 3] reaches early, so the answer has
    // to come from the search and not from a split point.
    const auto onCubic = pointAt(kCubic, 1.74);
    const Case cases[] = {
        {"the point at 0.37 of the span", onCubic, 1, 1.74},
        {"its start", {0, 0}, 1, 1},
        {"its end", {4, 0}, 1, 3},
        {"1e-5 beside it", {onCubic[0], onCubic[1] + 1e-5}, 0, 0},
    };
    for (const Case& c : cases) {
        ag_ply* ply = recordOf(cubic);
        double t = -1;
        int err = 7;
        EXPECT_EQ(ag_pt_on_ply(ply, c.P.data(), &t, &err), c.on) << c.name;
        EXPECT_EQ(err, 0) << c.name;
        if (c.on) {
            EXPECT_NEAR(t, c.t, 1e-10) << c.name;
        }
        ag_db_ply(&ply);
    }

    // Outside the box by 1e-5: no tree is built.
    ag_ply* ply = recordOf(cubic);
    // The control points reach x = 4 at most, so the first point lies just outside their box. Both
    // points must be refused by the box alone, which the null tree shows.
    const double beyond[2] = {4 + 1e-5, 0}, nan[2] = {std::numeric_limits<double>::quiet_NaN(), 0};
    double t = 0;
    int err = 0;
    EXPECT_EQ(ag_pt_on_ply(ply, beyond, &t, &err), 0);
    EXPECT_EQ(ply->tree, nullptr);
    EXPECT_EQ(ag_pt_on_ply(ply, nan, &t, &err), 0) << "a NaN point";
    EXPECT_EQ(ply->tree, nullptr);
    // Later queries reuse the splits of earlier ones.
    ag_pt_on_ply(ply, onCubic.data(), &t, &err);
    // The first query for this point has already made the splits it needs, so repeating it must
    // add no nodes.
    const int nodes = nodesUnder(ply->tree);
    ag_pt_on_ply(ply, onCubic.data(), &t, &err);
    EXPECT_EQ(nodesUnder(ply->tree), nodes);
    ag_db_ply(&ply);
    ag_db_bs(&cubic);

    // A loop: X(a) = X(1 - a) for a = (7 - sqrt 21) / 14; the lower half answers.
    const agSplineData loopData = bezierData(2, false, {0, 0, 1.5, 1, -0.5, 1, 1, 0});
    ag_spline* loop = agMakeSpline(loopData);
    // Here x(t) = 7t^3 - 10.5t^2 + 4.5t and y(t) = 3t(1 - t). The curve crosses itself at (0.5,
    // 3/7), reached at t = 0.1727 and t = 0.8273, so two parameters are correct and the test fixes
    // which one is returned.
    const double a = (7 - std::sqrt(21.0)) / 14;
    const auto joint = pointAt(loopData, a);
    ASSERT_NEAR(pointAt(loopData, 1 - a)[1], joint[1], 1e-12);
    ply = recordOf(loop);
    ASSERT_EQ(ag_pt_on_ply(ply, joint.data(), &t, &err), 1);
    EXPECT_NEAR(t, a, 1e-10);
    ag_db_ply(&ply);
    ag_db_bs(&loop);

    // A span shorter than the tolerance answers with its middle.
    ag_spline* dot = agMakeSpline(bezierData(2, false, {1, 1, 1 + 1e-8, 1, 1, 1 + 1e-8}, 2, 4));
    ply = recordOf(dot);
    const double at[2] = {1, 1};
    EXPECT_EQ(ag_pt_on_ply(ply, at, &t, &err), 1);
    EXPECT_EQ(t, 3);
    ag_db_ply(&ply);
    ag_db_bs(&dot);
}

TEST(agSpanRecord, SeededSpansFindTheirPointsAndRefuseOthers)
{
    std::mt19937 random(112);
    std::uniform_real_distribution<double> coordinate(-3, 3), weight(0.3, 3), where(0, 1);
    int trials = 0;
    for (int degree = 1; degree <= 5; ++degree) {
        for (int storage = 0; storage < 3; ++storage) {  // polynomial, rational, homogeneous
            for (int k = 0; k < 8; ++k, ++trials) {
                const bool rational = storage != 0;
                std::vector<double> points;
                for (int i = 0; i <= degree; ++i) {
                    for (int c = 0; c < 3; ++c)
                        points.push_back(coordinate(random));
                    if (rational)
                        points.push_back(weight(random));
                }
                const agSplineData s = bezierData(3, rational, points, 0.5, 2.5);
                ag_spline* bs = agMakeSpline(s);
                // Only the stored form changes. s keeps the plain points, so the reference
                // evaluation below serves all three storages.
                if (storage == 2)
                    ag_bs_to_hom(bs);
                const double want = 0.5 + 2 * where(random);
                const auto X = agBezierEval(s, 0.5, 2.5, want, 1);
                ag_ply* ply = recordOf(bs);
                double t = -1;
                int err = 0;
                EXPECT_EQ(ag_pt_on_ply(ply, X[0].data(), &t, &err), 1) << "degree " << degree << " trial " << k;
                EXPECT_NEAR(t, want, 1e-10) << "degree " << degree << " storage " << storage << " trial " << k;

                // 1e-5 off, at right angles to the tangent.
                const double up[3] = {0, 0, 1}, side[3] = {1, 0, 0};
                // The cross product needs a helper that is not nearly parallel to the tangent. up
                // serves unless z makes up 0.9 or more of the tangent's length: for (0, 0, 5) side
                // is taken, and the product (0, 5, 0) gives the unit normal (0, 1, 0).
                const double* helper = std::fabs(X[1][2]) < 0.9 * std::hypot(X[1][0], X[1][1], X[1][2]) ? up : side;
                double n[3];
                ag_V_AxB(X[1].data(), helper, n);
                ag_V_norm(n, 3);
                double off[3];
                ag_V_ApbB(X[0].data(), n, off, 3, 1e-5);
                // Asked of the same record, so the refusal must also hold on a tree already split
                // by the query that found the point.
                EXPECT_EQ(ag_pt_on_ply(ply, off, &t, &err), 0) << "degree " << degree << " trial " << k;
                EXPECT_EQ(err, 0);
                ag_db_ply(&ply);
                ag_db_bs(&bs);
            }
        }
    }
    // Five degrees, three storages and eight rounds each.
    EXPECT_EQ(trials, 120);
}

// The spline class's point test of a one-span spline goes through the record.
TEST(agSpanRecord, OneSpanSplinesAnswerOn)
{
    const double w = std::sqrt(0.5);
    struct Case
    {
        const char* name;
        agSplineData s;
        bool homogeneous;
        double t;
    };
    const Case cases[] = {
        {"cubic", kCubic, false, 2.2},
        {"rational quarter circle", bezierData(2, true, {1, 0, 1, 1, 1, w, 0, 1, 1}), false, 0.3},
        {"homogeneous quarter circle", bezierData(2, true, {1, 0, 1, 1, 1, w, 0, 1, 1}), true, 0.8},
    };
    for (const Case& c : cases) {
        ag_spline* bs = agMakeSpline(c.s);
        if (c.homogeneous)
            ag_bs_to_hom(bs);
        // Evaluated from the plain data, also when bs was turned homogeneous, so the expected
        // point does not depend on the storage under test.
        const auto P = pointAt(c.s, c.t);
        double t = -1;
        EXPECT_EQ(ag_point_on(bs, P.data(), &t, 1e-6), 1) << c.name;
        EXPECT_NEAR(t, c.t, 1e-10) << c.name;
        const double far[2] = {P[0] + 1e-3, P[1] + 1e-3};
        EXPECT_EQ(ag_point_on(bs, far, &t, 1e-6), 0) << c.name;
        ag_db_bs(&bs);
    }
}
