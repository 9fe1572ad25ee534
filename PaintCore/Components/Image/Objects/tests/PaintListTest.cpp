/*
 * Checks PaintList, an array with a movable gap whose capacity follows allocation size classes.
 * Small cases fix the growth steps and the handling of bad positions, and a long random run
 * compares the list with a std::vector. The elements are pointers into local arrays, so each has
 * an identity that shows where it ended up.
 */
#include "PaintList.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Reads through operator[], so the result is the logical order, wherever the gap currently lies.
std::vector<int*> contents(const PaintList<int*>& list)
{
    std::vector<int*> out;
    for (int i = 0; i < list.count(); ++i)
        out.push_back(list[i]);
    return out;
}

TEST(PaintList, BestNewCountFollowsTheAllocationClasses)
{
    struct Case { const char* name; int n; unsigned size; int expected; };
    // The expected classes are powers of two less 16 bytes: 48, 112, 240 and so on. Five pointers
    // take 40 bytes and fit 48, giving 6; six take exactly 48 and move on to 112, giving 14. In
    // the last case 2^29 * 8 is 2^32, which would wrap to 0 in 32 bits.
    const Case cases[] = {
        {"empty", 0, 8, 6},
        {"one pointer", 1, 8, 6},
        {"five pointers", 5, 8, 6},
        {"48 bytes is not above 48", 6, 8, 14},
        {"next class", 14, 8, 30},
        {"4-byte elements", 1, 4, 12},
        {"just under the largest class", 8388605, 8, 8388606},
        {"past the largest class: n itself", 8388606, 8, 8388606},
        {"product past 4 GiB is not taken as small", 1 << 29, 8, 1 << 29},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ListImpl_best_new_count(c.n, c.size), c.expected);
    }
}

TEST(PaintList, InsertGrowsAFullListAndKeepsItsOrder)
{
    int v[8];
    PaintList<int*> list(ListImpl_best_new_count(5, sizeof(int*)));
    for (int i = 0; i < 6; ++i)
        list.insert(list.count(), &v[i]);
    EXPECT_EQ(list.capacity(), 6);

    // The seventh element finds the list full, so growth and a middle insertion happen in one
    // call.
    list.insert(2, &v[6]);
    EXPECT_EQ(list.capacity(), 14);
    EXPECT_EQ(contents(list), (std::vector<int*>{&v[0], &v[1], &v[6], &v[2], &v[3], &v[4], &v[5]}));
}

TEST(PaintList, InsertOutsideTheListInsertsNothing)
{
    struct Case { const char* name; int pos; };
    // With six elements, position 6 would still be an append; 7 is the first one refused.
    const Case cases[] = {{"past the count", 7}, {"negative", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int v[7];
        PaintList<int*> list(6);
        for (int i = 0; i < 6; ++i)
            list.insert(i, &v[i]);
        list.insert(c.pos, &v[6]);
        EXPECT_EQ(list.count(), 6);
        EXPECT_EQ(list.capacity(), 14);   // the growth stays
        EXPECT_EQ(list.find(&v[6]), -1);
    }
}

// Random inserts and removals anywhere must read back like a plain vector,
// whichever way the gap has to travel.
TEST(PaintList, MatchesAPlainSequenceUnderRandomEdits)
{
    // The fixed seed makes a failing step repeatable.
    std::mt19937 random(12345);
    std::vector<int> values(4000);
    std::vector<int*> model;
    PaintList<int*> list;
    for (int step = 0; step < 4000; ++step) {
        // About two insertions for each removal, so the list keeps growing and passes through
        // several capacities.
        const bool insert = model.empty() || random() % 3 != 0;
        if (insert) {
            const int pos = static_cast<int>(random() % (model.size() + 1));
            model.insert(model.begin() + pos, &values[step]);
            list.insert(pos, &values[step]);
        } else {
            const int pos = static_cast<int>(random() % model.size());
            model.erase(model.begin() + pos);
            list.remove(pos);
        }
        ASSERT_EQ(list.count(), static_cast<int>(model.size())) << "step " << step;
        // A full comparison costs time in proportion to the length, so it runs only now and then;
        // the count is checked at each step.
        if (step % 97 == 0) {
            ASSERT_EQ(contents(list), model) << "step " << step;
        }
    }
    EXPECT_EQ(contents(list), model);

    const PaintList<int*> copy(list);
    EXPECT_EQ(contents(copy), model);
    // The copy's capacity is worked out from the count, not taken over from the source.
    EXPECT_EQ(copy.capacity(), ListImpl_best_new_count(list.count(), sizeof(int*)));
}

TEST(PaintList, CopyOfAnEmptyListHasNoStorage)
{
    // The source has room for six but holds nothing, and the copy must not allocate for it.
    const PaintList<int*> empty(6);
    const PaintList<int*> copy(empty);
    EXPECT_EQ(copy.count(), 0);
    EXPECT_EQ(copy.capacity(), 0);
}

TEST(PaintListDeathTest, AccessOutsideTheListEndsTheProcess)
{
    int v = 0;
    PaintList<int*> list;
    list.insert(0, &v);
    // With one element, index 1 is the first outside. The statement runs in a child process, so
    // this one carries on to the next check.
    EXPECT_DEATH(list[1], "internal error: list index 1 out of range");
    EXPECT_DEATH(list[-1], "internal error: list index -1 out of range");
}

} // namespace
