/*
 * Checks a vector template and the untyped engine below it against exact sizes, capacities and
 * element counts. Many of the tests fill a vector with numbered TrackedValue objects, change it
 * and compare the values, then use the live-object count to see that no element was leaked or
 * destroyed twice. Where that count must return to zero, an inner block ends the vectors first.
 * Capacity matters throughout: several cases depend on the storage being exactly full, or on five
 * elements sitting in eight slots.
 */
#include "qoVector.h"

#include "qoReference.h"
#include "qoReferenceCount.h"
#include "qoTrackedValue.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class VectorTest : public ::testing::Test
{
protected:
    // Elements hold 0 to n - 1. They are added by single appends, so 5 elements come with capacity
    // 8 and 8 elements fill it exactly.
    static qo::vector<TrackedValue> make(int n)
    {
        qo::vector<TrackedValue> v;
        for (int i = 0; i < n; ++i)
            v.append(TrackedValue(i));
        return v;
    }
    // Copies only the numbers out, so comparing contents creates no TrackedValue and leaves the
    // live count alone.
    static std::vector<int> values(const qo::vector<TrackedValue>& v)
    {
        std::vector<int> out;
        for (const TrackedValue& t : v)
            out.push_back(t.value());
        return out;
    }

    TrackedScope m_scope;
};

TEST_F(VectorTest, GrowthPassesEightStepsThenDoubles)
{
    qo::vector<int> v;
    std::vector<int> capacities;
    for (int i = 0; i < 33; ++i) {
        v.append(i);
        // Records a capacity only when it changes. Storage grows by 8 up to 32; the 33rd element
        // then takes it to 64.
        if (capacities.empty() || capacities.back() != v.capacity())
            capacities.push_back(v.capacity());
    }
    EXPECT_EQ(capacities, (std::vector<int>{8, 16, 24, 32, 64}));
    for (int i = 0; i < 33; ++i)
        ASSERT_EQ(v[i], i);
}

TEST_F(VectorTest, ReserveAndSetSizeNeverShrink)
{
    struct Case
    {
        const char* name;
        int startSize;
        std::function<void(qo::vector<TrackedValue>&)> op;
        int size;
        int capacity;
    };
    // Growth on request is exact, not rounded to the append steps: reserve(20) gives 20 and
    // setSize(11) gives 11. Requests below the current 8 keep it.
    const Case cases[] = {
        {"reserve below capacity", 5, [](qo::vector<TrackedValue>& v) { v.reserve(5); }, 5, 8},
        {"reserve above capacity", 5, [](qo::vector<TrackedValue>& v) { v.reserve(20); }, 5, 20},
        {"setSize down", 5, [](qo::vector<TrackedValue>& v) { v.setSize(3); }, 3, 8},
        {"setSize to zero", 5, [](qo::vector<TrackedValue>& v) { v.setSize(0); }, 0, 8},
        {"setSize up within capacity", 5, [](qo::vector<TrackedValue>& v) { v.setSize(7); }, 7, 8},
        {"setSize up past capacity", 5, [](qo::vector<TrackedValue>& v) { v.setSize(11); }, 11, 11},
        {"clear keeps storage", 5, [](qo::vector<TrackedValue>& v) { v.clear(); }, 0, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            qo::vector<TrackedValue> v = make(c.startSize);
            c.op(v);
            EXPECT_EQ(v.size(), c.size);
            EXPECT_EQ(v.capacity(), c.capacity);
            // Spare slots hold no objects, so the count follows size and not capacity.
            EXPECT_EQ(TrackedValue::sm_live, c.size);
            for (int i = 0; i < v.size() && i < c.startSize; ++i)
                EXPECT_EQ(v[i].value(), i);
            for (int i = c.startSize; i < v.size(); ++i)
                EXPECT_EQ(v[i].value(), 0) << "new elements are default-constructed";
        }
        EXPECT_EQ(TrackedValue::sm_live, 0);
    }
}

