// The span array and surface list classes: their messages, checks of damaged
// grids and lists, boxes under transforms, the list's index, and the stream form.

#include "agGeometry.h"
#include "agSurfaceReference.h"
#include "agTestSeams.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

namespace {

// Every message of a class's table, as ag_message gives it for an object.
void expectMessages(ag_ob* ob, const std::vector<std::string>& check, const std::vector<std::string>& compare)
{
    // Starts at 1 because entry 0 holds the count and is read from the class record further down.
    // Comparison messages share the numbering of ag_message from 500 on, so code 504 is entry 4 of
    // the compare table.
    for (std::size_t k = 1; k < check.size(); ++k)
        EXPECT_EQ(std::string(ag_message(ob, int(k))), check[k]) << "check " << k;
    for (std::size_t k = 1; k < compare.size(); ++k)
        EXPECT_EQ(std::string(ag_message(ob, int(500 + k))), compare[k]) << "compare " << k;
    const ag_messages* m = ag_get_class_record(unsigned(ob->id))->messages;
    EXPECT_EQ(std::string(m->check[0]), check[0]);
    EXPECT_EQ(std::string(m->compare[0]), compare[0]);
    // The table's size is one past its last number: 24 for the span array, whose checks end at 23.
    // A find result of 0 means that the text begins with "No ".
    EXPECT_EQ(std::string(ag_message(ob, int(check.size()))).find("No "), 0u) << "beyond the table";
}

// The numbers in these texts are the codes that ag_check and ag_compare return, so the order of
// the table is part of the interface that the tests below rely on.
TEST(agSpanArray, MessagesWordForWord)
{
    ag_ob* array = ag_create(AG_SP_ARRAY_ID);
    expectMessages(array,
                   {"0: 23 (number of valid AG_SP_ARRAY ag_check() messages)",
                    "1: The AG_SP_ARRAY object class record is corrupt.", "2: ->dim < 0", "3: ->nu < 0", "4: ->nv < 0",
                    "5: ->nu > 0 but ->nv == 0", "6: ->nv > 0 but ->nu == 0",
                    "7: ->nu = ->nv = 0 but ->sp1 or ->spn != NULL", "8: ->uprev != NULL on left side",
                    "9: ->vprev != NULL on bottom", "10: ->vprev == NULL when it shouldn't",
                    "11: ->vprev->vnext = itself", "12: ->vnext != NULL on top",
                    "13: ->vnext == NULL when it shouldn't", "14: ->vnext->vprev != itselt",
                    "15: ->uprev != NULL on left side", "16: ->uprev == NULL when it shouldn't",
                    "17: ->uprev->unext != itself", "18: ->unext != NULL on right side",
                    "19: ->unext == NULL when it shouldn't", "20: ->unext->uprev != itself",
                    "21: ->nu > actual number of columns", "22: ->nv > actual number of rows", "23: ->box is bad"},
                   {"0: 5 (number of valid AG_SP_ARRAY ag_compare() messages)", "1: different dimensions",
                    "2: different ->nu values", "3: different ->nv values", "4: different points",
                    "5: different ->box values"});
    ag_delete(&array);
}

TEST(agSurfaceList, MessagesWordForWord)
{
    ag_ob* list = ag_create(AG_SRFS_LIST_ID);
    expectMessages(list,
                   {"0: 9 (number of valid AG_SRFS_LIST ag_check() messages)",
                    "1: The AG_SRFS_LIST object class record is corrupt.", "2: ->n < 0",
                    "3: ->n == 0 but ->srfs0 != NULL", "4: ->n == 0 but ->srfs != NULL",
                    "5: fewer than ->n AG_SRFS in list", "6: there is a bad AG_SURFACE in the list",
                    "7: srfs0->prev != NULL", "8: the last AG_SRFS structure has ->next != NULL",
                    "9: ->srfs is not in the list"},
                   {"0: 4 (number of valid AG_SRFS_LIST ag_compare() messages)", "1: Different values of ->n",
                    "2: Different AG_SURFACEs in lists/loops", "3: The first list has fewer than ->n AG_SRFS",
                    "4: The second list has fewer than ->n AG_SRFS"});
    ag_delete(&list);
}

// Gives the node in column i, row j, both counted from 0. It climbs the first column through vnext
// and only then follows unext, so damage to the links inside a row does not stop it from reaching
// that row's first node. It checks no bounds: i and j must lie inside the grid.
ag_spnode* node(ag_sp_array* a, int i, int j)
{
    ag_spnode* n = a->sp1;
    for (int k = 0; k < j; ++k)
        n = n->vnext;
    for (int k = 0; k < i; ++k)
        n = n->unext;
    return n;
}

// Each case breaks one rule of a fresh grid of 3 columns and 2 rows and names the code expected
// for it. A grid claiming 3 rows gives 13, for instance, because its second row should then have
// one above it.
TEST(agSpanArray, DamagedGridsGiveTheirCodes)
{
    struct Case
    {
        const char* name;
        int code;
        // Plain function pointers, which lambdas convert to only if they capture nothing.
        void (*damage)(ag_sp_array*);
        void (*repair)(ag_sp_array*);
    };
    // Carries the detached node from damage to repair. Being static, it can be used by the lambdas
    // without a capture.
    static ag_spnode* saved;
    const Case cases[] = {
        {"sound", 0, [](ag_sp_array*) {}, [](ag_sp_array*) {}},
        {"nu 0 with nv 2", 6, [](ag_sp_array* a) { a->nu = 0; }, [](ag_sp_array* a) { a->nu = 3; }},
        {"negative dim", 2, [](ag_sp_array* a) { a->dim = -1; }, [](ag_sp_array* a) { a->dim = 2; }},
        // The upper row's links pass its middle node by; that node's own back
        // link still leads to its left neighbour.
        {"a broken back link", 17,
         [](ag_sp_array* a) {
             ag_spnode* left = node(a, 0, 1);
             saved = left->unext;
             left->unext = saved->unext;
             saved->unext->uprev = left;
         },
         [](ag_sp_array* a) {
             // Works because the bypassed node kept its own links: saved->unext still leads to the
             // right neighbour, whose back link was redirected.
             node(a, 0, 1)->unext = saved;
             saved->unext->uprev = saved;
         }},
        {"a short row", 21,
         [](ag_sp_array* a) {
             // The row now ends after two nodes while nu still says 3. The cut-off node is held in
             // saved, as nothing else in its row leads forward to it any more.
             saved = node(a, 1, 0)->unext;
             node(a, 1, 0)->unext = nullptr;
         },
         [](ag_sp_array* a) { node(a, 1, 0)->unext = saved; }},
        {"too few rows", 13, [](ag_sp_array* a) { a->nv = 3; }, [](ag_sp_array* a) { a->nv = 2; }},
        {"a bad box",
         23,
         [](ag_sp_array* a) {
             // The box must be computed first, so that there is one to spoil; its minimum in y is
             // then put above its maximum.
             ag_box(a);
             a->box->min[1] = 5;
             a->box->max[1] = -5;
         },
         [](ag_sp_array*) {}},
    };
    for (const Case& c : cases) {
        ag_sp_array* a = ag_bld_sp_ary(3, 2, 2);
        c.damage(a);
        EXPECT_EQ(ag_check(a), c.code) << c.name;
        // Catches what check_print writes. Its result is not the check's code: it is 100 for any
        // of the damaged grids and 0 for the sound one.
        agPrintCapture printed;
        EXPECT_EQ(ag_get_class_record(AG_SP_ARRAY_ID)->check_print(a, 0), c.code ? 100 : 0) << c.name;
        // Counts and links must agree again before the delete, which otherwise would be handed a
        // grid with nodes missing from its rows or rows it does not have.
        c.repair(a);
        ag_delete(&a);
    }
    // No nodes and no counts is a valid state; code 7 concerns only zero counts with node pointers
    // still set.
    ag_ob* empty = ag_create(AG_SP_ARRAY_ID);
    EXPECT_EQ(ag_check(empty), 0) << "the empty span array";
    ag_delete(&empty);
}

// Follows one box through scaling, mirroring and translation, with all values worked out by hand,
// and then uses the moved array for the copy, size and stream checks.
TEST(agSpanArray, BoxesUnderTransforms)
{
    ag_sp_array* a = ag_bld_sp_ary(2, 2, 3);
    const double points[4][3] = {{0, 0, 0}, {1, 0, 2}, {0, 3, 0}, {1, 1, -1}};
    for (int k = 0; k < 4; ++k)
        std::copy(points[k], points[k] + 3, node(a, k % 2, k / 2)->P);
    ASSERT_TRUE(ag_q_box_valid(ag_box(a)));
    const double C[3] = {1, 1, 1};
    // Scaling about (1, 1, 1) by 2 maps x to 1 + 2(x - 1). The lowest z goes from -1 to -3 and the
    // highest y from 3 to 5, in the points and in the stored box alike.
    EXPECT_EQ(ag_scale(a, C, 2.0), 0);
    EXPECT_TRUE(ag_q_box_valid(a->box)) << "scaled in place";
    EXPECT_EQ(a->box->min[2], -3.0);
    EXPECT_EQ(a->box->max[1], 5.0);
    EXPECT_EQ(node(a, 0, 1)->P[1], 5.0);
    const double N[3] = {0, 0, 1};
    // The mirror plane is z = 1, so z becomes 2 - z: the node at z = 3 goes to -1 and the one at
    // -3 goes to 5. Lowest and highest change places, and the stored box is marked invalid until
    // ag_box is called.
    EXPECT_EQ(ag_mirror(a, C, N), 0);
    EXPECT_FALSE(ag_q_box_valid(a->box)) << "mirrored: computed again on demand";
    EXPECT_EQ(node(a, 1, 0)->P[2], -1.0);
    ag_box(a);
    EXPECT_EQ(a->box->min[2], -1.0);
    EXPECT_EQ(a->box->max[2], 5.0);
    const double V[3] = {1, 2, 3};
    EXPECT_EQ(ag_translate(a, V), 0);
    // The box is read without another ag_box call: a translation moves it along with the points,
    // here from 5 to 8.
    EXPECT_EQ(a->box->max[2], 8.0);

    // Copy, compare, size and the stream form.
    ag_ob* c = ag_copy(a);
    EXPECT_EQ(ag_compare(a, c), 0);
    // Changes one coordinate of the copy only. That the comparison then fails with 500 + 4,
    // different points, also shows that the copy has nodes of its own.
    node(static_cast<ag_sp_array*>(c), 1, 1)->P[0] += 1e-3;
    EXPECT_EQ(ag_compare(a, c), 504);
    // The expected sum is 360: 40 for the array, 4 nodes of 64 each (three doubles and 40 more),
    // and 64 for the box with its two corners of three doubles.
    EXPECT_EQ(ag_size(a), 40 + 4 * (8 * 3 + 40) + 16 + 2 * 8 * 3);
    agMemoryStream out;
    ASSERT_EQ(ag_write(a, out.handle()), 0);
    agMemoryStream in(out.bytes());
    ag_ob* read = ag_read(in.handle());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(ag_compare(a, read), 0);
    EXPECT_EQ(ag_check(read), 0);
    ag_delete(&read);
    ag_delete(&c);
    ag_delete(&a);
}

// One span, quadratic in u and linear in v. The seed makes the points repeatable, and different
// seeds give surfaces that a comparison can tell apart.
ag_surface* smallSurface(unsigned seed)
{
    agSurfaceData s;
    s.mu = 2;
    s.mv = 1;
    s.u = agKnots(2, 1, true);
    s.v = agKnots(1, 1, true);
    std::mt19937 random(seed);
    agFillPoints(s, random);
    return agMakeSurface(s);
}

// Reads four bytes with the highest first, so 0, 0, 0, 1 gives 1. Each byte is widened before its
// shift, since a byte of 128 or more shifted by 24 would not fit a signed int. The caller must
// leave four bytes from at onwards.
std::uint32_t wordAt(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16 | std::uint32_t(bytes[at + 2]) << 8 |
           bytes[at + 3];
}

// Checks the order of the members through the index, then the exact bytes of the stream, and last
// a list bent into a loop.
TEST(agSurfaceList, IndexLoopsAndTheStream)
{
    auto* list = static_cast<ag_srfs_list*>(ag_create(AG_SRFS_LIST_ID));
    ag_surface* first = smallSurface(1);
    ag_surface* second = smallSurface(2);
    ASSERT_EQ(AGI_srfs_append(list, first), 0);
    ASSERT_EQ(AGI_srfs_append(list, second), 0);
    EXPECT_EQ(ag_count(list), 2);
    EXPECT_EQ(ag_check(list), 0);
    // The index wraps around: with two members, 2 leads back to the first, while 1 and -1 both
    // mean the second.
    EXPECT_EQ(ag_index(list, 2), first) << "index n is the first";
    EXPECT_EQ(ag_index(list, -1), second) << "index -1 is the last";
    EXPECT_EQ(ag_index(list, 1), second);
    EXPECT_EQ(ag_dim(list), 3);
    double min[3], max[3];
    EXPECT_EQ(ag_box_get(list, min, max), 0);
    for (ag_surface* s : {first, second})
        for (int k = 0; k < 3; ++k) {
            EXPECT_LE(min[k], ag_box(s)->min[k]);
            EXPECT_GE(max[k], ag_box(s)->max[k]);
        }
    EXPECT_EQ(ag_box(list), nullptr) << "the list keeps no box";

    // I 1, the first surface, I 1, the second, I 0, big-endian.
    agMemoryStream out;
    ASSERT_EQ(ag_write(list, out.handle()), 0);
    const std::vector<std::uint8_t>& bytes = out.bytes();
    // The class name is written with its closing zero, 12 + 1 = 13 bytes, so the first flag is at
    // 13 and the first surface begins at 17.
    const std::size_t header = std::string("AG_SRFS_LIST").size() + 1;
    // The surface written on its own serves as the reference: inside the list it must have the
    // same bytes, and its length tells where the second flag lies.
    agMemoryStream one;
    ASSERT_EQ(ag_write(first, one.handle()), 0);
    EXPECT_EQ(wordAt(bytes, header), 1u);
    EXPECT_TRUE(std::equal(one.bytes().begin(), one.bytes().end(), bytes.begin() + long(header + 4)));
    const std::size_t secondAt = header + 4 + one.bytes().size();
    EXPECT_EQ(wordAt(bytes, secondAt), 1u);
    // The 1 before each surface only says that another one follows, and this 0 ends the list. The
    // stream holds no count in front, so n has to be found while reading.
    EXPECT_EQ(wordAt(bytes, bytes.size() - 4), 0u);
    agMemoryStream in(bytes);
    ag_ob* read = ag_read(in.handle());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(static_cast<ag_srfs_list*>(read)->n, 2);
    EXPECT_EQ(ag_compare(list, read), 0);
    ag_delete(&read);

    // A list whose first node has a predecessor: check 7, deletes cleanly.
    ag_srfs* last = list->srfs0->next;
    // Both ends are joined, so the last node has a successor as well, yet code 7 is reported and
    // not 8. The delete that follows cannot wait for a null next to stop.
    list->srfs0->prev = last;
    last->next = list->srfs0;
    EXPECT_EQ(ag_check(list), 7);
    ag_delete(&list);
    EXPECT_EQ(list, nullptr);
}

// Addresses differ from run to run, so the expected line is formatted from the live pointer with
// the same %p that the platform's library provides.
std::string pointerLine(const char* format, const void* p)
{
    char line[100];
    std::snprintf(line, sizeof(line), format, p);
    return line;
}

// The grid is printed as it lies in the plane, with the top row first and one line per coordinate.
// The upper nodes (5, 6) and (7.5, 8) therefore appear as "5 7.5" above "6 8", and the mark for
// sp1 stands beneath the lower left node.
TEST(agSpanArray, ThePrintForm)
{
    ag_sp_array* a = ag_bld_sp_ary(2, 2, 2);
    const double points[4][2] = {{1, 2}, {3, 4}, {5, 6}, {7.5, 8}};
    for (int k = 0; k < 4; ++k)
        std::copy(points[k], points[k] + 2, node(a, k % 2, k / 2)->P);
    agPrintCapture printed;
    EXPECT_EQ(ag_print(a, 2), 0);
    const std::string expected = "CLASS: AG_SP_ARRAY\n" + pointerLine("spary pointer: %p\n", a) +
                                 "->dim          2\n->nu           2\n->nv           2\n"
                                 "         5        7.5 \n"
                                 "         6          8 \n"
                                 "\n"
                                 "         1          3 \n"
                                 "         2          4 \n"
                                 "     (->sp1)\n";
    EXPECT_EQ(printed.text(), expected);
    ag_delete(&a);
}

// Printing at level 1 shows only the list's own fields, while level 3 goes on into the members.
// The transform must likewise reach every surface in the list.
TEST(agSurfaceList, PrintAndTransforms)
{
    auto* list = static_cast<ag_srfs_list*>(ag_create(AG_SRFS_LIST_ID));
    ag_surface* first = smallSurface(4);
    ag_surface* second = smallSurface(5);
    AGI_srfs_append(list, first);
    AGI_srfs_append(list, second);
    {
        agPrintCapture printed;
        EXPECT_EQ(ag_print(list, 1), 0);
        EXPECT_EQ(printed.text(), "CLASS: AG_SRFS_LIST\n" + pointerLine("surface list pointer: %p\n", list) +
                                      "->n                   2\n" +
                                      pointerLine("->srfs0               %p\n", list->srfs0) +
                                      pointerLine("->srfs                %p\n", list->srfs));
        // Drops the text of the first print, so that the search below sees only what level 3
        // wrote.
        printed.clear();
        EXPECT_EQ(ag_print(list, 3), 0);
        EXPECT_NE(printed.text().find("dimension: 3\n"), std::string::npos) << "each member at level 1";
    }
    // One coordinate from the first surface and one from the last node of the second, so a
    // translation that stopped after the first member would be noticed. They are x and z because V
    // moves only those.
    const double before = first->node0->Pw[0], other = second->noden->Pw[2];
    const double V[3] = {1, 0, 2};
    EXPECT_EQ(ag_translate(list, V), 0);
    EXPECT_EQ(first->node0->Pw[0], before + 1);
    EXPECT_EQ(second->noden->Pw[2], other + 2);
    EXPECT_GT(ag_size(list), ag_size(first) + ag_size(second));
    ag_delete(&list);
}

// Puts a stream together by hand, as ag_write would not produce a list with a wrong member, and
// then spoils a real list to reach the two codes that depend on its contents.
TEST(agSurfaceList, AMemberThatIsNoSurfaceIsRefused)
{
    // I 1, a point, I 0: a list of surfaces cannot hold it.
    agMemoryStream out;
    const int one = 1, zero = 0;
    ag_point* point = agMakePoint({1, 2, 3});
    const char name[] = "AG_SRFS_LIST";
    // sizeof of the array includes the closing zero, which gives the same 13-byte header that
    // ag_write produces.
    ag_fwrite(name, 1, sizeof(name), out.handle());
    ag_fwrite_ints(&one, 1, out.handle());
    ASSERT_EQ(ag_write(point, out.handle()), 0);
    ag_fwrite_ints(&zero, 1, out.handle());
    ag_delete(&point);
    agMemoryStream in(out.bytes());
    EXPECT_EQ(ag_read(in.handle()), nullptr);

    // Its checks: a member that fails its own check, and fewer nodes than n.
    auto* list = static_cast<ag_srfs_list*>(ag_create(AG_SRFS_LIST_ID));
    ag_surface* bad = smallSurface(3);
    AGI_srfs_append(list, bad);
    // A degree of 0 makes the surface fail its own check, which the list reports as 6. It is set
    // back to 2 so that the next check fails on the count alone.
    bad->mu = 0;
    EXPECT_EQ(ag_check(list), 6);
    bad->mu = 2;
    // The list claims two nodes but holds one. The count is put right again before the copy and
    // the delete, which need it to match the nodes.
    list->n = 2;
    EXPECT_EQ(ag_check(list), 5);
    list->n = 1;
    ag_ob* copy = ag_copy(list);
    EXPECT_EQ(ag_compare(list, copy), 0);
    ag_delete(&copy);
    ag_delete(&list);
}

} // namespace
