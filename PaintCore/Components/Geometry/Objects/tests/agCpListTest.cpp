/*
 * Exercises point lists and lists of point lists through the general object calls: building,
 * checking, comparing, copying, moving, boxing, printing and streaming. Helpers build a list from
 * flat coordinates, read them back, gather lists into a list of lists and turn an object into
 * bytes. Several tests damage a list on purpose, look for the code this must give, and then repair
 * it, because the list has to be whole again when it is deleted. Counting hooks confirm in several
 * places that no memory stays behind, even after a refused stream.
 */
#include "agCountingHooks.h"
#include "agGeometry.h"
#include "agTestSeams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A point list holding the points given, each of dim coordinates.
ag_cp_list* pointList(int dim, std::vector<double> coordinates)
{
    // The number of coordinates should be a multiple of dim, as a remainder is dropped. The same
    // four numbers make two points in the plane but four points of dimension 1.
    const int n = int(coordinates.size()) / dim;
    ag_cp_list* list = ag_bld_cpl(nullptr, nullptr, n, dim);
    int k = 0;
    for (ag_cpoint* p = list->cp1; p; p = p->next)
        for (int i = 0; i < dim; ++i)
            p->point[i] = coordinates[k++];
    return list;
}

std::vector<double> coordinatesOf(const ag_cp_list* list)
{
    std::vector<double> all;
    // Follows the links and not the stored n, so the result shows what the chain really holds.
    for (const ag_cpoint* p = list->cp1; p; p = p->next)
        all.insert(all.end(), p->point, p->point + list->dim);
    return all;
}

TEST(agCpList, BuiltWithTheMarker)
{
    agCountingHooks hooks;
    ag_cp_list* list = ag_bld_cpl(nullptr, nullptr, 3, 2);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->n, 3);
    EXPECT_EQ(list->dim, 2);
    // New points come filled with 999 in each coordinate: three points of two coordinates give six
    // of them.
    EXPECT_EQ(coordinatesOf(list), std::vector<double>(6, 999.0));
    EXPECT_EQ(list->cp1->prev, nullptr);
    EXPECT_EQ(list->cpn->next, nullptr);
    EXPECT_EQ(list->cp1->next->next, list->cpn);
    EXPECT_EQ(list->box, nullptr);
    EXPECT_EQ(ag_check(list), 0);
    // The first argument is the list that is to follow the new one. With dimension 0 the points
    // exist but have no coordinate array.
    ag_cp_list* noCoordinates = ag_bld_cpl(list, nullptr, 2, 0);
    EXPECT_EQ(noCoordinates->cp1->point, nullptr);
    EXPECT_EQ(list->prev, noCoordinates) << "chained before the given list";
    EXPECT_EQ(noCoordinates->next, list);
    ag_db_cpl(&noCoordinates);
    EXPECT_EQ(list->prev, nullptr) << "deleting a list joins its neighbours";
    ag_db_cpl(&list);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(hooks.outstanding(), 0);
    EXPECT_TRUE(hooks.sizesMatched());
    // Both a negative number of points and a dimension one above the limit are refused with null.
    EXPECT_EQ(ag_bld_cpl(nullptr, nullptr, -1, 2), nullptr);
    EXPECT_EQ(ag_bld_cpl(nullptr, nullptr, 1, AG_MAX_DIM + 1), nullptr);
}

