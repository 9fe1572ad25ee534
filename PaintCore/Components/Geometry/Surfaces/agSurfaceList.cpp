/*
 * Implements the surface list class: a chain of nodes that each hold one surface, with the
 * functions that the class table calls for it. Registration fills a class record with these
 * functions, and most of them pass the request on to each member through the general ag_ calls.
 * The walks over members are bounded by ->n as well as by the chain's end, so a closed loop or a
 * short chain does not trap them; deletion follows the links instead. AGI_srfs_append is how
 * copying and reading add members, and it keeps ->srfs0, ->srfs and ->n in step.
 */
#include "agSurfaceList.h"

#include "agAllocate.h"
#include "agDispatch.h"
#include "agLinks.h"
#include "agMessage.h"
#include "agPrint.h"
#include "agStream.h"
#include "agSurfaceRecords.h"

#include <algorithm>

namespace {

// The position in the table is the code passed to report in runChecks, so the two must be changed
// together; entry 0 holds the number of messages.
const char* const kCheck[] = {
    "0: 9 (number of valid AG_SRFS_LIST ag_check() messages)",
    "1: The AG_SRFS_LIST object class record is corrupt.",
    "2: ->n < 0",
    "3: ->n == 0 but ->srfs0 != NULL",
    "4: ->n == 0 but ->srfs != NULL",
    "5: fewer than ->n AG_SRFS in list",
    "6: there is a bad AG_SURFACE in the list",
    "7: srfs0->prev != NULL",
    "8: the last AG_SRFS structure has ->next != NULL",
    "9: ->srfs is not in the list",
};

// Indexed by the value that compare returns.
const char* const kCompare[] = {
    "0: 4 (number of valid AG_SRFS_LIST ag_compare() messages)",
    "1: Different values of ->n",
    "2: Different AG_SURFACEs in lists/loops",
    "3: The first list has fewer than ->n AG_SRFS",
    "4: The second list has fewer than ->n AG_SRFS",
};

const ag_messages kMessages = {kCheck, kCompare};

// The most coordinates of a member that the list's box takes.
constexpr int kBoxDim = 16;

// The cast is unchecked: ob must already be a surface list.
ag_srfs_list* asList(ag_ob* ob)
{
    return static_cast<ag_srfs_list*>(ob);
}

// Calls visit(node) on the first n nodes (fewer when the chain ends early).
template <typename Visit>
void eachMember(ag_srfs_list* list, Visit visit)
{
    // visit cannot end the walk, so callers that want to stop keep a flag. The link is read after
    // visit returns, so visit must not free the node.
    ag_srfs* node = list->srfs0;
    for (int k = 0; k < list->n && node; ++k, node = node->next)
        visit(node);
}

// A true answer from report ends the checks, a false one lets them go on, so the same body can
// serve both the first failure and the printing of failures. A negative ->n ends them either way.
template <typename Report>
void runChecks(ag_srfs_list* list, Report report)
{
    if (ag_check_class_rec(AG_SRFS_LIST_ID, AG_GOB_ID, "AG_SRFS_LIST", int(sizeof(ag_srfs_list))) != 0 && report(1))
        return;
    if (list->n < 0) {
        report(2);
        return;
    }
    if (list->n == 0 && list->srfs0 && report(3))
        return;
    if (list->n == 0 && list->srfs && report(4))
        return;
    if (list->srfs0 && list->srfs0->prev && report(7))
        return;
    // A null ->srfs counts as found. Otherwise it has to be among the first ->n nodes, or code 9
    // is reported.
    bool current = !list->srfs;
    int count = 0;
    ag_srfs* last = nullptr;
    bool stop = false;
    eachMember(list, [&](ag_srfs* node) {
        if (stop)
            return;
        ++count;
        last = node;
        current = current || node == list->srfs;
        if (ag_check(node->srf) != 0 && report(6))
            stop = true;
    });
    if (stop)
        return;
    // With ->n = 3 and a chain of two nodes, count ends at 2 and code 5 is reported. A chain
    // longer than ->n shows up in the next test, as a last node that still has a successor.
    if (count < list->n && report(5))
        return;
    if (last && last->next && report(8))
        return;
    if (!current)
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

int compare(ag_ob* oa, ag_ob* ob)
{
    ag_srfs_list* a = asList(oa);
    ag_srfs_list* b = asList(ob);
    if (a->n != b->n)
        return 1;
    ag_srfs* na = a->srfs0;
    ag_srfs* nb = b->srfs0;
    // The counts are equal by now, so one bound serves both chains. A missing node in the first
    // list is reported before one in the second, and both before the surfaces are compared.
    for (int k = 0; k < a->n; ++k, na = na->next, nb = nb->next) {
        if (!na)
            return 3;
        if (!nb)
            return 4;
        if (ag_compare(na->srf, nb->srf) != 0)
            return 2;
    }
    return 0;
}

ag_ob* copy(ag_ob* ob)
{
    ag_srfs_list* list = asList(ob);
    auto* c = static_cast<ag_srfs_list*>(ag_create(AG_SRFS_LIST_ID));
    if (!c)
        return nullptr;
    eachMember(list, [&](ag_srfs* node) {
        ag_ob* member = ag_copy(node->srf);
        // AGI_srfs_append takes over the surface only when it answers 0; otherwise the new copy
        // still belongs to this function and is deleted here.
        if (member && AGI_srfs_append(c, static_cast<ag_surface*>(member)) != 0)
            ag_delete(&member);
    });
    return c;
}

int deleteList(ag_ob** ob)
{
    ag_srfs_list* list = asList(*ob);
    // A loop is cut first, so that the walk ends.
    if (list->srfs0 && list->srfs0->prev)
        list->srfs0->prev->next = nullptr;
    // Follows the links and not ->n, so nodes beyond the count are released too. The list owns its
    // members: each surface is deleted with its node, and next is read before the node goes.
    for (ag_srfs* node = list->srfs0; node;) {
        ag_srfs* next = node->next;
        ag_ob* member = node->srf;
        ag_delete(&member);
        AGI_free_record(&node);
        node = next;
    }
    AGI_free_record(&list);
    *ob = nullptr;
    return 0;
}

int print(ag_ob* ob, int level)
{
    ag_srfs_list* list = asList(ob);
    // Level 0 prints nothing, level 1 the list's own fields, and from level 2 on the members
    // follow with two levels less, so level 3 prints them at level 1. A failing member does not
    // stop the rest.
    if (level == 0)
        return 0;
    AGI_printf("surface list pointer: %p\n", static_cast<void*>(list));
    AGI_printf("->n                   %d\n", list->n);
    AGI_printf("->srfs0               %p\n", static_cast<void*>(list->srfs0));
    AGI_printf("->srfs                %p\n", static_cast<void*>(list->srfs));
    if (level < 2)
        return 0;
    int result = 0;
    eachMember(list, [&](ag_srfs* node) {
        if (ag_print(node->srf, level - 2) < 0)
            result = -1;
    });
    return result;
}

int read(void* stream, ag_ob* ob)
{
    ag_srfs_list* list = asList(ob);
    // Each member comes after a flag of 1 and a flag of 0 closes the list; any other flag is a
    // failure. Members appended before a failure stay in the list.
    for (;;) {
        int flag = 0;
        if (ag_fread_ints(&flag, 1, stream) != 1 || (flag != 0 && flag != 1))
            return -1;
        if (flag == 0)
            return 0;
        ag_ob* member = ag_read(stream);
        // An object of another class is refused before the cast to a surface, and deleted since
        // nothing else holds it.
        if (!member || member->id != AG_SURFACE_ID ||
            AGI_srfs_append(list, static_cast<ag_surface*>(member)) != 0) {
            ag_delete(&member);
            return -1;
        }
    }
}

int write(ag_ob* ob, void* stream)
{
    ag_srfs_list* list = asList(ob);
    const int one = 1, zero = 0;
    int result = 0;
    int count = 0;
    // Writes the form that read expects, with no member count. After the first failure nothing
    // more is written, and a chain shorter than ->n fails without the closing 0.
    eachMember(list, [&](ag_srfs* node) {
        ++count;
        if (result == 0 && (ag_fwrite_ints(&one, 1, stream) != 1 || ag_write(node->srf, stream) != 0))
            result = -1;
    });
    if (count < list->n || result != 0)
        return -1;
    return ag_fwrite_ints(&zero, 1, stream) == 1 ? 0 : -1;
}

ag_ob* index(ag_ob* ob, int k)
{
    ag_srfs_list* list = asList(ob);
    if (list->n <= 0 || !list->srfs0)
        return nullptr;
    // k wraps around in both directions: with three members, 4 gives member 1, and -1 leaves a
    // remainder of -1, which becomes 2, the last member.
    int steps = k % list->n;
    if (steps < 0)
        steps += list->n;
    ag_srfs* node = list->srfs0;
    for (; steps > 0 && node; --steps)
        node = node->next;
    return node ? node->srf : nullptr;
}

int count(ag_ob* ob)
{
    return asList(ob)->n;
}

int sizeOf(ag_ob* ob)
{
    ag_srfs_list* list = asList(ob);
    // The sum is kept in a wider type and capped at the largest int, so a large list does not wrap
    // to a negative size.
    long long bytes = 24;
    eachMember(list, [&](ag_srfs* node) { bytes += ag_size(node->srf) + 8; });
    return int(std::min<long long>(bytes, 0x7fffffff));
}

int display(ag_ob* ob)
{
    int result = 0;
    eachMember(asList(ob), [&](ag_srfs* node) {
        if (ag_display(node->srf) < 0)
            result = -1;
    });
    return result;
}

// The list stores no box of its own: this answers null, deleting or setting one is refused, and
// boxGet works the box out from the members on each call.
ag_mmbox* noBox(ag_ob*, int)
{
    return nullptr;
}

int refuse(ag_ob*, int)
{
    return -1;
}

int refuseSet(ag_ob*, const double*, const double*)
{
    return -1;
}

// The union of the members' boxes: a coordinate that no earlier member had
// comes from the first member that has it.
int boxGet(ag_ob* ob, double* min, double* max)
{
    // covered is the number of leading coordinates filled so far; beyond it lo and hi are not
    // read. A 2D member followed by a 3D one merges x and y, and takes z from the second alone.
    double lo[kBoxDim] = {1.0}, hi[kBoxDim] = {-1.0};
    int covered = 0;
    eachMember(asList(ob), [&](ag_srfs* node) {
        ag_ob* member = node->srf;
        const int d = ag_dim(member);
        double mn[kBoxDim], mx[kBoxDim];
        // Members without a box, or with more coordinates than the local arrays hold, are passed
        // over. If none contributes, the answer is -1 and the outputs are untouched.
        if (d < 1 || d > kBoxDim || ag_box_get(member, mn, mx) != 0)
            return;
        for (int i = 0; i < d; ++i) {
            lo[i] = i < covered ? std::min(lo[i], mn[i]) : mn[i];
            hi[i] = i < covered ? std::max(hi[i], mx[i]) : mx[i];
        }
        covered = std::max(covered, d);
    });
    if (covered == 0)
        return -1;
    if (min)
        std::copy(lo, lo + covered, min);
    if (max)
        std::copy(hi, hi + covered, max);
    return 0;
}

int dim(ag_ob* ob)
{
    // Members may differ in dimension; the largest counts, and an empty list answers 0.
    int largest = 0;
    eachMember(asList(ob), [&](ag_srfs* node) { largest = std::max(largest, ag_dim(node->srf)); });
    return largest;
}

// A failing member does not stop the others and nothing is undone, so after -1 part of the list
// may have moved.
template <typename Move>
int eachMoved(ag_ob* ob, Move move)
{
    int result = 0;
    eachMember(asList(ob), [&](ag_srfs* node) {
        if (move(node->srf) < 0)
            result = -1;
    });
    return result;
}

int mirror(ag_ob* ob, const double* P, const double* N)
{
    return eachMoved(ob, [&](ag_ob* m) { return ag_mirror(m, P, N); });
}

int scale(ag_ob* ob, const double* P, double s)
{
    return eachMoved(ob, [&](ag_ob* m) { return ag_scale(m, P, s); });
}

int transform(ag_ob* ob, const double* const* M)
{
    return eachMoved(ob, [&](ag_ob* m) { return ag_transform(m, M); });
}

int translate(ag_ob* ob, const double* V)
{
    return eachMoved(ob, [&](ag_ob* m) { return ag_translate(m, V); });
}

} // namespace

// Adds srf at the end and takes ownership of it on success; on -1 it stays with the caller.
// Duplicates are not looked for: a surface appended twice gets two nodes, and deleteList calls
// ag_delete for each.
int AGI_srfs_append(ag_srfs_list* list, ag_surface* srf)
{
    if (!list || !srf)
        return -1;
    ag_srfs* node = AGI_alloc_record<ag_srfs>();
    if (!node)
        return -1;
    node->srf = srf;
    // The end is found by following the links, so the chain must be open: a closed loop would keep
    // this walk going.
    ag_srfs* last = list->srfs0;
    while (last && last->next)
        last = last->next;
    AGI_chain_insert(node, static_cast<ag_srfs*>(nullptr), last);
    if (!list->srfs0)
        list->srfs0 = node;
    // A list without a current node gets its first one; a current node already set is kept.
    if (!list->srfs)
        list->srfs = list->srfs0;
    ++list->n;
    return 0;
}

void ag__register_SRFS_LIST_ID(ag_class_record** table)
{
    // The table is given the record's address, so the record is static and is filled only on the
    // first call. Slots not set here keep what ag_abstract_record put in them.
    static ag_class_record r = [] {
        ag_class_record record =
            ag_abstract_record(AG_GOB_ID, "AG_SRFS_LIST", int(sizeof(ag_srfs_list)), &kMessages);
        record.check = check;
        record.check_print = checkPrint;
        record.compare = compare;
        record.copy = copy;
        record.del = deleteList;
        record.print = print;
        record.read = read;
        record.write = write;
        record.index = index;
        record.count = count;
        record.size_of = sizeOf;
        record.display = display;
        record.box = noBox;
        record.boxdel = refuse;
        record.box_get = boxGet;
        record.box_set = refuseSet;
        record.dim = dim;
        record.mirror = mirror;
        record.scale = scale;
        record.transform = transform;
        record.translate = translate;
        return record;
    }();
    ag__register_record(table, AG_SRFS_LIST_ID, AG_GOB_ID, &r);
}
