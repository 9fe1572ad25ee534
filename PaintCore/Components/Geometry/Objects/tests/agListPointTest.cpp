/*
 * Exercises the linked list of objects and the point: indexing, the cursor, ownership by links,
 * checking, boxes, sizes, copying, comparing and printing. The links form a ring entered at link0,
 * while link is a cursor that decides where the next insertion, removal or step of a walk takes
 * place. Several tests therefore set the cursor by hand before a call. Others damage a field on
 * purpose and must put it back before the object is deleted.
 */
#include "agCountingHooks.h"
#include "agGeometry.h"
#include "agTestSeams.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A list of 1-D points 0, 1, .., n - 1, owned by their links.
class agListFixture : public testing::Test
{
protected:
    // Adding leaves the cursor on the new link and the next link goes in after it, so the points
    // end up in rising order. A failed ASSERT leaves fill but not the test that called it.
    void fill(int n)
    {
        list = static_cast<ag_list*>(ag_create(AG_LIST_ID));
        // The last argument, 1, makes the link own its point; with 0 it would only borrow it.
        for (int i = 0; i < n; ++i) {
            points.push_back(agMakePoint({double(i)}));
            ASSERT_EQ(ag_add_link(list, points.back(), 1), 0);
        }
    }
    void TearDown() override { ag_delete(&list); }
    // Reads through the result of ag_index unchecked, so the list must not be empty.
    double valueAt(int n) { return static_cast<ag_point*>(ag_index(list, n))->array[0]; }

    ag_list* list = nullptr;
    // Kept for comparing addresses. The links own the points, so nothing here is to be deleted.
    std::vector<ag_point*> points;
};