TEST(agCpList, Check)
{
    struct Case
    {
        const char* name;
        // Changes only fields of the list itself and leaves the points' links alone, which is what
        // makes the repair below possible.
        void (*damage)(ag_cp_list*);
        int check;
    } cases[] = {
        {"sound", [](ag_cp_list*) {}, 0},
        {"n 3 with two points", [](ag_cp_list* l) { l->cpn = l->cp1->next; l->n = 3; }, 4},
        {"n 0 with a first point", [](ag_cp_list* l) { l->n = 0; l->cpn = nullptr; }, 7},
        {"n 0 with a last point", [](ag_cp_list* l) { l->n = 0; l->cp1 = nullptr; }, 8},
        {"negative dimension", [](ag_cp_list* l) { l->dim = -1; }, 2},
        {"negative n", [](ag_cp_list* l) { l->n = -2; }, 3},
        {"no first point", [](ag_cp_list* l) { l->cp1 = nullptr; }, 10},
        {"no last point", [](ag_cp_list* l) { l->cpn = nullptr; }, 11},
        {"a point before the first", [](ag_cp_list* l) { l->cp1 = l->cpn; l->n = 1; }, 5},
        {"a point after the last", [](ag_cp_list* l) { l->cpn = l->cp1; l->n = 1; }, 6},
    };
    for (const Case& c : cases) {
        ag_cp_list* list = pointList(2, {0, 0, 1, 1});
        // Kept because some of the damage clears or moves the list's own pointer to its first
        // point.
        ag_cpoint* cp1 = list->cp1;
        const int n = list->n;
        c.damage(list);
        EXPECT_EQ(ag_check(list), c.check) << c.name;
        {
            agPrintCapture printed;
            // The printing check answers 100 for a fault, whatever its code, and has to print the
            // message that belongs to the code.
            EXPECT_EQ(ag_get_class_record(AG_CP_LIST_ID)->check_print(list, 0), c.check ? 100 : 0) << c.name;
            if (c.check) {
                EXPECT_NE(printed.text().find(ag_message(list, c.check)), std::string::npos) << c.name;
            }
        }
        // Undoes the damage so that ag_delete finds both points and the right dimension; the last
        // point is simply the second, as the list started with two.
        list->cp1 = cp1;
        list->cpn = cp1->next;
        list->n = n;
        list->dim = 2;
        ag_delete(&list);
    }
}

