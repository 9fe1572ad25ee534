/*
 * Gives headers of face-face results their behaviour as a class, gathered in one record by
 * makeRecord and entered in the table by the register function. A header points at two faces it
 * does not own and holds two lists of new trimming edges, one for each face, which it does own.
 * Delete, display and size therefore work through both lists and leave the faces alone. Print
 * shows the faces as pointers and goes deeper into the edges as the level rises.
 */
#include "agXffHeaderClass.h"

#include "agAllocate.h"
#include "agIntersectionRecords.h"
#include "agMemory.h"
#include "agMessage.h"
#include "agPrint.h"
#include "agResultHeaderMethods.h"
#include "agTopologyMethods.h"
#include "agTopologyRecords.h"

#include <initializer_list>
#include <new>

namespace {

// Entry n is the text for code n of runTests, and entry 0 holds the highest code.
const char* const kCheck[] = {
    "0: 4 (number of valid AG_XFF_HEADER ag_check() messages)",
    "1: The AG_XFF_HEADER object class record is corrupt.",
    "2: ->fA is bad",
    "3: ->fB is bad",
    "4: ->ftol < 0.0",
};
const char* const kCompare[] = {
    "0: 0 (number of valid AG_XFF_HEADER ag_compare() messages)",
};
const ag_messages kMessages = {kCheck, kCompare};

constexpr int kSize = int(sizeof(ag_xff_header));

ag_xff_header* asHeader(ag_ob* ob)
{
    return static_cast<ag_xff_header*>(ob);
}

// The tests run in code order until report answers true. Each face is put through its own
// ag_check, so a fault deep in a face shows up here as code 2 or 3.
template <typename Report>
void runTests(ag_xff_header* header, Report report)
{
    if (AGI_check_record(header, AG_OB_ID, "AG_XFF_HEADER", kSize) != 0 && report(1))
        return;
    if (ag_check(header->fA) != 0 && report(2))
        return;
    if (ag_check(header->fB) != 0 && report(3))
        return;
    if (header->ftol < 0.0)
        report(4);
}

int check(ag_ob* ob)
{
    return AGI_first_failure([&](auto report) { runTests(asHeader(ob), report); });
}

int checkPrint(ag_ob* ob, int indent)
{
    return AGI_print_failures(ob, indent, [&](auto report) { runTests(asHeader(ob), report); });
}

// Face-face results have no compare codes: any two count as alike.  A negative
// answer would read as one of the dispatcher's own ("only b is null").
int compare(ag_ob*, ag_ob*)
{
    return 0;
}

ag_ob* create(int)
{
    void* memory = ag_al_mem(sizeof(ag_xff_header));
    if (!memory)
        return nullptr;
    // The object is constructed inside memory from ag_al_mem, so it must go back through
    // ag_dal_mem, as deleteHeader does, and not through a plain delete.
    ag_xff_header* header = new (memory) ag_xff_header();
    header->id = AG_XFF_HEADER_ID;
    return header;
}

// Each record's trimming edge goes with it; the trimming edges of the faces its
// ends lie on are the faces'.
void releaseNewEdges(ag_tedl** first)
{
    ag_tedl* item = *first;
    // In a ring the item before the first is the last one, so this cuts the ring open. With three
    // items the third now ends in null; a single item that is its own neighbour gets a null next.
    if (item && item->prev)
        item->prev->next = nullptr;
    while (item) {
        // The next item is read before this one is freed, and a link back to the first counts as
        // the end. Without that the walk would return to freed memory.
        ag_tedl* next = item->next == *first ? nullptr : item->next;
        // The edge goes first, because the only pointer to it here lies in the record freed on the
        // next line.
        ag_delete(&item->te);
        AGI_free_record(&item);
        item = next;
    }
    *first = nullptr;
}

int deleteHeader(ag_ob** ob)
{
    ag_xff_header* header = asHeader(*ob);
    // The faces are let go without being deleted, while both lists are freed along with their
    // edges.
    header->fA = header->fB = nullptr;
    releaseNewEdges(&header->nteAdp);
    releaseNewEdges(&header->nteBdp);
    void* memory = header;
    ag_dal_mem(&memory, sizeof(ag_xff_header));
    *ob = nullptr;
    return 0;
}

// Expects a level of 2 or more, as print has returned before this for lower ones. Level 2 gives
// the new edge as a pointer, level 3 prints it in full, and from level 4 the edges at its ends are
// printed too.
void printNewEdges(const ag_tedl* first, int level)
{
    int i = 0;
    for (const ag_tedl* d = first; d; d = AGI_list_next(d, first), ++i) {
        AGI_printf("->nteAdp %3d:     V_id0 = %4d     V_id1 = %4d\n", i, d->V_id0, d->V_id1);
        AGI_printf("                  eonf0 = %4d     eonf1 = %4d\n", d->eonf0, d->eonf1);
        AGI_printf("                ff_tan0 = %4d   ff_tan1 = %4d\n", d->ff_tan0, d->ff_tan1);
        AGI_printf("                    lhs = %4d       rhs = %4d\n", d->lhs, d->rhs);
        if (level == 2)
            AGI_printf("                ->te = %p\n", static_cast<void*>(d->te));
        else
            ag_print(d->te, AGI_lower_level(level, 2));
        // Both ends go through the same loop, each with its own format strings. An end that lies
        // on no edge gets a blank line in place of its parameter.
        const struct
        {
            const char* name;
            const char* param;
            ag_tedge* te;
            double t;
        } ends[] = {{"ote0: %p\n", "  (t0 = %g)\n", d->ote0, d->t0}, {"ote1: %p\n", "  (t1 = %g)\n", d->ote1, d->t1}};
        for (const auto& end : ends) {
            AGI_printf(end.name, static_cast<void*>(end.te));
            if (!end.te) {
                ag_prstr("\n");
                continue;
            }
            AGI_printf(end.param, end.t);
            if (level != 2 && level != 3)
                ag_print(end.te, AGI_lower_level(level, 3));
        }
    }
}

int print(ag_ob* ob, int level)
{
    if (level <= 0)
        return 0;
    ag_xff_header* header = asHeader(ob);
    AGI_printf("AG_FFXHP:  %p\n", static_cast<void*>(header));
    AGI_printf("->fA       %p\n", static_cast<void*>(header->fA));
    AGI_printf("->fB       %p\n", static_cast<void*>(header->fB));
    AGI_printf("->ftol     %g\n", header->ftol);
    AGI_printf("->nteAdp   %p\n", static_cast<void*>(header->nteAdp));
    AGI_printf("->nteBdp   %p\n", static_cast<void*>(header->nteBdp));
    AGI_printf("Number new face A tedges:  %d\n", AGI_ring_count(header->nteAdp));
    AGI_printf("Number new face B tedges:  %d\n", AGI_ring_count(header->nteBdp));
    // Level 1 ends with the pointers, the tolerance and the two counts.
    if (level == 1)
        return 0;
    ag_prstr("\nList of AG_TEDLs in ->nteAdp\n");
    printNewEdges(header->nteAdp, level);
    ag_prstr("\nList of AG_TEDLs in ->nteBdp\n");
    printNewEdges(header->nteBdp, level);
    return 0;
}

int display(ag_ob* ob)
{
    ag_xff_header* header = asHeader(ob);
    int result = 0;
    // A failure does not stop the loop: the remaining edges are still shown, and the result is -1
    // if one or more failed.
    for (ag_tedl* list : {header->nteAdp, header->nteBdp})
        for (ag_tedl* d = list; d; d = AGI_list_next(d, list))
            if (ag_display(d->te) != 0)
                result = -1;
    return result;
}

int size(ag_ob* ob)
{
    ag_xff_header* header = asHeader(ob);
    int bytes = kSize;
    // Each record is counted together with the new edge it owns. The faces, and the edges at ote0
    // and ote1, are not counted.
    for (ag_tedl* list : {header->nteAdp, header->nteBdp})
        AGI_visit_ring(list, [&](ag_tedl* tedl) { bytes += int(sizeof(ag_tedl)) + ag_size(tedl->te); });
    return bytes;
}

ag_class_record makeRecord()
{
    // Starts from the common topology record and replaces what differs. Copy, index and count are
    // not assigned here, so they stay as that record has them.
    ag_class_record r = AGI_topology_record(AG_OB_ID, "AG_XFF_HEADER", kSize, &kMessages);
    r.check = check;
    r.check_print = checkPrint;
    r.compare = compare;
    r.create = create;
    r.del = deleteHeader;
    AGI_no_stream_form(&r);
    r.print = print;
    r.size_of = size;
    r.display = display;
    return r;
}

} // namespace

void ag__register_XFF_HEADER_ID(ag_class_record** table)
{
    // Static, so that the record outlives this call and the table can go on pointing at it.
    static ag_class_record record = makeRecord();
    ag__register_record(table, AG_XFF_HEADER_ID, AG_OB_ID, &record);
}
