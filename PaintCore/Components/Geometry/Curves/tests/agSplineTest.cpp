/*
 * Exercises the spline record through its public calls: building from arrays or from a bare shape,
 * copying knots, linking splines into rings, and asking for domains, spans and parameters,
 * directly or through the class record. The splines built here are given back with ag_db_bs,
 * ag_db_bs_loop or ag_delete. Where memory matters, an agCountingHooks object is made before the
 * build it watches, so its counts cover both the build and the release. Knots are compared by
 * value through agNodeKnots and by address through knotPointers, because nodes with equal knots
 * are meant to share one double.
 */
#include "agCountingHooks.h"
#include "agGeometry.h"
#include "agSplineReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Follows next from the first node to null and collects the addresses of the knots, not their
// values. Two equal addresses prove that two nodes share one double, which equal values could not
// show. A node without a knot adds a null entry, so the length is still the number of nodes.
std::vector<const double*> knotPointers(const ag_spline* bs)
{
    std::vector<const double*> pointers;
    for (const ag_cnode* n = AGI_getFirstSplineNode(bs); n; n = n->next)
        pointers.push_back(n->t);
    return pointers;
}

// Counts the nodes without a knot or a control point too, since knotPointers adds one entry for
// each node.
int nodeCount(const ag_spline* bs)
{
    return int(knotPointers(bs).size());
}

// Degree m with n spans takes m + n control points and 2m + n - 1 knots, one knot to a node. Here
// that is 3 + 4 = 7 points and 6 + 4 - 1 = 9 nodes.
TEST(agSpline, ArrayBuilderClampedRationalCubic)
{
    // Seven points (x, y, w) of a plane curve, no knots: clamped uniform over [0, 4].
    const double points[] = {0, 0, 1, 1, 2, 0.5, 2, 2, 1, 3, 1, 2, 4, 0, 1, 5, 1, 0.5, 6, 0, 1};
    // A start value that none of the checks expects, so a 0 afterwards shows that the builder
    // writes error on success too.
    int error = 99;
    ag_spline* bs = ag_bs_array(3, 4, nullptr, 0, points, 2, 1, &error);
    ASSERT_NE(bs, nullptr);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(bs->rat, 1);
    EXPECT_EQ(bs->form, 0);
    EXPECT_EQ(bs->degree, 3);
    EXPECT_EQ(bs->span_count, 4);
    EXPECT_EQ(agNodeKnots(bs), (std::vector<double>{0, 0, 0, 1, 2, 3, 4, 4, 4}));
    const std::vector<const double*> t = knotPointers(bs);
    EXPECT_TRUE(t[0] == t[1] && t[1] == t[2]) << "the start is one double shared by three nodes";
    EXPECT_TRUE(t[6] == t[7] && t[7] == t[8]) << "so is the end";
    // Nine nodes but five addresses, one for each of the values 0, 1, 2, 3 and 4.
    EXPECT_EQ(std::set<const double*>(t.begin(), t.end()).size(), 5u);
    // The control points sit on node0 and the nodes after it. The first m - 1 = 2 nodes carry only
    // a knot, which leaves 9 - 2 = 7 nodes with points and puts node0 two steps after the first
    // node.
    int withPoints = 0;
    for (const ag_cnode* n = AGI_getFirstSplineNode(bs); n; n = n->next)
        withPoints += n->Pw ? 1 : 0;
    EXPECT_EQ(withPoints, 7);
    EXPECT_EQ(bs->node0->prev->prev, AGI_getFirstSplineNode(bs));
    EXPECT_EQ(bs->node0->Pw[2], 1.0) << "points stay as given, the weight last";
    EXPECT_EQ(bs->node0->next->Pw[2], 0.5);
    EXPECT_EQ(bs->node, bs->node0);
    double range[2];
    EXPECT_EQ(ag_domain_bs(bs, range), 0);
    EXPECT_EQ(range[0], 0.0);
    EXPECT_EQ(range[1], 4.0);
    EXPECT_EQ(bs->next, bs) << "a spline on its own is a ring of one";
    ag_db_bs(&bs);
    EXPECT_EQ(bs, nullptr);
}