TEST(agCpList, MessagesWordForWord)
{
    // Two empty objects are enough here, as the cases pick a message by class and number only.
    // Numbers from 501 are the results of ag_compare, and their texts count from 1 again, so 501
    // starts with "1:". An unknown number gets a sentence that ends in a newline.
    ag_cp_list* points = ag_bld_cpl(nullptr, nullptr, 0, 1);
    auto* lists = static_cast<ag_cpl_list*>(ag_create(AG_CPL_LIST_ID));
    struct Case
    {
        const ag_ob* ob;
        int number;
        const char* text;
    } cases[] = {
        {points, 1, "1: The AG_CP_LIST object class record is corrupt."},
        {points, 2, "2: ->dim < 0"},
        {points, 3, "3: ->n < 0"},
        {points, 4, "4: ->n != number of cpoints in list"},
        {points, 5, "5: ->cp1->prev is not NULL"},
        {points, 6, "6: ->cpn->next is not NULL"},
        {points, 7, "7: ->n is zero and ->cp1 is not NULL"},
        {points, 8, "8: ->n is zero and ->cpn is not NULL"},
        {points, 9, "9: ->box is incorrectly set"},
        {points, 10, "10: ->n > 0 and ->cp1 is NULL"},
        {points, 11, "11: ->n > 0 and ->cpn is NULL"},
        {points, 12, "No AG_CP_LIST message for number 12.\n"},
        {points, 501, "1: Different dimensions."},
        {points, 502, "2: Different number of points"},
        {points, 503, "3: Points have different values"},
        {points, 504, "4: NULL cpoint found"},
        {points, 505, "5: Different bounding boxes"},
        {points, 506, "No AG_CP_LIST message for number 506.\n"},
        {lists, 1, "1: The AG_CPL_LIST object class record is corrupt."},
        {lists, 2, "2: ->n < 0"},
        {lists, 3, "3: ->n == 0 but ->cpl1 != NULL"},
        {lists, 4, "4: ->n == 0 but ->cpln != NULL"},
        {lists, 5, "5: fewer than ->n AG_CP_LISTs in list"},
        {lists, 6, "6: there is a bad AG_CPOINT in the list"},
        {lists, 7, "7: ->cpl1->prev != NULL"},
        {lists, 8, "8: ->cpln->next != NULL"},
        {lists, 9, "9: the n-th AG_CP_LIST != ->cpln"},
        {lists, 10, "No AG_CPL_LIST message for number 10.\n"},
        {lists, 501, "1: Different values of ->n"},
        {lists, 502, "2: Different AG_CP_LISTS the AG_CPL_LISTs"},
        {lists, 503, "3: The first list has fewer than ->n AG_CP_LISTs"},
        {lists, 504, "4: The second list has fewer than ->n AG_CP_LISTs"},
        {lists, 505, "No AG_CPL_LIST message for number 505.\n"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(ag_message(c.ob, c.number), c.text) << ag_name(unsigned(c.ob->id)) << " " << c.number;
    ag_delete(&points);
    ag_delete(&lists);
}

TEST(agCpList, Compare)
{
    ag_cp_list* a = pointList(2, {0, 0, 1, 2});
    // The list of dimension 1 also has four points against two, yet the answer is 501: the
    // dimension is judged before the number of points.
    struct Case
    {
        const char* name;
        ag_cp_list* b;
        int result;
    } cases[] = {
        {"equal", pointList(2, {0, 0, 1, 2}), 0},
        {"dimensions", pointList(1, {0, 0, 1, 2}), 501},
        {"counts", pointList(2, {0, 0, 1, 2, 3, 4}), 502},
        {"values", pointList(2, {0, 0, 1, 2.5}), 503},
    };
    // Taken by reference, since ag_delete needs the pointer itself.
    for (Case& c : cases) {
        EXPECT_EQ(ag_compare(a, c.b), c.result) << c.name;
        ag_delete(&c.b);
    }
    ag_cp_list* short_ = pointList(2, {0, 0, 1, 2});
    ag_cpoint* second = short_->cp1->next;
    // The stored n still says 2, so the counts agree and the missing point is met only while
    // walking the chain.
    short_->cp1->next = nullptr;
    EXPECT_EQ(ag_compare(a, short_), 504) << "a chain that ends early";
    // Linked again so that the deletion reaches the second point too.
    short_->cp1->next = second;
    ag_delete(&short_);
    ag_delete(&a);
}

TEST(agCpList, WidestPair)
{
    // The points are taken two by two: the first pair is 1 apart, the second 5 apart, or 25
    // squared. The third point repeats the first, so the pointer returned tells which pair was
    // chosen.
    ag_cp_list* list = pointList(2, {0, 0, 1, 0, 0, 0, 3, 4});
    double* first = nullptr;
    double* second = nullptr;
    // The tolerance is compared with the squared distance: 25 passes for 20 and for 25 but not for
    // 30. The outputs point into the list, so they are good only as long as it lives.
    EXPECT_EQ(ag_cpl_max_rng(list, &first, &second, 20), 1);
    EXPECT_EQ(first, list->cp1->next->next->point) << "the second pair, 25 apart squared";
    EXPECT_EQ(second, list->cpn->point);
    EXPECT_EQ(ag_cpl_max_rng(list, &first, &second, 30), 0);
    EXPECT_EQ(ag_cpl_max_rng(list, &first, &second, 25), 1) << "at least the tolerance";
    ag_delete(&list);

    // Both pairs are 1 apart, and a later pair has to be wider to replace an earlier one.
    ag_cp_list* ties = pointList(1, {0, 1, 5, 6});
    EXPECT_EQ(ag_cpl_max_rng(ties, &first, &second, 0), 1);
    EXPECT_EQ(first, ties->cp1->point) << "the first pair on ties";

    ag_cp_list* three = pointList(2, {0, 0, 1, 0, 5, 5});
    // Cleared because they still point into the lists above; null afterwards proves that nothing
    // was stored.
    first = second = nullptr;
    EXPECT_EQ(ag_cpl_max_rng(three, &first, &second, 0), 0);
    EXPECT_EQ(first, nullptr) << "an odd number leaves the outputs";
    EXPECT_EQ(ag_cpl_max_rng(nullptr, &first, &second, 0), 0);
    ag_delete(&three);
    ag_delete(&ties);
}

TEST(agCpList, CopyBoxAndChanges)
{
    agCountingHooks hooks;
    ag_cp_list* list = pointList(2, {0, 0, 4, 1, -1, 3});
    // Asking for the box works it out from the points and leaves it with the list, where the
    // changes below act on it.
    const ag_mmbox* box = ag_box(list);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->min[0], -1.0);
    EXPECT_EQ(box->min[1], 0.0);
    EXPECT_EQ(box->max[0], 4.0);
    EXPECT_EQ(box->max[1], 3.0);
    ag_cp_list* copy = static_cast<ag_cp_list*>(ag_copy(list));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(ag_compare(list, copy), 0);
    EXPECT_EQ(copy->box, nullptr) << "the box is not copied";

    const double V[2] = {1, 1};
    // The copy was taken before this move, so it keeps the old coordinates for the checks further
    // down.
    EXPECT_EQ(ag_translate(list, V), 0);
    EXPECT_EQ(coordinatesOf(list), (std::vector<double>{1, 1, 5, 2, 0, 4}));
    EXPECT_EQ(list->box->min[0], 0.0) << "the box moves with the points";
    EXPECT_EQ(list->box->max[1], 4.0);
    const double centre[2] = {0, 0};
    // Doubling about the origin takes the box's upper x from 5 to 10 along with the points.
    EXPECT_EQ(ag_scale(list, centre, 2), 0);
    EXPECT_EQ(coordinatesOf(list), (std::vector<double>{2, 2, 10, 4, 0, 8}));
    EXPECT_EQ(list->box->max[0], 10.0);
    // A normal along x through the origin turns the sign of x and leaves y alone.
    const double N[2] = {1, 0};
    EXPECT_EQ(ag_mirror(list, centre, N), 0);
    EXPECT_EQ(coordinatesOf(list), (std::vector<double>{-2, 2, -10, 4, 0, 8}));
    EXPECT_EQ(ag_q_box_valid(list->box), 0) << "the mirror leaves the box to be recomputed";
    // The box was left invalid, so this call computes it afresh: the lowest x is now -10.
    EXPECT_EQ(ag_box(list)->min[0], -10.0);
    EXPECT_EQ(ag_translate(copy, V), 0) << "a list without a box moves all the same";
    double min[2], max[2];
    EXPECT_EQ(ag_box_get(copy, min, max), 0);
    EXPECT_EQ(max[0], 5.0);
    // The corners are stored as given, although the points of the copy do not reach that far.
    const double low[2] = {-7, -7}, high[2] = {7, 7};
    EXPECT_EQ(ag_box_set(copy, low, high), 0);
    EXPECT_EQ(copy->box->min[1], -7.0);

    // A list without points has nothing to move or to enclose, so these calls fail, while
    // displaying it still succeeds.
    ag_cp_list* empty = ag_bld_cpl(nullptr, nullptr, 0, 2);
    EXPECT_EQ(ag_translate(empty, V), -1);
    EXPECT_EQ(ag_box(empty), nullptr);
    EXPECT_EQ(ag_box_get(empty, min, max), -1);
    EXPECT_EQ(ag_display(empty), 0);
    // 56 bytes for the list, 24 for each of the three points with 16 for its two doubles, then 48
    // for the box that the list has by now: 224.
    EXPECT_EQ(ag_size(list), 56 + 3 * (24 + 16) + (16 + 2 * 16));
    ag_delete(&empty);
    ag_delete(&copy);
    ag_delete(&list);
    EXPECT_EQ(hooks.outstanding(), 0);
    EXPECT_TRUE(hooks.sizesMatched());
}

TEST(agCpList, PrintForm)
{
    ag_cp_list* list = pointList(2, {1, 2.5, -3, 4});
    agPrintCapture printed;
    EXPECT_EQ(ag_print(list, 0), 0);
    EXPECT_EQ(printed.text(), "CLASS: AG_CP_LIST\n");
    // Without this the second print would be appended to the first.
    printed.clear();
    EXPECT_EQ(ag_print(list, 2), 0);
    const std::string& text = printed.text();
    EXPECT_NE(text.find("->dim        2\n"), std::string::npos);
    EXPECT_NE(text.find("->n          2\n"), std::string::npos);
    EXPECT_NE(text.find("  1: ( 1 2.5 )\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  2: ( -3 4 )\n"), std::string::npos) << text;
    ag_delete(&list);
}

// A list of lists with the point lists given.
ag_cpl_list* listOfLists(std::vector<ag_cp_list*> members)
{
    auto* lists = static_cast<ag_cpl_list*>(ag_create(AG_CPL_LIST_ID));
    for (ag_cp_list* member : members)
        AGI_cpl_append(lists, member);
    return lists;
}

TEST(agCplList, CheckIndexAndBox)
{
    ag_cpl_list* lists =
        listOfLists({pointList(2, {0, 0, 1, 1}), pointList(3, {-1, 5, 2}), pointList(2, {4, -2})});
    EXPECT_EQ(ag_check(lists), 0);
    // The index starts at 0 and wraps around at both ends: among three lists, -1 is the last one
    // and 4 is the same as 1, the second.
    EXPECT_EQ(ag_index(lists, -1), lists->cpln);
    EXPECT_EQ(ag_index(lists, 4), lists->cpl1->next);
    // The largest dimension among the members, which here are 2, 3 and 2.
    EXPECT_EQ(ag_dim(lists), 3);
    EXPECT_EQ(ag_count(lists), 3);
    const ag_mmbox* box = ag_box(lists);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->min[0], -1.0);
    EXPECT_EQ(box->min[1], -2.0);
    EXPECT_EQ(box->max[0], 4.0);
    EXPECT_EQ(box->max[1], 5.0);
    EXPECT_EQ(box->min[2], 0.0) << "plane lists count as z = 0";
    EXPECT_EQ(box->max[2], 2.0);

    ag_cp_list* third = lists->cpln;
    // The third list is cut off by hand, and cpln is moved back so that the wrong count is the
    // fault reported.
    lists->cpl1->next->next = nullptr;
    lists->cpln = lists->cpl1->next;
    EXPECT_EQ(ag_check(lists), 5) << "n 3 and two lists";
    lists->cpl1->next->next = third;
    lists->cpln = third;
    ag_cp_list* last = lists->cpln;
    // The first list still has a follower, so rule 8 is broken as well; the mismatch with the n-th
    // list is what gets reported.
    lists->cpln = lists->cpl1;
    EXPECT_EQ(ag_check(lists), 9);
    lists->cpln = last;
    // Claims five points while holding one, which fails the member's own check and surfaces as
    // code 6.
    last->n = 5;
    EXPECT_EQ(ag_check(lists), 6) << "a bad member";
    last->n = 1;
    ag_delete(&lists);

    auto* empty = static_cast<ag_cpl_list*>(ag_create(AG_CPL_LIST_ID));
    EXPECT_EQ(ag_check(empty), 0);
    EXPECT_EQ(ag_index(empty, -1), nullptr);
    EXPECT_EQ(ag_box(empty), nullptr);
    empty->n = -1;
    EXPECT_EQ(ag_check(empty), 2);
    empty->n = 0;
    ag_delete(&empty);
}