// Appending a whole vector sizes the storage to the result, also below the
// capacity held before; appending nothing leaves it alone.
TEST_F(VectorTest, AppendingAVectorSizesStorageExactly)
{
    struct Case
    {
        const char* name;
        int otherSize; // -1: the vector itself
        int capacity;
    };
    // Each case starts with 5 elements in 8 slots. Two more give 7, which drops the spare slot;
    // ten more give 15; an empty source leaves 8.
    const Case cases[] = {
        {"fewer than the spare room", 2, 7},
        {"more than the spare room", 10, 15},
        {"itself", -1, 10},
        {"an empty vector", 0, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            qo::vector<TrackedValue> v = make(5);
            ASSERT_EQ(v.capacity(), 8);
            std::vector<int> expected = values(v);
            if (c.otherSize < 0) {
                v.append(v);
                expected.insert(expected.end(), expected.begin(), expected.end());
            } else {
                const qo::vector<TrackedValue> other = make(c.otherSize);
                v.append(other);
                for (int i = 0; i < c.otherSize; ++i)
                    expected.push_back(i);
            }
            EXPECT_EQ(values(v), expected);
            EXPECT_EQ(v.capacity(), c.capacity);
            EXPECT_EQ(TrackedValue::sm_live, v.size());
        }
        EXPECT_EQ(TrackedValue::sm_live, 0);
    }
}

// Pointer elements stored through the engine itself, as an untyped caller does:
// the slots must follow the same growth and shifting as typed elements.
TEST_F(VectorTest, EngineStoresPointersInRawSlots)
{
    static const qo::VectorImpl::TypeUtil kPointers = {
        &qo::copy_construct_impl<void*>, &qo::copy_construct_range_impl<void*>, nullptr, nullptr,
        &qo::subtract_pointers<sizeof(void*)>, static_cast<int>(sizeof(void*))};
    qo::VectorImpl v;
    v.initialize(0, static_cast<qo::VectorImpl::ConstructRangeFn>(nullptr), &kPointers);
    int cells[31];
    for (int i = 1; i < 21; ++i)
        v.appendAndAssignPtr(&cells[i]);
    // The engine stored the first twenty pointers itself; these ten are written by the caller into
    // the slot handed back, which must happen before another append can move the storage.
    for (int i = 21; i < 31; ++i)
        *static_cast<void**>(v.appendAndReturnPtr()) = &cells[i];
    *static_cast<void**>(v.insert(v.element(0))) = &cells[0];
    // The insert at the front moved thirty slots up by one, so slot i now holds the address of
    // cell i.
    ASSERT_EQ(v.size(), 31);
    EXPECT_EQ(v.capacity(), 32);
    for (int i = 0; i < 31; ++i)
        ASSERT_EQ(*static_cast<void**>(v.element(i)), &cells[i]) << "at " << i;
}

TEST_F(VectorTest, NewPlainNumbersAreZero)
{
    qo::vector<double> v(3);
    v.setSize(20);
    for (double d : v)
        EXPECT_EQ(d, 0.0);
}