// The codes tell the kinds of refusal apart: -1 for the degree, -2 for the span count, -3 for
// knots that fall, repeat too often or cover too short a domain, and -4 for values that are not
// finite, weights that are not positive, or the dimension. The last row is sound and shows that
// the same set-up can pass.
TEST(agSpline, ArrayBuilderRefusals)
{
    const double tiny[] = {0, 0, 0, 1e-11, 1e-11, 1e-11};  // cubic, one span
    const double fourfold[] = {0, 0, 0, 1, 1, 1, 1, 2, 2, 2};  // cubic, 4 spans: 1 repeated m + 1 times
    const double falling[] = {0, 0, 0, 2, 1, 3, 3, 3};
    // The infinity is followed by 2, so this sequence also falls, yet -4 is expected: a knot that
    // is not finite is reported as such and not as a falling one.
    const double infiniteKnot[] = {0, 0, 0, kInf, 2, 2, 2};
    const double nanKnot[] = {0, 0, 0, kNaN, 2, 2, 2};
    // A cubic of 2 spans needs 6 + 2 - 1 = 7 knots and 3 + 2 = 5 points, which is the size of the
    // point arrays below.
    const double good5[] = {0, 0, 0, 1, 2, 2, 2};  // cubic, 2 spans
    const double flat[] = {0, 0, 1, 0, 2, 0, 3, 0, 4, 0};
    const double nanPoint[] = {0, 0, 1, kNaN, 2, 0, 3, 0, 4, 0};
    const double zeroWeight[] = {0, 0, 1, 1, 1, 0, 2, 0, 1, 3, 0, 1, 4, 0, 1};
    const double negativeWeight[] = {0, 0, 1, 1, 1, -1, 2, 0, 1, 3, 0, 1, 4, 0, 1};
    const double infiniteWeight[] = {0, 0, 1, 1, 1, kInf, 2, 0, 1, 3, 0, 1, 4, 0, 1};
    struct Case
    {
        const char* name;
        int degree, spans;
        const double* knots;
        const double* points;
        int dim, rational;
        int error;
    } cases[] = {
        {"degree 0", 0, 4, nullptr, nullptr, 2, 0, -1},
        {"degree 33", 33, 4, nullptr, nullptr, 2, 0, -1},
        {"span count 0", 3, 0, nullptr, nullptr, 2, 0, -2},
        {"span count 2^23", 3, 1 << 23, nullptr, nullptr, 2, 0, -2},
        {"domain of 1e-11", 3, 1, tiny, nullptr, 2, 0, -3},
        {"a knot m + 1 times", 3, 4, fourfold, nullptr, 2, 0, -3},
        {"a falling knot", 3, 3, falling, nullptr, 2, 0, -3},
        {"an infinite knot", 3, 2, infiniteKnot, nullptr, 2, 0, -4},
        {"a NaN knot", 3, 2, nanKnot, nullptr, 2, 0, -4},
        {"a NaN coordinate", 3, 2, good5, nanPoint, 2, 0, -4},
        {"a weight of 0", 3, 2, good5, zeroWeight, 2, 1, -4},
        {"a weight of -1", 3, 2, good5, negativeWeight, 2, 1, -4},
        {"an infinite weight", 3, 2, good5, infiniteWeight, 2, 1, -4},
        {"dimension 0", 3, 2, good5, nullptr, 0, 0, -4},
        {"dimension 24 rational", 3, 2, good5, nullptr, 24, 1, -4},
        {"sound", 3, 2, good5, flat, 2, 0, 0},
    };
    for (const Case& c : cases) {
        // Made anew for each case so that the counts start from zero, and before the build so that
        // no allocation escapes them.
        agCountingHooks hooks;
        int error = 99;
        ag_spline* bs = ag_bs_array(c.degree, c.spans, c.knots, 0, c.points, c.dim, c.rational, &error);
        EXPECT_EQ(error, c.error) << c.name;
        if (c.error != 0) {
            EXPECT_EQ(bs, nullptr) << c.name;
            EXPECT_EQ(hooks.allocations(), 0) << c.name << ": refused before allocating";
        }
        // After a refusal bs is null here, so this call also relies on ag_db_bs accepting a null
        // spline.
        ag_db_bs(&bs);
        EXPECT_EQ(hooks.outstanding(), 0) << c.name;
    }
}