TEST(agCplList, CompareCopyAndChanges)
{
    agCountingHooks hooks;
    ag_cpl_list* lists = listOfLists({pointList(2, {0, 0, 1, 1}), pointList(2, {4, -2})});
    // Worked out before the copy, because unlike a point list this class hands its box on to the
    // copy.
    ag_box(lists);
    auto* copy = static_cast<ag_cpl_list*>(ag_copy(lists));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(ag_compare(lists, copy), 0);
    EXPECT_NE(copy->cpl1, lists->cpl1);
    ASSERT_NE(copy->box, nullptr) << "a box present is copied";
    EXPECT_EQ(copy->box->max[0], 4.0);
    // Alters one coordinate of a member in the copy alone, which also shows that the two share no
    // points.
    copy->cpln->cp1->point[1] = 9;
    EXPECT_EQ(ag_compare(lists, copy), 502);
    ag_cpl_list* shorter = listOfLists({pointList(2, {0, 0, 1, 1})});
    EXPECT_EQ(ag_compare(lists, shorter), 501);

    // Two coordinates, as the lists lie in the plane, while their box has three: x goes from 4 to
    // 14 and z has nothing added.
    const double V[2] = {10, 0};
    EXPECT_EQ(ag_translate(lists, V), 0);
    EXPECT_EQ(lists->cpln->cp1->point[0], 14.0);
    EXPECT_EQ(lists->box->max[0], 14.0) << "the box moves in the lists' coordinates";
    EXPECT_EQ(lists->box->max[2], 0.0) << "and keeps the one they lack";
    ag_delete(&shorter);
    ag_delete(&copy);
    ag_delete(&lists);
    EXPECT_EQ(hooks.outstanding(), 0);
    EXPECT_TRUE(hooks.sizesMatched());
}

