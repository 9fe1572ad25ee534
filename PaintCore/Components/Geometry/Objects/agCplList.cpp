/*
 * Implements the class slots for a counted chain of point lists and registers them as one class
 * record. The generic entries reach these functions through that record, and most slots pass the
 * work on to each member through forEachList and the same generic entries. AGI_cpl_append is where
 * members get linked, both for outside callers and for copy and read. The shared state is the kept
 * box: append, mirror and transform invalidate it, scale and translate move it along, and box
 * refills it when next asked.
 */
#include "agCplList.h"

#include "agBox.h"
#include "agCpList.h"
#include "agDispatch.h"
#include "agLimits.h"
#include "agMemory.h"
#include "agMessage.h"
#include "agPrint.h"
#include "agStream.h"

#include <algorithm>
#include <new>

// With 8-byte pointers the three pointers take 24 bytes and n takes 4, which leaves 4 for the
// base. A new field breaks the build here.
static_assert(sizeof(ag_cpl_list) == 32, "the list-of-lists record of the class table");

namespace {

// Allocation, copying, printing, freeing and the stream form of the box all use this one size, so
// they have to change together.
constexpr int kBoxDim = 3;

// The text at index k belongs to report(k) in runChecks; renumbering one means renumbering the
// other.
const char* const kCheck[] = {
    "0: 9 (number of valid AG_CPL_LIST ag_check() messages)",
    "1: The AG_CPL_LIST object class record is corrupt.",
    "2: ->n < 0",
    "3: ->n == 0 but ->cpl1 != NULL",
    "4: ->n == 0 but ->cpln != NULL",
    "5: fewer than ->n AG_CP_LISTs in list",
    "6: there is a bad AG_CPOINT in the list",
    "7: ->cpl1->prev != NULL",
    "8: ->cpln->next != NULL",
    "9: the n-th AG_CP_LIST != ->cpln",
};
// Indexed by what compare returns. ag_compare adds 500 to it, so a caller sees entry 1 as 501.
const char* const kCompare[] = {
    "0: 4 (number of valid AG_CPL_LIST ag_compare() messages)",
    "1: Different values of ->n",
    "2: Different AG_CP_LISTS the AG_CPL_LISTs",
    "3: The first list has fewer than ->n AG_CP_LISTs",
    "4: The second list has fewer than ->n AG_CP_LISTs",
};
const ag_messages kMessages = {kCheck, kCompare};

ag_cpl_list* asLists(ag_ob* ob)
{
    return static_cast<ag_cpl_list*>(ob);
}

// Stops at n members or at a null link, whichever comes first, so a ring is walked once. The
// visitor cannot end the walk, and since next is read after the visit, it must leave the member's
// links intact.
template <typename Visit>
void forEachList(const ag_cpl_list* lists, Visit visit)
{
    ag_cp_list* list = lists->cpl1;
    for (int k = 0; k < lists->n && list; ++k, list = list->next)
        visit(list);
}

// A true answer from report ends the run, a false one lets it go on to the next test. That lets
// check and checkPrint share one body.
template <typename Report>
void runChecks(ag_cpl_list* lists, Report report)
{
    if (ag_check_class_rec(lists->id, AG_GOB_ID, "AG_CPL_LIST", int(sizeof(ag_cpl_list))) != 0 && report(1))
        return;
    if (lists->n < 0) {
        report(2);
        return;
    }
    if (lists->n == 0) {
        if (lists->cpl1 && report(3))
            return;
        if (lists->cpln)
            report(4);
        return;
    }
    // nth trails the walk: with n = 3 and a full chain, k ends at 3 and nth is the third list.
    int k = 0;
    ag_cp_list* nth = nullptr;
    for (ag_cp_list* list = lists->cpl1; list && k < lists->n; list = list->next, ++k) {
        if (ag_check(list) != 0 && report(6))
            return;
        nth = list;
    }
    // This return also guards what follows: past it at least one list was visited, so neither cpl1
    // nor nth is null.
    if (k < lists->n) {
        report(5);
        return;
    }
    if (lists->cpl1->prev && report(7))
        return;
    if (nth->next && report(8))
        return;
    if (nth != lists->cpln)
        report(9);
}

int check(ag_ob* ob)
{
    return AGI_first_failure([&](auto report) { runChecks(asLists(ob), report); });
}

int checkPrint(ag_ob* ob, int indent)
{
    return AGI_print_failures(ob, indent, [&](auto report) { runChecks(asLists(ob), report); });
}

// Counts are compared first so that one bound serves both chains. A member's own difference is
// reduced to 2: a member pair answering 501 gives 2 here and 502 from ag_compare on the whole.
int compare(ag_ob* a, ag_ob* b)
{
    const ag_cpl_list* la = asLists(a);
    const ag_cpl_list* lb = asLists(b);
    if (la->n != lb->n)
        return 1;
    ag_cp_list* x = la->cpl1;
    ag_cp_list* y = lb->cpl1;
    for (int k = 0; k < la->n; ++k, x = x->next, y = y->next) {
        if (!x)
            return 3;
        if (!y)
            return 4;
        if (ag_compare(x, y) != 0)
            return 2;
    }
    return 0;
}

ag_ob* create(int)
{
    void* memory = ag_al_mem(sizeof(ag_cpl_list));
    if (!memory)
        return nullptr;
    // The empty parentheses zero the record, so n is 0 and cpl1, cpln and box are null before the
    // id is set.
    ag_cpl_list* lists = new (memory) ag_cpl_list();
    lists->id = AG_CPL_LIST_ID;
    return lists;
}

int deleteLists(ag_ob** ob)
{
    ag_cpl_list* lists = asLists(*ob);
    ag_db_mmbox(&lists->box, kBoxDim);
    ag_cp_list* list = lists->cpl1;
    if (list && list->prev)
        list->prev->next = nullptr;  // a ring is cut before the first
    // The walk follows links and not n. In a ring A, B, C the cut above nulls C's next; otherwise
    // the loop would come back to A after it was deleted.
    while (list) {
        // The successor is saved first, because the member's links are cleared and the member is
        // then deleted.
        ag_cp_list* after = list->next;
        list->next = list->prev = nullptr;
        ag_delete(&list);
        list = after;
    }
    lists->id = 0;
    void* memory = lists;
    ag_dal_mem(&memory, sizeof(ag_cpl_list));
    *ob = nullptr;
    return 0;
}

// An inverted x interval, 1 down to -1, marks the box as stale while its storage stays for reuse.
// A null box needs no mark, as box builds one.
void invalidate(ag_cpl_list* lists)
{
    if (lists->box) {
        lists->box->min[0] = 1.0;
        lists->box->max[0] = -1.0;
    }
}

ag_ob* copy(ag_ob* ob)
{
    const ag_cpl_list* source = asLists(ob);
    auto* target = static_cast<ag_cpl_list*>(create(AG_CPL_LIST_ID));
    if (!target)
        return nullptr;
    bool failed = false;
    forEachList(source, [&](ag_cp_list* list) {
        if (failed)
            return;
        auto* copied = static_cast<ag_cp_list*>(ag_copy(list));
        if (!copied || AGI_cpl_append(target, copied) != 0) {
            // A failed append has not taken the copy, so it is still ours to delete; a null copy
            // passes through harmlessly.
            ag_delete(&copied);
            failed = true;
        }
    });
    // The box comes last because each append invalidates the target's box and would spoil one
    // copied earlier.
    if (!failed && source->box) {
        if ((target->box = ag_bld_mmbox(kBoxDim)))
            ag_box_copy(source->box, target->box, kBoxDim);
        else
            failed = true;
    }
    if (failed) {
        ag_ob* result = target;
        deleteLists(&result);
        return nullptr;
    }
    return target;
}

// Level 0 prints nothing and level 1 the record alone. Above that the members get level - 2, so 3
// here hands them 1. A member that fails does not stop the others.
int print(ag_ob* ob, int level)
{
    if (level == 0)
        return 0;
    const ag_cpl_list* lists = asLists(ob);
    AGI_printf("cpoint list list pointer: %p\n", static_cast<const void*>(lists));
    AGI_printf("->n                %d\n", lists->n);
    AGI_printf("->cpl1             %p\n", static_cast<const void*>(lists->cpl1));
    AGI_printf("->cpln             %p\n", static_cast<const void*>(lists->cpln));
    if (lists->box)
        ag_box_print(lists->box, kBoxDim);
    if (level == 1)
        return 0;
    int result = 0;
    forEachList(lists, [&](ag_cp_list* list) {
        if (ag_print(list, level - 2) != 0)
            result = -1;
    });
    return result;
}

// Each list is flagged by an int 1 and the chain ends with a 0.  A member that
// cannot be read, or is not a point list, fails the whole read: the flags after
// it could not be trusted.
int read(void* stream, ag_ob* ob)
{
    ag_cpl_list* lists = asLists(ob);
    // Two members arrive as 1, list, 1, list, 0, and the box follows. After a failure the members
    // already appended stay in ob.
    for (;;) {
        int flag = 0;
        if (ag_fread_ints(&flag, 1, stream) != 1 || (flag != 0 && flag != 1))
            return -1;
        if (flag == 0)
            break;
        ag_ob* member = ag_read(stream);
        // The id is tested before the cast relies on it. Append stands last, since once it
        // succeeds the chain owns the member and it must not be deleted here.
        if (!member || member->id != AG_CP_LIST_ID || AGI_cpl_append(lists, static_cast<ag_cp_list*>(member)) != 0) {
            ag_delete(&member);
            return -1;
        }
    }
    if (AGI_box_read(stream, kBoxDim, &lists->box) != 0)
        return -1;
    return 0;
}

// Produces the sequence read expects. After the first failure the remaining visits do nothing, and
// the closing 0 is not written.
int write(ag_ob* ob, void* stream)
{
    const ag_cpl_list* lists = asLists(ob);
    const int one = 1, zero = 0;
    int result = 0;
    forEachList(lists, [&](ag_cp_list* list) {
        if (result == 0 && (ag_fwrite_ints(&one, 1, stream) != 1 || ag_write(list, stream) != 0))
            result = -1;
    });
    if (result != 0 || ag_fwrite_ints(&zero, 1, stream) != 1)
        return -1;
    return ag_box_write(lists->box, kBoxDim, stream);
}

// Fills the next, prev and owner slots, as this record has no such links of its own.
ag_ob* none(ag_ob*)
{
    return nullptr;
}

// The index wraps around. With n = 3, 4 becomes 1, the second list, and -1 becomes 2, the last.
// The test for an empty chain also keeps the remainder from dividing by zero.
ag_ob* index(ag_ob* ob, int i)
{
    const ag_cpl_list* lists = asLists(ob);
    if (lists->n <= 0)
        return nullptr;
    i %= lists->n;
    if (i < 0)
        i += lists->n;
    ag_cp_list* list = lists->cpl1;
    for (; list && i > 0; --i)
        list = list->next;
    return list;
}

int count(ag_ob* ob)
{
    return asLists(ob)->n;
}

int size(ag_ob* ob)
{
    const ag_cpl_list* lists = asLists(ob);
    int bytes = int(sizeof(ag_cpl_list));
    forEachList(lists, [&](ag_cp_list* list) { bytes += ag_size(list); });
    return bytes + ag_box_size(lists->box, kBoxDim);
}

int display(ag_ob* ob)
{
    int result = 0;
    forEachList(asLists(ob), [&](ag_cp_list* list) {
        if (ag_display(list) < 0)
            result = -1;
    });
    return result;
}

// The largest dimension among the members. An empty chain gives 0, which makes ag_scale,
// ag_translate and the other changes refuse it with -1.
int dimension(ag_ob* ob)
{
    int dim = 0;
    forEachList(asLists(ob), [&](ag_cp_list* list) { dim = std::max(dim, list->dim); });
    return dim;
}

// Goes on after a failure, so a result of -1 can leave some members changed and others not.
template <typename Operation>
int eachList(ag_cpl_list* lists, Operation operation)
{
    int result = 0;
    forEachList(lists, [&](ag_cp_list* list) {
        if (operation(list) != 0)
            result = -1;
    });
    return result;
}

int mirror(ag_ob* ob, const double* P, const double* N)
{
    ag_cpl_list* lists = asLists(ob);
    const int result = eachList(lists, [&](ag_cp_list* list) { return ag_mirror(list, P, N); });
    // Done even when a member failed, because others may have moved.
    invalidate(lists);
    return result;
}

int transform(ag_ob* ob, const double* const* M)
{
    ag_cpl_list* lists = asLists(ob);
    const int result = eachList(lists, [&](ag_cp_list* list) { return ag_transform(list, M); });
    invalidate(lists);
    return result;
}

// The box moves in the coordinates the lists have (the centre and vector given
// have no more); the coordinates they lack stay 0.
int scale(ag_ob* ob, const double* P, double s)
{
    ag_cpl_list* lists = asLists(ob);
    int result = eachList(lists, [&](ag_cp_list* list) { return ag_scale(list, P, s); });
    const int d = std::min(dimension(ob), kBoxDim);
    if (lists->box && ag_tr_box_scl(lists->box, P, d, s) != 0)
        result = -1;
    return result;
}

int translate(ag_ob* ob, const double* V)
{
    ag_cpl_list* lists = asLists(ob);
    int result = eachList(lists, [&](ag_cp_list* list) { return ag_translate(list, V); });
    // Members of dimension 2 give d = 2 and leave the box's z alone; a dimension of 4 is held to
    // 3.
    const int d = std::min(dimension(ob), kBoxDim);
    if (lists->box && ag_tr_box_trn(lists->box, V, d) != 0)
        result = -1;
    return result;
}

ag_mmbox* box(ag_ob* ob, int)
{
    ag_cpl_list* lists = asLists(ob);
    if (lists->n <= 0 || !lists->cpl1)
        return nullptr;
    if (ag_q_box_valid(lists->box))
        return lists->box;
    if (!lists->box && !(lists->box = ag_bld_mmbox(kBoxDim)))
        return nullptr;
    bool contributed = false;
    forEachList(lists, [&](ag_cp_list* list) {
        const ag_mmbox* own = ag_box(list);
        if (!own)
            return;
        const int d = std::min(list->dim, kBoxDim);
        // A 2-D list contributes z from 0 to 0; joined with a list whose z runs from 5 to 6, the
        // result spans 0 to 6.
        double min[kBoxDim] = {}, max[kBoxDim] = {};
        std::copy(own->min, own->min + d, min);
        std::copy(own->max, own->max + d, max);
        ag_mmbox widened = {min, max};
        // The first contribution overwrites the box, since a stale one still holds the inverted
        // marks, which a join would mix in.
        if (contributed)
            ag_box_box_join(lists->box, &widened, lists->box, kBoxDim);
        else
            ag_box_copy(&widened, lists->box, kBoxDim);
        contributed = true;
    });
    return contributed ? lists->box : nullptr;
}

int boxdel(ag_ob* ob, int)
{
    invalidate(asLists(ob));
    return 0;
}

// Goes through box, so a stale box is recomputed first. Either output may be null and is then
// skipped.
int boxGet(ag_ob* ob, double* min, double* max)
{
    const ag_mmbox* b = box(ob, 2);
    if (!b)
        return -1;
    if (min)
        std::copy(b->min, b->min + kBoxDim, min);
    if (max)
        std::copy(b->max, b->max + kBoxDim, max);
    return 0;
}

// A null corner keeps its previous values. Once the box counts as valid, box returns it without
// consulting the members.
int boxSet(ag_ob* ob, const double* min, const double* max)
{
    ag_cpl_list* lists = asLists(ob);
    if (!lists->box && !(lists->box = ag_bld_mmbox(kBoxDim)))
        return -1;
    if (min)
        std::copy(min, min + kBoxDim, lists->box->min);
    if (max)
        std::copy(max, max + kBoxDim, lists->box->max);
    return 0;
}

// Slots not assigned here keep what ag_abstract_record put in them. The dim slot is needed by
// every geometric change, as dimensionFor gives 0 without it.
ag_class_record makeRecord()
{
    ag_class_record r = ag_abstract_record(AG_GOB_ID, "AG_CPL_LIST", int(sizeof(ag_cpl_list)), &kMessages);
    r.check = check;
    r.check_print = checkPrint;
    r.compare = compare;
    r.copy = copy;
    r.create = create;
    r.del = deleteLists;
    r.print = print;
    r.read = read;
    r.write = write;
    r.next = none;
    r.prev = none;
    r.owner = none;
    r.index = index;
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

int AGI_cpl_append(ag_cpl_list* lists, ag_cp_list* list)
{
    if (!lists || !list || lists->n >= AG_MAX_COUNT)
        return -1;
    // Both old links are overwritten, so the list must not still belong to another chain.
    list->next = nullptr;
    list->prev = lists->cpln;
    if (lists->cpln)
        lists->cpln->next = list;
    else
        lists->cpl1 = list;
    lists->cpln = list;
    ++lists->n;
    // The new member may reach outside the kept box.
    invalidate(lists);
    return 0;
}

void ag__register_CPL_LIST_ID(ag_class_record** table)
{
    // Static storage keeps the address handed over good after this function returns.
    static ag_class_record record = makeRecord();
    ag__register_record(table, AG_CPL_LIST_ID, AG_GOB_ID, &record);
}
