#include "agBoundaryClass.h"

#include "agBox.h"
#include "agCurve.h"
#include "agEvalEntries.h"
#include "agMemory.h"
#include "agSurfaceRecords.h"
#include "agTopologyMethods.h"
#include "agTopologyRecords.h"

#include <algorithm>
#include <new>

namespace {

const char* const kCheck[] = {
    "0: 15 (number of valid AG_BOUNDARY ag_check() messages)",
    "1: The AG_BOUNDARY object class record is corrupt.",
    "2: The boundary contains a bad tedge.",
    "3: The boundary has a tedge with a NULL tedge->prev.",
    "4: The boundary has a tedge with a NULL tedge->next.",
    "5: The boundary has a tedge with tedge->prev->next != tedge.",
    "6: The boundary has a tedge with tedge->next->prev != tedge.",
    "7: The boundary has a tedge with tedge->owner != boundary.",
    "8: The pedge's do not form a continuous curve.",
    "9: The boundary contains a NULL tedge.",
    "10: End of last pedge not equal to the start of first pedge.",
    "11: Outer boundary does not have counter-clockwise orientation",
    "12: Inner boundary does not have clockwise orientation",
    "13: ->btype has illegal value (!=0 and !=1)",
    "14: The tedges's 3D edges do not form a continuous curve.",
    "15: End of last tedge not equal to the start of first tedge.",
};
const char* const kCompare[] = {
    "0: 4 (number of valid AG_BOUNDARY ag_compare() messages)",
    "1: Different ->btype flags.",
    "2: Different numbers of tedges.",
    "3: Different tedges.",
    "4: Different parameter space boxes",
};
const ag_messages kMessages = {kCheck, kCompare};

constexpr int kSize = int(sizeof(ag_boundary));
constexpr int kPlane = 2;  // the box lies in the surface's parameter plane

ag_boundary* asBoundary(ag_ob* ob)
{
    return static_cast<ag_boundary*>(ob);
}

int check(ag_ob* ob)
{
    return AGI_check_record(ob, AG_GOB_ID, "AG_BOUNDARY", kSize);
}

int checkPrint(ag_ob* ob, int indent)
{
    return AGI_check_print_record(ob, indent, AG_GOB_ID, "AG_BOUNDARY", kSize);
}

ag_ob* create(int)
{
    void* memory = ag_al_mem(sizeof(ag_boundary));
    if (!memory)
        return nullptr;
    ag_boundary* boundary = new (memory) ag_boundary();
    boundary->id = AG_BOUNDARY_ID;
    return boundary;
}

int deleteBoundary(ag_ob** ob)
{
    ag_boundary* boundary = asBoundary(*ob);
    ag_db_mmbox(&boundary->box, kPlane);
    AGI_leave_ring(boundary, boundary->owner ? &boundary->owner->ob : nullptr);
    AGI_delete_ring(boundary->te0);
    void* memory = boundary;
    ag_dal_mem(&memory, sizeof(ag_boundary));
    *ob = nullptr;
    return 0;
}

ag_ob* next(ag_ob* ob) { return asBoundary(ob)->next; }
ag_ob* prev(ag_ob* ob) { return asBoundary(ob)->prev; }
ag_ob* owner(ag_ob* ob) { return asBoundary(ob)->owner; }
ag_ob* index(ag_ob* ob, int i) { return AGI_ring_index(asBoundary(ob)->te0, i); }
int count(ag_ob* ob) { return AGI_ring_count(asBoundary(ob)->te0); }

int size(ag_ob* ob)
{
    ag_boundary* boundary = asBoundary(ob);
    return kSize + AGI_ring_size(boundary->te0) + ag_box_size(boundary->box, kPlane);
}

int display(ag_ob* ob)
{
    ag_boundary* boundary = asBoundary(ob);
    const int n = count(ob);
    ag_tedge* te = boundary->te0;
    for (int i = 0; i < n && te; ++i, te = te->next)
        ag_display(te);
    return 0;
}

// The union of the pedges' boxes, kept within the domain of the face's surface;
// without a pedge box, the domain itself is kept and null returned.
ag_mmbox* box(ag_ob* ob, int)
{
    ag_boundary* boundary = asBoundary(ob);
    ag_mmbox* kept = AGI_kept_box(&boundary->box, kPlane);
    if (!kept || ag_q_box_valid(kept))
        return kept;
    bool found = false;
    AGI_visit_ring(boundary->te0, [&](ag_tedge* te) {
        if (!te->owner)
            te->owner = boundary;
        const ag_mmbox* pedgeBox = ag_box(te->pedge);
        if (!pedgeBox)
            return;
        if (found)
            ag_box_box_join(kept, pedgeBox, kept, kPlane);
        else
            ag_box_copy(pedgeBox, kept, kPlane);
        found = true;
    });
    double domain[4];
    if (boundary->owner && ag_domain(boundary->owner->srf, domain) == 0) {
        for (int i = 0; i < kPlane; ++i) {
            if (!found) {
                kept->min[i] = domain[i];
                kept->max[i] = domain[kPlane + i];
            } else {
                kept->min[i] = std::max(kept->min[i], domain[i]);
                kept->max[i] = std::min(kept->max[i], domain[kPlane + i]);
            }
        }
    }
    return found ? kept : nullptr;
}

int boxdel(ag_ob* ob, int)
{
    AGI_box_invalidate(asBoundary(ob)->box);
    return 0;
}

int boxGet(ag_ob* ob, double* min, double* max)
{
    return AGI_box_out(box(ob, 2), kPlane, min, max);
}

int boxSet(ag_ob* ob, const double* min, const double* max)
{
    return AGI_box_in(&asBoundary(ob)->box, kPlane, min, max);
}

int dimension(ag_ob* ob)
{
    ag_boundary* boundary = asBoundary(ob);
    return boundary->owner ? ag_dim(boundary->owner) : ag_dim(boundary->te0);
}

// Each change goes to every trimming edge, as many as the count; the box, in
// the parameter plane, stays.
template <typename Change>
int changeEach(ag_ob* ob, Change change)
{
    ag_boundary* boundary = asBoundary(ob);
    const int n = count(ob);
    int result = 0;
    ag_tedge* te = boundary->te0;
    for (int i = 0; i < n && te; ++i, te = te->next)
        if (change(te) != 0)
            result = -1;
    return result;
}

int mirror(ag_ob* ob, const double* P, const double* N)
{
    return changeEach(ob, [&](ag_tedge* te) { return ag_mirror(te, P, N); });
}

int scale(ag_ob* ob, const double* P, double s)
{
    return changeEach(ob, [&](ag_tedge* te) { return ag_scale(te, P, s); });
}

int transform(ag_ob* ob, const double* const* M)
{
    return changeEach(ob, [&](ag_tedge* te) { return ag_transform(te, M); });
}

int translate(ag_ob* ob, const double* V)
{
    return changeEach(ob, [&](ag_tedge* te) { return ag_translate(te, V); });
}

ag_class_record makeRecord()
{
    ag_class_record r = AGI_topology_record(AG_GOB_ID, "AG_BOUNDARY", kSize, &kMessages);
    r.check = check;
    r.check_print = checkPrint;
    r.create = create;
    r.del = deleteBoundary;
    r.next = next;
    r.prev = prev;
    r.owner = owner;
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

void ag__register_BOUNDARY_ID(ag_class_record** table)
{
    static ag_class_record record = makeRecord();
    ag__register_record(table, AG_BOUNDARY_ID, AG_GOB_ID, &record);
}
