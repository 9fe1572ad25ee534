/*
 * Exercises the store that recycles one-span spline records and bounding boxes, and then the two
 * heap sorts. A record travels from ag_Bez_get through use to ag_Bez_ret, and a later get with a
 * matching key must hand the same pointer back without allocating. The tests prove this by reading
 * a counting-hook object before and after a step. The store outlives a single test, so tests that
 * count outstanding blocks to zero call ag_cleanup first, while their hooks are still in force.
 */
#include "agCountingHooks.h"
#include "agGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <thread>
#include <vector>

namespace {

// Each test starts and ends with empty stores: records the store keeps belong to
// the allocation hooks they were made under.
class agBezStore : public testing::Test
{
protected:
    void SetUp() override { ag_cleanup(); }
    void TearDown() override { ag_cleanup(); }
};

// An empty box is stored inverted, with min 1 and max -1 in each coordinate, so no real extent can
// look like it. A null box counts as a failure here, not as an empty box.
bool emptyBox(const ag_mmbox* box, int dim)
{
    if (!box)
        return false;
    for (int i = 0; i < dim; ++i)
        if (box->min[i] != 1.0 || box->max[i] != -1.0)
            return false;
    return true;
}

// The ASSERT returns from this helper alone, so after a null record the calling test still runs
// on.
void expectFresh(ag_spline* bs, int degree, int rat, int ctype, int dim)
{
    ASSERT_NE(bs, nullptr);
    EXPECT_EQ(bs->degree, degree);
    EXPECT_EQ(bs->span_count, 1);
    EXPECT_EQ(bs->rat, rat);
    EXPECT_EQ(bs->dim, dim);
    EXPECT_EQ(bs->ctype, ctype);
    EXPECT_EQ(bs->node, bs->node0);
    EXPECT_EQ(bs->next, bs);
    EXPECT_EQ(bs->sub, nullptr);
    EXPECT_EQ(*bs->node0->t, 0.0);
    EXPECT_EQ(*bs->noden->t, 1.0);
    // Addresses are compared, not values: two separate doubles both holding 0 would not pass.
    EXPECT_EQ(bs->node0->prev->t, bs->node0->t) << "the start knot is shared";
    EXPECT_TRUE(emptyBox(bs->box, dim));
}

TEST_F(agBezStore, GetReturnGetYieldsTheSameRecord)
{
    agCountingHooks hooks;
    ag_spline* bs = ag_Bez_get(3, 1, 0, 2);
    expectFresh(bs, 3, 1, 0, 2);
    // ag_Bez_ret nulls the pointer it is given, so the address is kept here for the comparison
    // after the next get.
    ag_spline* const first = bs;
    // Used: other knots, a valid box, a type and something derived.
    *bs->node0->t = 5;
    *bs->noden->t = 9;
    bs->box->min[0] = bs->box->max[0] = 0.5;
    bs->ctype = AG_BEZIER01;
    bs->form = 1;
    // Something derived is hung on the record so that the null sub seen by the later expectFresh
    // shows it was dropped and not passed on to the next user.
    ag_sub_str_add(&bs->sub, ag_al_mem(16), 77, 16, 2);
    EXPECT_EQ(ag_Bez_ret(&bs), 0);
    EXPECT_EQ(bs, nullptr);

    // Read after the return, so whatever the return itself allocates to set up the store does not
    // count against the get.
    const int before = hooks.allocations();
    bs = ag_Bez_get(3, 1, AG_BEZIER, 2);
    EXPECT_EQ(bs, first);
    EXPECT_EQ(hooks.allocations(), before) << "nodes, knots, points and box came back whole";
    expectFresh(bs, 3, 1, AG_BEZIER, 2);
    double range[2];
    EXPECT_EQ(ag_domain_bs(bs, range), 0);
    EXPECT_EQ(range[0], 0.0);
    EXPECT_EQ(range[1], 1.0);
    EXPECT_EQ(bs->form, 0);
    ag_Bez_ret(&bs);

    // The same record serves the same point size: 3 doubles, rational or not.
    bs = ag_Bez_get(3, 0, 0, 3);
    // Two coordinates and a weight take as many doubles as three plain coordinates, so both
    // requests share a key and dim and rat are simply set anew.
    EXPECT_EQ(bs, first);
    expectFresh(bs, 3, 0, 0, 3);
    ag_Bez_ret(&bs);
    ag_cleanup();
    EXPECT_EQ(hooks.outstanding(), 0);
    EXPECT_TRUE(hooks.sizesMatched());
}

TEST_F(agBezStore, TenRecordsAKey)
{
    agCountingHooks hooks;
    std::vector<ag_spline*> records;
    // All eleven are taken before one is returned; a return in between would let the next get hand
    // out the same record again.
    for (int i = 0; i < 11; ++i)
        records.push_back(ag_Bez_get(2, 0, 0, 1));
    for (ag_spline*& bs : records)
        ag_Bez_ret(&bs);
    const int before = hooks.allocations();
    for (int i = 0; i < 10; ++i)
        records[std::size_t(i)] = ag_Bez_get(2, 0, 0, 1);
    EXPECT_EQ(hooks.allocations(), before) << "ten were kept";
    // The ten kept records are all in use again at this point, so this get finds nothing in the
    // store.
    records[10] = ag_Bez_get(2, 0, 0, 1);
    EXPECT_GT(hooks.allocations(), before) << "the eleventh was destroyed and is built anew";
    for (ag_spline*& bs : records)
        ag_Bez_ret(&bs);
    ag_cleanup();
    EXPECT_EQ(hooks.outstanding(), 0);
}

TEST_F(agBezStore, OutsideTheKeysNothingIsKept)
{
    agCountingHooks hooks;
    // Degree 33, degree 0 and dimension 0 are each refused with null before anything is allocated.
    EXPECT_EQ(ag_Bez_get(33, 0, 0, 1), nullptr);
    EXPECT_EQ(ag_Bez_get(0, 0, 0, 1), nullptr);
    EXPECT_EQ(ag_Bez_get(2, 0, 0, 0), nullptr);
    EXPECT_EQ(hooks.allocations(), 0);

    // Records that can be built but not kept. The first comes from ag_Bez_get itself: 4
    // coordinates and a weight make point size 5, which the get serves but the return frees.
    struct Case
    {
        const char* name;
        ag_spline* bs;
    } cases[] = {
        {"point size 5", ag_Bez_get(2, 1, 0, 4)},
        {"two spans", ag_bld_bs_kn(1, nullptr, nullptr, 0, 2, 2, 0, 0, 1)},
        {"a start knot not shared", ag_bld_bs_kn(1, nullptr, nullptr, 0, 3, 1, 0, 2, 1)},
    };
    // The get refuses degree 33, so this record is made by hand to reach the degree check of the
    // return.
    ag_spline* degree33 = static_cast<ag_spline*>(ag_create(AG_SPLINE_ID));
    degree33->degree = 33;
    degree33->span_count = 1;
    degree33->dim = 1;
    for (Case& c : cases) {
        ASSERT_NE(c.bs, nullptr) << c.name;
        ag_Bez_ret(&c.bs);
    }
    ag_Bez_ret(&degree33);
    ag_spline* kept = ag_Bez_get(2, 0, 0, 1);
    ag_Bez_ret(&kept);
    const int held = hooks.outstanding();
    ag_cleanup();
    EXPECT_EQ(hooks.outstanding(), 0);
    // A loose bound rather than an exact count, since the number of blocks in a kept record is not
    // what is tested.
    EXPECT_LT(held, 20) << "only the last record (and the store's clean-up entries) stayed";
}

TEST_F(agBezStore, CleanUpEmptiesAndTheNextReturnStartsAgain)
{
    agCountingHooks hooks;
    ag_spline* bs = ag_Bez_get(4, 0, 0, 3);
    ag_Bez_ret(&bs);
    EXPECT_GT(hooks.outstanding(), 0);
    ag_cleanup();
    EXPECT_EQ(hooks.outstanding(), 0) << "the record, its box and the clean-up entries are freed";

    int before = hooks.allocations();
    bs = ag_Bez_get(4, 0, 0, 3);
    EXPECT_GT(hooks.allocations(), before) << "the store was empty";
    // The allocator may reuse an address freed by the clean-up, so the allocation count shows that
    // this record is new, and only later gets are compared with this pointer.
    ag_spline* const again = bs;
    ag_Bez_ret(&bs);
    before = hooks.allocations();
    bs = ag_Bez_get(4, 0, 0, 3);
    EXPECT_EQ(bs, again) << "the return after the clean-up made the store anew";
    EXPECT_EQ(hooks.allocations(), before);
    ag_Bez_ret(&bs);
    ag_cleanup();
    EXPECT_EQ(hooks.outstanding(), 0);
}

TEST_F(agBezStore, WithoutTheLockHookRecordsAreNotKept)
{
    // The hook is a global, so it is saved and put back at the end. The inner block ends the
    // counting hooks before that happens.
    const agLockHook lock = ag_lock;
    ag_lock = nullptr;
    {
        agCountingHooks hooks;
        ag_spline* bs = ag_Bez_get(3, 0, 0, 2);
        expectFresh(bs, 3, 0, 0, 2);
        ag_Bez_ret(&bs);
        EXPECT_EQ(hooks.outstanding(), 0) << "freed on return";
        ag_mmbox* box = ag_bld_mmbox(2);
        ag_ret_box(&box, 2);
        EXPECT_EQ(hooks.outstanding(), 0);
    }
    ag_lock = lock;
}

TEST_F(agBezStore, LockHeldAroundEveryAccess)
{
    // Static because the hooks are plain function pointers, which a lambda with captures cannot
    // become. They are zeroed separately on the next line, as a static initializer runs only once
    // even when the test is repeated.
    static int depth, deepest, locks;
    depth = deepest = locks = 0;
    const agLockHook lock = ag_lock, unlock = ag_unlock;
    ag_lock = [] {
        ++locks;
        // The depth is raised before it is compared, so a lock taken inside another one would
        // record 2.
        deepest = std::max(deepest, ++depth);
    };
    ag_unlock = [] { --depth; };
    ag_spline* bs = ag_Bez_get(2, 0, 0, 2);
    ag_Bez_ret(&bs);
    bs = ag_Bez_get(2, 0, 0, 2);
    ag_Bez_ret(&bs);
    ag_cleanup();
    ag_lock = lock;
    ag_unlock = unlock;
    // More than three leaves room for at least one lock in each of the four gets and returns.
    EXPECT_GT(locks, 3);
    EXPECT_EQ(depth, 0) << "every lock is released";
    EXPECT_EQ(deepest, 1) << "never taken twice";
}

TEST_F(agBezStore, Boxes)
{
    agCountingHooks hooks;
    ag_mmbox* big = ag_bld_mmbox(5);
    ag_ret_box(&big, 5);
    EXPECT_EQ(big, nullptr);
    EXPECT_EQ(hooks.outstanding(), 0) << "dimension 5 is not kept";

    // The boxes are all built before the first return, so that 660 of them can fill the store and
    // the last one meets it full.
    std::vector<ag_mmbox*> boxes;
    for (int i = 0; i < 661; ++i)
        boxes.push_back(ag_bld_mmbox(3));
    for (int i = 0; i < 660; ++i)
        ag_ret_box(&boxes[std::size_t(i)], 3);
    const int full = hooks.outstanding();
    ag_ret_box(&boxes[660], 3);
    // Three blocks go: the box and its two corner arrays.
    EXPECT_EQ(hooks.outstanding(), full - 3) << "the 661st is freed";

    ag_mmbox* half = ag_bld_mmbox(2);
    ag_dal_dbl(&half->max, 2);
    const int before = hooks.outstanding();
    ag_ret_box(&half, 2);
    // The max corner was released before the count was read, so two blocks remain to be freed: the
    // box and its min corner.
    EXPECT_EQ(hooks.outstanding(), before - 2) << "a box without both corners is freed";
    ag_cleanup();
    EXPECT_EQ(hooks.outstanding(), 0);
}

#ifndef NDEBUG
TEST_F(agBezStore, OnlyTheSetUpThreadTouchesTheStore)
{
    // This style starts the test program afresh for the child process, where SetUp runs on the
    // main thread before the second thread calls the get.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_DEATH(std::thread([] { ag_Bez_get(2, 0, 0, 1); }).join(), "thread that set it up");
}
#endif

TEST(agHeapSort, SortsAscending)
{
    struct Case
    {
        const char* name;
        std::vector<double> values;
    } cases[] = {
        {"three", {3, 1, 2}},      {"empty", {}},           {"one", {4}},
        {"sorted", {1, 2, 3, 4}},  {"reversed", {5, 4, 3, 2, 1}}, {"equal values", {2, 1, 2, 1, 2}},
        {"negatives", {-1, 3, -7, 0, 0.5}},
    };
    for (const Case& c : cases) {
        std::vector<double> values = c.values;
        ag_heap_sort_d(values.data(), int(values.size()));
        std::vector<double> expected = c.values;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(values, expected) << c.name;

        // Filled with -1 so that an entry the sort fails to write shows up in the permutation
        // check.
        std::vector<int> index(c.values.size(), -1);
        ag_heap_sort_dk(c.values.data(), index.data(), int(index.size()));
        std::vector<int> seen = index;
        std::sort(seen.begin(), seen.end());
        for (std::size_t i = 0; i < seen.size(); ++i)
            EXPECT_EQ(seen[i], int(i)) << c.name << ": each index once";
        // Values are compared instead of indices, because equal values may come out in either
        // order.
        for (std::size_t i = 0; i < index.size(); ++i)
            EXPECT_EQ(c.values[std::size_t(index[i])], expected[i]) << c.name;
    }
    const double three[] = {3, 1, 2};
    int index[3];
    ag_heap_sort_dk(three, index, 3);
    // The smallest value, 1, is at index 1, then 2 at index 2 and 3 at index 0.
    EXPECT_EQ(std::vector<int>(index, index + 3), (std::vector<int>{1, 2, 0}));

    // A fixed seed keeps the thousand values the same from run to run.
    std::mt19937 random(5);
    std::uniform_real_distribution<double> value(-100, 100);
    std::vector<double> many(1000);
    for (double& v : many)
        v = value(random);
    std::vector<double> expected = many;
    std::sort(expected.begin(), expected.end());
    ag_heap_sort_d(many.data(), int(many.size()));
    EXPECT_EQ(many, expected);
}

} // namespace
