/*
 * Checks a doubly linked list and the untyped engine below it: sorting, adding, erasing,
 * assigning, copying and swapping. List contents are copied into a std::vector so that whole
 * sequences can be compared. Where the elements are TrackedValue, the tests also compare the live
 * count with the number of elements the lists should hold, so a leaked or twice destroyed element
 * shows up as a wrong number.
 */
#include "qoList.h"

#include "qoTrackedValue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

// The comparison ignores the second field, so it can tell elements with equal keys apart after the
// sort and reveal whether their order changed.
struct Keyed
{
    int key;
    int order; // position before sorting
};

struct ByKey
{
    bool operator()(const Keyed& a, const Keyed& b) const { return a.key < b.key; }
};

template <class T>
std::vector<T> toStd(const qo::list<T>& l)
{
    return std::vector<T>(l.begin(), l.end());
}

std::vector<int> values(const qo::list<TrackedValue>& l)
{
    std::vector<int> out;
    for (const TrackedValue& t : l)
        out.push_back(t.value());
    return out;
}

class ListTest : public ::testing::Test
{
protected:
    TrackedScope m_scope;
};

TEST_F(ListTest, SortIsStableAndMatchesStableSort)
{
    struct Case
    {
        const char* name;
        int count;
        int distinctKeys;
    };
    const Case cases[] = {
        {"empty", 0, 1},         {"one element", 1, 1},      {"all keys equal", 50, 1},
        {"two keys", 33, 2},     {"few keys, many", 1000, 7}, {"mostly distinct", 777, 5000},
    };
    // A fixed seed yields the same keys in each run, so a failure can be repeated.
    std::mt19937 random(12345);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qo::list<Keyed> l;
        std::vector<Keyed> expected;
        for (int i = 0; i < c.count; ++i) {
            Keyed k = {static_cast<int>(random() % c.distinctKeys), i};
            l.append(k);
            expected.push_back(k);
        }
        l.sort(ByKey());
        std::stable_sort(expected.begin(), expected.end(), ByKey());
        std::vector<Keyed> got = toStd(l);
        ASSERT_EQ(got.size(), expected.size());
        ASSERT_EQ(l.size(), c.count);
        for (size_t i = 0; i < got.size(); ++i) {
            ASSERT_EQ(got[i].key, expected[i].key) << "at " << i;
            ASSERT_EQ(got[i].order, expected[i].order) << "equal keys changed order at " << i;
        }
        // The links stay consistent both ways.
        std::vector<Keyed> backwards;
        // Stepping back from end() reaches the last node, so this walk uses the backward links,
        // which the forward copy does not touch.
        for (auto it = l.end(); it != l.begin();)
            backwards.push_back(*--it);
        ASSERT_EQ(backwards.size(), got.size());
    }
}

TEST_F(ListTest, SortWithThrowingComparisonLosesNothing)
{
    struct Throwing
    {
        // Held by pointer so that copies of the comparison share one count; the 40th call throws
        // whichever copy makes it.
        int* calls;
        bool operator()(const TrackedValue& a, const TrackedValue& b) const
        {
            if (++*calls == 40)
                throw std::runtime_error("comparison failed");
            return a < b;
        }
    };
    qo::list<TrackedValue> l;
    // 37 and 100 have no common factor, so this gives each value from 0 to 99 once, in mixed
    // order: 0, 37, 74, 11 and so on.
    for (int i = 0; i < 100; ++i)
        l.append(TrackedValue((i * 37) % 100));
    int calls = 0;
    EXPECT_THROW(l.sort(Throwing{&calls}), std::runtime_error);
    EXPECT_EQ(l.size(), 100);
    EXPECT_EQ(TrackedValue::sm_live, 100);
    // The order after an exception is left open. Only the contents count, so a copy is sorted
    // before the comparison.
    std::vector<int> got = values(l);
    std::sort(got.begin(), got.end());
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(got[i], i);
}

// Pointer elements stored through the engine itself, as an untyped caller does.
TEST_F(ListTest, EngineStoresPointersInRawSlots)
{
    // A node is its links followed by one pointer, and the second number is where that pointer
    // begins. Pointers need no destruction, so the last entry is null.
    static const qo::ListImpl::TypeUtil kPointers = {
        static_cast<int>(sizeof(qo::ListImpl::Node) + sizeof(void*)),
        static_cast<int>(sizeof(qo::ListImpl::Node)), &qo::copy_construct_impl<void*>, nullptr};
    qo::ListImpl l;
    l.initialize(&kPointers);
    int cells[2];
    l.appendAndAssignPtr(&cells[0]);
    *static_cast<void**>(l.appendAndReturnPtr()) = &cells[1];
    // Constructs a default value in place, which for a pointer is null: the third entry expected
    // below.
    l.append(&qo::construct_impl<void*>);
    std::vector<void*> stored;
    for (const qo::ListImpl::Node* n = l.first(); n != l.end(); n = n->next)
        stored.push_back(*static_cast<void**>(l.value(n)));
    EXPECT_EQ(stored, (std::vector<void*>{&cells[0], &cells[1], nullptr}));
    EXPECT_EQ(l.count(), 3);
}

