/*
 * Implements the control-point list class: a counted, doubly linked chain of points with a box
 * computed on demand. The static functions are the class's operations, gathered by makeRecord into
 * one record that ag__register_CP_LIST_ID enters in the class table; the public functions build,
 * free, search and extend lists. Whoever adds a point must keep cp1, cpn and n in step, since
 * ag_bld_cpt links only the point itself. The kept box is reused for as long as it looks valid, so
 * code that changes coordinates must move it, mark it stale or free it.
 */
#include "agCpList.h"

#include "agAllocate.h"
#include "agBox.h"
#include "agDispatch.h"
#include "agLimits.h"
#include "agLinks.h"
#include "agMemory.h"
#include "agMessage.h"
#include "agPoint.h"
#include "agPrint.h"
#include "agStream.h"
#include "agVector.h"
#include "agVectorQuery.h"

#include <algorithm>
#include <new>

// With 8-byte pointers the list's own members take 48 of these bytes; a new member changes the
// size and stops the build here.
static_assert(sizeof(ag_cp_list) == 56, "the point-list record of the class table");

namespace {

// The position of each text is the code that runChecks reports, and entry 0 states how many
// follow, so a new check needs both a new entry and a new count.
const char* const kCheck[] = {
    "0: 11 (number of valid AG_CP_LIST ag_check() messages)",
    "1: The AG_CP_LIST object class record is corrupt.",
    "2: ->dim < 0",
    "3: ->n < 0",
    "4: ->n != number of cpoints in list",
    "5: ->cp1->prev is not NULL",
    "6: ->cpn->next is not NULL",
    "7: ->n is zero and ->cp1 is not NULL",
    "8: ->n is zero and ->cpn is not NULL",
    "9: ->box is incorrectly set",
    "10: ->n > 0 and ->cp1 is NULL",
    "11: ->n > 0 and ->cpn is NULL",
};
const char* const kCompare[] = {
    "0: 5 (number of valid AG_CP_LIST ag_compare() messages)",
    "1: Different dimensions.",
    "2: Different number of points",
    "3: Points have different values",
    "4: NULL cpoint found",
    "5: Different bounding boxes",
};
const ag_messages kMessages = {kCheck, kCompare};

ag_cp_list* asList(ag_ob* ob)
{
    // The cast is unchecked: ob must really be a point list.
    return static_cast<ag_cp_list*>(ob);
}

ag_cpoint* newPoint(int dim)
{
    ag_cpoint* p = AGI_alloc_record<ag_cpoint>();
    if (!p || dim <= 0)
        return p;
    // A point whose coordinates are refused is given back at once, so callers see either a
    // complete point or null.
    if (!(p->point = ag_al_dbl(dim))) {
        AGI_free_record(&p);
        return nullptr;
    }
    std::fill(p->point, p->point + dim, AG_CP_UNSET);
    return p;
}

void freePoint(ag_cpoint** p, int dim)
{
    ag_dal_dbl(&(*p)->point, dim);
    AGI_free_record(p);
}

// Calls visit(point) for the list's first n points, stopping where the chain
// ends; returns how many there were.
template <typename Visit>
int forEachPoint(const ag_cp_list* list, Visit visit)
{
    int k = 0;
    // Both limits matter: n ends the walk on a ring or an overlong chain, and the null test ends
    // it on a short one. The next pointer is read after visit returns, so visit must not free the
    // point.
    for (ag_cpoint* p = list->cp1; p && k < list->n; p = p->next, ++k)
        visit(p);
    return k;
}

// Declared ahead because runChecks needs the box before the function is defined.
ag_mmbox* box(ag_ob* ob, int);

// A true result from report ends the run, and a false one lets the checks go on. That way the same
// sequence serves both check, which wants the first failure, and checkPrint, which prints them.
template <typename Report>
void runChecks(ag_cp_list* list, Report report)
{
    if (ag_check_class_rec(list->id, AG_GOB_ID, "AG_CP_LIST", int(sizeof(ag_cp_list))) != 0 && report(1))
        return;
    if (list->dim < 0 && report(2))
        return;
    if (list->n < 0 && report(3))
        return;
    if (list->n > 0) {
        if (!list->cp1 && report(10))
            return;
        if (!list->cpn && report(11))
            return;
        // Report may have let the run go on after a missing end, so both ends are tested again
        // before they are dereferenced.
        if (list->cp1 && list->cpn) {
            // cpn must be met exactly at the n-th point.
            int k = 1;
            const ag_cpoint* p = list->cp1;
            // With n = 3 and cpn the third point, the walk stops there with k = 3. If cpn is the
            // second point it stops with k = 2, and if the chain runs on past three points it
            // stops at k = 3 short of cpn; both give code 4.
            for (; p != list->cpn && p && k < list->n; p = p->next)
                ++k;
            if ((p != list->cpn || k != list->n) && report(4))
                return;
            if (list->cp1->prev && report(5))
                return;
            if (list->cpn->next && report(6))
                return;
        }
    } else if (list->n == 0) {
        if (list->cp1 && report(7))
            return;
        if (list->cpn && report(8))
            return;
    }
    // Asking for the box may compute and keep it, so a check can change the list. An empty list
    // yields null, which ag_box_check accepts.
    if (ag_box_check(box(list, 2), list->dim) != 0)
        report(9);
}

int check(ag_ob* ob)
{
    return AGI_first_failure([&](auto report) { runChecks(asList(ob), report); });
}

int checkPrint(ag_ob* ob, int indent)
{
    return AGI_print_failures(ob, indent, [&](auto report) { runChecks(asList(ob), report); });
}

int compare(ag_ob* a, ag_ob* b)
{
    const ag_cp_list* la = asList(a);
    const ag_cp_list* lb = asList(b);
    if (la->dim != lb->dim)
        return 1;
    if (la->n != lb->n)
        return 2;
    const ag_cpoint* p = la->cp1;
    const ag_cpoint* q = lb->cp1;
    for (int k = 0; k < la->n; ++k, p = p->next, q = q->next) {
        // Tested before the values are compared and before the loop steps on, so a chain shorter
        // than n gives 4 instead of following a null pointer.
        if (!p || !q || (la->dim > 0 && (!p->point || !q->point)))
            return 4;
        if (!ag_q_V_equal(p->point, q->point, la->dim))
            return 3;
    }
    return 0;
}

ag_ob* create(int)
{
    void* memory = ag_al_mem(sizeof(ag_cp_list));
    if (!memory)
        return nullptr;
    // The empty parentheses zero the list's members, so it starts with no points, no box and n =
    // 0; read and ag_bld_cpl build on that.
    ag_cp_list* list = new (memory) ag_cp_list();
    list->id = AG_CP_LIST_ID;
    return list;
}

int deleteList(ag_ob** ob)
{
    ag_cp_list* list = asList(*ob);
    // Either end will do, because ag_db_cpts walks back to the start of the chain by itself.
    ag_cpoint* points = list->cp1 ? list->cp1 : list->cpn;
    ag_db_cpts(&points, list->dim);
    // The neighbours must let go of the list while its links are still readable, and the box needs
    // dim, so the record is released last.
    AGI_unlink(list);
    ag_db_mmbox(&list->box, list->dim);
    list->id = 0;
    void* memory = list;
    ag_dal_mem(&memory, sizeof(ag_cp_list));
    *ob = nullptr;
    return 0;
}

ag_ob* copy(ag_ob* ob)
{
    const ag_cp_list* source = asList(ob);
    if (source->n < 0 || source->dim <= 0)
        return nullptr;
    // The copy is chained to no other list and gets no box; its box is computed when first asked
    // for.
    ag_cp_list* target = ag_bld_cpl(nullptr, nullptr, source->n, source->dim);
    if (!target)
        return nullptr;
    const ag_cpoint* from = source->cp1;
    for (ag_cpoint* to = target->cp1; to; to = to->next, from = from->next) {
        // The source chain ended before n points or has one without coordinates. The partial copy
        // is deleted, so the caller gets a full copy or none.
        if (!from || !from->point) {
            ag_delete(&target);
            return nullptr;
        }
        ag_V_copy(from->point, to->point, source->dim);
    }
    return target;
}

int print(ag_ob* ob, int level)
{
    if (level == 0)
        return 0;
    const ag_cp_list* list = asList(ob);
    AGI_printf("cpl pointer: %p\n", static_cast<const void*>(list));
    AGI_printf("->next       %p\n", static_cast<const void*>(list->next));
    AGI_printf("->prev       %p\n", static_cast<const void*>(list->prev));
    AGI_printf("->dim        %d\n", list->dim);
    AGI_printf("->n          %d\n", list->n);
    // Level 1 stops after the header fields; other nonzero levels add the box as kept, without
    // computing it, and the points.
    if (level == 1)
        return 0;
    ag_box_print(list->box, list->dim);
    int number = 0;
    forEachPoint(list, [&](ag_cpoint* p) {
        AGI_printf("%3d: (", ++number);
        for (int i = 0; p->point && i < list->dim; ++i)
            AGI_printf(" %g", p->point[i]);
        ag_prstr(" )\n");
    });
    return 0;
}

// Points are claimed one at a time as their coordinates arrive, so a stream that
// announces more than it holds costs no more than it holds.
int read(void* stream, ag_ob* ob)
{
    ag_cp_list* list = asList(ob);
    int n = 0, dim = 0;
    // The count comes before the dimension, as write puts them. The limit on dim also keeps the
    // reads within the local coordinates array.
    if (AGI_fread_count(&n, AG_MAX_COUNT, stream) != 0 || AGI_fread_count(&dim, AG_MAX_DIM, stream) != 0 ||
        dim == 0)
        return -1;
    // Set before the first point is made, since deleting the list after a failed read frees the
    // points by this dimension.
    list->dim = dim;
    double coordinates[AG_MAX_DIM];
    for (int k = 0; k < n; ++k) {
        if (ag_fread_doubles(coordinates, dim, stream) != dim)
            return -1;
        ag_cpoint* p = ag_bld_cpt(nullptr, list->cpn, dim);
        if (!p)
            return -1;
        ag_V_copy(coordinates, p->point, dim);
        // cp1, cpn and n are brought up to date after each point, so a read that fails midway
        // leaves a well-formed shorter list.
        if (!list->cp1)
            list->cp1 = p;
        list->cpn = p;
        ++list->n;
    }
    if (AGI_box_read(stream, dim, &list->box) != 0)
        return -1;
    // A cached box that is not sound is recomputed when asked for.
    if (list->box && ag_box_check(list->box, dim) != 0) {
        list->box->min[0] = 1.0;
        list->box->max[0] = -1.0;
    }
    return 0;
}

int write(ag_ob* ob, void* stream)
{
    const ag_cp_list* list = asList(ob);
    if (list->n < 0 || list->dim <= 0)
        return -1;
    const int header[2] = {list->n, list->dim};
    if (ag_fwrite_ints(header, 2, stream) != 2)
        return -1;
    bool failed = false;
    const int points = forEachPoint(list, [&](ag_cpoint* p) {
        // The walk cannot be stopped from inside, so the flag keeps later points from being
        // written after a failure.
        if (!failed && (!p->point || ag_fwrite_doubles(p->point, list->dim, stream) != list->dim))
            failed = true;
    });
    // A chain shorter than n is noticed only here, after the header and points have gone out, so
    // on -1 the stream holds a partial record.
    if (failed || points != list->n)
        return -1;
    // A box marked stale is written as it stands; read finds it reversed and marks it again.
    return ag_box_write(list->box, list->dim, stream);
}

ag_ob* next(ag_ob* ob)
{
    return asList(ob)->next;
}

ag_ob* prev(ag_ob* ob)
{
    return asList(ob)->prev;
}

ag_ob* none(ag_ob*)
{
    return nullptr;
}

ag_ob* noIndex(ag_ob*, int)
{
    return nullptr;
}

int count(ag_ob* ob)
{
    return asList(ob)->n;
}

int size(ag_ob* ob)
{
    const ag_cp_list* list = asList(ob);
    int bytes = int(sizeof(ag_cp_list));
    // In three dimensions each point adds its record and 24 bytes of coordinates.
    forEachPoint(list, [&](ag_cpoint*) { bytes += int(sizeof(ag_cpoint)) + list->dim * int(sizeof(double)); });
    return bytes + ag_box_size(list->box, list->dim);
}

int dimension(ag_ob* ob)
{
    return asList(ob)->dim;
}

bool empty(const ag_cp_list* list)
{
    return list->dim <= 0 || list->n <= 0 || !list->cp1;
}

// Applies the generic operation to each point, presented as a point object whose
// coordinates are the point's own: 0, or -1 when any failed.
template <typename Operation>
int eachAsPoint(const ag_cp_list* list, Operation operation)
{
    // One stack object serves all the points. Its array is the list's own memory, so an operation
    // that changes the coordinates changes the list directly.
    ag_point point;
    point.id = AG_POINT_ID;
    point.dim = list->dim;
    point.box = nullptr;
    int result = 0;
    forEachPoint(list, [&](ag_cpoint* p) {
        point.array = p->point;
        // A failure does not end the walk: the remaining points are still processed, so -1 can
        // mean that only part of the list was changed.
        if (!p->point || operation(&point) != 0)
            result = -1;
    });
    return result;
}

int display(ag_ob* ob)
{
    const ag_cp_list* list = asList(ob);
    if (empty(list))
        return 0;
    return eachAsPoint(list, [](ag_point* p) { return ag_display(p); });
}

int mirror(ag_ob* ob, const double* P, const double* N)
{
    ag_cp_list* list = asList(ob);
    if (empty(list))
        return -1;
    const int result = eachAsPoint(list, [&](ag_point* p) { return ag_mirror(p, P, N); });
    // Mirrored corners need not bound the mirrored points, so the box is dropped rather than
    // moved. This happens on failure too, as some points may have changed.
    ag_boxdel(list);
    return result;
}

int transform(ag_ob* ob, const double* const* M)
{
    ag_cp_list* list = asList(ob);
    if (empty(list))
        return -1;
    const int result = eachAsPoint(list, [&](ag_point* p) { return ag_transform(p, M); });
    // A general matrix can turn the points, so the old corners say nothing reliable about the new
    // extent.
    ag_boxdel(list);
    return result;
}

// The kept box moves with the points; a list without one has nothing to move.
int scale(ag_ob* ob, const double* P, double s)
{
    ag_cp_list* list = asList(ob);
    if (empty(list))
        return -1;
    int result = eachAsPoint(list, [&](ag_point* p) { return ag_scale(p, P, s); });
    // The box is scaled about the same centre P as the points, which saves computing it again.
    if (list->box && ag_tr_box_scl(list->box, P, list->dim, s) != 0)
        result = -1;
    return result;
}

int translate(ag_ob* ob, const double* V)
{
    ag_cp_list* list = asList(ob);
    if (empty(list))
        return -1;
    int result = eachAsPoint(list, [&](ag_point* p) { return ag_translate(p, V); });
    // Both bounds shift alike: a box marked stale with 1 and -1 becomes 6 and 4 for V[0] = 5,
    // still reversed.
    if (list->box && ag_tr_box_trn(list->box, V, list->dim) != 0)
        result = -1;
    return result;
}

ag_mmbox* box(ag_ob* ob, int)
{
    ag_cp_list* list = asList(ob);
    // The result stays the list's property. Coordinates written directly through a point go
    // unnoticed here until the box is marked stale.
    if (ag_q_box_valid(list->box))
        return list->box;
    if (list->n <= 0 || list->dim <= 0 || !list->cp1 || !list->cp1->point)
        return nullptr;
    if (!list->box && !(list->box = ag_bld_mmbox(list->dim)))
        return nullptr;
    // Starting from the first point overwrites the stale corners, which would otherwise be joined
    // into the result. The walk then meets that point again without effect.
    ag_box_V_join(nullptr, list->cp1->point, list->box, list->dim);
    forEachPoint(list, [&](ag_cpoint* p) {
        if (p->point)
            ag_box_V_join(list->box, p->point, list->box, list->dim);
    });
    return list->box;
}

int boxdel(ag_ob* ob, int)
{
    ag_cp_list* list = asList(ob);
    // The arrays are kept, so the next call of box() fills them again without allocating.
    if (list->box) {
        list->box->min[0] = 1.0;
        list->box->max[0] = -1.0;
    }
    return 0;
}

int boxGet(ag_ob* ob, double* min, double* max)
{
    // Goes through box(), so a missing or stale box is computed first; -1 means the list can give
    // none.
    const ag_mmbox* b = box(ob, 2);
    if (!b)
        return -1;
    const int dim = asList(ob)->dim;
    if (min)
        ag_V_copy(b->min, min, dim);
    if (max)
        ag_V_copy(b->max, max, dim);
    return 0;
}

// The corners are taken over without comparing them to the points, and box() returns them as long
// as max[0] >= min[0].
int boxSet(ag_ob* ob, const double* min, const double* max)
{
    ag_cp_list* list = asList(ob);
    if (list->dim <= 0 || (!list->box && !(list->box = ag_bld_mmbox(list->dim))))
        return -1;
    if (min)
        ag_V_copy(min, list->box->min, list->dim);
    if (max)
        ag_V_copy(max, list->box->max, list->dim);
    return 0;
}

ag_class_record makeRecord()
{
    // Operations not assigned below keep what the abstract record put there.
    ag_class_record r = ag_abstract_record(AG_GOB_ID, "AG_CP_LIST", int(sizeof(ag_cp_list)), &kMessages);
    r.check = check;
    r.check_print = checkPrint;
    r.compare = compare;
    r.copy = copy;
    r.create = create;
    r.del = deleteList;
    r.print = print;
    r.read = read;
    r.write = write;
    r.next = next;
    r.prev = prev;
    r.owner = none;
    r.index = noIndex;
    r.count = count;
    r.size_of = size;
    r.display = display;
    r.box = box;
    r.boxdel = boxdel;
    r.box_get = boxGet;
    r.box_set = boxSet;
    r.dim = dimension;
    r.mirror = mirror;
    r.scale = scale;
    r.transform = transform;
    r.translate = translate;
    return r;
}

} // namespace

