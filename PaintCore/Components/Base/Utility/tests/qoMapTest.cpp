/*
 * Exercises qo::map and qo::rbtree through their public calls, then inspects the nodes underneath
 * through impl() to confirm that the structure still obeys the red-black rules. isValidTree
 * compares the header with the root and the outermost nodes and leaves the recursive rules to
 * checkSubtree, while toStd turns a map into a std::map so that a whole run can be compared at
 * once. The tests share a fixture whose member resets the static counters of TrackedValue, so a
 * test that counts live instances starts from zero.
 */
#include "qoMap.h"

#include "qoReference.h"
#include "qoReferenceCount.h"
#include "qoTrackedValue.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

namespace {

typedef qo::RBTreeImpl::Node Node;

// Checks the red-black rules and the header links; returns the black height.
int checkSubtree(const Node* n, const Node* parent, ::testing::AssertionResult& result)
{
    // An empty subtree has height 1, so a black leaf returns 2 and a red leaf returns 1.
    if (!n)
        return 1;
    if (n->parent != parent)
        result = ::testing::AssertionFailure() << "broken parent link";
    if (n->colour == qo::RBTreeImpl::kRed &&
        ((n->left && n->left->colour == qo::RBTreeImpl::kRed) ||
         (n->right && n->right->colour == qo::RBTreeImpl::kRed)))
        result = ::testing::AssertionFailure() << "red node with a red child";
    // The walk goes on after a failure, and a later failure overwrites an earlier one, so the
    // message reported is the last one found.
    int left = checkSubtree(n->left, n, result);
    int right = checkSubtree(n->right, n, result);
    if (left != right)
        result = ::testing::AssertionFailure() << "unequal black heights";
    return left + (n->colour == qo::RBTreeImpl::kBlack ? 1 : 0);
}

::testing::AssertionResult isValidTree(const qo::RBTreeImpl& tree)
{
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    const Node* header = tree.header();
    if (!tree.root()) {
        // Without a root, both outer links must point back to the header itself; a null link
        // counts as stale.
        if (tree.leftmost() != header || tree.rightmost() != header || tree.count() != 0)
            return ::testing::AssertionFailure() << "empty tree with stale header";
        return result;
    }
    if (tree.root()->colour != qo::RBTreeImpl::kBlack)
        return ::testing::AssertionFailure() << "red root";
    // The root's parent link leads to the header, not to null, so the header is the parent to
    // expect here.
    checkSubtree(tree.root(), header, result);
    const Node* lo = tree.root();
    while (lo->left)
        lo = lo->left;
    const Node* hi = tree.root();
    while (hi->right)
        hi = hi->right;
    if (tree.leftmost() != lo || tree.rightmost() != hi)
        result = ::testing::AssertionFailure() << "leftmost or rightmost out of date";
    return result;
}

template <class Map>
std::map<int, int> toStd(const Map& m)
{
    // A key visited twice would collapse into one entry here, so a comparison of the results has
    // to be paired with one of the sizes.
    std::map<int, int> out;
    for (auto it = m.begin(); it != m.end(); ++it)
        out[it.key()] = it.value();
    return out;
}

class MapTest : public ::testing::Test
{
protected:
    // gtest builds a new fixture for each test, so the counters are reset before the body runs,
    // and the body's own maps are gone before this member is destroyed.
    TrackedScope m_scope;
};

TEST_F(MapTest, InsertOfExistingKeyKeepsValue)
{
    qo::map<int, std::string> m;
    auto first = m.insert(5, "five");
    EXPECT_TRUE(first.second);
    auto again = m.insert(5, "other");
    EXPECT_FALSE(again.second);
    EXPECT_EQ(again.first, first.first);
    EXPECT_EQ(again.first.value(), "five");
    // The hinted form returns a bare iterator without a flag, so a refusal shows only in the
    // iterator and the unchanged value.
    auto hinted = m.insert(m.begin(), 5, "hinted");
    EXPECT_EQ(hinted, first.first);
    EXPECT_EQ(m[5], "five");
    EXPECT_EQ(m.size(), 1);
}

TEST_F(MapTest, SubscriptOfMissingKeyInsertsDefault)
{
    qo::map<int, int> m;
    m[3] = 30;
    // Reading through the subscript inserts too: key 7 takes the size from 1 to 2, while reading
    // key 3 again leaves it at 2.
    EXPECT_EQ(m[7], 0);
    EXPECT_EQ(m.size(), 2);
    EXPECT_EQ(m[3], 30);
    EXPECT_EQ(m.size(), 2);
    qo::map<std::string, TrackedValue> t;
    EXPECT_EQ(t["a"].value(), 0);
    EXPECT_EQ(TrackedValue::sm_live, 1);
}

TEST_F(MapTest, FindEraseAndBounds)
{
    qo::map<int, int> m;
    for (int k : {10, 20, 30, 40})
        m.insert(k, k * 2);
    EXPECT_EQ(m.find(25), m.end());
    EXPECT_EQ(m.find(30).value(), 60);
    // 25 lies between 20 and 30, so its lower bound is 30; the upper bound of 30 skips the equal
    // key and gives 40.
    EXPECT_EQ(m.lower_bound(25).key(), 30);
    EXPECT_EQ(m.upper_bound(30).key(), 40);
    EXPECT_EQ(m.erase(25), 0);
    EXPECT_EQ(m.erase(20), 1);
    // Erasing by iterator returns the successor, which is 30 because 20 has already gone.
    auto next = m.erase(m.find(10));
    EXPECT_EQ(next.key(), 30);
    EXPECT_FALSE(m.contains(10));
    EXPECT_EQ((--m.end()).key(), 40);
    EXPECT_TRUE(isValidTree(m.impl()));
}

// Random insertions, hinted insertions and erasures against the standard map,
// with the red-black rules checked along the way.
TEST_F(MapTest, RandomOperationsKeepOrderAndBalance)
{
    // The fixed seed repeats the same sequence on each run, so a failing step can be reproduced.
    std::mt19937 random(2024);
    qo::map<int, int> m;
    std::map<int, int> expected;
    for (int step = 0; step < 6000; ++step) {
        int key = static_cast<int>(random() % 500);
        switch (random() % 4) {
        case 0:
            m.insert(key, step);
            expected.insert(std::make_pair(key, step));
            break;
        case 1: {
            // The hint comes from an unrelated random key and is mostly wrong for the key
            // inserted, yet the outcome must equal that of a plain insertion.
            auto hint = m.lower_bound(static_cast<int>(random() % 500));
            m.insert(hint, key, step);
            expected.insert(std::make_pair(key, step));
            break;
        }
        case 2:
            m[key] = step;
            expected[key] = step;
            break;
        default:
            EXPECT_EQ(m.erase(key), static_cast<int>(expected.erase(key)));
            break;
        }
        if (step % 500 == 0) {
            ASSERT_TRUE(isValidTree(m.impl())) << "after step " << step;
        }
    }
    ASSERT_TRUE(isValidTree(m.impl()));
    EXPECT_EQ(toStd(m), expected);
    EXPECT_EQ(m.size(), static_cast<int>(expected.size()));

    // Backwards from the end visits the same keys in reverse.
    auto e = expected.rbegin();
    for (auto it = m.end(); it != m.begin(); ++e) {
        --it;
        ASSERT_EQ(it.key(), e->first);
    }
    // Erasing everything returns the tree to its empty form.
    while (!m.empty())
        m.erase(m.begin());
    EXPECT_TRUE(isValidTree(m.impl()));
}

TEST_F(MapTest, NodesComeFromPoolAndAreReused)
{
    qo::map<int, int> m;
    for (int i = 0; i < 11; ++i)
        m[i] = i;
    const qo::BlockAllocator& pool = m.impl().nodePool();
    // Eleven entries do not fit one block of ten slots, so the pool has to grow on the last one.
    EXPECT_EQ(pool.slotsPerBlock(), 10);
    EXPECT_EQ(pool.liveCount(), 11);
    m.erase(4);
    // Only slots given back count as free: the second block still has unused slots, yet the count
    // is 1 after one erasure and 0 once key 100 takes that slot.
    EXPECT_EQ(pool.freeCount(), 1);
    m[100] = 1;
    EXPECT_EQ(pool.freeCount(), 0);
    EXPECT_EQ(pool.liveCount(), 11);
}

TEST_F(MapTest, CopiesOwnTheirKeysAndValues)
{
    {
        qo::map<int, TrackedValue> a;
        for (int i = 0; i < 30; ++i)
            a.insert(i, TrackedValue(i));
        qo::map<int, TrackedValue> b(a);
        qo::map<int, TrackedValue> c;
        // The element 99 must be destroyed by the assignment below; otherwise the live count would
        // be 91 instead of 3 * 30 = 90.
        c.insert(99, TrackedValue(99));
        c = a;
        c = c;
        EXPECT_EQ(TrackedValue::sm_live, 90);
        a.clear();
        EXPECT_EQ(TrackedValue::sm_live, 60);
        EXPECT_TRUE(isValidTree(b.impl()));
        EXPECT_EQ(b.find(17).value().value(), 17);
        qo::map<int, TrackedValue> moved(std::move(c));
        EXPECT_TRUE(c.empty());
        EXPECT_TRUE(isValidTree(c.impl()));
        EXPECT_EQ(moved.size(), 30);
        moved.swap(a);
        EXPECT_EQ(a.size(), 30);
        EXPECT_TRUE(moved.empty());
    }
    EXPECT_EQ(TrackedValue::sm_live, 0);
}

TEST_F(MapTest, ThrowingValueCopyLeavesMapUnchanged)
{
    qo::map<int, TrackedValue> m;
    m.insert(1, TrackedValue(1));
    TrackedValue v(2);
    // Zero makes the very next copy throw, so v has to be built before this line.
    TrackedValue::sm_copiesUntilThrow = 0;
    EXPECT_THROW(m.insert(2, v), std::runtime_error);
    TrackedValue::sm_copiesUntilThrow = -1;
    EXPECT_EQ(m.size(), 1);
    // The failed insertion may not keep a pool slot, so only the node of key 1 is still live.
    EXPECT_EQ(m.impl().nodePool().liveCount(), 1);
    EXPECT_TRUE(isValidTree(m.impl()));
}

struct Counted : qo::ReferenceCount
{
};

TEST_F(MapTest, SetOfReferencesOrdersByPointer)
{
    qo::Reference<Counted> a(new Counted), b(new Counted);
    qo::rbtree<qo::Reference<Counted> > set;
    EXPECT_TRUE(set.insert(a).second);
    EXPECT_TRUE(set.insert(b).second);
    EXPECT_FALSE(set.insert(a).second);
    // One count belongs to a and one to the copy in the set; the refused second insertion must
    // leave none behind.
    EXPECT_EQ(a->refCount(), 2);
    // Which object has the lower address is not known beforehand, so only the relative order is
    // checked.
    EXPECT_TRUE(set.begin().key().get() < (++set.begin()).key().get());
    set.erase(a);
    EXPECT_EQ(a->refCount(), 1);
}

} // namespace
