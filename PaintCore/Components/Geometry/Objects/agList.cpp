/*
 * Implements a list of objects as a circular ring of links with a movable cursor, together with
 * the slot functions through which a list is checked, copied, printed, streamed, boxed and
 * transformed. ag__register_LIST_ID enters these slots in the class table; most of them walk the
 * ring from link0, bounded by length, and call the generic entry on each link's object, so a list
 * within a list recurses. Copying and reading build their result through ag_add_link, and deletion
 * empties the ring through ag_del_link. The fields link0, link, length, dim and box depend on one
 * another and must change together.
 */
#include "agList.h"

#include "agBox.h"
#include "agDispatch.h"
#include "agLimits.h"
#include "agMemory.h"
#include "agMessage.h"
#include "agPrint.h"
#include "agStream.h"

#include <algorithm>
#include <new>

// The sizes hold for 8-byte pointers: a link is three pointers (24) and an int (4), padded to 32.
// A new field or another pointer size stops the build here.
static_assert(sizeof(ag_list) == 40, "the list record of the class table");
static_assert(sizeof(ag_link) == 32, "the link counted by the list's size");

namespace {

// The index of a message is the code runChecks gives to report, so the order is fixed. Entry 0
// states how many follow; a new test needs both an entry at the end and a new number there.
const char* const kCheck[] = {
    "0: 12 (number of valid AG_LIST ag_check() messages)",
    "1: The AG_LIST object class record is corrupt.",
    "2: List has length < 0",
    "3: List has length == 0 and ->link0 is not NULL",
    "4: List has length == 0 and ->link is not NULL",
    "5: List has length > 0 and ->link0 is NULL",
    "6: List contains a bad object",
    "7: A link has NULL ->next",
    "8: A link has NULL ->prev",
    "9: link->next->prev != link",
    "10: link->prev->next != link",
    "11: list->length != number of links",
    "12: list->link not in loop beginning with list->link0",
};
const char* const kCompare[] = {
    "0: 2 (number of valid AG_LIST ag_compare() messages)",
    "1: Lists have different lengths",
    "2: Lists have different objects",
};
const ag_messages kMessages = {kCheck, kCompare};

// The cast is unchecked: a slot relies on having been chosen by the object's class.
ag_list* asList(ag_ob* ob)
{
    return static_cast<ag_list*>(ob);
}

// Runs the list's tests, giving each failure to report(code); stops at the first
// when report says so (returns true), and always at a broken link.
template <typename Report>
void runChecks(ag_list* list, Report report)
{
    if (ag_check_class_rec(list->id, AG_GOB_ID, "AG_LIST", int(sizeof(ag_list))) != 0 && report(1))
        return;
    if (list->length < 0 && report(2))
        return;
    // An empty list must have neither a first link nor a cursor. This branch also takes a positive
    // length without a first link, since there is no ring to walk.
    if (list->length == 0 || !list->link0) {
        if (list->length > 0 && report(5))
            return;
        if (list->link0 && report(3))
            return;
        if (list->link && report(4))
            return;
        return;
    }
    int links = 0;
    bool cursorMet = false;
    ag_link* link = list->link0;
    // The walk goes by the links and not by length, which is itself under test. It ends even on a
    // damaged list: a loop that bypassed link0 would need a link with two predecessors, and the
    // next->prev test stops there.
    do {
        ++links;
        if (link == list->link)
            cursorMet = true;
        if (link->ob && ag_check(link->ob) != 0 && report(6))
            return;
        // A broken link leaves no ring to walk on.
        const int broken = !link->next ? 7
                           : !link->prev ? 8
                           : link->next->prev != link ? 9
                           : link->prev->next != link ? 10
                                                      : 0;
        if (broken) {
            report(broken);
            return;
        }
        link = link->next;
    } while (link != list->link0);
    if (links != list->length && report(11))
        return;
    // A cursor that is set must be one of the links just walked; a null cursor is allowed.
    if (list->link && !cursorMet)
        report(12);
}

int check(ag_ob* ob)
{
    return AGI_first_failure([&](auto report) { runChecks(asList(ob), report); });
}

int checkPrint(ag_ob* ob, int indent)
{
    return AGI_print_failures(ob, indent, [&](auto report) { runChecks(asList(ob), report); });
}

// Compares pairwise in ring order from the first link, so the same objects in another order
// differ. Cursor, ownership and dim play no part.
int compare(ag_ob* a, ag_ob* b)
{
    ag_list* la = asList(a);
    ag_list* lb = asList(b);
    if (la->length != lb->length)
        return 1;
    ag_link* x = la->link0;
    ag_link* y = lb->link0;
    for (int i = 0; i < la->length && x && y; ++i, x = x->next, y = y->next)
        if (ag_compare(x->ob, y->ob) != 0)
            return 2;
    return 0;
}

ag_ob* create(int)
{
    void* memory = ag_al_mem(sizeof(ag_list));
    if (!memory)
        return nullptr;
    // Value-initialisation leaves dim, length and the pointers zero, which is the state of an
    // empty list.
    ag_list* list = new (memory) ag_list();
    list->id = AG_LIST_ID;
    return list;
}

int dimension(ag_ob* ob);

// The list's box for d coordinates.  It is kept with room for the list's dim,
// which only grows; a box too small for d is given back and made anew.
ag_mmbox* boxFor(ag_list* list, int d)
{
    // The box is released with the dimension it was built for, so this must come before dim is
    // raised. The test for a null box below relies on the release clearing list->box.
    if (list->box && d > list->dim)
        ag_db_mmbox(&list->box, list->dim);
    list->dim = std::max(list->dim, d);
    if (!list->box)
        list->box = ag_bld_mmbox(list->dim);
    return list->box;
}

int deleteList(ag_ob** ob)
{
    ag_list* list = asList(*ob);
    // ag_del_link refuses a null cursor while length is positive, so the cursor is first put on
    // the first link.
    list->link = list->link0;
    while (list->link0)
        if (ag_del_link(list) != 0)
            break;
    // Links that could not be removed keep the record, so that nothing they hold
    // is lost with it.
    if (list->link0)
        return -1;
    ag_db_mmbox(&list->box, list->dim);
    list->id = 0;
    void* memory = list;
    ag_dal_mem(&memory, sizeof(ag_list));
    *ob = nullptr;
    return 0;
}

// Every link of the copy owns its object, even where the source only borrowed it. Links without an
// object are kept as such, and the copy's cursor ends on its last link.
ag_ob* copy(ag_ob* ob)
{
    ag_list* source = asList(ob);
    ag_ob* result = create(AG_LIST_ID);
    if (!result)
        return nullptr;
    ag_list* target = asList(result);
    ag_link* link = source->link0;
    for (int i = 0; i < source->length && link; ++i, link = link->next) {
        ag_ob* member = link->ob ? ag_copy(link->ob) : nullptr;
        // An object whose link could not be added still belongs to this function, so it is deleted
        // apart from the partial list.
        if ((link->ob && !member) || ag_add_link(target, member, 1) != 0) {
            ag_delete(&member);
            ag_delete(&result);
            return nullptr;
        }
    }
    return result;
}

int print(ag_ob* ob, int level)
{
    // Level 0 prints nothing, level 1 the summary line only, and a higher level also the objects
    // at one level less.
    if (level == 0)
        return 0;
    ag_list* list = asList(ob);
    AGI_printf("The list has %d links and dimension %d.\n", list->length, list->dim);
    if (level == 1)
        return 0;
    int result = 0;
    ag_link* link = list->link0;
    for (int i = 0; i < list->length && link; ++i, link = link->next) {
        AGI_printf("List %d ", i);
        if (ag_print(link->ob, level - 1) != 0)
            result = -1;
    }
    return result;
}

int read(void* stream, ag_ob* ob)
{
    ag_list* list = asList(ob);
    int count = 0;
    if (AGI_fread_count(&count, AG_MAX_COUNT, stream) != 0)
        return -1;
    for (int i = 0; i < count; ++i) {
        ag_ob* member = ag_read(stream);
        if (!member)
            return -1;
        // On failure the objects read so far stay in ob, and only the one not yet linked is
        // deleted here.
        if (ag_add_link(list, member, 1) != 0) {
            ag_delete(&member);
            return -1;
        }
    }
    return 0;
}

int write(ag_ob* ob, void* stream)
{
    ag_list* list = asList(ob);
    if (list->length < 0 || ag_fwrite_ints(&list->length, 1, stream) != 1)
        return -1;
    ag_link* link = list->link0;
    for (int i = 0; i < list->length; ++i, link = link->next)
        if (!link || ag_write(link->ob, stream) != 0)
            return -1;
    return 0;
}

ag_ob* none(ag_ob*)
{
    return nullptr;
}

ag_ob* index(ag_ob* ob, int n)
{
    ag_list* list = asList(ob);
    if (list->length <= 0 || !list->link0)
        return nullptr;
    // Indices wrap round the ring, and only those outside -length to length are reduced first.
    // With 5 links, 7 becomes 2 and -7 becomes -2, then 3; -2 is left alone and walks two links
    // back, also reaching element 3.
    if (n <= -list->length || n >= list->length) {
        n %= list->length;
        if (n < 0)
            n += list->length;
    }
    ag_link* link = list->link0;
    for (; n > 0 && link; --n)
        link = link->next;
    for (; n < 0 && link; ++n)
        link = link->prev;
    return link ? link->ob : nullptr;
}

int count(ag_ob* ob)
{
    return asList(ob)->length;
}

int size(ag_ob* ob)
{
    ag_list* list = asList(ob);
    int bytes = int(sizeof(ag_list));
    ag_link* link = list->link0;
    // Borrowed objects count as much as owned ones; the box is not counted.
    for (int i = 0; i < list->length && link; ++i, link = link->next)
        bytes += int(sizeof(ag_link)) + ag_size(link->ob);
    return bytes;
}

int display(ag_ob* ob)
{
    ag_list* list = asList(ob);
    int result = 0;
    ag_link* link = list->link0;
    for (int i = 0; i < list->length && link; ++i, link = link->next)
        if (ag_display(link->ob) < 0)
            result = -1;
    return result;
}

int dimension(ag_ob* ob)
{
    // The first object decides the dimension reported, whereas list->dim is the largest seen and
    // only sizes the box.
    return ag_dim(index(ob, 0));
}

ag_mmbox* box(ag_ob* ob, int)
{
    ag_list* list = asList(ob);
    const int d = dimension(ob);
    if (d <= 0)
        return nullptr;
    // A valid box is handed back without a look at the objects, including one stored by boxSet.
    if (list->box && d <= list->dim && ag_q_box_valid(list->box))
        return list->box;
    ag_mmbox* target = boxFor(list, d);
    if (!target)
        return nullptr;
    bool contributed = false;
    ag_link* link = list->link0;
    for (int i = 0; i < list->length && link; ++i, link = link->next) {
        const ag_mmbox* own = ag_box(link->ob);
        if (!own)
            continue;
        const int n = std::min(d, ag_dim(link->ob));
        // The first box found is copied because the target holds no usable values yet; later ones
        // are joined to it. Objects without a box are passed over, and if none has one the result
        // is null.
        if (contributed)
            ag_box_box_join(target, own, target, n);
        else
            ag_box_copy(own, target, n);
        contributed = true;
    }
    return contributed ? target : nullptr;
}

int boxdel(ag_ob* ob, int)
{
    ag_list* list = asList(ob);
    if (list->box) {
        // A minimum above the maximum marks the box as unset while keeping its memory for the next
        // box call.
        list->box->min[0] = 1.0;
        list->box->max[0] = -1.0;
    }
    return 0;
}

int boxGet(ag_ob* ob, double* min, double* max)
{
    const ag_mmbox* b = box(ob, 2);
    if (!b)
        return -1;
    const int d = dimension(ob);
    if (min)
        std::copy(b->min, b->min + d, min);
    if (max)
        std::copy(b->max, b->max + d, max);
    return 0;
}

int boxSet(ag_ob* ob, const double* min, const double* max)
{
    const int d = dimension(ob);
    ag_mmbox* b = d > 0 ? boxFor(asList(ob), d) : nullptr;
    if (!b)
        return -1;
    if (min)
        std::copy(min, min + d, b->min);
    if (max)
        std::copy(max, max + d, b->max);
    return 0;
}

// Applies change to every object, each link first made the owner of a copy of an
// object it only borrows: objects shared with other holders never change.
template <typename Change>
int changeEach(ag_ob* ob, Change change)
{
    ag_list* list = asList(ob);
    int result = 0;
    ag_link* link = list->link0;
    for (int i = 0; i < list->length && link; ++i, link = link->next) {
        // An object borrowed by two links becomes two copies, each changed once. A failed copy
        // leaves its link as it was and the walk goes on, so a result of -1 can mean a partly
        // changed list.
        if (!link->own && link->ob) {
            ag_ob* own = ag_copy(link->ob);
            if (!own) {
                result = -1;
                continue;
            }
            link->ob = own;
            link->own = 1;
        }
        if (change(link->ob) != 0)
            result = -1;
    }
    return result;
}

int mirror(ag_ob* ob, const double* P, const double* N)
{
    return changeEach(ob, [&](ag_ob* member) { return ag_mirror(member, P, N); });
}

int scale(ag_ob* ob, const double* P, double s)
{
    return changeEach(ob, [&](ag_ob* member) { return ag_scale(member, P, s); });
}

int transform(ag_ob* ob, const double* const* M)
{
    return changeEach(ob, [&](ag_ob* member) { return ag_transform(member, M); });
}

int translate(ag_ob* ob, const double* V)
{
    return changeEach(ob, [&](ag_ob* member) { return ag_translate(member, V); });
}

ag_class_record makeRecord()
{
    // Parent, name and size are the same three that runChecks passes to ag_check_class_rec; change
    // them in both places.
    ag_class_record r = ag_abstract_record(AG_GOB_ID, "AG_LIST", int(sizeof(ag_list)), &kMessages);
    r.check = check;
    r.check_print = checkPrint;
    r.compare = compare;
    r.copy = copy;
    r.create = create;
    r.del = deleteList;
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

int ag_add_link(ag_list* list, ag_ob* ob, int own)
{
    if (!list)
        return -1;
    void* memory = ag_al_mem(sizeof(ag_link));
    if (!memory)
        return -1;
    ag_link* link = new (memory) ag_link{nullptr, nullptr, ob, own & 1};
    const int d = ag_dim(ob);
    if (d > list->dim) {
        // The kept box has room for the old dimension only.
        ag_db_mmbox(&list->box, list->dim);
        list->dim = d;
    }
    if (!list->link0) {
        link->next = link->prev = link;
        list->link0 = link;
    } else {
        // With links A, B, C and the cursor on A, adding X gives A, X, B, C with the cursor on X.
        // link0 never moves here, so repeated additions keep their order.
        ag_link* after = list->link ? list->link : list->link0->prev;
        link->next = after->next;
        link->prev = after;
        after->next->prev = link;
        after->next = link;
    }
    list->link = link;
    ++list->length;
    return 0;
}

int ag_del_link(ag_list* list)
{
    if (!list)
        return -1;
    if ((list->length > 0 && !list->link) || (list->length <= 0 && list->link))
        return -1;
    if (list->length <= 0)
        return 0;
    ag_link* link = list->link;
    if (link->own && link->ob)
        ag_delete(&link->ob);
    // The decrement runs only when other links remain; a ring of one skips it and has its length
    // set to 0 below.
    if (link->next == link || --list->length == 0) {
        // The last link of the ring empties the list, whatever its length said.
        list->link0 = nullptr;
        list->link = nullptr;
        list->length = 0;
    } else {
        link->prev->next = link->next;
        link->next->prev = link->prev;
        // Removing the first link makes its successor the first, so link0 never points at released
        // memory.
        if (list->link0 == link)
            list->link0 = link->next;
        list->link = link->next;
    }
    void* memory = link;
    ag_dal_mem(&memory, sizeof(ag_link));
    return 0;
}

ag_ob* ag_ob_list(ag_list* list)
{
    if (!list || list->length <= 0 || !list->link)
        return nullptr;
    // The ring has no end mark: with A, B, C and the cursor on A, the calls give A, B, C, A and so
    // on, so callers must count by length. A null can also be a link without an object.
    ag_ob* ob = list->link->ob;
    list->link = list->link->next;
    return ob;
}

void ag__register_LIST_ID(ag_class_record** table)
{
    // The table is given the record's address, so the record is static: built at the first call
    // and kept until the program ends.
    static ag_class_record record = makeRecord();
    ag__register_record(table, AG_LIST_ID, AG_GOB_ID, &record);
}