TEST(agSpline, ArrayBuilderKnotsAndStride)
{
    // Knots within the tolerance of their run share it; a stride skips a field.
    const double knots[] = {0, 0, 1e-12, 1.5, 2.5, 3, 3 + 1e-12, 3};
    const double points[] = {0, 7, 1, 7, 2, 7, 3, 7, 4, 7, 5, 7};  // x and a field to skip
    int error = 99;
    // The stride of 2 counts doubles: the builder reads entries 0, 2, 4 and so on, which are the x
    // values 0 to 5, and passes over each 7. Elsewhere a stride of 0 stands for points packed one
    // after another.
    ag_spline* bs = ag_bs_array(3, 3, knots, 2, points, 1, 0, &error);
    ASSERT_NE(bs, nullptr);
    const std::vector<const double*> t = knotPointers(bs);
    // The eight knots form four runs: 0, 0, 1e-12 is stored as 0, then come 1.5 and 2.5, and 3, 3
    // + 1e-12, 3 is stored as 3.
    EXPECT_EQ(std::set<const double*>(t.begin(), t.end()).size(), 4u);
    EXPECT_EQ(agNodeKnots(bs), (std::vector<double>{0, 0, 0, 1.5, 2.5, 3, 3, 3})) << "a run keeps its first value";
    int x = 0;
    for (const ag_cnode* n = bs->node0; n; n = n->next, ++x)
        EXPECT_EQ(n->Pw[0], double(x));
    ag_db_bs(&bs);

    // Without points: (k, 0) with weight 1.
    bs = ag_bs_array(2, 2, nullptr, 0, nullptr, 2, 1, &error);
    ASSERT_NE(bs, nullptr);
    int k = 0;
    for (const ag_cnode* n = bs->node0; n; n = n->next, ++k) {
        EXPECT_EQ(n->Pw[0], double(k));
        EXPECT_EQ(n->Pw[1], 0.0);
        EXPECT_EQ(n->Pw[2], 1.0);
    }
    // Degree 2 with 2 spans has 4 points. Without this count a list that ended early would pass
    // the loop above.
    EXPECT_EQ(k, 4);
    ag_db_bs(&bs);
}

TEST(agSpline, FreeingGivesEachKnotBackOnce)
{
    agCountingHooks hooks;
    int error = 0;
    // Degree 3 with 5 spans gives 6 + 5 - 1 = 10 nodes, 3 + 5 = 8 points and the knots 0 to 5.
    // Each end knot is shared by three nodes, so a release that freed the knot of every node would
    // make 10 frees where 6 are due. Equal numbers of frees and allocations rule that out.
    ag_spline* bs = ag_bs_array(3, 5, nullptr, 0, nullptr, 3, 0, &error);
    ASSERT_NE(bs, nullptr);
    // The record, 10 nodes, 8 control points and 6 distinct knots.
    EXPECT_EQ(hooks.allocations(), 1 + 10 + 8 + 6);
    ag_db_bs(&bs);
    EXPECT_EQ(hooks.outstanding(), 0);
    EXPECT_TRUE(hooks.sizesMatched());
    EXPECT_EQ(hooks.frees(), hooks.allocations());
}