ag_cp_list* ag_bld_cpl(ag_cp_list* next, ag_cp_list* prev, int n, int dim)
{
    if (n < 0 || n > AG_MAX_COUNT || dim < 0 || dim > AG_MAX_DIM)
        return nullptr;
    auto* list = static_cast<ag_cp_list*>(ag_create(AG_CP_LIST_ID));
    if (!list)
        return nullptr;
    list->dim = dim;
    for (int k = 0; k < n; ++k) {
        ag_cpoint* p = ag_bld_cpt(nullptr, list->cpn, dim);
        if (!p) {
            // The list is well formed after each point, so deleting it here frees just the points
            // made so far.
            ag_delete(&list);
            return nullptr;
        }
        if (!list->cp1)
            list->cp1 = p;
        list->cpn = p;
        ++list->n;
    }
    // Chained in last, so a failure above leaves next and prev untouched.
    AGI_chain_insert(list, next, prev);
    return list;
}

// No list's cp1, cpn or n is updated here; a caller that adds the point to a list has to do that.
ag_cpoint* ag_bld_cpt(ag_cpoint* next, ag_cpoint* prev, int dim)
{
    if (dim < 0 || dim > AG_MAX_DIM)
        return nullptr;
    ag_cpoint* p = newPoint(dim);
    if (p)
        AGI_chain_insert(p, next, prev);
    return p;
}