TEST_F(agListFixture, Index)
{
    fill(4);
    struct Case
    {
        // Indices wrap round the ring in both directions. With four links, 9 is 9 - 2 * 4 = 1, and
        // -5 is -5 + 2 * 4 = 3.
        int n;
        double value;
    } cases[] = {{0, 0}, {1, 1}, {3, 3}, {-1, 3}, {-3, 1}, {4, 0}, {-4, 0}, {5, 1}, {-5, 3}, {9, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(valueAt(c.n), c.value) << "index " << c.n;
    EXPECT_EQ(ag_count(list), 4);
    EXPECT_EQ(ag_dim(list), 1);
    // With no links there is nothing to wrap round, so index 0 gives null.
    ag_list* empty = static_cast<ag_list*>(ag_create(AG_LIST_ID));
    EXPECT_EQ(ag_index(empty, 0), nullptr);
    ag_delete(&empty);
}

TEST_F(agListFixture, CursorAddAndDelete)
{
    fill(3);
    EXPECT_EQ(list->link->ob, points[2]) << "the new link is the cursor";
    list->link = nullptr;
    ag_point* appended = agMakePoint({7});
    ASSERT_EQ(ag_add_link(list, appended, 1), 0);
    EXPECT_EQ(valueAt(-1), 7) << "a cleared cursor appends at the end";

    // The ring now holds 0, 1, 2, 7. Removing 1 puts the cursor on 2. Removing 0, which is link0,
    // makes 2 the new start, and two more removals take 2 and 7 and clear both pointers.
    list->link = list->link0->next;  // at 1
    ASSERT_EQ(ag_del_link(list), 0);
    EXPECT_EQ(list->length, 3);
    EXPECT_EQ(static_cast<ag_point*>(list->link->ob)->array[0], 2) << "the cursor moves on";
    list->link = list->link0;
    ASSERT_EQ(ag_del_link(list), 0);
    EXPECT_EQ(static_cast<ag_point*>(list->link0->ob)->array[0], 2) << "link0 moves on with it";
    ASSERT_EQ(ag_del_link(list), 0);
    ASSERT_EQ(ag_del_link(list), 0);
    EXPECT_EQ(list->length, 0);
    EXPECT_EQ(list->link0, nullptr);
    EXPECT_EQ(list->link, nullptr);
    // Removing from an empty list counts as success; a null list is the error.
    EXPECT_EQ(ag_del_link(list), 0) << "one more removal";
    EXPECT_EQ(ag_del_link(nullptr), -1);
    EXPECT_EQ(ag_add_link(nullptr, nullptr, 0), -1);
}

TEST_F(agListFixture, WalkingVisitsEachOnceAndReturns)
{
    fill(5);
    // ag_ob_list returns the object at the cursor and then moves the cursor on, so the first value
    // is 2 and after 4 the ring leads back to 0. As many calls as there are links bring the cursor
    // back to its start.
    list->link = list->link0->next->next;  // start at 2
    ag_link* start = list->link;
    std::vector<double> seen;
    for (int i = 0; i < list->length; ++i)
        seen.push_back(static_cast<ag_point*>(ag_ob_list(list))->array[0]);
    EXPECT_EQ(seen, std::vector<double>({2, 3, 4, 0, 1}));
    EXPECT_EQ(list->link, start);
    // Without a cursor the walk has no place to begin and gives null, although the list still has
    // links.
    list->link = nullptr;
    EXPECT_EQ(ag_ob_list(list), nullptr);
    EXPECT_EQ(ag_ob_list(nullptr), nullptr);
}

// Transforms never change objects a list only borrows: the list takes copies.
TEST(agList, ScalingBorrowedObjectsScalesCopies)
{
    // Declared before anything is made, so the final count takes in the points, the list, its
    // links and the copies.
    agCountingHooks hooks;
    ag_point* a = agMakePoint({1, 1});
    ag_point* b = agMakePoint({2, 4});
    ag_list* list = static_cast<ag_list*>(ag_create(AG_LIST_ID));
    ag_add_link(list, a, 0);
    ag_add_link(list, b, 0);
    const double centre[2] = {0, 0};
    EXPECT_EQ(ag_scale(list, centre, 2.0), 0);
    EXPECT_EQ(a->array[0], 1);
    EXPECT_EQ(b->array[1], 4);
    auto* first = static_cast<ag_point*>(ag_index(list, 0));
    EXPECT_NE(first, a);
    EXPECT_EQ(first->array[0], 2);
    EXPECT_EQ(static_cast<ag_point*>(ag_index(list, 1))->array[1], 8);
    // The link turned from borrowing to owning when it took its copy. Deleting the list therefore
    // frees the copies, and a and b remain for the test to delete.
    EXPECT_EQ(list->link0->own, 1);
    ag_delete(&list);
    ag_delete(&a);
    ag_delete(&b);
    EXPECT_EQ(hooks.outstanding(), 0);
    EXPECT_TRUE(hooks.sizesMatched());
}

TEST_F(agListFixture, CheckCodes)
{
    fill(3);
    EXPECT_EQ(ag_check(list), 0);
    // spoil breaks one rule and mend undoes it, so the next case starts from an intact list and
    // TearDown can delete it. The codes are the numbers of the AG_LIST check messages. The broken
    // back link is set to the last link instead of null, because a null one has a code of its own,
    // 8. The bad object is a point whose own check fails.
    struct Case
    {
        const char* name;
        void (*spoil)(ag_list* list);
        void (*mend)(ag_list* list);
        int code;
    } cases[] = {
        {"length below 0", [](ag_list* l) { l->length = -1; }, [](ag_list* l) { l->length = 3; }, 2},
        {"length off", [](ag_list* l) { l->length = 4; }, [](ag_list* l) { l->length = 3; }, 11},
        {"broken back link", [](ag_list* l) { l->link0->next->prev = l->link0->prev; },
         [](ag_list* l) { l->link0->next->prev = l->link0; }, 9},
        {"bad object", [](ag_list* l) { static_cast<ag_point*>(l->link0->ob)->dim = -1; },
         [](ag_list* l) { static_cast<ag_point*>(l->link0->ob)->dim = 1; }, 6},
    };
    for (const Case& c : cases) {
        c.spoil(list);
        EXPECT_EQ(ag_check(list), c.code) << c.name;
        c.mend(list);
    }
    // This link lives on the stack, so the cursor must be moved back into the ring before the test
    // ends.
    ag_link stray = {};
    list->link = &stray;
    EXPECT_EQ(ag_check(list), 12) << "a cursor outside the ring";
    list->link = list->link0;
    EXPECT_EQ(ag_check(list), 0);
}

// A list whose links cannot all be removed keeps its record, and the caller's
// pointer to it, so that what the links hold stays reachable.
TEST_F(agListFixture, FailedDeleteKeepsTheRecord)
{
    fill(2);
    const int length = list->length;
    list->length = 0;  // disagrees with the ring: the links cannot be removed
    ag_list* kept = list;
    // The result is 0 even though the record was kept. What tells the caller is the pointer, which
    // is cleared only when the record is gone.
    EXPECT_EQ(ag_delete(&list), 0);
    EXPECT_EQ(list, kept);
    EXPECT_EQ(list->id, AG_LIST_ID);
    EXPECT_NE(list->link0, nullptr);
    // With the true length back, the links can be removed and the delete goes through.
    list->length = length;
    ag_delete(&list);
    EXPECT_EQ(list, nullptr);
}

TEST_F(agListFixture, BoxGrowsWithTheDimension)
{
    fill(2);
    ag_mmbox* box = ag_box(list);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->min[0], 0);
    EXPECT_EQ(box->max[0], 1);
    // Marks the box as out of date, so that the next request works it out again with the wider
    // point included.
    ASSERT_EQ(ag_boxdel(list), 0);
    EXPECT_EQ(ag_q_box_valid(list->box), 0);
    ag_point* wide = agMakePoint({-3, 5, 6});
    list->link = nullptr;
    ag_add_link(list, wide, 1);
    // In a ring the link before link0 is the last one, so this changes where the list starts
    // without touching the links.
    list->link0 = list->link0->prev;  // the 3-D point first
    EXPECT_EQ(ag_dim(list), 3);
    double min[3], max[3];
    // The 1-D points, 0 and 1, count for the first coordinate alone: its range over -3, 0 and 1 is
    // -3 to 1. The other two coordinates come from the wide point.
    ASSERT_EQ(ag_box_get(list, min, max), 0);
    EXPECT_EQ(min[0], -3);
    EXPECT_EQ(max[0], 1);
    EXPECT_EQ(max[2], 6);
    // A point takes 24 bytes, 8 for each coordinate and 16 for its box. That makes 40 + 96 + 2 *
    // 48 + 64 = 296; the list's own box is not in the sum. The figures assume 8-byte pointers.
    EXPECT_EQ(ag_size(list), 40 + 3 * 32 + (24 + 8 + 16) * 2 + (24 + 24 + 16))
        << "the record, the links and the points with their boxes";
}

TEST(agList, CopyPrintAndCompare)
{
    ag_list* list = static_cast<ag_list*>(ag_create(AG_LIST_ID));
    ag_add_link(list, agMakePoint({1.5, 2}), 1);
    ag_list* copy = static_cast<ag_list*>(ag_copy(list));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(ag_compare(list, copy), 0);
    // The copy has objects of its own, and lists are compared by the values of their objects, not
    // by address. That is why changing one coordinate of the copy is enough for 502.
    EXPECT_NE(copy->link0->ob, list->link0->ob);
    static_cast<ag_point*>(copy->link0->ob)->array[0] = 9;
    EXPECT_EQ(ag_compare(list, copy), 502);

    agPrintCapture printed;
    EXPECT_EQ(ag_print(list, 1), 0);
    EXPECT_EQ(printed.text(), "CLASS: AG_LIST\nThe list has 1 links and dimension 2.\n");
    printed.clear();
    EXPECT_EQ(ag_print(list, 0), 0);
    EXPECT_EQ(printed.text(), "CLASS: AG_LIST\n");
    printed.clear();
    EXPECT_EQ(ag_print(list, 2), 0);
    // The rest of the text holds addresses that differ from run to run, so just the beginning is
    // compared: rfind with position 0 gives 0 only if the text starts with the pattern.
    EXPECT_EQ(printed.text().rfind("CLASS: AG_LIST\nThe list has 1 links and dimension 2.\nList 0 CLASS: AG_POINT\n"
                                   "point pointer: ", 0),
              0u)
        << printed.text();

    // From here on requests for memory are refused. Both calls must fail and leave nothing
    // allocated, which is read before the two lists made earlier are deleted.
    agCountingHooks refusing(true);
    EXPECT_EQ(ag_copy(list), nullptr);
    EXPECT_EQ(ag_add_link(list, nullptr, 0), -1) << "no link to be had";
    EXPECT_EQ(refusing.outstanding(), 0);
    ag_delete(&list);
    ag_delete(&copy);
}

TEST(agPoint, CheckCompareCopyAndSize)
{
    ag_point* point = agMakePoint({1, 2, 3});
    EXPECT_EQ(ag_check(point), 0);
    EXPECT_EQ(ag_size(point), 24 + 24);
    EXPECT_EQ(ag_count(point), 3);
    ag_mmbox* box = ag_box(point);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->min, point->array) << "the box is the coordinates";
    EXPECT_EQ(ag_size(point), 24 + 24 + 16);
    // Since the box of a point is its coordinates, it cannot be set separately.
    EXPECT_EQ(ag_box_set(point, point->array, point->array), -1);
    double min[3];
    // Either end can be left out: a null max is skipped and min is still filled.
    EXPECT_EQ(ag_box_get(point, min, nullptr), 0);
    EXPECT_EQ(min[2], 3);

    ag_point* copy = static_cast<ag_point*>(ag_copy(point));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->array, point->array);
    ASSERT_NE(copy->box, nullptr);
    // The box of the copy must refer to the copy's own array. If it referred to the original's, it
    // would dangle once the original was deleted.
    EXPECT_EQ(copy->box->min, copy->array);
    EXPECT_EQ(ag_compare(point, copy), 0);
    copy->array[1] += 1e-6;
    EXPECT_EQ(ag_compare(point, copy), 504);
    ag_point* flat = agMakePoint({1, 2});
    EXPECT_EQ(ag_compare(point, flat), 501);
    EXPECT_EQ(ag_display(point), -1);

    // A dimension of 0 goes with no array, so dim 0 with an array is code 4, and dim 3 without one
    // is code 3. Both fields are restored before the delete, as the saved pointer is the sole way
    // back to the coordinates.
    point->dim = 0;
    EXPECT_EQ(ag_check(point), 4);
    point->dim = 3;
    double* saved = point->array;
    point->array = nullptr;
    EXPECT_EQ(ag_check(point), 3);
    EXPECT_EQ(ag_copy(point), nullptr) << "a malformed point";
    point->array = saved;
    ag_delete(&point);
    ag_delete(&copy);
    ag_delete(&flat);
}

TEST(agPoint, PrintForm)
{
    ag_point* point = agMakePoint({1.5, -2});
    agPrintCapture printed;
    EXPECT_EQ(ag_print(point, 2), 0);
    char expected[512];
    // The expected text is formatted at run time because it holds the addresses of this point, and
    // because the form of %p, null included, depends on the C library. The box is null as none has
    // been asked for yet.
    std::snprintf(expected, sizeof expected,
                  "CLASS: AG_POINT\npoint pointer: %p\n->dim          2\n->array        %p\n->box          %p\n"
                  "bounding box is NULL\n( 1.5 -2 )\n",
                  static_cast<void*>(point), static_cast<void*>(point->array), nullptr);
    EXPECT_EQ(printed.text(), expected);
    ag_delete(&point);
}

} // namespace
