#include "agCountingHooks.h"
#include "agEditSupport.h"
#include "agGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// A clamped spline over [k, k + 1] with the interior knots given (in [0, 1],
// shifted by k), points seeded, starting at `start` when given; rat -1 stores
// them homogeneously.
ag_spline* splineOver(int k, int degree, std::vector<double> interior, int dim, int rat, unsigned seed,
                      const double* start = nullptr)
{
    agSplineData s = agClampedData(degree, std::move(interior), dim, rat != 0, seed);
    for (double& t : s.knots)
        t += k;
    if (start)
        std::copy(start, start + dim, s.points.begin());
    ag_spline* bs = agMakeSpline(s);
    if (rat < 0)
        ag_bs_to_hom(bs);
    return bs;
}

struct Piece
{
    int degree;
    std::vector<double> interior;
};

// A curve of splines over [0, 1], [1, 2], ..., each starting where the one
// before ends (dimension 2).
ag_curve* joinedCurve(const std::vector<Piece>& pieces, int rat, unsigned seed)
{
    std::vector<ag_spline*> splines;
    double end[2];
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        ag_spline* bs = splineOver(int(k), pieces[k].degree, pieces[k].interior, 2, rat, seed + unsigned(k),
                                   k ? end : nullptr);
        double range[2];
        ag_domain_bs(bs, range);
        ag_eval1_0(bs, end, range[1]);
        splines.push_back(bs);
    }
    return agMakeCurve(splines, 0);
}

// The distinct knots of a spline's domain, in order: its span boundaries.
std::vector<double> boundaries(const ag_spline* bs)
{
    std::vector<double> out;
    for (const ag_cnode* n = bs->node0;; n = n->next) {
        if (out.empty() || *n->t != out.back())
            out.push_back(*n->t);
        if (n == bs->noden)
            break;
    }
    return out;
}

// Frees the tree from its root when the test ends.
struct Tree
{
    Tree(ag_scv_tree* r, int d) : root(r), dim(d) {}
    ~Tree() { ag_scv_tr_del(root, dim); }
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;
    ag_scv_tree* root;
    int dim;
};

struct OwnedCurve
{
    explicit OwnedCurve(ag_curve* c) : crv(c) {}
    ~OwnedCurve() { ag_delete(&crv); }
    OwnedCurve(const OwnedCurve&) = delete;
    OwnedCurve& operator=(const OwnedCurve&) = delete;
    ag_curve* crv;
};

TEST(agSpanTree, TheRootOfOneSpanIsALeaf)
{
    OwnedCurve c(agMakeCurve({splineOver(0, 3, {}, 2, 0, 1)}, 0));
    Tree tree(ag_scv_tr_init(c.crv), 2);
    ASSERT_NE(tree.root, nullptr);
    EXPECT_EQ(tree.root->set->bs, c.crv->bs0);
    EXPECT_EQ(tree.root->set->node, c.crv->bs0->node0) << "one spline: a set of its spans";
    EXPECT_EQ(tree.root->set->n, 1);
    EXPECT_EQ(tree.root->set->index, 1);

    int status = -5;
    ag_scv_tree* children[2] = {nullptr, nullptr};
    EXPECT_EQ(ag_scv_tr_spl(tree.root, &status, children, 2), 1);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(children[0], tree.root);
    EXPECT_EQ(tree.root->child0, nullptr) << "a leaf is not split";
}

TEST(agSpanTree, SplinesSplitFirstThenTheSpansOfAHalfOfOne)
{
    OwnedCurve c(agMakeCurve({splineOver(0, 2, {0.5}, 3, 0, 2), splineOver(1, 2, {}, 3, 0, 3),
                              splineOver(2, 2, {0.25, 0.5}, 3, 0, 4)},
                             0));
    ag_spline* third = c.crv->bs0->prev;
    Tree tree(ag_scv_tr_init(c.crv), 3);
    ASSERT_NE(tree.root, nullptr);
    EXPECT_EQ(tree.root->set->node, nullptr);
    EXPECT_EQ(tree.root->set->n, 3);

    int status = 0;
    ag_scv_tree* children[2] = {nullptr, nullptr};
    ASSERT_EQ(ag_scv_tr_spl(tree.root, &status, children, 3), 0);
    EXPECT_EQ(status, 2);
    const ag_scv_set& first = *children[0]->set;
    const ag_scv_set& second = *children[1]->set;
    EXPECT_EQ(first.bs, c.crv->bs0);
    EXPECT_EQ(first.node, nullptr);
    EXPECT_EQ(first.n, 2);
    EXPECT_EQ(first.index, 1);
    EXPECT_EQ(second.bs, third);
    EXPECT_EQ(second.node, third->node0) << "a half of one spline holds its spans";
    EXPECT_EQ(second.n, 3);
    EXPECT_EQ(second.index, 3);
    EXPECT_EQ(children[0]->parent, tree.root);
    EXPECT_EQ(children[1]->parent, tree.root);

    ag_scv_tree* again[2] = {nullptr, nullptr};
    status = 0;
    EXPECT_EQ(ag_scv_tr_spl(tree.root, &status, again, 3), 0);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(again[0], children[0]) << "a node split before hands out the same children";
    EXPECT_EQ(again[1], children[1]);
}