using Bytes = std::vector<std::uint8_t>;

Bytes written(ag_ob* ob)
{
    agMemoryStream out;
    // EXPECT and not ASSERT: GoogleTest's fatal checks work only in functions that return nothing.
    EXPECT_EQ(ag_write(ob, out.handle()), 0);
    return out.bytes();
}

TEST(agCpListStream, RoundTrips)
{
    agCountingHooks hooks;
    ag_cp_list* plain = pointList(3, {1, 2, 3, -4, 5.5, 6});
    ag_cp_list* boxed = pointList(1, {7, -8});
    ag_box(boxed);
    ag_cpl_list* lists = listOfLists({pointList(2, {0, 1, 2, 3}), pointList(1, {4})});
    ag_box(lists);
    // The element type is spelled out because the three pointers have different types and none
    // could be deduced.
    for (ag_ob* ob : std::initializer_list<ag_ob*>{plain, boxed, lists}) {
        const Bytes bytes = written(ob);
        agMemoryStream in(bytes);
        ag_ob* read = ag_read(in.handle());
        ASSERT_NE(read, nullptr) << ag_name(unsigned(ob->id));
        // The reader must stop exactly at the end of the object, or whatever follows it in a
        // stream would be misread.
        EXPECT_EQ(in.position(), bytes.size());
        EXPECT_EQ(written(read), bytes) << "byte for byte";
        EXPECT_EQ(ag_compare(ob, read), 0) << ag_name(unsigned(ob->id));
        EXPECT_EQ(ag_check(read), 0);
        ag_delete(&read);
    }
    ag_delete(&plain);
    ag_delete(&boxed);
    ag_delete(&lists);
    EXPECT_EQ(hooks.outstanding(), 0);
}