int ag_db_cpl(ag_cp_list** list)
{
    ag_delete(list);
    return 0;
}

void ag_db_cpts(ag_cpoint** point, int dim)
{
    if (!point || !*point)
        return;
    ag_cpoint* given = *point;
    ag_cpoint* first = given;
    // Stops at a point with no predecessor, or in a ring just before coming back to the given
    // point.
    while (first->prev && first->prev != given)
        first = first->prev;
    if (first->prev) {
        // The chain closes into a ring through the given point: cut it there.
        first = given;
        // In a ring a, b, c with b given, the walk ends at c. Cutting a->next makes the open chain
        // b, c, a, which the loop below frees once each; a ring of one point is cut from itself.
        first->prev->next = nullptr;
    }
    while (first) {
        // The link has to be read before freePoint releases the record that holds it.
        ag_cpoint* after = first->next;
        freePoint(&first, dim);
        first = after;
    }
    *point = nullptr;
}

int ag_cpl_max_rng(ag_cp_list* list, double** first, double** second, double tol)
{
    if (!list || list->n < 2 || list->n % 2 != 0)
        return 0;
    // Below any squared distance, so the first pair is taken even when its points coincide.
    double widest = -1.0;
    double* a = nullptr;
    double* b = nullptr;
    const ag_cpoint* p = list->cp1;
    for (int k = 0; k < list->n; k += 2, p = p->next->next) {
        // Also guards the step to the next pair, which follows two links; this return leaves the
        // outputs untouched.
        if (!p || !p->next || !p->point || !p->next->point)
            return 0;
        const double d2 = ag_v_dist2(p->point, p->next->point, list->dim);
        if (d2 > widest) {
            widest = d2;
            a = p->point;
            b = p->next->point;
        }
    }
    // The outputs point into the list's own coordinates, not at copies, and are set even when the
    // result is 0 for a distance below tol.
    if (first)
        *first = a;
    if (second)
        *second = b;
    // tol is compared with the square: pairs 0-1 and 3-7 on a line give 1 and 16, so tol = 10
    // returns 1 with 3 and 7.
    return widest >= tol ? 1 : 0;
}