// Knots 0.2, 0.4 (double), 0.6 and 0.8: six spans of which five are not empty.
TEST(agSpanTree, SpansSplitWithADoubleKnotAsOneBoundary)
{
    OwnedCurve c(agMakeCurve({splineOver(0, 3, {0.2, 0.4, 0.4, 0.6, 0.8}, 2, 0, 5)}, 0));
    ag_spline* bs = c.crv->bs0;
    ASSERT_EQ(bs->span_count, 6);
    Tree tree(ag_scv_tr_init(c.crv), 2);
    ASSERT_EQ(tree.root->set->n, 5);

    int status = 0;
    ag_scv_tree* halves[2] = {nullptr, nullptr};
    ASSERT_EQ(ag_scv_tr_spl(tree.root, &status, halves, 2), 0);
    EXPECT_EQ(halves[0]->set->n, 3);
    EXPECT_EQ(halves[1]->set->n, 2);
    EXPECT_EQ(halves[0]->set->node, bs->node0);
    EXPECT_EQ(*halves[1]->set->node->t, 0.6);
    EXPECT_EQ(halves[1]->set->index, 1);

    ag_scv_tree* quarters[2] = {nullptr, nullptr};
    ASSERT_EQ(ag_scv_tr_spl(halves[0], &status, quarters, 2), 0);
    EXPECT_EQ(quarters[0]->set->n, 2);
    EXPECT_EQ(quarters[1]->set->n, 1);
    const ag_cnode* start = quarters[1]->set->node;
    EXPECT_EQ(*start->t, 0.4);
    EXPECT_EQ(*start->next->t, 0.6) << "the span begins at the last node of the double knot";
}

// Splitting down to leaves, depth first: the leaves are the curve's non-empty
// spans in order, and every node's box holds the control points (Euclidean)
// that act on its part and the curve's points there, to 1e-12 (the rounding of
// a rational point's division by its weight).
TEST(agSpanTree, LeavesTileTheCurveAndBoxesHoldTheirPart)
{
    struct Case
    {
        const char* name;
        int rat;
    };
    for (const Case& cs : {Case{"polynomial", 0}, Case{"rational", 1}, Case{"homogeneous", -1}}) {
        SCOPED_TRACE(cs.name);
        OwnedCurve c(joinedCurve({{3, {0.3, 0.3, 0.7}}, {2, {0.5}}, {1, {}}, {4, {0.1, 0.6}}, {2, {}}}, cs.rat, 6));
        std::vector<double> expected;
        for (ag_spline* bs = c.crv->bs0;;) {
            for (double t : boundaries(bs))
                if (expected.empty() || t != expected.back())
                    expected.push_back(t);
            if ((bs = bs->next) == c.crv->bs0)
                break;
        }

        Tree tree(ag_scv_tr_init(c.crv), 2);
        ASSERT_NE(tree.root, nullptr);
        std::vector<double> leaves;
        int nodes = 0;
        std::function<void(ag_scv_tree*, double, double)> walk = [&](ag_scv_tree* node, double a, double b) {
            ++nodes;
            // The part of the node: from its first span's start to a, b given
            // by the parent for the halves (whole curve at the root).
            for (int i = 0; i <= 20; ++i) {
                double P[2];
                ASSERT_GE(ag_eval1_0(c.crv, P, a + (b - a) * i / 20.0), 0);
                EXPECT_TRUE(ag_box_pt_eps2(node->box, P, 2, 1e-24)) << "a point at " << a + (b - a) * i / 20.0;
            }
            // Control points acting on (a, b): those whose basis overlaps it.
            for (ag_spline* bs = c.crv->bs0;;) {
                const int m = bs->degree;
                std::vector<double> knots = agNodeKnots(bs);
                ag_cnode* n = bs->node0;
                for (int j = 0; j < m + bs->span_count; ++j, n = n->next) {
                    // Point j's basis runs over knots j - 1 .. j + m of the chain
                    // (the outermost ones repeat the ends).
                    const double lo = knots[std::size_t(std::max(j - 1, 0))];
                    const double hi = knots[std::size_t(std::min<int>(j + m, int(knots.size()) - 1))];
                    if (hi <= a || lo >= b)
                        continue;
                    double X[2];
                    const double w = bs->rat < 0 ? n->Pw[2] : 1.0;
                    X[0] = n->Pw[0] / w;
                    X[1] = n->Pw[1] / w;
                    EXPECT_TRUE(ag_box_pt_eps2(node->box, X, 2, 1e-24))
                        << "control point " << j << " of the spline at " << lo;
                }
                if ((bs = bs->next) == c.crv->bs0)
                    break;
            }
            int status = 0;
            ag_scv_tree* ch[2] = {nullptr, nullptr};
            const int leaf = ag_scv_tr_spl(node, &status, ch, 2);
            ASSERT_GE(leaf, 0);
            if (leaf == 1) {
                leaves.push_back(a);
                return;
            }
            // The halves meet where the second one starts.
            const ag_scv_set& s = *ch[1]->set;
            const double middle = s.node ? *s.node->t : *s.bs->node0->t;
            walk(ch[0], a, middle);
            walk(ch[1], middle, b);
        };
        walk(tree.root, expected.front(), expected.back());
        leaves.push_back(expected.back());
        EXPECT_EQ(leaves, expected);
        EXPECT_EQ(nodes, 2 * (int(expected.size()) - 1) - 1) << "a binary tree over the spans";
    }
}

