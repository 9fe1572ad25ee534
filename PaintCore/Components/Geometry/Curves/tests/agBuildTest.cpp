/*
 * Builds linked records by hand, checks how each builder joins its neighbours, and takes the
 * structures apart again. Splitting, ring repair and ownership are judged by the links left behind
 * and by counting hooks, whose outstanding count must return to zero. Edges, spans and
 * intersection data form closed rings, while spline nodes and curve list nodes form open chains.
 * The last test covers the list of derived data attached to an object, where each add, removal or
 * clear decides who frees the data.
 */
#include "agCountingHooks.h"
#include "agGeometry.h"

#include <gtest/gtest.h>

namespace {

// Ring insertion: with only one neighbour given the other is its neighbour; with
// none the new element is a ring of one.
TEST(agBuild, RingInsertion)
{
    agCountingHooks hooks;
    ag_lsp* a = ag_bld_lsp(nullptr, nullptr);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->next, a) << "a lone element points to itself";
    EXPECT_EQ(a->prev, a);
    ag_lsp* b = ag_bld_lsp(a, nullptr);   // after a
    // With a and b alone, before and after look the same; the third element is what shows that the
    // first argument is the preceding one.
    ag_lsp* c = ag_bld_lsp(b, nullptr);   // after b
    EXPECT_EQ(a->next, b);
    EXPECT_EQ(b->next, c);
    EXPECT_EQ(c->next, a);
    EXPECT_EQ(a->prev, c);

    // Trimming edges: only the preceding one given, then only the following one.
    ag_tedge* t0 = ag_bld_te(nullptr, nullptr, nullptr, nullptr, 0, -1, 0, 0, 1, nullptr, nullptr);
    // The argument order is the reverse of ag_bld_lsp: the second argument is the preceding
    // element, here t0.
    ag_tedge* t1 = ag_bld_te(nullptr, t0, nullptr, nullptr, 0, -1, 0, 0, 1, nullptr, t0);
    // The first argument is the following element. Its former predecessor t1 becomes the one
    // before t2, giving the ring t0, t1, t2.
    ag_tedge* t2 = ag_bld_te(t0, nullptr, nullptr, nullptr, 0, -1, 0, 0, 1, nullptr, nullptr);
    EXPECT_EQ(t0->next, t1);
    EXPECT_EQ(t1->next, t2) << "inserted before t0, after its neighbour t1";
    EXPECT_EQ(t2->next, t0);
    EXPECT_EQ(t0->prev, t2);
    EXPECT_EQ(t0->twin, t1) << "a given twin is paired back";
    ag_boundary* boundary = ag_bld_bnd(nullptr, nullptr, nullptr, 0, t0);
    EXPECT_EQ(boundary->next, boundary);
    // Only t0 was handed over, so the builder has to walk the ring to set the owner on the other
    // two.
    for (ag_tedge* t : {t0, t1, t2})
        EXPECT_EQ(t->owner, boundary) << "the builder owns the ring it is given";

    ag_lbs* lengths = ag_bld_lbs(1e-3);
    // The length record takes over the whole ring through this one pointer, so a, b and c must not
    // be used after it is freed.
    lengths->first_span = a;
    ag_db_lbs(&lengths);
    EXPECT_EQ(lengths, nullptr);
    ag_delete(&boundary);  // with the trimming edges it owns
    EXPECT_EQ(hooks.outstanding(), 0) << "the length record freed its ring of spans";
    EXPECT_TRUE(hooks.sizesMatched());
}

// A chain of spline nodes whose end knots are shared three times (a clamped
// cubic): freeing the list frees each knot double once, and one node alone frees
// its knot only when no neighbour shares it.
TEST(agBuild, SplineNodesAndSharedKnots)
{
    agCountingHooks hooks;
    const int count = 3;
    // Sharing means that nodes hold the same address, so each distinct knot is one allocation
    // however many nodes point to it.
    double* start = ag_al_dbl(1);
    double* end = ag_al_dbl(1);
    double* inner = ag_al_dbl(1);
    // A cubic of two spans has seven knots but five points, so the first two nodes carry a knot
    // and no point.
    ag_cnode* first = ag_bld_cnd(nullptr, nullptr, nullptr, start);
    ag_cnode* node = ag_bld_cnd(nullptr, first, nullptr, start);
    node = ag_bld_cnd(nullptr, node, ag_al_dbl(count), start);
    node = ag_bld_cnd(nullptr, node, ag_al_dbl(count), inner);
    node = ag_bld_cnd(nullptr, node, ag_al_dbl(count), end);
    node = ag_bld_cnd(nullptr, node, ag_al_dbl(count), end);
    ag_cnode* last = ag_bld_cnd(nullptr, node, ag_al_dbl(count), end);
    EXPECT_EQ(first->next->next->next->t, inner);
    EXPECT_EQ(last->prev, node);
    EXPECT_EQ(last->next, nullptr);

    // The inner node alone: its knot is its own.
    ag_cnode* middle = first->next->next->next;
    const int before = hooks.frees();
    ag_db_cnd(&middle, count);
    EXPECT_EQ(middle, nullptr);
    EXPECT_EQ(hooks.frees() - before, 3) << "the point, the knot and the node";
    EXPECT_EQ(first->next->next->next->t, end) << "its neighbours are joined";

    // The list is handed over from its third node, not its head; the count of zero below shows
    // that the nodes before it are freed as well.
    ag_cnode* from = first->next->next;
    ag_db_cnd_l(&from, count);
    EXPECT_EQ(from, nullptr);
    EXPECT_EQ(hooks.outstanding(), 0) << "each shared knot freed once";
    EXPECT_TRUE(hooks.sizesMatched());
}