TEST(agCpListStream, Layout)
{
    ag_cp_list* list = pointList(1, {2});
    const Bytes bytes = written(list);
    const std::string name = "AG_CP_LIST";
    // The name's 10 characters and its zero byte, n, dim, one double and the int that stands for
    // the box: 31 bytes.
    ASSERT_EQ(bytes.size(), name.size() + 1 + 4 + 4 + 8 + 4);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + long(name.size())), name);
    const std::size_t at = name.size() + 1;
    EXPECT_EQ(Bytes(bytes.begin() + long(at), bytes.begin() + long(at) + 8), (Bytes{0, 0, 0, 1, 0, 0, 0, 1}))
        << "n, then dim, big-endian";
    EXPECT_EQ(bytes[at + 8], 0x40) << "2.0 big-endian";
    EXPECT_EQ(Bytes(bytes.end() - 4, bytes.end()), (Bytes{0, 0, 0, 0})) << "no box";
    list->dim = 0;
    agMemoryStream out;
    EXPECT_EQ(ag_write(list, out.handle()), -1) << "dimension 0 has no stream form";
    // Set back before the deletion, as the dimension tells how large the point's coordinate array
    // is.
    list->dim = 1;
    ag_delete(&list);
}

TEST(agCpListStream, RefusesAndClaimsAsTheDataArrives)
{
    const std::string name = "AG_CP_LIST";
    // Builds a stream by hand: the name, the ints with their highest byte first, a number of zero
    // doubles and a raw tail. The int 258 becomes 0, 0, 1, 2.
    auto stream = [&](std::vector<int> ints, int doubles, Bytes tail = {}) {
        Bytes bytes(name.begin(), name.end());
        bytes.push_back(0);
        for (int v : ints)
            for (int shift = 24; shift >= 0; shift -= 8)
                bytes.push_back(std::uint8_t(std::uint32_t(v) >> shift));
        bytes.insert(bytes.end(), std::size_t(doubles) * 8, 0);
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        return bytes;
    };
    // AG_MAX_COUNT itself is an allowed count, so the first case can fail only when the data runs
    // out. The last case announces a box of dimension 1, which needs 16 bytes, and supplies two.
    struct Case
    {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"a huge count and two points", stream({AG_MAX_COUNT, 1}, 2)},
        {"a count above the ceiling", stream({AG_MAX_COUNT + 1, 1}, 2)},
        {"a dimension above the ceiling", stream({1, AG_MAX_DIM + 1}, 30)},
        {"dimension 0", stream({0, 0, 0}, 0)},
        {"a box of another dimension", stream({1, 2}, 2, {0, 0, 0, 3})},
        {"cut in the box", stream({1, 1}, 1, {0, 0, 0, 1, 0, 0})},
    };
    for (const Case& c : cases) {
        // Fresh hooks for each case, so the bytes taken are those of one read.
        agCountingHooks hooks;
        agMemoryStream in(c.bytes);
        EXPECT_EQ(ag_read(in.handle()), nullptr) << c.name;
        // Ties memory to the length of the stream and not to the count it claims: the first case
        // has 35 bytes and may take at most 268.
        EXPECT_LE(hooks.bytesTaken(), 4 * c.bytes.size() + 128) << c.name;
        EXPECT_EQ(hooks.outstanding(), 0) << c.name;
    }
}