// The value is an element of the vector that is about to move its storage.
TEST_F(VectorTest, OwnElementSurvivesGrowth)
{
    struct Case
    {
        const char* name;
        std::function<void(qo::vector<TrackedValue>&)> op;
        std::vector<int> expected;
    };
    // The arguments refer into the vector itself, so the value must be taken before elements shift
    // or storage is released. In the third case a read after the shift would find 4 in slot 5
    // instead of 5. The last case needs no growth, but must keep its source range alive while
    // replacing the contents.
    const Case cases[] = {
        {"append first", [](qo::vector<TrackedValue>& v) { v.append(v[0]); },
         {0, 1, 2, 3, 4, 5, 6, 7, 0}},
        {"append last", [](qo::vector<TrackedValue>& v) { v.push_back(v.back()); },
         {0, 1, 2, 3, 4, 5, 6, 7, 7}},
        {"insert a later element before it", [](qo::vector<TrackedValue>& v) { v.insert(v.begin() + 2, v[5]); },
         {0, 1, 5, 2, 3, 4, 5, 6, 7}},
        {"insert an earlier element after it", [](qo::vector<TrackedValue>& v) { v.insert(v.begin() + 6, v[1]); },
         {0, 1, 2, 3, 4, 5, 1, 6, 7}},
        {"append the whole vector", [](qo::vector<TrackedValue>& v) { v.append(v); },
         {0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7}},
        {"assign part of itself", [](qo::vector<TrackedValue>& v) { v.assign(v.begin() + 5, v.end()); },
         {5, 6, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            qo::vector<TrackedValue> v = make(8);
            ASSERT_EQ(v.capacity(), 8);
            c.op(v);
            EXPECT_EQ(values(v), c.expected);
            EXPECT_EQ(TrackedValue::sm_live, v.size());
        }
        EXPECT_EQ(TrackedValue::sm_live, 0);
    }
}

TEST_F(VectorTest, EraseAndInsertKeepOrderAndDestroyOnce)
{
    qo::vector<TrackedValue> v = make(10);
    // From 0 to 9, this drops 2 and returns the slot now holding 3.
    TrackedValue* next = v.erase(v.begin() + 2);
    EXPECT_EQ(next->value(), 3);
    // Counted in the shortened vector: slots 4 to 6 hold 5, 6 and 7, and 8 moves up behind 4.
    // Removing the 9 afterwards leaves 0, 1, 3, 4, 8 between the two inserts.
    next = v.erase(v.begin() + 4, v.begin() + 7);
    EXPECT_EQ(next->value(), 8);
    v.eraseBack();
    v.insert(v.begin(), TrackedValue(42));
    v.insert(v.end(), TrackedValue(43));
    EXPECT_EQ(values(v), (std::vector<int>{42, 0, 1, 3, 4, 8, 43}));
    EXPECT_EQ(TrackedValue::sm_live, 7);
}

TEST_F(VectorTest, CopiesAreDeepAndIndependent)
{
    qo::vector<TrackedValue> a = make(5);
    qo::vector<TrackedValue> b(a);
    qo::vector<TrackedValue> c;
    c = a;
    // Self-assignment must not clear the elements it is about to copy.
    c = c;
    // Changed after copying, so storage shared with b or c would show up as a 99 there.
    a[0] = TrackedValue(99);
    EXPECT_EQ(values(b), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(values(c), (std::vector<int>{0, 1, 2, 3, 4}));
    qo::vector<TrackedValue> moved(std::move(b));
    EXPECT_TRUE(b.empty());
    EXPECT_EQ(moved.size(), 5);
    moved.swap(a);
    EXPECT_EQ(moved[0].value(), 99);
    // Five each in a, c and moved; b has none left after the move.
    EXPECT_EQ(TrackedValue::sm_live, 15);
}

// A copy that throws leaves the vector as it was and leaks nothing.
TEST_F(VectorTest, ThrowingCopyLeavesVectorIntact)
{
    struct Case
    {
        const char* name;
        int copiesBeforeThrow;
        std::function<void(qo::vector<TrackedValue>&)> op;
    };
    const TrackedValue extra(7);
    const Case cases[] = {
        {"append into full storage", 0, [&](qo::vector<TrackedValue>& v) { v.append(extra); }},
        {"insert in the middle", 0, [&](qo::vector<TrackedValue>& v) { v.insert(v.begin() + 3, extra); }},
        {"copy construction part way", 3, [](qo::vector<TrackedValue>& v) { qo::vector<TrackedValue> c(v); }},
        {"assignment part way", 4, [](qo::vector<TrackedValue>& v) {
             qo::vector<TrackedValue> c;
             c = v;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qo::vector<TrackedValue> v = make(8);
        // Armed only after v is built, and switched off before the next make(), so just the tested
        // operation can throw.
        TrackedValue::sm_copiesUntilThrow = c.copiesBeforeThrow;
        EXPECT_THROW(c.op(v), std::runtime_error);
        TrackedValue::sm_copiesUntilThrow = -1;
        EXPECT_EQ(values(v), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
        // Eight in v plus extra. Elements already copied into a half-built c must have been
        // destroyed.
        EXPECT_EQ(TrackedValue::sm_live, 9);
    }
}

struct Counted : qo::ReferenceCount
{
};

TEST_F(VectorTest, ReferencesAreCountedThroughCopiesAndErasure)
{
    qo::Reference<Counted> object(new Counted);
    {
        qo::vector<qo::Reference<Counted> > v;
        for (int i = 0; i < 20; ++i)
            v.append(object);
        EXPECT_EQ(object->refCount(), 21);
        qo::vector<qo::Reference<Counted> > copy(v);
        EXPECT_EQ(object->refCount(), 41);
        // Ten and then one more reference go, from 41 to 30; clearing v drops its twenty, leaving
        // the nine in copy and object itself.
        copy.erase(copy.begin(), copy.begin() + 10);
        copy.eraseBack();
        EXPECT_EQ(object->refCount(), 30);
        v.clear();
        EXPECT_EQ(object->refCount(), 10);
    }
    EXPECT_EQ(object->refCount(), 1);
}

} // namespace
