#include "agTedgeClass.h"

#include "agCurve.h"
#include "agMemory.h"
#include "agSurfaceRecords.h"
#include "agTopologyMethods.h"

#include <new>

namespace {

const char* const kCheck[] = {
    "0: 43 (number of valid AG_TEDGE ag_check() messages)",
    "1: The AG_TEDGE class record is corrupt.",
    "2: tedge ->prev or ->next is NULL",
    "3: tedge ->prev->next or ->next->prev is not equal to tedge",
    "4: tedge has no face",
    "5: te equals te->twin",
    "6: tedge and tedge->twin both own a 3D edge",
    "7: neither tedge nor tedge->twin own a 3D edge",
    "8: tedge->twin has no face",
    "9: tedge and tedge's twin both go the same direction",
    "10: tedge's face has NULL surface",
    "11: tedge's surface is not 3 dimensional",
    "12: tedge->edge is NULL and ag_q_te_sing() returned FALSE",
    "13: ag_check() reported that the tedge's 3D edge is bad",
    "14: tedge's 3D edge is not 3 dimensional",
    "15: tedge has a NULL parameter space curve",
    "16: The tedge's parameter space curve is bad",
    "17: The tedge's parameter space curve is not 2 dimensional",
    "18: ag_domian() was unable to determine the pedge's domain",
    "19: ag_domian() was unable to determine the 3D edge's domain",
    "20: revedge is TRUE and (start edge param) != -(end pedge param)",
    "21: revedge is TRUE and (end edge param) != -(start pedge param)",
    "22: revedge is 0 and (start edge param) != (start pedge param)",
    "23: revedge is 0 and (end edge param) != (end pedge param)",
    "24: ag_eval1_0() unable to evaluate tedge at start",
    "25: ag_eval1_0() unable to evaluate tedge at end",
    "26: ag_eval1_0() unable to evaluate pedge at start",
    "27: ag_eval1_0() unable to evaluate pedge at end",
    "28: ag_eval2_0() unable to evaluate tedge's surface at start",
    "29: ag_eval2_0() unable to evaluate tedge's surface at end",
    "30: tedge and pedge not within tolerance at start",
    "31: tedge and pedge not within tolerance at end",
    "32: pedge is not contained within domain of face->srf",
    "33: tedge has no twin but gcon is set",
    // No test gives 34; the number is kept so that the later texts keep theirs.
    "34: (no test gives this message)",
    "35: edge is not G1",
    "36: tedge->mono != 1",
    "37: tedge->pedge has incorrect bounding box",
    "38: tedge->pedge has bspline with an incorrect bounding box",
    "39: ->gcon has illegal value (<-1 or >2)",
    "40: ->revedge has illegal value(<0 or > 1)",
    "41: edge or pedge is not within tolerance on interior",
    "42: edge direction, pedge direction and revedge flag do not jibe",
    "43: unknown trouble with edge and pedge",
};
const char* const kCompare[] = {
    "0: 7 (number of valid AG_TEDGE ag_compare() messages)",
    "1: Different ->e_tol values",
    "2: Different ->pe_tol values",
    "3: Different ->revedge values",
    "4: Different ->gcon values",
    "5: Different ->mono values",
    "6: Different 3D edges.",
    "7: Different parameter space edges",
};
const ag_messages kMessages = {kCheck, kCompare};

constexpr int kSize = int(sizeof(ag_tedge));

ag_tedge* asTedge(ag_ob* ob)
{
    return static_cast<ag_tedge*>(ob);
}

int check(ag_ob* ob)
{
    return AGI_check_record(ob, AG_POB1_ID, "AG_TEDGE", kSize);
}

int checkPrint(ag_ob* ob, int indent)
{
    return AGI_check_print_record(ob, indent, AG_POB1_ID, "AG_TEDGE", kSize);
}

ag_ob* create(int)
{
    void* memory = ag_al_mem(sizeof(ag_tedge));
    if (!memory)
        return nullptr;
    ag_tedge* te = new (memory) ag_tedge();
    te->id = AG_TEDGE_ID;
    te->gcon = -1;
    return te;
}

// The twin keeps the shared curve: when it has none of its own, it takes this
// trimming edge's.  The ring is not closed again, and the boundary's first
// trimming edge is not moved: a boundary deletes its trimming edges only after
// clearing their links.
int deleteTedge(ag_ob** ob)
{
    ag_tedge* te = asTedge(*ob);
    if (ag_tedge* twin = te->twin) {
        twin->twin = nullptr;
        twin->gcon = -1;
        if (!twin->edge) {
            twin->edge = te->edge;
            te->edge = nullptr;
        }
    }
    ag_delete(&te->edge);
    ag_delete(&te->pedge);
    if (te->next)
        te->next->prev = nullptr;
    if (te->prev)
        te->prev->next = nullptr;
    void* memory = te;
    ag_dal_mem(&memory, sizeof(ag_tedge));
    *ob = nullptr;
    return 0;
}

ag_ob* next(ag_ob* ob) { return asTedge(ob)->next; }
ag_ob* prev(ag_ob* ob) { return asTedge(ob)->prev; }
ag_ob* owner(ag_ob* ob) { return asTedge(ob)->owner; }

ag_ob* index(ag_ob* ob, int i)
{
    ag_tedge* te = asTedge(ob);
    switch (i) {
    case 0:
        return te->edge;
    case 1:
        return te->pedge;
    case 2:
        return te->twin;
    default:
        return nullptr;
    }
}

int count(ag_ob*)
{
    return 2;
}

int size(ag_ob* ob)
{
    ag_tedge* te = asTedge(ob);
    return kSize + ag_size(te->edge) + ag_size(te->pedge);
}

ag_mmbox* box(ag_ob* ob, int)
{
    return ag_box(ag_edge_of_te(asTedge(ob)));
}

int boxdel(ag_ob*, int)
{
    return -1;  // a trimming edge keeps no box of its own
}

int boxGet(ag_ob* ob, double* min, double* max)
{
    return ag_box_get(ag_edge_of_te(asTedge(ob)), min, max);
}

int dimension(ag_ob* ob)
{
    ag_tedge* te = asTedge(ob);
    if (ag_curve* edge = ag_edge_of_te(te))
        return ag_dim(edge);
    const ag_face* face = ag_face_of_te(te);
    return face ? ag_dim(face->srf) : -1;
}

int mirror(ag_ob* ob, const double* P, const double* N)
{
    ag_tedge* te = asTedge(ob);
    return te->edge ? ag_mirror(te->edge, P, N) : 0;
}

int scale(ag_ob* ob, const double* P, double s)
{
    ag_tedge* te = asTedge(ob);
    return te->edge ? ag_scale(te->edge, P, s) : 0;
}

int transform(ag_ob* ob, const double* const* M)
{
    ag_tedge* te = asTedge(ob);
    return te->edge ? ag_transform(te->edge, M) : 0;
}

int translate(ag_ob* ob, const double* V)
{
    ag_tedge* te = asTedge(ob);
    return te->edge ? ag_translate(te->edge, V) : 0;
}

ag_class_record makeRecord()
{
    ag_class_record r = AGI_topology_record(AG_POB1_ID, "AG_TEDGE", kSize, &kMessages);
    r.check = check;
    r.check_print = checkPrint;
    r.create = create;
    r.del = deleteTedge;
    r.next = next;
    r.prev = prev;
    r.owner = owner;
    r.index = index;
    r.count = count;
    r.size_of = size;
    r.box = box;
    r.boxdel = boxdel;
    r.box_get = boxGet;
    r.dim = dimension;
    r.mirror = mirror;
    r.scale = scale;
    r.transform = transform;
    r.translate = translate;
    return r;
}

} // namespace

void ag__register_TEDGE_ID(ag_class_record** table)
{
    static ag_class_record record = makeRecord();
    ag__register_record(table, AG_TEDGE_ID, AG_POB1_ID, &record);
}

ag_curve* ag_pedge_of_te(const ag_tedge* te)
{
    return te ? te->pedge : nullptr;
}

ag_face* ag_face_of_te(const ag_tedge* te)
{
    return te && te->owner ? te->owner->owner : nullptr;
}

ag_curve* ag_edge_of_te(const ag_tedge* te)
{
    if (!te)
        return nullptr;
    if (te->edge)
        return te->edge;
    return te->twin ? te->twin->edge : nullptr;
}