// Forms 0 and 1 repeat each end knot m times. Form 2 goes on in steps of 1 beyond the domain
// instead: the cubic of 3 spans has the domain 0 to 3 but knots from -2 to 5.
TEST(agSpline, FullBuilderKnotForms)
{
    struct Case
    {
        const char* name;
        int degree, spans, form;
        std::vector<double> knots;
    } cases[] = {
        {"clamped cubic", 3, 3, 0, {0, 0, 0, 1, 2, 3, 3, 3}},
        {"periodic cubic", 3, 3, 2, {-2, -1, 0, 1, 2, 3, 4, 5}},
        {"clamped quadratic", 2, 1, 1, {0, 0, 1, 1}},
        {"line", 1, 2, 0, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        ag_spline* bs = ag_bld_bs_kn(2, nullptr, nullptr, 0, c.degree, c.spans, 1, c.form, 1);
        ASSERT_NE(bs, nullptr) << c.name;
        EXPECT_EQ(nodeCount(bs), 2 * c.degree + c.spans - 1) << c.name;
        EXPECT_EQ(agNodeKnots(bs), c.knots) << c.name;
        // The node noden ends the last span, whatever knots follow it. In the periodic case its
        // knot is 3, although the list runs on to 5.
        EXPECT_EQ(*bs->noden->t, double(c.spans)) << c.name;
        EXPECT_EQ(bs->node0->Pw[2], 0.0) << c.name << ": points are allocated, weight included, and zero";
        ag_db_bs(&bs);
    }
    // This builder makes the nodes, 4 + 2 - 1 = 5 of them, but leaves their knot pointers null.
    ag_spline* bare = ag_bld_bs(2, nullptr, nullptr, 0, 2, 2, 0, 0);
    for (const ag_cnode* n = AGI_getFirstSplineNode(bare); n; n = n->next)
        EXPECT_EQ(n->t, nullptr) << "no knots";
    EXPECT_EQ(nodeCount(bare), 5);
    ag_db_bs(&bare);
}

// Three builders must keep the same limits and refuse before they allocate. The limit of 24 values
// in a point includes the weight: 24 coordinates with a weight are refused, while 23 with a weight
// pass at the end.
TEST(agSpline, BuildersRefuseWhatPassesTheCeilings)
{
    struct Case
    {
        const char* name;
        int dim, degree, spans, rat;
    } cases[] = {
        {"degree 0", 2, 0, 1, 0},      {"degree 33", 2, 33, 1, 0},       {"no span", 2, 3, 0, 0},
        {"too many spans", 2, 3, AG_MAX_COUNT + 1, 0}, {"dimension 0", 0, 3, 1, 0},
        {"dimension 25", 25, 3, 1, 0}, {"24 coordinates and a weight", 24, 3, 1, 1},
    };
    for (const Case& c : cases) {
        agCountingHooks hooks;
        EXPECT_EQ(ag_bld_bs_kn(c.dim, nullptr, nullptr, 0, c.degree, c.spans, c.rat, 0, 1), nullptr) << c.name;
        EXPECT_EQ(ag_bld_bs(c.dim, nullptr, nullptr, 0, c.degree, c.spans, c.rat, 0), nullptr) << c.name;
        EXPECT_EQ(ag_bld_bs_won(c.dim, nullptr, nullptr, 0, c.degree, c.spans, c.rat, 0), nullptr) << c.name;
        EXPECT_EQ(hooks.allocations(), 0) << c.name;
    }
    ag_spline* top = ag_bld_bs(23, nullptr, nullptr, 0, 32, 1, 1, 0);
    EXPECT_NE(top, nullptr) << "degree 32 with 23 coordinates and a weight is within them";
    ag_db_bs(&top);
}

TEST(agSpline, BuildersLeaveNothingWhenMemoryIsRefused)
{
    agCountingHooks hooks;
    ag_spline* probe = ag_bld_bs_kn(2, nullptr, nullptr, 0, 3, 4, 1, 0, 1);
    // Read straight after a build that succeeds, this is the number of allocations the shape
    // takes. The loop then makes each of them fail in turn, from the first, when nothing is held
    // yet, to the last, when all the other blocks are held and have to be given back.
    const int needed = hooks.allocations();
    ag_db_bs(&probe);
    for (int n = 1; n <= needed; ++n) {
        hooks.refuseAllocation(n);
        EXPECT_EQ(ag_bld_bs_kn(2, nullptr, nullptr, 0, 3, 4, 1, 0, 1), nullptr) << "allocation " << n;
        EXPECT_EQ(hooks.outstanding(), 0) << "allocation " << n;
        EXPECT_TRUE(hooks.sizesMatched());
    }
    hooks.refuseAllocation(0);
}

TEST(agSpline, RingsAndTheirDeletion)
{
    // The second argument names the spline that follows the new one and the third the spline that
    // precedes it. One of them is enough, as the ring supplies the other: it grows from a to a, c
    // and then to a, b, c.
    ag_spline* a = ag_bld_bs(1, nullptr, nullptr, 0, 1, 1, 0, 0);
    ag_spline* c = ag_bld_bs(1, nullptr, a, 0, 1, 1, 0, 0);   // after a
    ag_spline* b = ag_bld_bs(1, c, nullptr, 0, 1, 1, 0, 0);   // before c: between a and c
    EXPECT_EQ(a->next, b);
    EXPECT_EQ(b->next, c);
    EXPECT_EQ(c->next, a);
    EXPECT_EQ(a->prev, c);
    // Only the record is made, with no nodes, so node0 is null while the degree is already set.
    ag_spline* won = ag_bld_bs_won(2, nullptr, c, 0, 3, 2, 0, -2);
    EXPECT_EQ(won->node0, nullptr);
    EXPECT_EQ(won->degree, 3);
    EXPECT_EQ(c->next, won);
    ag_db_bs(&won);
    EXPECT_EQ(c->next, a) << "deleting a spline joins its neighbours";

    agCountingHooks hooks;
    ag_spline* d = ag_bld_bs_kn(2, a, nullptr, 0, 2, 2, 0, 0, 1);
    EXPECT_EQ(d->next, a);
    // With d placed before a, the ring is a, b, c, d, and starting from b removes all four. Only b
    // is set to null; a, c and d keep addresses that must not be used after this call.
    EXPECT_EQ(ag_db_bs_loop(&b), 0);
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(hooks.outstanding(), 0) << "the whole ring went, the three built before the hooks included";
}

TEST(agSpline, KnotsCopiedFromAnother)
{
    // The knots 1 and 1 + 1e-12 fall into one run, so the six nodes share three doubles. The span
    // count stays 3 although the middle span has no length.
    const agSplineData data{2, 1, false, {0, 0, 1, 1 + 1e-12, 2, 2}, {0, 1, 2, 3, 4}};
    ag_spline* source = ag_bs_array(2, 3, data.knots.data(), 0, data.points.data(), 1, 0, nullptr);
    ASSERT_NE(source, nullptr);
    ag_spline* copy = ag_bld_bskn(source, 3, nullptr, nullptr, 0, 1, 1e-10, 0);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->degree, 2);
    EXPECT_EQ(copy->span_count, 3);
    EXPECT_EQ(copy->dim, 3);
    EXPECT_EQ(agNodeKnots(copy), agNodeKnots(source));
    const std::vector<const double*> from = knotPointers(source), to = knotPointers(copy);
    // Compares the pattern of sharing and not the addresses themselves: a node of the copy must
    // share its knot with the node before it exactly where the source does.
    for (std::size_t i = 1; i < to.size(); ++i)
        EXPECT_EQ(to[i] == to[i - 1], from[i] == from[i - 1]) << "node " << i;
    EXPECT_EQ(std::set<const double*>(to.begin(), to.end()).size(), 3u);
    EXPECT_EQ(copy->node, copy->node0);
    ag_db_bs(&copy);
    // A looser tolerance joins what the source keeps apart.
    copy = ag_bld_bskn(source, 1, nullptr, nullptr, 0, 0, 1.5, 0);
    // A run is measured from its first value, not from its neighbour. With a tolerance of 1.5, 1
    // joins the run of 0, but 2 lies 2 away from 0 and starts a new run, though it is only 1 away
    // from the last knot joined.
    EXPECT_EQ(agNodeKnots(copy), (std::vector<double>{0, 0, 0, 0, 2, 2}));
    ag_db_bs(&copy);
    EXPECT_EQ(ag_bld_bskn(nullptr, 1, nullptr, nullptr, 0, 0, 1e-10, 0), nullptr);
    ag_db_bs(&source);
}

