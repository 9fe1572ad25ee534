/*
 * Checks the table of class records and the generic calls that use an object's id to reach its
 * class. The registry tests compare names, parents, sizes and ancestry with literal values, so a
 * change to the table must be repeated here. The dispatch tests pin the result codes for null,
 * unregistered and mismatched objects. The last test creates the abstract classes and calls the
 * function slots in their records directly. Objects from ag_create are handed back through
 * ag_delete, while bare ag_ob headers live on the stack and are not.
 */
#include "agGeometry.h"
#include "agTestSeams.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Every class the set-up registers, with its name and parent.
TEST(agRegistry, ClassesNamesAndParents)
{
    struct Case
    {
        int id;
        const char* name;
        int parent;
    };
    const Case cases[] = {
        {1, "AG_OB", 0},           {2, "AG_GOB", 1},           {3, "AG_POB", 2},
        {4, "AG_POB1", 3},         {5, "AG_POB2", 3},          {6, "AG_LIST", 2},
        {7, "AG_POINT", 2},        {8, "AG_CP_LIST", 2},       {9, "AG_CPL_LIST", 2},
        {10, "AG_SP_ARRAY", 2},    {11, "AG_SPLINE", 4},       {12, "AG_CURVE", 4},
        {13, "AG_CRVS_LIST", 2},   {14, "AG_XCC_HEADER", 1},   {15, "AG_MESH", 2},
        {16, "AG_MESHVERTEX", 2},  {17, "AG_MESHEDGE", 4},     {18, "AG_MESHFACE", 5},
        {19, "AG_TRIBEZIER", 5},   {20, "AG_SURFACE", 5},      {21, "AG_SRFS_LIST", 2},
        {22, "AG_XCS_HEADER", 1},  {23, "AG_XSS_3D_HEADER", 1}, {24, "AG_XSS_HEADER", 1},
        {25, "AG_TEDGE", 4},       {26, "AG_BOUNDARY", 2},     {27, "AG_FACE", 5},
        {28, "AG_SHELL", 2},       {29, "AG_PART", 2},         {30, "AG_ASSEMBLY", 2},
        {31, "AG_XFF_HEADER", 1},  {32, "AG_PLATE", 2},        {33, "AG_TSS_MESH", 2},
        {34, "AG_COMPACT_SURFACE", 5}, {35, "AG_COMPACT_SPLINE", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ag_class_record* record = ag_get_class_record(unsigned(c.id));
        // Stops the whole test on a null record, because the next lines read through it; the
        // classes after it then go unchecked.
        ASSERT_NE(record, nullptr);
        EXPECT_STREQ(record->name, c.name);
        EXPECT_EQ(record->parent, c.parent);
        EXPECT_EQ(ag_id(c.name), c.id);
        EXPECT_STREQ(ag_name(unsigned(c.id)), c.name);
    }
    // Ids from 36 to the end of the table must have no record. A class registered under 36 needs a
    // row above and a later start for this loop.
    for (unsigned id = 36; id < AG_CLASS_TABLE_SIZE; ++id)
        EXPECT_EQ(ag_get_class_record(id), nullptr) << "id " << id << " is free";
    // Sizes are plain numbers rather than sizeof, so a record whose size changes shows up here.
    EXPECT_EQ(ag_get_class_record(AG_LIST_ID)->size, 40);
    EXPECT_EQ(ag_get_class_record(AG_POINT_ID)->size, 24);
    EXPECT_EQ(ag_get_class_record(AG_GOB_ID)->size, 4);
}

TEST(agRegistry, Lookups)
{
    EXPECT_EQ(ag_id("AG_SPLINE"), 11);
    EXPECT_EQ(ag_id("AG_TRIBEZIER"), 19);
    // A name has to match in full; 0 can mean "no such class" because the registered ids start at
    // 1.
    EXPECT_EQ(ag_id("AG_SPLIN"), 0) << "the last letter cut";
    EXPECT_EQ(ag_id(nullptr), 0);
    EXPECT_EQ(ag_get_class_record(64), nullptr);
    // unsigned(-1) is the largest unsigned value, which is what a negative id becomes on its way
    // in.
    EXPECT_EQ(ag_get_class_record(unsigned(-1)), nullptr);
    EXPECT_EQ(ag_name(0), nullptr);
    EXPECT_EQ(ag_name(40), nullptr);
    EXPECT_EQ(ag_id_object(nullptr), 0);
    ag_ob header = {AG_GOB_ID};
    EXPECT_EQ(ag_id_object(&header), AG_GOB_ID);
}

TEST(agRegistry, Ancestry)
{
    struct Case
    {
        unsigned id;
        int ancestor;
        // 1 when the ancestor lies on the chain of parents, the class itself included. Class 11
        // runs 11, 4, 3, 2, 1, so (11, 2) gives 1; class 13 runs 13, 2, 1 and misses 3, so (13, 3)
        // gives 0. The 0 that ends a chain is no ancestor, and unregistered 40 is not even its
        // own.
        int expected;
    } cases[] = {
        {11, 4, 1}, {11, 2, 1}, {11, 11, 1}, {11, 1, 1}, {13, 3, 0}, {11, 0, 0},
        {7, 5, 0},  {64, 1, 0}, {40, 40, 0}, {27, 5, 1}, {14, 2, 0}, {25, 4, 1},
        {19, 5, 1}, {33, 2, 1}, {33, 3, 0}, {16, 2, 1}, {17, 3, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ag_child(c.id, c.ancestor), c.expected) << "(" << c.id << ", " << c.ancestor << ")";
}

TEST(agRegistry, ClassRecordCheck)
{
    EXPECT_EQ(ag_check_class_rec(AG_LIST_ID, 2, "AG_LIST", 40), 0);
    EXPECT_EQ(ag_check_class_rec(40, 2, "AG_LIST", 40), 4);
    // Parent and size are both wrong here and the parent's code wins. The codes do not follow the
    // order of the checks: parent gives 1, then size 3, then name 2.
    EXPECT_EQ(ag_check_class_rec(AG_LIST_ID, 3, "AG_LIST", 41), 1) << "parent before size";
    EXPECT_EQ(ag_check_class_rec(AG_LIST_ID, 2, "AG_LST", 41), 3) << "size before name";
    EXPECT_EQ(ag_check_class_rec(AG_LIST_ID, 2, "AG_LST", 40), 2);
    EXPECT_EQ(ag_check_class_rec(AG_LIST_ID, 2, nullptr, 40), 2);
}

TEST(agDispatch, GenericCheck)
{
    EXPECT_EQ(ag_check(nullptr), -1);
    ag_ob noClass = {0};
    EXPECT_EQ(ag_check(&noClass), -2);
    ag_ob unregistered = {40};
    EXPECT_EQ(ag_check(&unregistered), -3);
    ag_ob beyond = {70};
    EXPECT_EQ(ag_check(&beyond), -3);

    ag_ob* abstract = ag_create(AG_POB1_ID);
    ASSERT_NE(abstract, nullptr);
    EXPECT_EQ(ag_check(abstract), 0);
    ag_delete(&abstract);
    // ag_delete takes the pointer's address and leaves the pointer null.
    EXPECT_EQ(abstract, nullptr);
}

TEST(agDispatch, GenericCompare)
{
    ag_point* a = agMakePoint({1, 2});
    ag_point* b = agMakePoint({1, 2});
    ag_ob* list = ag_create(AG_LIST_ID);
    ag_ob* other = ag_create(AG_LIST_ID);
    ag_add_link(static_cast<ag_list*>(list), agMakePoint({0}), 1);

    EXPECT_EQ(ag_compare(nullptr, nullptr), 0);
    EXPECT_EQ(ag_compare(nullptr, b), -1);
    EXPECT_EQ(ag_compare(a, nullptr), -2);
    EXPECT_EQ(ag_compare(a, list), -4);
    ag_ob unregistered = {40};
    // The classes differ too (40 against 7), yet the answer is -3 and not -4: registration is
    // judged before the classes are compared.
    EXPECT_EQ(ag_compare(&unregistered, a), -3);
    EXPECT_EQ(ag_compare(a, b), 0);
    // A difference found by the class's own compare comes back with 500 added, keeping it apart
    // from the negative codes: the list's 1 becomes 501, the point's 3 below becomes 503.
    EXPECT_EQ(ag_compare(list, other), 501) << "lists of different lengths";

    // The point's compare answers 3 when only the second has no coordinates.
    double* saved = b->array;
    b->array = nullptr;
    EXPECT_EQ(ag_compare(a, b), 503);
    // The coordinates go back before the delete, which could not release them through a null
    // array.
    b->array = saved;

    ag_delete(&a);
    ag_delete(&b);
    ag_delete(&list);
    ag_delete(&other);
}

// Every entry gives its failure value for a null object, an unregistered class
// and, at the geometric level, an object that is not geometric.
TEST(agDispatch, FailureValuesWithoutAClass)
{
    ag_ob unregistered = {40};
    // AG_OB is registered but sits above AG_GOB, so this object fails only the geometric calls and
    // joins the second loop alone.
    ag_ob* header = ag_create(AG_OB_ID);
    double P[3] = {}, N[3] = {0, 0, 1};
    // The cast gives both entries one type, without which the braced list could not be deduced.
    for (ag_ob* ob : {static_cast<ag_ob*>(nullptr), &unregistered}) {
        EXPECT_EQ(ag_copy(ob), nullptr);
        EXPECT_EQ(ag_next(ob), nullptr);
        EXPECT_EQ(ag_prev(ob), nullptr);
        EXPECT_EQ(ag_owner(ob), nullptr);
        EXPECT_EQ(ag_index(ob, 0), nullptr);
        EXPECT_EQ(ag_count(ob), 0);
        EXPECT_EQ(ag_size(ob), 0);
        EXPECT_EQ(ag_display(ob), 0);
        EXPECT_EQ(ag_print(ob, 1), -1);
    }
    for (ag_ob* ob : {static_cast<ag_ob*>(nullptr), &unregistered, header}) {
        EXPECT_EQ(ag_box(ob), nullptr);
        EXPECT_EQ(ag_boxdel(ob), -1);
        EXPECT_EQ(ag_box_get(ob, P, P), -1);
        EXPECT_EQ(ag_box_set(ob, P, P), -1);
        EXPECT_EQ(ag_dim(ob), -1);
        EXPECT_EQ(ag_mirror(ob, P, N), -1);
        EXPECT_EQ(ag_scale(ob, P, 2.0), -1);
        EXPECT_EQ(ag_translate(ob, P), -1);
        EXPECT_EQ(ag_rotate(ob, P, N, 90), -1);
    }
    EXPECT_EQ(ag_create(0), nullptr);
    EXPECT_EQ(ag_create(40), nullptr);
    EXPECT_EQ(ag_create(-1), nullptr);
    EXPECT_EQ(ag_delete(static_cast<ag_ob**>(nullptr)), 0);
    ag_delete(&header);
}

// The abstract classes answer every slot of their levels with their trivial
// results.
TEST(agAbstractClasses, TrivialSlots)
{
    ag_ob* curve = ag_create(AG_POB1_ID);
    ag_ob* surface = ag_create(AG_POB2_ID);
    ASSERT_NE(curve, nullptr);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(curve->id, AG_POB1_ID);
    EXPECT_EQ(ag_size(curve), 4);
    EXPECT_EQ(ag_dim(curve), 0);
    EXPECT_EQ(ag_box(curve), nullptr);
    // 0 here against -1 for an object that is not geometric: the class has the slot, there is just
    // no box to drop.
    EXPECT_EQ(ag_boxdel(curve), 0);
    ag_ob* copy = ag_copy(surface);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->id, AG_POB2_ID);
    EXPECT_EQ(ag_compare(copy, surface), 0);
    EXPECT_EQ(ag_display(surface), 0);

    const ag_class_record* c = ag_get_class_record(AG_POB1_ID);
    const ag_class_record* s = ag_get_class_record(AG_POB2_ID);
    double t = 0, P[3] = {};
    double* out[1] = {P};
    // Both start at 5 so that the zeros checked below prove the slot wrote them.
    int nu = 5, nv = 5;
    EXPECT_EQ(c->domain_dim, 1);
    EXPECT_EQ(s->domain_dim, 2);
    EXPECT_EQ(ag_get_class_record(AG_POB_ID)->domain_dim, 0);
    // From here the slots are called through the record, without the generic entry points, so the
    // values are the slots' own.
    EXPECT_EQ(c->close_point(curve, P, &t), -1);
    EXPECT_EQ(c->domain(curve, P), -1);
    EXPECT_EQ(c->point_on(curve, P, &t, 0.1), -1);
    EXPECT_EQ(c->eval(curve, 1, 0, out, 0.5), -1);
    // The surface's evaluation answers 0 where the curve's answers -1.
    EXPECT_EQ(s->eval2(surface, 1, 0, out, 0.5, 0.5), 0);
    EXPECT_EQ(c->span_vector(curve, P), 0);
    EXPECT_EQ(s->span2_vector(surface, P, P), -1);
    EXPECT_EQ(s->span2_count(surface, &nu, &nv), 0);
    EXPECT_EQ(nu, 0);
    EXPECT_EQ(nv, 0);
    EXPECT_EQ(c->in_domain, c->param_test) << "one slot under both names";
    EXPECT_EQ(c->divide(curve, 0.5), nullptr);
    EXPECT_EQ(s->onetwo(surface, 1, 0.5), nullptr);

    ag_delete(&curve);
    ag_delete(&surface);
    ag_delete(&copy);
}

} // namespace