TEST(agSpanTree, DeletionKeepsWhatHasAParentOrIsKept)
{
    OwnedCurve c(agMakeCurve({splineOver(0, 2, {0.5}, 2, 0, 11), splineOver(1, 2, {0.5}, 2, 0, 12)}, 0));
    ag_box(c.crv);  // kept by the curve, outside the count
    agCountingHooks hooks;
    ag_scv_tree* root = ag_scv_tr_init(c.crv);
    ASSERT_NE(root, nullptr);
    int status = 0;
    ag_scv_tree* ch[2] = {nullptr, nullptr};
    ASSERT_EQ(ag_scv_tr_spl(root, &status, ch, 2), 0);
    ag_scv_tree* grand[2] = {nullptr, nullptr};
    ASSERT_EQ(ag_scv_tr_spl(ch[0], &status, grand, 2), 0);
    const int whole = hooks.outstanding();

    ag_scv_tr_del(ch[0], 2);
    EXPECT_EQ(hooks.outstanding(), whole) << "a child with its parent stays";
    EXPECT_EQ(ch[0]->child0, grand[0]);

    root->keep = 1;
    ag_scv_tr_del(root, 2);
    EXPECT_EQ(hooks.outstanding(), whole) << "a kept root stays";
    root->keep = 0;

    // A kept child is detached and survives its root, to be freed by its keeper.
    ch[1]->keep = 1;
    ag_scv_tr_del(root, 2);
    EXPECT_EQ(ch[1]->parent, nullptr);
    EXPECT_GT(hooks.outstanding(), 0);
    ch[1]->keep = 0;
    ag_scv_tr_del(ch[1], 2);
    EXPECT_EQ(hooks.outstanding(), 0) << "the whole tree is given back";
    EXPECT_TRUE(hooks.sizesMatched());
    ag_scv_tr_del(nullptr, 2);
}

// A refused allocation while splitting leaves the node unsplit and nothing
// behind; the same split succeeds afterwards.
TEST(agSpanTree, RefusedMemoryAndBadArguments)
{
    OwnedCurve c(agMakeCurve({splineOver(0, 2, {0.5}, 2, 0, 13), splineOver(1, 2, {}, 2, 0, 14)}, 0));
    ag_box(c.crv);
    ag_box(c.crv->bs0);
    ag_box(c.crv->bs0->next);
    for (int refuse = 1;; ++refuse) {
        SCOPED_TRACE("allocation " + std::to_string(refuse));
        agCountingHooks hooks;
        hooks.refuseAllocation(refuse);
        ag_scv_tree* root = ag_scv_tr_init(c.crv);
        int status = 7;
        ag_scv_tree* ch[2] = {nullptr, nullptr};
        const int result = root ? ag_scv_tr_spl(root, &status, ch, 2) : -1;
        if (!hooks.refused()) {
            EXPECT_EQ(result, 0);
            ag_scv_tr_del(root, 2);
            EXPECT_EQ(hooks.outstanding(), 0);
            break;
        }
        if (root) {
            EXPECT_EQ(result, -1);
            EXPECT_EQ(status, 0);
            EXPECT_EQ(root->child0, nullptr);
            EXPECT_EQ(root->child1, nullptr);
            EXPECT_EQ(ag_scv_tr_spl(root, &status, ch, 2), 0) << "the split succeeds later";
            ag_scv_tr_del(root, 2);
        }
        EXPECT_EQ(hooks.outstanding(), 0);
        EXPECT_TRUE(hooks.sizesMatched());
    }

    Tree tree(ag_scv_tr_init(c.crv), 2);
    int status = 7;
    ag_scv_tree* ch[2] = {nullptr, nullptr};
    EXPECT_EQ(ag_scv_tr_spl(tree.root, &status, ch, 3), -1) << "a dimension not the curve's";
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ag_scv_tr_spl(nullptr, &status, ch, 2), -1);
    EXPECT_EQ(ag_scv_tr_spl(tree.root, nullptr, ch, 2), -1);
    EXPECT_EQ(ag_scv_tr_init(nullptr), nullptr);
    ag_curve* empty = ag_bld_crv(2);
    EXPECT_EQ(ag_scv_tr_init(empty), nullptr);
    ag_delete(&empty);
}

} // namespace