TEST(agSpline, ParameterTest)
{
    // The domain is 0 to 4. The answers are 0 for outside, 1 for inside, 2 for on an end and 3 for
    // just beyond an end, as with 2e-10 here. NaN counts as outside.
    ag_spline* bs = ag_bs_array(3, 4, nullptr, 0, nullptr, 2, 0, nullptr);
    struct Case
    {
        double t;
        int answer;
    } cases[] = {{-1, 0}, {-2e-10, 3}, {0, 2}, {2, 1}, {4, 2}, {4 + 2e-10, 3}, {5, 0}, {kNaN, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(ag_param_test_bs(bs, c.t), c.answer) << "t = " << c.t;
    EXPECT_EQ(ag_get_class_record(AG_SPLINE_ID)->param_test(bs, -2e-10), 3) << "through the class";
    bs->form = 1;
    EXPECT_EQ(ag_param_test_bs(bs, -1), 1) << "closed: everywhere inside";
    ag_db_bs(&bs);
}

TEST(agSpline, DomainOfTheUnitTypesAndMissingKnots)
{
    // One span has two distinct knots, which are then moved from 0 and 1 to 3 and 5. The nodes at
    // an end share a double, so a single write moves them together.
    ag_spline* bs = ag_bs_array(2, 1, nullptr, 0, nullptr, 1, 0, nullptr);
    *bs->node0->t = 3;
    *bs->noden->t = 5;
    double range[2];
    struct Case
    {
        int ctype;
        double lo, hi;
    } cases[] = {{AG_POWER, 3, 5}, {AG_POWER01, 0, 1}, {AG_BEZIER, 3, 5}, {AG_BEZIER01, 0, 1}, {0, 3, 5}};
    for (const Case& c : cases) {
        // The two types ending in 01 answer 0 to 1 whatever the knots hold; the others read the 3
        // and 5 from the knots.
        bs->ctype = c.ctype;
        EXPECT_EQ(ag_domain_bs(bs, range), 0) << c.ctype;
        EXPECT_EQ(range[0], c.lo) << c.ctype;
        EXPECT_EQ(range[1], c.hi) << c.ctype;
    }
    ag_spline* bare = ag_bld_bs(1, nullptr, nullptr, 0, 2, 1, 0, 0);
    // The preset 7 shows that a failed query overwrites the range with zeros and does not leave it
    // as it was.
    range[0] = range[1] = 7;
    EXPECT_EQ(ag_domain_bs(bare, range), -1);
    EXPECT_EQ(range[0], 0.0);
    EXPECT_EQ(range[1], 0.0);
    ag_db_bs(&bare);
    ag_db_bs(&bs);
}

TEST(agSpline, SpanCountAndVector)
{
    struct Case
    {
        const char* name;
        int degree;
        std::vector<double> knots;
        int count;
        std::vector<double> breaks;
    } cases[] = {
        {"uniform cubic", 3, {0, 0, 0, 1, 2, 3, 4, 4, 4}, 4, {0, 1, 2, 3, 4}},
        {"triple interior knot", 3, {0, 0, 0, 1, 1, 1, 2, 2, 2}, 2, {0, 1, 2}},
        {"double interior knot", 2, {0, 0, 1, 1, 2, 3, 3}, 3, {0, 1, 2, 3}},
        {"one span", 2, {0, 0, 1, 1}, 1, {0, 1}},
    };
    for (const Case& c : cases) {
        // Solves 2m + n - 1 for n, so spans without length are included. The triple knot gives 9 -
        // 6 + 1 = 4 spans, of which ag_span_count_bs reports the 2 that have length, while
        // ag_count still gives 3 + 4 = 7 points.
        const int spans = int(c.knots.size()) - 2 * c.degree + 1;
        ag_spline* bs = ag_bs_array(c.degree, spans, c.knots.data(), 0, nullptr, 1, 0, nullptr);
        ASSERT_NE(bs, nullptr) << c.name;
        EXPECT_EQ(ag_span_count_bs(bs), c.count) << c.name;
        // Sized for the case where no knot repeats. Repeated knots yield fewer breaks, and the
        // resize below drops the unused entries that still hold -1.
        std::vector<double> T(spans + 1, -1);
        EXPECT_EQ(ag_span_vector_bs(bs, T.data()), int(c.breaks.size())) << c.name;
        T.resize(c.breaks.size());
        EXPECT_EQ(T, c.breaks) << c.name;
        EXPECT_EQ(ag_count(bs), c.degree + spans) << c.name;
        ag_db_bs(&bs);
    }
}

TEST(agSpline, ClassRecord)
{
    const ag_class_record* r = ag_get_class_record(AG_SPLINE_ID);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->parent, AG_POB1_ID);
    EXPECT_EQ(r->size, 88);
    EXPECT_EQ(r->domain_dim, 1);
    // A spline made through the class is a ring of one without nodes, so calls that need nodes
    // must cope with that: ag_check answers 2 and ag_copy gives null.
    ag_spline* bs = static_cast<ag_spline*>(ag_create(AG_SPLINE_ID));
    ASSERT_NE(bs, nullptr);
    EXPECT_EQ(bs->id, AG_SPLINE_ID);
    EXPECT_EQ(bs->next, bs);
    EXPECT_EQ(bs->prev, bs);
    EXPECT_EQ(bs->form, -2);
    EXPECT_EQ(bs->dim, 0);
    EXPECT_EQ(bs->node0, nullptr);
    EXPECT_EQ(ag_check(bs), 2) << "a new spline has no nodes";
    EXPECT_EQ(ag_copy(bs), nullptr) << "nothing to copy";
    ag_delete(&bs);

    // Degree 2 with 3 spans has 6 nodes, 5 points and 4 distinct knots, and a point is 3
    // coordinates and a weight. The size expected below is therefore 88 + 192 + 32 + 160 = 472
    // bytes, with shared knots counted once.
    bs = ag_bs_array(2, 3, nullptr, 0, nullptr, 3, 1, nullptr);
    EXPECT_EQ(ag_next(bs), bs);
    EXPECT_EQ(ag_prev(bs), bs);
    EXPECT_EQ(ag_owner(bs), nullptr);
    EXPECT_EQ(ag_index(bs, 0), nullptr);
    EXPECT_EQ(ag_count(bs), 5);
    EXPECT_EQ(ag_dim(bs), 3);
    // The record, 6 nodes, 4 distinct knots and 5 points of four doubles.
    EXPECT_EQ(ag_size(bs), 88 + 6 * 32 + 4 * 8 + 5 * 32);
    double range[2];
    EXPECT_EQ(r->domain(bs, range), 0);
    EXPECT_EQ(range[1], 3.0);
    EXPECT_EQ(r->span_count(bs), 3);
    double T[4];
    EXPECT_EQ(r->span_vector(bs, T), 4);
    const double origin[3] = {0, 0, 0};
    EXPECT_EQ(ag_translate(bs, origin), 0);
    ag_delete(&bs);
}

// The types are written as plain numbers, so the test also pins the values behind the names. A
// number without a name gives a fixed text and not null.
TEST(agSpline, TypeNames)
{
    struct Case
    {
        int ctype;
        const char* name;
    } cases[] = {{0, "nothing special"}, {1, "LINE"},       {2, "PARABOLA"},  {3, "CIRCLE"},    {4, "ELLIPSE"},
                 {5, "HYPERBOLA"},        {10, "C2_CUBIC"}, {101, "POWER"},   {102, "POWER01"}, {103, "BEZIER"},
                 {104, "BEZIER01"},       {105, "POWER_STD"}, {6, "?UNKNOWN?"}, {255, "?UNKNOWN?"}};
    for (const Case& c : cases)
        EXPECT_STREQ(AGI_bs_type_name(c.ctype), c.name) << c.ctype;
}

} // namespace
