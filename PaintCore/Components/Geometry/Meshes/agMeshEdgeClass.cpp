#include "agMeshEdgeClass.h"

#include "agDispatch.h"
#include "agDisplay.h"
#include "agMemory.h"
#include "agMeshAdjacency.h"
#include "agMeshVertexClass.h"
#include "agMessage.h"
#include "agPrint.h"
#include "agStream.h"
#include "agTolerance.h"
#include "agVector.h"
#include "agVectorQuery.h"

#include <algorithm>
#include <new>

namespace {

const char* const kCheck[] = {
    "0: 18 (number of valid AG_MESHEDGE ag_check() messages)",
    "1: The AG_MESHEDGE class record has been corrupted.",
    "2: ->vertex[0] is NULL",
    "3: ->vertex[0] is not a mesh vertex object",
    "4: ->vertex[0]->edge is a NULL array",
    "5: ->vertex[0]->edgecount < 1",
    "6: ->vertex[0]->edge[] does not reference edge",
    "7: ->vertex[1] is NULL",
    "8: ->vertex[1] is not a mesh vertex object",
    "9: ->vertex[1]->edge is a NULL array",
    "10: ->vertex[1]->edgecount < 1",
    "11: ->vertex[1]->edge[] does not reference edge",
    "12: ->facecnt is negative",
    "13: ->facecnt is zero and ->face is not NULL",
    "14: ->facecnt is positive and ->face is not an array of faces",
    "15: ->face[] is not an array of mesh faces",
    "16: none of ->face[]->edge[0..2] equals edge",
    "17: ->ag_end0 has illegal value",
    "18: ->at_end1 has illegal value",
};
const char* const kCompare[] = {
    "0: 12 (number of valid AG_MESHEDGE ag_compare() messages)",
    "1: ->vertex[0]'s differ",
    "2: ->vertex[1]'s differ",
    "3: ->facecnt's differ",
    "4: ->label's differ",
    "5: ->radial's differ",
    "6: ->at_end0's differ",
    "7: ->at_end1's differ",
    "8: ->on_tedge's differ",
    "9: ->tangent0's differ",
    "10: ->tangent1's differ",
    "11: ->tangent0 = 1 and ->tangent[0][...]'s differ",
    "12: ->tangent1 = 1 and ->tangent[1][...]'s differ",
};
const ag_messages kMessages = {kCheck, kCompare};

constexpr int kSize = int(sizeof(ag_meshedge));

ag_meshedge* asEdge(ag_ob* ob)
{
    return static_cast<ag_meshedge*>(ob);
}

// Both ends' points: 0, or -1 when a vertex is missing.
int ends(const ag_meshedge* edge, double* P0, double* P1)
{
    return ag_get_meshvertex_coord(edge->vertex[0], P0) == 0 && ag_get_meshvertex_coord(edge->vertex[1], P1) == 0
               ? 0
               : -1;
}

bool lists(const ag_meshvertex* vertex, const ag_meshedge* edge)
{
    for (unsigned k = 0; k < vertex->edgecnt; ++k)
        if (vertex->edge[k] == edge)
            return true;
    return false;
}

template <typename Report>
void runChecks(ag_meshedge* e, Report report)
{
    if (ag_check_class_rec(e->id, AG_POB1_ID, "AG_MESHEDGE", kSize) != 0 && report(1))
        return;
    for (int k = 0; k < 2; ++k) {
        const ag_meshvertex* v = e->vertex[k];
        const int base = 5 * k;
        if (!v) {
            if (report(2 + base))
                return;
        } else if (!ag_child(unsigned(v->id), AG_MESHVERTEX_ID)) {
            if (report(3 + base))
                return;
        } else if (!v->edge) {
            if (report(4 + base))
                return;
        } else if (v->edgecnt == 0) {
            if (report(5 + base))
                return;
        } else if (!lists(v, e) && report(6 + base)) {
            return;
        }
    }
    const int n = int(e->facecnt);
    if (n > 0 && !e->face && report(14))
        return;
    if (n > 0 && e->face) {
        for (int k = n - 1; k >= 0; --k) {
            const ag_meshface* f = e->face[k];
            if (!f || !ag_child(unsigned(f->id), AG_MESHFACE_ID)) {
                if (report(15))
                    return;
            } else if (f->edge[0] != e && f->edge[1] != e && f->edge[2] != e && report(16)) {
                return;
            }
        }
    }
    if (n == 0 && e->face && report(13))
        return;
    if (e->at_end0 == 3 && report(17))
        return;
    if (e->at_end1 == 3)
        report(18);
}

int check(ag_ob* ob)
{
    return AGI_first_failure([&](auto report) { runChecks(asEdge(ob), report); });
}

int checkPrint(ag_ob* ob, int indent)
{
    return AGI_print_failures(ob, indent, [&](auto report) { runChecks(asEdge(ob), report); });
}

int compare(ag_ob* a, ag_ob* b)
{
    const ag_meshedge* ea = asEdge(a);
    const ag_meshedge* eb = asEdge(b);
    if (ag_compare(ea->vertex[0], eb->vertex[0]) != 0)
        return 1;
    if (ag_compare(ea->vertex[1], eb->vertex[1]) != 0)
        return 2;
    const struct
    {
        unsigned a, b;
    } fields[] = {{ea->facecnt, eb->facecnt},   {unsigned(ea->label), unsigned(eb->label)},
                  {ea->radial, eb->radial},     {ea->at_end0, eb->at_end0},
                  {ea->at_end1, eb->at_end1},   {ea->on_tedge, eb->on_tedge},
                  {ea->tangent0, eb->tangent0}, {ea->tangent1, eb->tangent1}};
    for (int i = 0; i < 8; ++i)
        if (fields[i].a != fields[i].b)
            return 3 + i;
    if (ea->tangent0 && !ag_q_V_equal(ea->tangent[0], eb->tangent[0], 3))
        return 11;
    if (ea->tangent1 && !ag_q_V_equal(ea->tangent[1], eb->tangent[1], 3))
        return 12;
    return 0;
}

ag_ob* create(int)
{
    void* memory = ag_al_mem(sizeof(ag_meshedge));
    if (!memory)
        return nullptr;
    ag_meshedge* edge = new (memory) ag_meshedge();
    edge->id = AG_MESHEDGE_ID;
    edge->next = edge->prev = edge;
    return edge;
}

ag_meshface** faceArray(unsigned count)
{
    return reinterpret_cast<ag_meshface**>(AGI_adjacency_new(count, AG_EDGE_FACE_CHUNK));
}

void freeFaceArray(ag_meshedge* edge)
{
    void** array = reinterpret_cast<void**>(edge->face);
    AGI_adjacency_free(&array, edge->facecnt, AG_EDGE_FACE_CHUNK);
    edge->face = nullptr;
}

void release(ag_meshedge* edge)
{
    void* memory = edge;
    ag_dal_mem(&memory, sizeof(ag_meshedge));
}

ag_ob* copy(ag_ob* ob)
{
    const ag_meshedge* source = asEdge(ob);
    ag_meshedge* target = asEdge(create(AG_MESHEDGE_ID));
    if (!target)
        return nullptr;
    target->label = source->label;
    target->radial = source->radial;
    target->on_tedge = source->on_tedge;
    target->at_end0 = source->at_end0;
    target->at_end1 = source->at_end1;
    target->flag = source->flag;
    target->spare = source->spare;
    target->tangent0 = source->tangent0;
    target->tangent1 = source->tangent1;
    for (int k = 0; k < 2; ++k)
        ag_V_copy(source->tangent[k], target->tangent[k], 3);
    if (source->facecnt != 0) {
        target->face = faceArray(source->facecnt);
        if (!target->face) {
            release(target);
            return nullptr;
        }
        target->facecnt = source->facecnt;
    }
    return target;
}

// The faces go with the edge, a face listed twice once; each face is cleared of
// this edge before its delete runs, so that it leaves only its other edges'
// arrays.  Then the edge leaves its ring and its vertices' arrays.
int deleteEdge(ag_ob** ob)
{
    ag_meshedge* edge = asEdge(*ob);
    int result = 0;
    if (edge->facecnt != 0 && edge->face) {
        const int n = int(edge->facecnt);
        for (int k = n - 1; k >= 0; --k) {
            ag_meshface* face = edge->face[k];
            if (!face) {
                result = -1;
                continue;
            }
            bool deleted = false;
            for (int j = k + 1; j < n && !deleted; ++j)
                deleted = edge->face[j] == face;
            if (deleted)
                continue;
            for (ag_meshedge*& side : face->edge)
                if (side == edge)
                    side = nullptr;
            ag_delete(&face);
        }
    }
    if (edge->face)
        freeFaceArray(edge);
    if (edge->prev && edge->prev != edge)
        edge->prev->next = edge->next;
    if (edge->next && edge->next != edge)
        edge->next->prev = edge->prev;
    for (ag_meshvertex* vertex : edge->vertex) {
        if (!vertex || vertex->edgecnt == 0 || !vertex->edge)
            continue;
        void** array = reinterpret_cast<void**>(vertex->edge);
        unsigned count = vertex->edgecnt;
        AGI_adjacency_remove(&array, &count, AG_VERTEX_EDGE_CHUNK, edge);
        vertex->edge = reinterpret_cast<ag_meshedge**>(array);
        vertex->edgecnt = count;
    }
    release(edge);
    *ob = nullptr;
    return result;
}

void vertexName(AGI_line& line, const ag_meshvertex* vertex)
{
    if (!vertex)
        line.add("  NULL vertex!");
    else if (vertex->label != 0)
        line.add("  v%d", vertex->label);
    else
        line.add("  v(X%p)", static_cast<const void*>(vertex));
}

int print(ag_ob* ob, int level)
{
    if (level == 0)
        return 0;
    ag_meshedge* e = asEdge(ob);
    AGI_line line;
    line.add("edge label: %6d  pointer: %p", e->label, static_cast<void*>(e));
    line.add(e->flag ? " FLAG=1\n" : "\n");
    line.print();
    vertexName(line, e->vertex[0]);
    line.add("  to");
    vertexName(line, e->vertex[1]);
    line.add("\n");
    line.print();
    if (e->on_tedge)
        ag_prstr("  on_tedge is TRUE\n");
    const char* const kEnds[] = {"", "(start of one parameter object)\n", "(end of one parameter object)\n",
                                 "(ILLEGAL VALUE!)\n"};
    const unsigned atEnd[2] = {e->at_end0, e->at_end1};
    for (int k = 0; k < 2; ++k) {
        if (atEnd[k] == 0)
            continue;
        line.add("  at_end%d = %d: ", k, int(atEnd[k]));
        line.add("%s", kEnds[atEnd[k]]);
        line.print();
    }
    if (e->tangent0 || e->tangent1) {
        if (e->tangent0)
            line.add("  tangent0: %g %g %g", e->tangent[0][0], e->tangent[0][1], e->tangent[0][2]);
        if (e->tangent1)
            line.add("  tangent1: %g %g %g", e->tangent[1][0], e->tangent[1][1], e->tangent[1][2]);
        line.add("\n");
        line.print();
    }
    AGI_printf("  %d faces in edge's ->face[] array.\n", int(e->facecnt));
    if (e->facecnt != 0 && e->face) {
        line.add(e->radial ? "    (radially ordered) {" : "    {");
        for (unsigned k = 0; k < e->facecnt; ++k) {
            const ag_meshface* f = e->face[k];
            if (!f) {
                line.add(" ?NULL!");
                continue;
            }
            char sign = '?';
            const unsigned reverse[3] = {f->reverse0, f->reverse1, f->reverse2};
            for (int side = 0; side < 3; ++side)
                if (f->edge[side] == e) {
                    sign = reverse[side] ? '-' : '+';
                    break;
                }
            if (f->label != 0)
                line.add(" %cf%d", sign, f->label);
            else
                line.add(" %cf(X%p)", sign, static_cast<const void*>(f));
        }
        line.add(" }\n");
        line.print();
    }
    return 0;
}

int read(void* stream, ag_ob* ob)
{
    ag_meshedge* edge = asEdge(ob);
    int label = 0;
    if (ag_fread_ints(&label, 1, stream) != 1)
        return -1;
    edge->label = label;
    for (int k = 0; k < 2; ++k) {
        int stored = 0;
        if (ag_fread_ints(&stored, 1, stream) != 1 || (stored != 0 && stored != 1))
            return -1;
        if (stored && ag_fread_doubles(edge->tangent[k], 3, stream) != 3)
            return -1;
        if (k == 0)
            edge->tangent0 = unsigned(stored);
        else
            edge->tangent1 = unsigned(stored);
    }
    return 0;
}

int write(ag_ob* ob, void* stream)
{
    const ag_meshedge* edge = asEdge(ob);
    const int label = edge->label;
    if (ag_fwrite_ints(&label, 1, stream) != 1)
        return -1;
    for (int k = 0; k < 2; ++k) {
        const int stored = k == 0 ? int(edge->tangent0) : int(edge->tangent1);
        if (ag_fwrite_ints(&stored, 1, stream) != 1)
            return -1;
        if (stored && ag_fwrite_doubles(edge->tangent[k], 3, stream) != 3)
            return -1;
    }
    return 0;
}

ag_ob* next(ag_ob* ob) { return asEdge(ob)->next; }
ag_ob* prev(ag_ob* ob) { return asEdge(ob)->prev; }
ag_ob* none(ag_ob*) { return nullptr; }

ag_ob* index(ag_ob* ob, int i)
{
    const ag_meshedge* edge = asEdge(ob);
    const int n = int(edge->facecnt);
    if (n == 0 || !edge->face)
        return nullptr;
    return edge->face[((i % n) + n) % n];
}

int count(ag_ob* ob)
{
    return int(asEdge(ob)->facecnt);
}

int size(ag_ob* ob)
{
    return kSize + int(asEdge(ob)->facecnt * sizeof(ag_meshface*));
}

// With both tangents the cubic between the vertices, else the chord.
int display(ag_ob* ob)
{
    const ag_meshedge* edge = asEdge(ob);
    double P0[3], P1[3];
    if (ends(edge, P0, P1) != 0)
        return -1;
    double polygon[16];
    auto put = [&](int k, const double* P) {
        ag_V_copy(P, polygon + 4 * k, 3);
        polygon[4 * k + 3] = 1.0;
    };
    if (edge->tangent0 && edge->tangent1) {
        double Q0[3], Q1[3];
        ag_V_ApbB(P0, edge->tangent[0], Q0, 3, 1.0 / 3.0);
        ag_V_ApbB(P1, edge->tangent[1], Q1, 3, 1.0 / 3.0);
        put(0, P0);
        put(1, Q0);
        put(2, Q1);
        put(3, P1);
        ag_display_bez(4, polygon);
    } else {
        put(0, P0);
        put(1, P1);
        ag_display_bez(2, polygon);
    }
    return 0;
}

ag_mmbox* noBox(ag_ob*, int) { return nullptr; }
int noBoxdel(ag_ob*, int) { return 0; }
int noBoxSet(ag_ob*, const double*, const double*) { return -1; }
int dimension(ag_ob*) { return 3; }

int boxGet(ag_ob* ob, double* min, double* max)
{
    double P0[3], P1[3];
    if (!min || !max || ends(asEdge(ob), P0, P1) != 0)
        return -1;
    for (int i = 0; i < 3; ++i) {
        min[i] = std::min(P0[i], P1[i]);
        max[i] = std::max(P0[i], P1[i]);
    }
    return 0;
}

// The stored tangents are directions: a change of shape maps them by its
// linear part, and a translation leaves them.
void mapTangents(ag_meshedge* edge, void (*map)(double* t, const void* how), const void* how)
{
    if (edge->tangent0)
        map(edge->tangent[0], how);
    if (edge->tangent1)
        map(edge->tangent[1], how);
}

int mirror(ag_ob* ob, const double*, const double* N)
{
    mapTangents(asEdge(ob), [](double* t, const void* how) {
        const double* n = static_cast<const double*>(how);
        ag_V_ApbB(t, n, t, 3, -2.0 * ag_v_dot(t, n, 3));
    }, N);
    return 0;
}

int scale(ag_ob* ob, const double*, double s)
{
    mapTangents(asEdge(ob), [](double* t, const void* how) {
        ag_V_aA(t, t, 3, *static_cast<const double*>(how));
    }, &s);
    return 0;
}

int transform(ag_ob* ob, const double* const* M)
{
    mapTangents(asEdge(ob), [](double* t, const void* how) {
        const double* const* rows = static_cast<const double* const*>(how);
        double image[3];
        for (int i = 0; i < 3; ++i)
            image[i] = ag_v_dot(rows[i], t, 3);
        ag_V_copy(image, t, 3);
    }, M);
    return 0;
}

int translate(ag_ob*, const double*)
{
    return 0;
}

// t of the foot of Q on the segment, kept in [0, 1]; 0 for a segment of no
// length.
int footParameter(const ag_meshedge* edge, const double* Q, double* t, double* P0, double* P1)
{
    if (ends(edge, P0, P1) != 0)
        return -1;
    double chord[3];
    ag_V_AmB(P1, P0, chord, 3);
    const double length2 = ag_v_dot(chord, chord, 3);
    *t = length2 > 0.0 ? std::clamp(ag_v_difdot(Q, P0, chord, 3) / length2, 0.0, 1.0) : 0.0;
    return 0;
}

int closePoint(ag_ob* ob, const double* Q, double* params)
{
    double P0[3], P1[3];
    return footParameter(asEdge(ob), Q, params, P0, P1);
}

int domain(ag_ob*, double* range)
{
    range[0] = 0.0;
    range[1] = 1.0;
    return 0;
}

int pointOn(ag_ob* ob, const double* Q, double* params, double eps)
{
    double P0[3], P1[3];
    if (footParameter(asEdge(ob), Q, params, P0, P1) != 0)
        return -1;
    double P[3];
    ag_V_aApbB(P0, P1, P, 3, 1.0 - *params, *params);
    return ag_q_dist2(P, Q, 3, eps * eps);
}

// 1 inside, 2 at an end, 3 just beyond one (within the knot tolerance), 0
// outside.
int location(ag_ob*, double t)
{
    const double e = AG_tol_knot;
    if (t < -e || t > 1.0 + e)
        return 0;
    if (t < 0.0 || t > 1.0)
        return 3;
    if (t <= e || t >= 1.0 - e)
        return 2;
    return 1;
}

int evaluate(ag_ob* ob, int, int n, double** P, double t)
{
    double P0[3], P1[3];
    if (ends(asEdge(ob), P0, P1) != 0)
        return -1;
    if (P[0])
        ag_V_aApbB(P0, P1, P[0], 3, 1.0 - t, t);
    if (n >= 1 && P[1])
        ag_V_AmB(P1, P0, P[1], 3);
    for (int k = 2; k <= n; ++k)
        if (P[k])
            ag_V_zero(P[k], 3);
    return 0;
}

int spanCount(ag_ob*)
{
    return 1;
}

int spanVector(ag_ob*, double* T)
{
    T[0] = 0.0;
    T[1] = 1.0;
    return 0;
}

ag_ob* noDivide(ag_ob*, double)
{
    return nullptr;
}

ag_class_record makeRecord()
{
    ag_class_record r = ag_abstract_record(AG_POB1_ID, "AG_MESHEDGE", kSize, &kMessages);
    r.check = check;
    r.check_print = checkPrint;
    r.compare = compare;
    r.copy = copy;
    r.create = create;
    r.del = deleteEdge;
    r.print = print;
    r.read = read;
    r.write = write;
    r.next = next;
    r.prev = prev;
    r.owner = none;
    r.index = index;
    r.count = count;
    r.size_of = size;
    r.display = display;
    r.box = noBox;
    r.boxdel = noBoxdel;
    r.box_get = boxGet;
    r.box_set = noBoxSet;
    r.dim = dimension;
    r.mirror = mirror;
    r.scale = scale;
    r.transform = transform;
    r.translate = translate;
    r.close_point = closePoint;
    r.domain = domain;
    r.point_on = pointOn;
    r.param_test = location;
    r.eval = evaluate;
    r.span_count = spanCount;
    r.span_vector = spanVector;
    r.divide = noDivide;
    return r;
}

} // namespace

void ag__register_MESHEDGE_ID(ag_class_record** table)
{
    static ag_class_record record = makeRecord();
    ag__register_record(table, AG_MESHEDGE_ID, AG_POB1_ID, &record);
}

int ag_get_meshedge_tangent(const ag_meshedge* edge, double* t0, double* t1)
{
    if (!edge)
        return -1;
    const bool needEnds = (t0 && !edge->tangent0) || (t1 && !edge->tangent1);
    double P0[3], P1[3];
    if (needEnds && ends(edge, P0, P1) != 0)
        return -1;
    auto third = [](const double* to, const double* from, double* out) {
        for (int i = 0; i < 3; ++i)
            out[i] = (to[i] - from[i]) / 3.0;
    };
    if (t0) {
        if (edge->tangent0)
            ag_V_copy(edge->tangent[0], t0, 3);
        else
            third(P1, P0, t0);
    }
    if (t1) {
        if (edge->tangent1)
            ag_V_copy(edge->tangent[1], t1, 3);
        else
            third(P0, P1, t1);
    }
    return 0;
}