TEST_F(ListTest, AppendPrependEraseAndReverse)
{
    qo::list<TrackedValue> l;
    l.append(TrackedValue(2));
    l.append(TrackedValue(3));
    l.prepend(TrackedValue(1));
    l.push_front(TrackedValue(0));
    EXPECT_EQ(values(l), (std::vector<int>{0, 1, 2, 3}));
    // erase returns the position after the erased element, so removing 1 leads to 2.
    auto next = l.erase(++l.begin());
    EXPECT_EQ(next->value(), 2);
    l.eraseFront();
    EXPECT_EQ(values(l), (std::vector<int>{2, 3}));
    l.append(TrackedValue(4));
    l.reverse();
    EXPECT_EQ(values(l), (std::vector<int>{4, 3, 2}));
    EXPECT_EQ(l.back().value(), 2);
    EXPECT_EQ(TrackedValue::sm_live, 3);
    l.clear();
    l.eraseFront(); // on an empty list: nothing
    EXPECT_TRUE(l.empty());
    EXPECT_EQ(TrackedValue::sm_live, 0);
}

TEST_F(ListTest, RemoveTakesEveryMatchIncludingItsOwnArgument)
{
    qo::list<TrackedValue> l{1, 2, 1, 3, 1};
    // The argument refers to the first element, which matches too. If its node were destroyed
    // before the last comparison, the remaining elements would be compared with a dead value.
    l.remove(l.front()); // the value lives in a node that matches
    EXPECT_EQ(values(l), (std::vector<int>{2, 3}));
    l.remove(TrackedValue(9));
    EXPECT_EQ(values(l), (std::vector<int>{2, 3}));
    EXPECT_EQ(TrackedValue::sm_live, 2);
}

TEST_F(ListTest, AssignReusesNodesForAnyLength)
{
    struct Case
    {
        const char* name;
        int targetLength;
        int sourceLength;
    };
    const Case cases[] = {
        {"shorter source", 5, 2}, {"longer source", 2, 6}, {"same length", 3, 3}, {"empty source", 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            qo::list<TrackedValue> target, source;
            std::vector<int> expected;
            // No source contains -1, so an element that was not replaced would be noticed.
            for (int i = 0; i < c.targetLength; ++i)
                target.append(TrackedValue(-1));
            for (int i = 0; i < c.sourceLength; ++i) {
                source.append(TrackedValue(i));
                expected.push_back(i);
            }
            target.assign(source.begin(), source.end());
            EXPECT_EQ(values(target), expected);
            EXPECT_EQ(target.size(), c.sourceLength);
            // Both lists now have the source's length: for 2 and 6 elements that makes 12 live
            // values, for 5 and 2 it makes 4.
            EXPECT_EQ(TrackedValue::sm_live, 2 * c.sourceLength);
        }
        EXPECT_EQ(TrackedValue::sm_live, 0);
    }
}

TEST_F(ListTest, AssignFromItsOwnNodes)
{
    qo::list<TrackedValue> l{0, 1, 2, 3, 4};
    // The source is the tail of the target. Written front to back, 2 replaces 0, 3 replaces 1 and
    // 4 replaces 2, so reading stays two nodes ahead; surplus nodes may go only after the last
    // read.
    l.assign(++++l.begin(), l.end());
    EXPECT_EQ(values(l), (std::vector<int>{2, 3, 4}));
    // Self-assignment must not empty the list before reading it.
    l = l;
    EXPECT_EQ(values(l), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(TrackedValue::sm_live, 3);
}

TEST_F(ListTest, CopyMoveAndSwapKeepTheirOwnSentinels)
{
    qo::list<int> a{1, 2, 3};
    qo::list<int> b(a);
    qo::list<int> empty;
    // The end nodes of a chain link to the sentinel of their list, so swapping has to tie them to
    // the new owner's sentinel, even when one side is empty.
    b.swap(empty);
    EXPECT_TRUE(b.empty());
    EXPECT_EQ(toStd(empty), (std::vector<int>{1, 2, 3}));
    qo::list<int> moved(std::move(a));
    EXPECT_TRUE(a.empty());
    // A list that was moved from stays usable, and adding to it must not reach the nodes it gave
    // away.
    a.append(9);
    moved.append(4);
    EXPECT_EQ(toStd(a), (std::vector<int>{9}));
    EXPECT_EQ(toStd(moved), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(*--moved.end(), 4);
}

} // namespace
