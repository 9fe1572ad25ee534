#include "agMeshFaceClass.h"

#include "agBezStore.h"
#include "agDispatch.h"
#include "agDisplay.h"
#include "agEvalEntries.h"
#include "agMemory.h"
#include "agMeshAdjacency.h"
#include "agMeshEdgeClass.h"
#include "agMeshVertexClass.h"
#include "agMessage.h"
#include "agPrint.h"
#include "agSpline.h"
#include "agStream.h"
#include "agTriangleDomain.h"
#include "agVector.h"

#include <algorithm>
#include <new>

namespace {

const char* const kCheck[] = {
    "0: 16 (number of valid AG_MESHFACE ag_check() messages)",
    "1: The AG_MESHFACE class record has been corrupted.",
    "2: ->edge[0] is NULL",
    "3: ->edge[0] is not a mesh edge object",
    "4: ->edge[0]->face is NULL",
    "5: ->edge[0]->face[] list does not contain face",
    "6: ->edge[1] is NULL",
    "7: ->edge[1] is not a mesh edge object",
    "8: ->edge[1]->face is NULL",
    "9: ->edge[1]->face[] list does not contain face",
    "10: ->edge[2] is NULL",
    "11: ->edge[2] is not a mesh edge object",
    "12: ->edge[2]->face is NULL",
    "13: ->edge[2]->face[] list does not contain face",
    "14: end of ->edge[0] != start of ->edge[1]",
    "15: end of ->edge[1] != start of ->edge[2]",
    "16: end of ->edge[2] != start of ->edge[0]",
};
const char* const kCompare[] = {
    "0: 7 (number of valid AG_MESHFACE ag_compare() messages)",
    "1: different ->label",
    "2: different ->reverse0",
    "3: different ->reverse1",
    "4: different ->reverse2",
    "5: different ->edge[0]",
    "6: different ->edge[1]",
    "7: different ->edge[2]",
};
const ag_messages kMessages = {kCheck, kCompare};

constexpr int kSize = int(sizeof(ag_meshface));

ag_meshface* asFace(ag_ob* ob)
{
    return static_cast<ag_meshface*>(ob);
}

bool reversed(const ag_meshface* face, int side)
{
    return (side == 0 ? face->reverse0 : side == 1 ? face->reverse1 : face->reverse2) != 0;
}

// Where the loop enters and leaves edge[side].
const ag_meshvertex* loopStart(const ag_meshface* face, int side)
{
    return face->edge[side]->vertex[reversed(face, side) ? 1 : 0];
}

const ag_meshvertex* loopEnd(const ag_meshface* face, int side)
{
    return face->edge[side]->vertex[reversed(face, side) ? 0 : 1];
}

// C0, C1 and C2: 0, or -1 when edge[0], edge[2] or a corner vertex is missing.
int corners(const ag_meshface* face, double* C0, double* C1, double* C2)
{
    if (!face->edge[0] || !face->edge[2])
        return -1;
    return ag_get_meshvertex_coord(loopStart(face, 0), C0) == 0 &&
                   ag_get_meshvertex_coord(loopEnd(face, 0), C1) == 0 &&
                   ag_get_meshvertex_coord(loopStart(face, 2), C2) == 0
               ? 0
               : -1;
}

bool lists(const ag_meshedge* edge, const ag_meshface* face)
{
    for (unsigned k = 0; k < edge->facecnt; ++k)
        if (edge->face[k] == face)
            return true;
    return false;
}

template <typename Report>
void runChecks(ag_meshface* f, Report report)
{
    if (ag_check_class_rec(f->id, AG_POB2_ID, "AG_MESHFACE", kSize) != 0 && report(1))
        return;
    bool edges = true;
    for (int k = 0; k < 3; ++k) {
        // Four codes for each edge, as the message table numbers them.
        const ag_meshedge* e = f->edge[k];
        const int base = 4 * k;
        bool sound = false;
        if (!e) {
            if (report(2 + base))
                return;
        } else if (!ag_child(unsigned(e->id), AG_MESHEDGE_ID)) {
            if (report(3 + base))
                return;
        } else if (!e->face) {
            sound = true;
            if (report(4 + base))
                return;
        } else {
            sound = true;
            if (!lists(e, f) && report(5 + base))
                return;
        }
        edges = edges && sound;
    }
    if (!edges)
        return;  // the loop test reads every edge
    for (int k = 0; k < 3; ++k)
        if (loopEnd(f, k) != loopStart(f, (k + 1) % 3) && report(14 + k))
            return;
}

int check(ag_ob* ob)
{
    return AGI_first_failure([&](auto report) { runChecks(asFace(ob), report); });
}

int checkPrint(ag_ob* ob, int indent)
{
    return AGI_print_failures(ob, indent, [&](auto report) { runChecks(asFace(ob), report); });
}

int compare(ag_ob* a, ag_ob* b)
{
    const ag_meshface* fa = asFace(a);
    const ag_meshface* fb = asFace(b);
    if (fa->label != fb->label)
        return 1;
    for (int k = 0; k < 3; ++k)
        if (reversed(fa, k) != reversed(fb, k))
            return 2 + k;
    for (int k = 0; k < 3; ++k)
        if (ag_compare(fa->edge[k], fb->edge[k]) != 0)
            return 5 + k;
    return 0;
}

ag_ob* create(int)
{
    void* memory = ag_al_mem(sizeof(ag_meshface));
    if (!memory)
        return nullptr;
    ag_meshface* face = new (memory) ag_meshface();
    face->id = AG_MESHFACE_ID;
    face->next = face->prev = face;
    return face;
}

ag_ob* copy(ag_ob* ob)
{
    const ag_meshface* source = asFace(ob);
    ag_meshface* target = asFace(create(AG_MESHFACE_ID));
    if (!target)
        return nullptr;
    target->label = source->label;
    target->reverse0 = source->reverse0;
    target->reverse1 = source->reverse1;
    target->reverse2 = source->reverse2;
    target->flag = source->flag;
    return target;
}

int deleteFace(ag_ob** ob)
{
    ag_meshface* face = asFace(*ob);
    if (face->prev && face->prev != face)
        face->prev->next = face->next;
    if (face->next && face->next != face)
        face->next->prev = face->prev;
    for (ag_meshedge* edge : face->edge) {
        if (!edge || edge->facecnt == 0 || !edge->face)
            continue;
        void** array = reinterpret_cast<void**>(edge->face);
        unsigned count = edge->facecnt;
        AGI_adjacency_remove(&array, &count, AG_EDGE_FACE_CHUNK, face);
        edge->face = reinterpret_cast<ag_meshface**>(array);
        edge->facecnt = count;
    }
    void* memory = face;
    ag_dal_mem(&memory, sizeof(ag_meshface));
    *ob = nullptr;
    return 0;
}

int print(ag_ob* ob, int level)
{
    if (level == 0)
        return 0;
    const ag_meshface* f = asFace(ob);
    AGI_line line;
    line.add("face label %6d:  pointer: %p", f->label, static_cast<const void*>(f));
    line.add(f->flag ? " FLAG=1\n" : "\n");
    line.print();
    line.add("  {");
    for (int k = 0; k < 3; ++k) {
        const ag_meshedge* e = f->edge[k];
        const char sign = reversed(f, k) ? '-' : '+';
        if (!e)
            line.add("  NULL edge!");
        else if (e->label != 0)
            line.add(" %ce%d", sign, e->label);
        else
            line.add(" %ce(X%p)", sign, static_cast<const void*>(e));
    }
    line.add(" }\n");
    line.print();
    return 0;
}

int read(void* stream, ag_ob* ob)
{
    int label = 0;
    if (ag_fread_ints(&label, 1, stream) != 1)
        return -1;
    asFace(ob)->label = label;
    return 0;
}

int write(ag_ob* ob, void* stream)
{
    const int label = asFace(ob)->label;
    return ag_fwrite_ints(&label, 1, stream) == 1 ? 0 : -1;
}

ag_ob* next(ag_ob* ob) { return asFace(ob)->next; }
ag_ob* prev(ag_ob* ob) { return asFace(ob)->prev; }
ag_ob* none(ag_ob*) { return nullptr; }
ag_ob* noIndex(ag_ob*, int) { return nullptr; }
int zero(ag_ob*) { return 0; }

int size(ag_ob*)
{
    return kSize;
}

// Each corner's normal as a short segment, then the edge that leaves it.
int display(ag_ob* ob)
{
    const ag_meshface* face = asFace(ob);
    double C[3][3], N[3][3];
    if (corners(face, C[0], C[1], C[2]) != 0 || ag_get_meshface_normal(face, N[0], N[1], N[2]) != 0)
        return -1;
    // normal0 sits at corner 2, normal1 at corner 0, normal2 at corner 1.
    const int at[3] = {2, 0, 1};
    for (int k = 0; k < 3; ++k) {
        double polygon[8];
        ag_V_copy(C[at[k]], polygon, 3);
        ag_V_ApB(C[at[k]], N[k], polygon + 4, 3);
        polygon[3] = polygon[7] = 1.0;
        ag_display_bez(2, polygon);
        ag_display(face->edge[k]);
    }
    return 0;
}

ag_mmbox* noBox(ag_ob*, int) { return nullptr; }
int noBoxdel(ag_ob*, int) { return 0; }
int noBoxSet(ag_ob*, const double*, const double*) { return -1; }
int dimension(ag_ob*) { return 3; }

int boxGet(ag_ob* ob, double* min, double* max)
{
    double C[3][3];
    if (!min || !max || corners(asFace(ob), C[0], C[1], C[2]) != 0)
        return -1;
    for (int i = 0; i < 3; ++i) {
        min[i] = std::min({C[0][i], C[1][i], C[2][i]});
        max[i] = std::max({C[0][i], C[1][i], C[2][i]});
    }
    return 0;
}

// The face has no shape of its own: its corners are its vertices.
int noMirror(ag_ob*, const double*, const double*) { return 0; }
int noScale(ag_ob*, const double*, double) { return 0; }
int noTransform(ag_ob*, const double* const*) { return 0; }
int noTranslate(ag_ob*, const double*) { return 0; }
int noClosePoint(ag_ob*, const double*, double*) { return -1; }
int noPointOn(ag_ob*, const double*, double*, double) { return -1; }

int domain(ag_ob*, double* range)
{
    range[0] = range[1] = 0.0;
    range[2] = range[3] = 1.0;
    return 0;
}

int location(ag_ob*, double u, double v)
{
    return AGI_triangle_location(u, v);
}

int evaluate(ag_ob* ob, int, int n, double** P, double u, double v)
{
    double C0[3], C1[3], C2[3];
    if (corners(asFace(ob), C0, C1, C2) != 0)
        return -1;
    if (P[0])
        for (int i = 0; i < 3; ++i)
            P[0][i] = (1.0 - u - v) * C2[i] + u * C0[i] + v * C1[i];
    if (n >= 1) {
        if (P[1])
            ag_V_AmB(C0, C2, P[1], 3);
        if (P[2])
            ag_V_AmB(C1, C2, P[2], 3);
    }
    for (int k = 3; k < (n + 1) * (n + 2) / 2; ++k)
        if (P[k])
            ag_V_zero(P[k], 3);
    return 0;
}

int spanCount(ag_ob*, int* nu, int* nv)
{
    if (nu)
        *nu = 1;
    if (nv)
        *nv = 1;
    return 0;
}

int spanVector(ag_ob*, double* U, double* V)
{
    for (double* T : {U, V})
        if (T) {
            T[0] = 0.0;
            T[1] = 1.0;
        }
    return 0;
}

// The segment along a line of constant u (direction 1), v (2) or w = 1 - u - v
// (any other), as a one-span line over [0, 1 - x].
ag_ob* isoCurve(ag_ob* ob, int direction, double x)
{
    if (x < 0.0 || x >= 1.0)
        return nullptr;
    double ends[2][2];
    if (direction == 1) {
        ends[0][0] = x, ends[0][1] = 0.0, ends[1][0] = x, ends[1][1] = 1.0 - x;
    } else if (direction == 2) {
        ends[0][0] = 0.0, ends[0][1] = x, ends[1][0] = 1.0 - x, ends[1][1] = x;
    } else {
        ends[0][0] = 1.0 - x, ends[0][1] = 0.0, ends[1][0] = 0.0, ends[1][1] = 1.0 - x;
    }
    ag_spline* bs = ag_Bez_get(1, 0, AG_BS_LINE, 3);
    if (!bs)
        return nullptr;
    if (ag_eval2_0(ob, bs->node0->Pw, ends[0][0], ends[0][1]) < 0 ||
        ag_eval2_0(ob, bs->noden->Pw, ends[1][0], ends[1][1]) < 0) {
        ag_Bez_ret(&bs);
        return nullptr;
    }
    *bs->node0->t = 0.0;
    *bs->noden->t = 1.0 - x;
    return bs;
}

ag_class_record makeRecord()
{
    ag_class_record r = ag_abstract_record(AG_POB2_ID, "AG_MESHFACE", kSize, &kMessages);
    r.check = check;
    r.check_print = checkPrint;
    r.compare = compare;
    r.copy = copy;
    r.create = create;
    r.del = deleteFace;
    r.print = print;
    r.read = read;
    r.write = write;
    r.next = next;
    r.prev = prev;
    r.owner = none;
    r.index = noIndex;
    r.count = zero;
    r.size_of = size;
    r.display = display;
    r.box = noBox;
    r.boxdel = noBoxdel;
    r.box_get = boxGet;
    r.box_set = noBoxSet;
    r.dim = dimension;
    r.mirror = noMirror;
    r.scale = noScale;
    r.transform = noTransform;
    r.translate = noTranslate;
    r.close_point = noClosePoint;
    r.domain = domain;
    r.point_on = noPointOn;
    r.par_pos2 = location;
    r.eval2 = evaluate;
    r.span2_count = spanCount;
    r.span2_vector = spanVector;
    r.onetwo = isoCurve;
    return r;
}

} // namespace

void ag__register_MESHFACE_ID(ag_class_record** table)
{
    static ag_class_record record = makeRecord();
    ag__register_record(table, AG_MESHFACE_ID, AG_POB2_ID, &record);
}

int ag_get_meshface_normal(const ag_meshface* face, double* normal0, double* normal1, double* normal2)
{
    if (!face)
        return -1;
    // T[k][0] leaves edge k's loop start, T[k][1] its loop end.
    double T[3][2][3];
    for (int k = 0; k < 3; ++k) {
        double t0[3], t1[3];
        if (ag_get_meshedge_tangent(face->edge[k], t0, t1) != 0)
            return -1;
        const bool back = reversed(face, k);
        ag_V_copy(back ? t1 : t0, T[k][0], 3);
        ag_V_copy(back ? t0 : t1, T[k][1], 3);
    }
    if (normal0)
        ag_V_AxB(T[2][0], T[1][1], normal0);
    if (normal1)
        ag_V_AxB(T[0][0], T[2][1], normal1);
    if (normal2)
        ag_V_AxB(T[1][0], T[0][1], normal2);
    return 0;
}
