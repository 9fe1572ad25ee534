#include "agFaceClass.h"

#include "agBox.h"
#include "agEvalEntries.h"
#include "agMemory.h"
#include "agSubStructure.h"
#include "agSurfaceRecords.h"
#include "agTopologyMethods.h"
#include "agTopologyRecords.h"

#include <new>

namespace {

const char* const kCheck[] = {
    "0: 14 (number of valid AG_FACE ag_check() messages)",
    "1: The AG_FACE class record is corrupt",
    "2: The face has a bad boundary component",
    "3: The face has a boundary with a NULL ->prev.",
    "4: The face has a boundary with a NULL ->next.",
    "5: The face has a boundary with bnd->prev->next != bndt",
    "6: The face has a boundary with bnd->next->prev != bnd.",
    "7: The face has a boundary with boundary->owner != face.",
    "8: face->ob->btype != 0 (first boundary is not outer).",
    "9: Tne face has an inner boundary with ->btype != 1.",
    "10: The face has a NULL boundary component.",
    "11: The face has a bad ->srf",
    "12: ->flipnorm < 0 or ->flipnorm > 1",
    "13: ->ftype < 0",
    "14: face is not G1",
};
const char* const kCompare[] = {
    "0: 6 (number of valid AG_FACE ag_compare() messages)",
    "1: different ->srf objects",
    "2: different numbers of boundary components",
    "3: different boundaries",
    "4: different ->flipnorm values",
    "5: different ->ftype values",
    "6: different ->box values",
};
const ag_messages kMessages = {kCheck, kCompare};

constexpr int kSize = int(sizeof(ag_face));

ag_face* asFace(ag_ob* ob)
{
    return static_cast<ag_face*>(ob);
}

int check(ag_ob* ob)
{
    return AGI_check_record(ob, AG_POB2_ID, "AG_FACE", kSize);
}

int checkPrint(ag_ob* ob, int indent)
{
    return AGI_check_print_record(ob, indent, AG_POB2_ID, "AG_FACE", kSize);
}

ag_ob* create(int)
{
    void* memory = ag_al_mem(sizeof(ag_face));
    if (!memory)
        return nullptr;
    ag_face* face = new (memory) ag_face();
    face->id = AG_FACE_ID;
    return face;
}

int dimension(ag_ob* ob)
{
    return ag_dim(asFace(ob)->srf);
}

int deleteFace(ag_ob** ob)
{
    ag_face* face = asFace(*ob);
    const int dim = dimension(face);
    AGI_leave_ring(face, face->owner ? &face->owner->face0 : nullptr);
    ag_db_mmbox(&face->box, dim);
    ag_sub_str_clr(&face->sub);
    ag_delete(&face->srf);
    AGI_delete_ring(face->ob);
    void* memory = face;
    ag_dal_mem(&memory, sizeof(ag_face));
    *ob = nullptr;
    return 0;
}

ag_ob* next(ag_ob* ob) { return asFace(ob)->next; }
ag_ob* prev(ag_ob* ob) { return asFace(ob)->prev; }
ag_ob* owner(ag_ob* ob) { return asFace(ob)->owner; }
ag_ob* index(ag_ob* ob, int i) { return AGI_ring_index(asFace(ob)->ob, i); }
int count(ag_ob* ob) { return AGI_ring_count(asFace(ob)->ob); }

int size(ag_ob* ob)
{
    ag_face* face = asFace(ob);
    return kSize + AGI_ring_size(face->ob) + ag_size(face->srf) + ag_box_size(face->box, dimension(face));
}

int display(ag_ob* ob)
{
    int result = 0;
    if (AGI_visit_ring(asFace(ob)->ob, [&](ag_boundary* boundary) {
            if (ag_display(boundary) != 0)
                result = -1;
        }) < 0)
        result = -1;
    if (ag_display_pob2(ob) != 0)
        result = -1;
    return result;
}

// The box of the whole surface, not of the trimmed region.
ag_mmbox* box(ag_ob* ob, int)
{
    ag_face* face = asFace(ob);
    const int dim = dimension(face);
    if (dim < 2)
        return nullptr;
    ag_mmbox* kept = AGI_kept_box(&face->box, dim);
    if (!kept || ag_q_box_valid(kept))
        return kept;
    return ag_box_get(face->srf, kept->min, kept->max) == 0 ? kept : nullptr;
}

// Marks the boxes of every face of the ring, and of their surfaces, invalid.
int boxdel(ag_ob* ob, int)
{
    AGI_visit_ring(asFace(ob), [](ag_face* face) {
        AGI_box_invalidate(face->box);
        ag_boxdel(face->srf);
    });
    return 0;
}

int boxGet(ag_ob* ob, double* min, double* max)
{
    return AGI_box_out(box(ob, 2), dimension(ob), min, max);
}

int boxSet(ag_ob* ob, const double* min, const double* max)
{
    const int dim = dimension(ob);
    return dim > 0 ? AGI_box_in(&asFace(ob)->box, dim, min, max) : -1;
}

// The surface first; when it moved, every boundary from the one after the
// first round to the first, up to the first that fails.
template <typename Change>
int changeAll(ag_face* face, Change change)
{
    if (face->srf && change(face->srf) != 0)
        return -1;
    ag_boundary* first = face->ob;
    if (!first)
        return 0;
    for (ag_boundary* boundary = first->next;; boundary = boundary->next) {
        if (!boundary || change(boundary) != 0)
            return -1;
        if (boundary == first)
            return 0;
    }
}

int mirror(ag_ob* ob, const double* P, const double* N)
{
    const int result = changeAll(asFace(ob), [&](ag_ob* part) { return ag_mirror(part, P, N); });
    boxdel(ob, 2);
    return result;
}

int transform(ag_ob* ob, const double* const* M)
{
    const int result = changeAll(asFace(ob), [&](ag_ob* part) { return ag_transform(part, M); });
    boxdel(ob, 2);
    return result;
}

int scale(ag_ob* ob, const double* P, double s)
{
    ag_face* face = asFace(ob);
    const int result = changeAll(face, [&](ag_ob* part) { return ag_scale(part, P, s); });
    if (face->box)
        ag_tr_box_scl(face->box, P, dimension(face), s);
    return result;
}

int translate(ag_ob* ob, const double* V)
{
    ag_face* face = asFace(ob);
    const int result = changeAll(face, [&](ag_ob* part) { return ag_translate(part, V); });
    if (face->box)
        ag_tr_box_trn(face->box, V, dimension(face));
    return result;
}

ag_class_record makeRecord()
{
    ag_class_record r = AGI_topology_record(AG_POB2_ID, "AG_FACE", kSize, &kMessages);
    r.check = check;
    r.check_print = checkPrint;
    r.create = create;
    r.del = deleteFace;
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

void ag__register_FACE_ID(ag_class_record** table)
{
    static ag_class_record record = makeRecord();
    ag__register_record(table, AG_FACE_ID, AG_POB2_ID, &record);
}
