/*
 * Supplies the functions behind the generic object calls for an assembly, which is a ring of parts
 * starting at part0 plus a kept bounding box. Most of them pass the work on to the ring helpers or
 * apply one operation to each part in turn. The box is shared state: it is computed when asked
 * for, marked invalid after a mirror or transform, and moved along with the parts by scale and
 * translate. The functions are reached through a class record, which has to be registered in the
 * class table first.
 */
#include "agAssemblyClass.h"

#include "agBox.h"
#include "agMemory.h"
#include "agMessage.h"
#include "agPrint.h"
#include "agRingStream.h"
#include "agTopologyMethods.h"
#include "agTopologyRecords.h"

#include <new>

namespace {

// The numbers match the codes that runTests passes to fail(), and entry 0 states how many messages
// follow, so texts, count and checks have to change together.
const char* const kCheck[] = {
    "0: 3 (number of valid AG_ASSEMBLY ag_check() messages)",
    "1: The AG_ASSEMBLY object class record is corrupt.",
    "2: The AG_ASSEMBLY contains a bad part.",
    "3: The AG_ASSEMBLY has a bad bounding box.",
};
const char* const kCompare[] = {
    "0: 3 (number of valid AG_ASSEMBLY ag_compare() messages)",
    "1: The AG_ASSEMBLYs have different numbers of parts",
    "2: The AG_ASSEMBLYs have different parts",
    "3: The AG_ASSEMBLYs have different bounding boxes.",
};
const ag_messages kMessages = {kCheck, kCompare};

constexpr int kSize = int(sizeof(ag_assembly));
// Boxes are made, measured, written and freed with this dimension, so each box call for an
// assembly has to use the same one.
constexpr int kSpace = 3;

ag_assembly* asAssembly(ag_ob* ob)
{
    return static_cast<ag_assembly*>(ob);
}

int runTests(ag_assembly* assembly, bool printing, int indent);

int check(ag_ob* ob)
{
    return runTests(asAssembly(ob), false, 0);
}

int checkPrint(ag_ob* ob, int indent)
{
    return runTests(asAssembly(ob), true, indent);
}

int compare(ag_ob* a, ag_ob* b)
{
    return AGI_compare_rings(asAssembly(a)->part0, asAssembly(b)->part0);
}

ag_ob* create(int)
{
    // Memory comes from the library's allocator and the object is built in place, so it has to go
    // back through ag_dal_mem with the same size, not through delete.
    void* memory = ag_al_mem(sizeof(ag_assembly));
    if (!memory)
        return nullptr;
    ag_assembly* assembly = new (memory) ag_assembly();
    assembly->id = AG_ASSEMBLY_ID;
    return assembly;
}

// The parts and the box belong to the assembly and go first, while the record that points to them
// still exists. The caller's pointer is cleared at the end.
int deleteAssembly(ag_ob** ob)
{
    ag_assembly* assembly = asAssembly(*ob);
    AGI_delete_ring(assembly->part0);
    ag_db_mmbox(&assembly->box, kSpace);
    void* memory = assembly;
    ag_dal_mem(&memory, sizeof(ag_assembly));
    *ob = nullptr;
    return 0;
}

ag_ob* index(ag_ob* ob, int i) { return AGI_ring_index(asAssembly(ob)->part0, i); }
int count(ag_ob* ob) { return AGI_ring_count(asAssembly(ob)->part0); }

// Returns the assembly's own box, which callers must not free, and fills it first if it is not
// valid. Copying or asking for the size comes through here too, so those calls can change the
// source's kept box.
ag_mmbox* box(ag_ob* ob, int)
{
    ag_assembly* assembly = asAssembly(ob);
    ag_mmbox* kept = AGI_kept_box(&assembly->box, kSpace);
    // kept is read again after the refill, so ag_set_box_assy has to fill the existing box rather
    // than put another in its place.
    if (kept && !ag_q_box_valid(kept))
        ag_set_box_assy(assembly);
    // Parts whose outer shell gives no box add nothing; with none, no box.
    return ag_q_box_valid(kept) ? kept : nullptr;
}

// Serves both check and checkPrint. With a bad part and a bad box, check stops at the first and
// returns 2, while checkPrint prints messages 2 and 3 and returns 100.
int runTests(ag_assembly* assembly, bool printing, int indent)
{
    bool any = false;
    // Returns the code when not printing, which makes the caller leave at once, and 0 when
    // printing, so that the remaining tests still run.
    auto fail = [&](int code) {
        if (printing)
            ag_print_message(assembly, code, indent);
        any = true;
        return !printing ? code : 0;
    };
    if (AGI_check_record(assembly, AG_GOB_ID, "AG_ASSEMBLY", kSize))
        if (int code = fail(1))
            return code;
    ag_part* part = assembly->part0;
    // The count bounds the walk, because a ring leads back to its start and never reaches null by
    // itself; the null test covers a broken link.
    for (int i = 0, n = AGI_ring_count(assembly->part0); i < n && part; ++i, part = part->next)
        if (ag_check(part) != 0)
            if (int code = fail(2))
                return code;
    ag_mmbox* kept = box(assembly, 2);
    if (kept && ag_box_check(kept, kSpace) != 0)
        if (int code = fail(3))
            return code;
    return printing && any ? 100 : 0;
}

ag_ob* copy(ag_ob* ob)
{
    ag_assembly* src = asAssembly(ob);
    auto* assembly = static_cast<ag_assembly*>(create(AG_ASSEMBLY_ID));
    if (!assembly)
        return nullptr;
    ag_mmbox* b = box(src, 2);
    // A source without a box is no error: the copy then starts without one too. If either step
    // fails, the half-built copy is deleted together with what it already holds.
    if ((b && AGI_box_in(&assembly->box, kSpace, b->min, b->max) != 0) ||
        !AGI_copy_ring(src->part0, assembly, &assembly->part0)) {
        ag_delete(&assembly);
        return nullptr;
    }
    return assembly;
}

// Level 1 prints only the addresses; higher levels add the box and the parts. Parts get level - 2,
// so level 3 prints each of them at level 1. A failure is remembered but does not stop the rest.
int print(ag_ob* ob, int level)
{
    if (level <= 0)
        return 0;
    ag_assembly* assembly = asAssembly(ob);
    AGI_printf("assembly pointer: %p\n", static_cast<void*>(assembly));
    AGI_printf("->part0           %p\n", static_cast<void*>(assembly->part0));
    AGI_printf("->box             %p\n", static_cast<void*>(assembly->box));
    if (level == 1)
        return 0;
    int failed = 0;
    if (assembly->box)
        failed |= ag_box_print(assembly->box, kSpace);
    const int n = AGI_ring_count(assembly->part0);
    AGI_printf("Assembly has %d parts.\n", n);
    ag_part* part = assembly->part0;
    for (int i = 0; i < n && part; ++i, part = part->next)
        failed |= ag_print(part, level - 2);
    return failed ? -1 : 0;
}

// Parts go first and the box second, the order in which read expects them. The box is written as
// it stands, without being recomputed.
int write(ag_ob* ob, void* stream)
{
    ag_assembly* assembly = asAssembly(ob);
    if (AGI_write_ring(assembly->part0, stream) != 0)
        return -1;
    return ag_box_write(assembly->box, kSpace, stream) == 0 ? 0 : -1;
}

// Fills an assembly that already exists. When the box cannot be read, the parts read before it
// stay attached, so the caller still has to delete the object.
int read(void* stream, ag_ob* ob)
{
    ag_assembly* assembly = asAssembly(ob);
    if (AGI_read_ring(stream, AG_PART_ID, assembly, &assembly->part0) != 0)
        return -1;
    return AGI_box_read(stream, kSpace, &assembly->box);
}


int size(ag_ob* ob)
{
    return kSize + AGI_ring_size(asAssembly(ob)->part0) + ag_box_size(box(ob, 2), kSpace);
}

// Applies op to every part: -1 without parts, when op failed for one or when a
// null link ended the walk; else 0.
template <typename Op>
int eachPart(ag_assembly* assembly, Op op)
{
    if (!assembly->part0)
        return -1;
    int result = 0;
    // The visitor has no way to stop the walk, so parts after a failing one are still processed. A
    // result of -1 therefore doesn't mean that nothing changed.
    if (AGI_visit_ring(assembly->part0, [&](ag_part* part) {
            if (op(part) != 0)
                result = -1;
        }) < 0)
        result = -1;
    return result;
}

int display(ag_ob* ob)
{
    return eachPart(asAssembly(ob), [](ag_part* part) { return ag_display(part); });
}

// Only marks the box as out of date; its memory stays, and the next call of box() fills it again.
int boxdel(ag_ob* ob, int)
{
    AGI_box_invalidate(asAssembly(ob)->box);
    return 0;
}

int boxGet(ag_ob* ob, double* min, double* max)
{
    return AGI_box_out(box(ob, 2), kSpace, min, max);
}

int boxSet(ag_ob* ob, const double* min, const double* max)
{
    // The values given become the kept box and are returned as long as it counts as valid; they
    // are not compared with the parts.
    return AGI_box_in(&asAssembly(ob)->box, kSpace, min, max);
}

int dimension(ag_ob*)
{
    return kSpace;
}

int mirror(ag_ob* ob, const double* P, const double* N)
{
    const int result = eachPart(asAssembly(ob), [&](ag_part* part) { return ag_mirror(part, P, N); });
    // Done even when a part failed, since others may already have moved and the old box would no
    // longer fit them.
    boxdel(ob, 2);
    return result;
}

int transform(ag_ob* ob, const double* const* M)
{
    const int result = eachPart(asAssembly(ob), [&](ag_part* part) { return ag_transform(part, M); });
    boxdel(ob, 2);
    return result;
}

int scale(ag_ob* ob, const double* P, double s)
{
    ag_assembly* assembly = asAssembly(ob);
    const int result = eachPart(assembly, [&](ag_part* part) { return ag_scale(part, P, s); });
    // Scaling keeps the box's sides parallel to the axes, so it can be scaled instead of
    // recomputed: a side from 1 to 3, scaled by 2 about 0, runs from 2 to 6.
    if (assembly->box)
        ag_tr_box_scl(assembly->box, P, kSpace, s);
    return result;
}

int translate(ag_ob* ob, const double* V)
{
    ag_assembly* assembly = asAssembly(ob);
    const int result = eachPart(assembly, [&](ag_part* part) { return ag_translate(part, V); });
    if (assembly->box)
        ag_tr_box_trn(assembly->box, V, kSpace);
    return result;
}

ag_class_record makeRecord()
{
    // Starts from the record shared by topology classes and then replaces single entries; an entry
    // not assigned below keeps what that function gave it.
    ag_class_record r = AGI_topology_record(AG_GOB_ID, "AG_ASSEMBLY", kSize, &kMessages);
    r.check = check;
    r.check_print = checkPrint;
    r.compare = compare;
    r.copy = copy;
    r.print = print;
    r.read = read;
    r.write = write;
    r.create = create;
    r.del = deleteAssembly;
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

void ag__register_ASSEMBLY_ID(ag_class_record** table)
{
    // Static because the table is handed its address, which has to outlive this call. It is built
    // on the first call, and later calls pass the same record.
    static ag_class_record record = makeRecord();
    ag__register_record(table, AG_ASSEMBLY_ID, AG_GOB_ID, &record);
}
