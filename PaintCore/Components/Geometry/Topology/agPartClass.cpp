/*
 * Gives a part, a ring of shells hung from oshell, its entry in the topology class table.
 * Registration builds one static record of function pointers, and calls made through the table
 * arrive here as ag_ob pointers that are cast back to the part. The work is largely passed down:
 * checks, copies, prints, streams and changes of shape go round the ring and ask the shells
 * through the dispatch functions. Copying and reading close the part's own links before they fill
 * the ring; deletion leaves the owner's ring before the shells and the memory go.
 */
#include "agPartClass.h"

#include "agBox.h"
#include "agMemory.h"
#include "agMessage.h"
#include "agPrint.h"
#include "agRingStream.h"
#include "agTopologyMethods.h"
#include "agTopologyRecords.h"

#include <new>

namespace {

// The position in the array is the code: runTests reports 1 to 3 and entry 0 holds the count, so a
// new test needs its text at the matching index and a new count.
const char* const kCheck[] = {
    "0: 3 (number of valid AG_PART ag_check() messages)",
    "1: The AG_PART class record is corrupt",
    "2: The AG_PART has a bad shell",
    "3: The AG_PART has a shell with shell->owner != part",
};
const char* const kCompare[] = {
    "0: 2 (number of valid AG_PART ag_compare() messages)",
    "1: Parts have different numbers of shells",
    "2: Parts have different shells",
};
const ag_messages kMessages = {kCheck, kCompare};

constexpr int kSize = int(sizeof(ag_part));
constexpr int kSpace = 3;

// The cast is unchecked, so ob must be a part; the methods rely on being reached through the
// record registered for AG_PART_ID.
ag_part* asPart(ag_ob* ob)
{
    return static_cast<ag_part*>(ob);
}

ag_ob* create(int)
{
    void* memory = ag_al_mem(sizeof(ag_part));
    if (!memory)
        return nullptr;
    ag_part* part = new (memory) ag_part();
    part->id = AG_PART_ID;
    return part;
}

// A part without shells is sound.
int runTests(ag_part* part, bool printing, int indent)
{
    bool any = false;
    auto fail = [&](int code) {
        if (printing)
            ag_print_message(part, code, indent);
        any = true;
        // Printing answers 0 so that the tests go on; otherwise the code itself goes back and ends
        // them.
        return !printing ? code : 0;
    };
    if (AGI_check_record(part, AG_GOB_ID, "AG_PART", kSize))
        if (int code = fail(1))
            return code;
    int result = 0;
    // The visitor cannot end the walk, so once a code is held the remaining shells are passed
    // over. A shell that fails its own check is not asked about its owner.
    const int walked = AGI_visit_ring(part->oshell, [&](ag_shell* shell) {
        if (result)
            return;
        if (ag_check(shell) != 0)
            result = fail(2);
        else if (shell->owner != part)
            result = fail(3);
    });
    // A negative count means that a null link cut the ring short, reported as a bad shell.
    if (!result && walked < 0)
        result = fail(2);
    if (result)
        return result;
    return printing && any ? 100 : 0;
}

int check(ag_ob* ob)
{
    return runTests(asPart(ob), false, 0);
}

int checkPrint(ag_ob* ob, int indent)
{
    return runTests(asPart(ob), true, indent);
}

int compare(ag_ob* a, ag_ob* b)
{
    return AGI_compare_rings(asPart(a)->oshell, asPart(b)->oshell);
}

ag_ob* copy(ag_ob* ob)
{
    auto* part = static_cast<ag_part*>(create(AG_PART_ID));
    if (!part)
        return nullptr;
    part->next = part->prev = part;
    if (!AGI_copy_ring(asPart(ob)->oshell, part, &part->oshell)) {
        // The shells copied before the failure already hang from part->oshell, so deleting the
        // part frees them too.
        ag_delete(&part);
        return nullptr;
    }
    return part;
}

int print(ag_ob* ob, int level)
{
    if (level <= 0)
        return 0;
    ag_part* part = asPart(ob);
    AGI_printf("part pointer: %p\n", static_cast<void*>(part));
    AGI_printf("->next        %p\n", static_cast<void*>(part->next));
    AGI_printf("->prev        %p\n", static_cast<void*>(part->prev));
    AGI_printf("->owner       %p\n", static_cast<void*>(part->owner));
    AGI_printf("->oshell      %p\n", static_cast<void*>(part->oshell));
    const int n = AGI_ring_count(part->oshell);
    AGI_printf("Part has %d shell(s)\n", n);
    if (n <= 0 || level == 1)
        return 0;
    int failed = 0;
    ag_shell* shell = part->oshell;
    // Two levels are used up on the way down: level 3 gives each shell level 1, its links, outer
    // and face count, while at level 2 the shells get 0 and print nothing.
    for (int i = 0; i < n && shell; ++i, shell = shell->next)
        failed |= ag_print(shell, level - 2);
    return failed ? -1 : 0;
}

int write(ag_ob* ob, void* stream)
{
    return AGI_write_ring(asPart(ob)->oshell, stream);
}

int read(void* stream, ag_ob* ob)
{
    ag_part* part = asPart(ob);
    part->next = part->prev = part;
    return AGI_read_ring(stream, AG_SHELL_ID, part, &part->oshell);
}


int deletePart(ag_ob** ob)
{
    ag_part* part = asPart(*ob);
    AGI_leave_ring(part, part->owner ? &part->owner->part0 : nullptr);
    // The shells go while the part's memory still stands, because a shell's delete uses the
    // address of its owner's oshell.
    AGI_delete_ring(part->oshell);
    void* memory = part;
    ag_dal_mem(&memory, sizeof(ag_part));
    *ob = nullptr;
    return 0;
}

ag_ob* next(ag_ob* ob) { return asPart(ob)->next; }
ag_ob* prev(ag_ob* ob) { return asPart(ob)->prev; }
ag_ob* owner(ag_ob* ob) { return asPart(ob)->owner; }
ag_ob* index(ag_ob* ob, int i) { return AGI_ring_index(asPart(ob)->oshell, i); }
int count(ag_ob* ob) { return AGI_ring_count(asPart(ob)->oshell); }

int size(ag_ob* ob)
{
    return kSize + AGI_ring_size(asPart(ob)->oshell);
}

// Applies op to every shell: -1 without shells, when op failed for one or when
// a null link ended the walk; else 0.
template <typename Op>
int eachShell(ag_part* part, Op op)
{
    if (!part->oshell)
        return -1;
    int result = 0;
    // The walk goes on after a failure and nothing is undone, so an answer of -1 can leave some
    // shells changed.
    if (AGI_visit_ring(part->oshell, [&](ag_shell* shell) {
            if (op(shell) != 0)
                result = -1;
        }) < 0)
        result = -1;
    return result;
}

int display(ag_ob* ob)
{
    return eachShell(asPart(ob), [](ag_shell* shell) { return ag_display(shell); });
}

ag_mmbox* noBox(ag_ob*, int)
{
    return nullptr;
}

int noBoxdel(ag_ob*, int)
{
    return -1;
}

// The union of the shells' boxes into the caller's arrays; nothing written for
// a part without shells.
int boxGet(ag_ob* ob, double* min, double* max)
{
    ag_part* part = asPart(ob);
    if (!part->oshell)
        return 0;
    double lo[kSpace], hi[kSpace];
    if (ag_box_get(part->oshell, lo, hi) != 0)
        return -1;
    // joined points at lo and hi, so each join widens those arrays in place; with shells over 0 to
    // 1 and 2 to 3 in x they end at 0 and 3.
    ag_mmbox joined = {lo, hi};
    for (ag_shell* shell = part->oshell->next; shell && shell != part->oshell; shell = shell->next)
        ag_box_box_join(&joined, ag_box(shell), &joined, kSpace);
    AGI_box_out(&joined, kSpace, min, max);
    return 0;
}

int dimension(ag_ob* ob)
{
    return ag_dim(asPart(ob)->oshell);
}

int mirror(ag_ob* ob, const double* P, const double* N)
{
    return eachShell(asPart(ob), [&](ag_shell* shell) { return ag_mirror(shell, P, N); });
}

int scale(ag_ob* ob, const double* P, double s)
{
    return eachShell(asPart(ob), [&](ag_shell* shell) { return ag_scale(shell, P, s); });
}

int transform(ag_ob* ob, const double* const* M)
{
    return eachShell(asPart(ob), [&](ag_shell* shell) { return ag_transform(shell, M); });
}

int translate(ag_ob* ob, const double* V)
{
    return eachShell(asPart(ob), [&](ag_shell* shell) { return ag_translate(shell, V); });
}

ag_class_record makeRecord()
{
    ag_class_record r = AGI_topology_record(AG_GOB_ID, "AG_PART", kSize, &kMessages);
    r.check = check;
    r.check_print = checkPrint;
    r.compare = compare;
    r.copy = copy;
    r.print = print;
    r.read = read;
    r.write = write;
    r.create = create;
    r.del = deletePart;
    r.next = next;
    r.prev = prev;
    r.owner = owner;
    r.index = index;
    r.count = count;
    r.size_of = size;
    r.display = display;
    r.box = noBox;
    r.boxdel = noBoxdel;
    r.box_get = boxGet;
    r.dim = dimension;
    r.mirror = mirror;
    r.scale = scale;
    r.transform = transform;
    r.translate = translate;
    return r;
}

} // namespace

void ag__register_PART_ID(ag_class_record** table)
{
    // Static, so that the record outlives the call that hands over its address.
    static ag_class_record record = makeRecord();
    ag__register_record(table, AG_PART_ID, AG_GOB_ID, &record);
}