void ag__register_CP_LIST_ID(ag_class_record** table)
{
    // Static, so the address handed to the table stays good after this call; the record is built
    // once.
    static ag_class_record record = makeRecord();
    ag__register_record(table, AG_CP_LIST_ID, AG_GOB_ID, &record);
}

int ag_cpl_ins(ag_cp_list* list, double value)
{
    if (!list || list->dim < 1)
        return 0;
    ag_cpoint* next = list->cp1;
    // In 1, 3, 5 the value 3 goes before the existing 3, 1 goes after the first point, and 0 skips
    // this branch and becomes the new first point.
    if (next && !(value < next->point[0])) {
        next = next->next;
        while (next && next->point[0] < value)
            next = next->next;
    }
    // Without a successor the point goes after cpn, which is null for an empty list; the point
    // then becomes both cp1 and cpn below.
    ag_cpoint* prev = next ? next->prev : list->cpn;
    ag_cpoint* p = ag_bld_cpt(next, prev, list->dim);
    if (!p)
        return 0;
    // Only the first coordinate is set; in a list of higher dimension the others keep AG_CP_UNSET.
    p->point[0] = value;
    if (!prev)
        list->cp1 = p;
    if (!next)
        list->cpn = p;
    ++list->n;
    // A kept box no longer holds the list.
    if (list->box)
        ag_db_mmbox(&list->box, list->dim);
    return 1;
}

int ag_cpl_bld_ins(ag_cp_list** list, double value)
{
    if (!list)
        return 0;
    if (!*list && !(*list = ag_bld_cpl(nullptr, nullptr, 0, 1)))
        return 0;
    // If the insertion fails after a list was made here, the empty list stays in *list and is the
    // caller's to delete.
    return ag_cpl_ins(*list, value);
}