TEST(agCplListStream, MembersMustBePointLists)
{
    // An object that has a stream form of its own but is not a point list.
    ag_list* intruder = static_cast<ag_list*>(ag_create(AG_LIST_ID));
    const Bytes member = written(intruder);
    ag_delete(&intruder);
    const std::string name = "AG_CPL_LIST";
    Bytes bytes(name.begin(), name.end());
    bytes.push_back(0);
    bytes.insert(bytes.end(), {0, 0, 0, 1});
    bytes.insert(bytes.end(), member.begin(), member.end());
    // Two more ints follow the member, so the bytes do not stop right behind it.
    bytes.insert(bytes.end(), {0, 0, 0, 0, 0, 0, 0, 0});
    agCountingHooks hooks;
    agMemoryStream in(bytes);
    EXPECT_EQ(ag_read(in.handle()), nullptr);
    // The object read for the member has to be released along with the half-built list.
    EXPECT_EQ(hooks.outstanding(), 0);
    Bytes badFlag(name.begin(), name.end());
    badFlag.push_back(0);
    // The same place held 1 above, ahead of the member; a 2 there must be refused.
    badFlag.insert(badFlag.end(), {0, 0, 0, 2});
    agMemoryStream flagIn(badFlag);
    EXPECT_EQ(ag_read(flagIn.handle()), nullptr);
}

} // namespace