TEST(agBuild, IntersectionData)
{
    agCountingHooks hooks;
    const double a[2] = {1, 2}, b[2] = {3, 4};
    // The flag 1 exchanges the two sides: s takes 0.75, A takes b and B takes a. The points have
    // two coordinates, so the third is filled with 0.
    ag_ccxd* d = ag_bld_ccxd_eps(nullptr, nullptr, a, b, 1, 2, 0.25, 0.75, 1e-6);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->s, 0.75) << "swapped: the second first";
    EXPECT_EQ(d->A[0], 3);
    EXPECT_EQ(d->B[1], 2);
    EXPECT_EQ(d->A[2], 0);
    EXPECT_EQ(d->dist, 1e-6);
    EXPECT_EQ(d->next, d);
    ag_ccxd* e = ag_bld_ccxd_eps(d, nullptr, a, b, 0, 2, 0.25, 0.75, 0);
    EXPECT_EQ(e->s, 0.25);
    EXPECT_EQ(d->next, e);
    EXPECT_EQ(e->next, d);
    // One element is enough to free the ring; e goes with it and is left dangling.
    ag_db_ccxdl_eps(&d);
    EXPECT_EQ(d, nullptr);

    const double uv[2] = {0.5, 0.5};
    const int tan[2] = {11111, 11111}, codes[2] = {1, -1};
    ag_tefxd* datum = ag_bld_tefxd(nullptr, nullptr, uv, tan, codes, nullptr, 1e11);
    // Null points are marked with 1e20 instead of 0, which would be a valid coordinate.
    ag_tefxdp* point = ag_bld_tefxdp(nullptr, 0, nullptr, nullptr, nullptr, datum, 0, 0, 0);
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->P[0], 1e20) << "no point given";
    EXPECT_EQ(point->uv_tw[1], 1e20);
    EXPECT_EQ(datum->from, 1);
    ag_tefxdp* second = ag_bld_tefxdp(point, 0, nullptr, nullptr, nullptr, nullptr, 0, 0, 0);
    EXPECT_EQ(point->prev, second) << "inserted before the given point";
    ag_db_tefxdp(&second);
    EXPECT_EQ(point->next, point);
    // The datum is never freed on its own here, so the zero count shows that its point releases
    // it.
    ag_db_tefxdpl(&point);
    EXPECT_EQ(hooks.outstanding(), 0);
    EXPECT_TRUE(hooks.sizesMatched());
}

TEST(agBuild, CurveListNodesAreAChain)
{
    agCountingHooks hooks;
    ag_crvs* first = ag_bld_crvs(nullptr, nullptr, nullptr);
    ag_crvs* second = ag_bld_crvs(nullptr, first, nullptr);
    EXPECT_EQ(first->prev, nullptr) << "a chain stays open";
    EXPECT_EQ(first->next, second);
    EXPECT_EQ(second->next, nullptr);
    // The nodes carry no curve, so each is returned as plain memory of its own size.
    ag_dal_mem(reinterpret_cast<void**>(&first), sizeof(ag_crvs));
    ag_dal_mem(reinterpret_cast<void**>(&second), sizeof(ag_crvs));
}

TEST(agSubStructure, AddGetRemoveClear)
{
    agCountingHooks hooks;
    ag_sub_str* head = nullptr;
    EXPECT_EQ(ag_sub_str_get(&head, 5), nullptr);
    void* first = ag_al_mem(8);
    void* second = ag_al_mem(8);
    // The arguments after the data are its kind, its size in bytes and the mode; mode 2 replaces
    // what is held under that kind.
    EXPECT_EQ(ag_sub_str_add(&head, first, 5, 8, 2), 1);
    EXPECT_EQ(ag_sub_str_add(&head, second, 5, 8, 2), 1);
    EXPECT_EQ(ag_sub_str_get(&head, 5), second) << "the newest answers";
    EXPECT_EQ(hooks.frees(), 1) << "the replaced data was released";

    void* kept = ag_al_mem(8);
    // A result of 0 means the list did not take the data, so the caller still has to free it.
    EXPECT_EQ(ag_sub_str_add(&head, kept, 5, 8, 1), 0) << "mode 1 keeps the existing entry";
    ag_dal_mem(&kept, 8);

    ag_lbs* lengths = ag_bld_lbs(0.01);
    EXPECT_EQ(ag_sub_str_add(&head, lengths, AG_SUB_LENGTH, int(sizeof(ag_lbs)), 3), 1);
    EXPECT_EQ(ag_sub_str_rem(&head, 5), second) << "handed to the caller";
    EXPECT_EQ(ag_sub_str_get(&head, 5), nullptr) << "the older entry was emptied by the replacement";
    ag_dal_mem(&second, 8);
    EXPECT_EQ(ag_sub_str_rem(&head, 99), nullptr);
    ag_sub_str_clr(&head);
    EXPECT_EQ(head, nullptr);
    // Clearing a list that is already empty is allowed.
    ag_sub_str_clr(&head);
    EXPECT_EQ(hooks.outstanding(), 0) << "the length record released by its kind";
    EXPECT_TRUE(hooks.sizesMatched());

    void* data = ag_al_mem(8);
    // The data is allocated first, so the refused allocation is the one for the list entry.
    hooks.refuseAllocation(1);
    EXPECT_EQ(ag_sub_str_add(&head, data, 5, 8, 2), 0) << "no entry: the data stays the caller's";
    EXPECT_EQ(head, nullptr);
    ag_dal_mem(&data, 8);
}

} // namespace
