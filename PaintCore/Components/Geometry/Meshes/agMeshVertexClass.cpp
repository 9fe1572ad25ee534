/*
 * Supplies the functions behind the slots of the mesh vertex's class record, so that the generic
 * object calls can check, compare, copy, delete, print, store, move and draw a vertex. A record
 * comes in two sizes told apart by its type field, and the code that frees, measures or widens a
 * vertex trusts that field, so it must agree with the form that was allocated. Vertices are linked
 * in a ring and hold an array of edges that point back at them. Deletion therefore detaches and
 * deletes the edges first, then closes the ring, and releases the record last.
 */
#include "agMeshVertexClass.h"

#include "agDispatch.h"
#include "agEdgeParameterMap.h"
#include "agEvalEntries.h"
#include "agLimits.h"
#include "agMatrix.h"
#include "agMemory.h"
#include "agMeshAdjacency.h"
#include "agMessage.h"
#include "agPoint.h"
#include "agPrint.h"
#include "agStream.h"
#include "agSurfaceQueries.h"
#include "agSurfaceRecords.h"
#include "agTopologyRecords.h"
#include "agVector.h"
#include "agVectorQuery.h"

#include <new>

namespace {

// The index of a message is the code that runChecks passes to report, so an entry cannot move
// without its test.
const char* const kCheck[] = {
    "0: 23 (number of valid AG_MESHVERTEX ag_check() messages)",
    "1: class record is corrupt",
    "2: ->edgecnt is negative",
    "3: ->edgecnt is positive and ->edge array is NULL",
    "4: ->edgecnt is zero and ->edge is not NULL",
    "5: ->edgecnt is positive and ->edge[] is not an array of mesh edges",
    "6: neither ->edge[]->v[0] nor ->edge[]->v[1] equals vertex",
    "7: ->edge[] has multiply listed edges that are not loops",
    "8: ->edge[] is a loop that is not listed twice.",
    "9: ->prev is NULL",
    "10: ->next is NULL",
    "11: ->prev->next is not equal to vertex",
    "12: ->next->prev is not equal to vertex",
    "13: ->type == 1 and ->object is not a 1 parameter object",
    "14: ->type == 2 and ->object is not a 2 parameter object",
    "15: ->type > 2 is illegal",
    "16: ->type == 1 and ag_domain() failed",
    "17: ->type == 2 and ag_domain() failed",
    "18: ->on_seam = 1 or 2 but vertex is not on a seam",
    "19: ->singular = 1 but vertex not at a bottom singular point",
    "20: ->singular = 2 but vertex not at a right singular point",
    "21: ->singular = 3 but vertex not at a top singular point",
    "22: ->singular = 4 but vertex not at a left singular point",
    "23: illegal ->singular value",
};
// Indexed by the result of compare, whose tests run in this order: a result of 4 means that the
// type values differ.
const char* const kCompare[] = {
    "0: 7 (number of valid AG_MESHVERTEX ag_compare() messages)",
    "1: coordinates differ",
    "2: ->edgecnt values differ",
    "3: ->label values differ",
    "4: ->type values differ",
    "5: ->flag values differ",
    "6: ->on_seam values differ",
    "7: ->singular values differ",
};
const ag_messages kMessages = {kCheck, kCompare};

// The size of the plain form, used for the class record and for the test of the id; the size of a
// particular vertex comes from formSize.
constexpr int kShort = int(sizeof(ag_meshvertex));

// The cast is unchecked, so the caller must already know that ob is a mesh vertex.
ag_meshvertex* asVertex(ag_ob* ob)
{
    return static_cast<ag_meshvertex*>(ob);
}

// Types 1 and 2 are built in the long form and type 0 in the short one. Changing type on an
// existing record would make later frees and size queries work with the wrong size.
std::size_t formSize(const ag_meshvertex* vertex)
{
    return vertex->type != 0 ? sizeof(ag_meshvertex_on) : sizeof(ag_meshvertex);
}

// A vertex of the given form, a ring of one at the origin with nothing set.
template <typename Form>
Form* newVertex()
{
    void* memory = ag_al_mem(sizeof(Form));
    if (!memory)
        return nullptr;
    // The record is constructed in place in memory from the library's allocator, so it goes back
    // through releaseRecord and not through the delete operator.
    Form* vertex = new (memory) Form();
    vertex->id = AG_MESHVERTEX_ID;
    // Links to itself pass tests 9 to 12 of the check, which refuse null links and neighbours that
    // do not point back.
    vertex->next = vertex->prev = vertex;
    return vertex;
}

// The chunk constant must be the same here, in freeEdgeArray and in size, since all three derive
// the array's room from the count and the chunk.
ag_meshedge** edgeArray(unsigned count)
{
    return reinterpret_cast<ag_meshedge**>(AGI_adjacency_new(count, AG_VERTEX_EDGE_CHUNK));
}

// The free call is given edgecnt, so the count must still be the one that matches the array. The
// call works on a local pointer, hence the field is cleared separately; edgecnt itself is left as
// it was.
void freeEdgeArray(ag_meshvertex* vertex)
{
    void** array = reinterpret_cast<void**>(vertex->edge);
    AGI_adjacency_free(&array, vertex->edgecnt, AG_VERTEX_EDGE_CHUNK);
    vertex->edge = nullptr;
}

// The size is worked out from type, so type must already match the allocated form when a record is
// released.
void releaseRecord(ag_meshvertex* vertex)
{
    void* memory = vertex;
    ag_dal_mem(&memory, formSize(vertex));
}

// The tests of the check in their order; report(code) answers whether to stop.
// Tests that would follow a missing array or link are skipped.
template <typename Report>
void runChecks(ag_meshvertex* v, Report report)
{
    if (ag_check_class_rec(v->id, AG_GOB_ID, "AG_MESHVERTEX", kShort) != 0 && report(1))
        return;
    const int n = int(v->edgecnt);
    if (n > 0 && !v->edge && report(3))
        return;
    // The array is tested again because report(3) may let the run go on, and the walk must not
    // follow a null array.
    if (n > 0 && v->edge) {
        // Walks from the last entry to the first, so among several bad entries the one with the
        // highest index is reported first.
        for (int k = n - 1; k >= 0; --k) {
            const ag_meshedge* e = v->edge[k];
            if (!e || !ag_child(unsigned(e->id), AG_MESHEDGE_ID)) {
                if (report(5))
                    return;
            } else if (e->vertex[0] != v && e->vertex[1] != v && report(6)) {
                return;
            }
        }
    }
    if (n == 0 && v->edge && report(4))
        return;
    if (n > 0 && v->edge) {
        for (int k = n - 1; k >= 0; --k) {
            const ag_meshedge* e = v->edge[k];
            // Such an entry has been reported with code 5 in the first walk and must not be
            // followed here.
            if (!e || !ag_child(unsigned(e->id), AG_MESHEDGE_ID))
                continue;
            // Counts how often this edge stands in the array. A loop has both ends at the vertex
            // and must be listed exactly twice, another edge once. An ordinary edge listed twice
            // is reported at both of its entries if report lets the run go on.
            int listed = 0;
            for (int j = 0; j < n; ++j)
                listed += v->edge[j] == e ? 1 : 0;
            const bool loop = e->vertex[0] == e->vertex[1];
            if (!loop && listed > 1 && report(7))
                return;
            if (loop && listed != 2 && report(8))
                return;
        }
    }
    if (!v->prev && report(9))
        return;
    if (!v->next && report(10))
        return;
    if (v->prev && v->prev->next != v && report(11))
        return;
    if (v->next && v->next->prev != v && report(12))
        return;
    if (v->type == 0)
        return;  // a plain point: the tests below need an object
    // AGI_vertex_on cannot answer null here, as type 0 has returned just above.
    ag_ob* object = AGI_vertex_on(v)->object;
    const unsigned id = unsigned(ag_id_object(object));
    double domain[4];
    // The type decides which kind of object to expect, so an illegal one ends the run whatever
    // report answers.
    if (v->type == 3) {
        report(15);
        return;
    }
    if (v->type == 2) {
        if (!ag_child(id, AG_POB2_ID)) {
            report(14);
            return;
        }
        // The domain is not looked at; the call serves to find out whether the object can give
        // one.
        if (ag_domain(object, domain) != 0 && report(17))
            return;
    } else {
        if (!ag_child(id, AG_POB1_ID)) {
            report(13);
            return;
        }
        if (ag_domain(object, domain) != 0 && report(16))
            return;
    }
    // A mark of 1 to 4 that does not hold is reported as 18 + s: singular = 2 gives code 20, the
    // right side. On a surface the side asked about is s - 1, so 1 in that case. An object that is
    // neither a surface nor a trimming edge cannot confirm a mark, and atIt stays false.
    if (const unsigned s = v->singular) {
        if (s > 4) {
            if (report(23))
                return;
        } else {
            bool atIt = false;
            if (id == AG_TEDGE_ID)
                atIt = !ag_index(object, 0) && !ag_index(object, 2);
            else if (id == AG_SURFACE_ID)
                atIt = ag_q_srf_sing(static_cast<ag_surface*>(object), int(s) - 1) != 0;
            if (!atIt && report(18 + int(s)))
                return;
        }
    }
    if (v->on_seam != 0 && id != AG_SURFACE_ID && id != AG_TEDGE_ID)
        report(18);
}

// Runs the same tests as checkPrint; the two differ just in the report they hand to runChecks, so
// a new test there reaches both.
int check(ag_ob* ob)
{
    return AGI_first_failure([&](auto report) { runChecks(asVertex(ob), report); });
}

int checkPrint(ag_ob* ob, int indent)
{
    return AGI_print_failures(ob, indent, [&](auto report) { runChecks(asVertex(ob), report); });
}

// Returns the code of the first difference found. A result of 0 says nothing about the object, its
// parameters or which edges are listed, as these are not compared.
int compare(ag_ob* a, ag_ob* b)
{
    const ag_meshvertex* va = asVertex(a);
    const ag_meshvertex* vb = asVertex(b);
    if (!ag_q_V_equal(va->coordinates, vb->coordinates, 3))
        return 1;
    if (va->edgecnt != vb->edgecnt)
        return 2;
    if (va->label != vb->label)
        return 3;
    if (va->type != vb->type)
        return 4;
    if (va->flag != vb->flag)
        return 5;
    if (va->on_seam != vb->on_seam)
        return 6;
    if (va->singular != vb->singular)
        return 7;
    return 0;
}

// The argument is ignored and the plain form is made, which is enough for read: the stream carries
// no object or parameters.
ag_ob* create(int)
{
    return newVertex<ag_meshvertex>();
}

// The point of a vertex with an object comes from the object again, and so does
// a trimming edge's second parameter; the edges are for the mesh copy to fill.
ag_ob* copy(ag_ob* ob)
{
    ag_meshvertex* source = asVertex(ob);
    ag_meshvertex* target = nullptr;
    if (source->type == 2) {
        const ag_meshvertex_on* on = AGI_vertex_on(source);
        double P[AG_MAX_DIM] = {};
        // The point is evaluated before memory is taken, so a failure here has nothing to release.
        if (ag_eval2_0(on->object, P, on->parameter[0], on->parameter[1]) < 0)
            return nullptr;
        ag_meshvertex_on* copy = newVertex<ag_meshvertex_on>();
        if (!copy)
            return nullptr;
        copy->type = 2;
        // The copy refers to the same object as the source; the object itself is not duplicated.
        copy->object = on->object;
        copy->parameter[0] = on->parameter[0];
        copy->parameter[1] = on->parameter[1];
        ag_V_copy(P, copy->coordinates, 3);
        target = copy;
    } else if (source->type == 1) {
        const ag_meshvertex_on* on = AGI_vertex_on(source);
        target = ag_bld_meshvertex_one(on->object, on->parameter[0]);
    } else {
        target = newVertex<ag_meshvertex>();
        if (target)
            ag_V_copy(source->coordinates, target->coordinates, 3);
    }
    if (!target)
        return nullptr;
    // The links are not taken over: the copy stays a ring of one until the caller puts it into a
    // mesh.
    target->label = source->label;
    target->flag = source->flag;
    target->on_seam = source->on_seam;
    target->singular = source->singular;
    // The count is set once the array exists, so the two agree. Until the slots are filled they
    // make deleteVertex answer -1, although it still frees the vertex.
    if (source->edgecnt != 0) {
        target->edge = edgeArray(source->edgecnt);
        if (!target->edge) {
            releaseRecord(target);
            return nullptr;
        }
        target->edgecnt = source->edgecnt;
    }
    return target;
}

// Each edge goes with the vertex, a loop edge (listed twice) once.  The vertex
// is cleared from an edge before the edge's delete runs, so that the delete
// does not change the array being walked.
int deleteVertex(ag_ob** ob)
{
    ag_meshvertex* vertex = asVertex(*ob);
    int result = 0;
    if (vertex->edgecnt != 0 && vertex->edge) {
        const int n = int(vertex->edgecnt);
        for (int k = n - 1; k >= 0; --k) {
            ag_meshedge* edge = vertex->edge[k];
            if (!edge) {
                // A null entry turns the result into -1 but does not stop the deletion, so the
                // rest is still released.
                result = -1;
                continue;
            }
            // An edge found at a higher index is already gone. With a loop e in the array {e, e},
            // k = 1 deletes it and k = 0 finds it at j = 1 and skips it. Only the pointers are
            // compared, never what they point to.
            bool deleted = false;
            for (int j = k + 1; j < n && !deleted; ++j)
                deleted = vertex->edge[j] == edge;
            if (deleted)
                continue;
            // Taken by reference so that the assignment reaches the edge; a loop has both of its
            // ends cleared.
            for (ag_meshvertex*& end : edge->vertex)
                if (end == vertex)
                    end = nullptr;
            // The local pointer is passed, not the array slot, so the slot keeps its value for the
            // duplicate test above.
            ag_delete(&edge);
        }
    }
    if (vertex->edge)
        freeEdgeArray(vertex);
    // A ring of one has no neighbour to relink, and a null link is passed over, so a damaged ring
    // does not stop the release.
    if (vertex->prev && vertex->prev != vertex)
        vertex->prev->next = vertex->next;
    if (vertex->next && vertex->next != vertex)
        vertex->next->prev = vertex->prev;
    releaseRecord(vertex);
    *ob = nullptr;
    return result;
}

// Indexed by singular itself; entry 0 is a placeholder, as print looks here for the values 1 to 4
// alone.
const char* kSingular[] = {
    nullptr,
    "  singular = 1: bottom singular point\n",
    "  singular = 2: right singular point\n",
    "  singular = 3: top singular point\n",
    "  singular = 4: left singular point\n",
};

// Level 0 prints nothing, and the other levels all give the same output.
int print(ag_ob* ob, int level)
{
    if (level == 0)
        return 0;
    ag_meshvertex* v = asVertex(ob);
    AGI_line line;
    line.add("vertex label: %6u  pointer: %p", unsigned(v->label), static_cast<void*>(v));
    line.add(v->flag ? " FLAG=1\n" : "\n");
    line.print();
    AGI_printf("  coordinates:    [ %g %g %g ]\n", v->coordinates[0], v->coordinates[1], v->coordinates[2]);
    if (v->type != 0) {
        const ag_meshvertex_on* on = AGI_vertex_on(v);
        const char* name = ag_name(unsigned(ag_id_object(on->object)));
        line.add("  object: %p ( %s )  parameter: ( %g", static_cast<void*>(on->object), name ? name : "",
                 on->parameter[0]);
        // For type 1 the second parameter has a meaning of its own on a trimming edge alone;
        // elsewhere it merely repeats the first, so it is left out.
        if (v->type == 2)
            line.add(", %g", on->parameter[1]);
        else if (ag_id_object(on->object) == AG_TEDGE_ID)
            line.add(" ) ( pedge parameter: %g", on->parameter[1]);
        line.add(" )\n");
        line.print();
    }
    if (v->singular >= 1 && v->singular <= 4)
        ag_prstr(kSingular[v->singular]);
    else if (v->singular > 4)
        ag_prstr("  singular = ILLEGAL VALUE\n");
    if (v->on_seam == 1)
        ag_prstr("  on_seam = 1: possible double point\n");
    else if (v->on_seam == 2)
        ag_prstr("  on_seam = 2: resolved double point\n");
    else if (v->on_seam == 3)
        ag_prstr("  on_seam = ILLEGAL VALUE\n");
    AGI_printf("  %d edges in vertex's ->edge[] array\n", int(v->edgecnt));
    if (v->edgecnt != 0) {
        line.add("    {");
        if (!v->edge) {
            line.add(" NULL ->edge[] array!");
        } else {
            for (unsigned k = 0; k < v->edgecnt; ++k) {
                const ag_meshedge* e = v->edge[k];
                if (!e) {
                    line.add(" ?NULL!");
                    continue;
                }
                // A minus marks an edge with this vertex as vertex[0], a plus one with it as
                // vertex[1], and a question mark one that names it at neither end. A loop meets
                // the first test, so it shows a minus at both entries.
                const char sign = e->vertex[0] == v ? '-' : e->vertex[1] == v ? '+' : '?';
                // Label 0 does not tell edges apart, so such an edge is shown by its address.
                if (e->label != 0)
                    line.add(" %ce%d", sign, e->label);
                else
                    line.add(" %ce(%p)", sign, static_cast<const void*>(e));
            }
        }
        line.add(" }\n");
        line.print();
    }
    return 0;
}

// Expects a vertex without an edge array, as the pointer is overwritten. The order of label, point
// and count must stay that of write. A short stream gives -1, possibly with part of the vertex
// already filled.
int read(void* stream, ag_ob* ob)
{
    ag_meshvertex* vertex = asVertex(ob);
    int label = 0, count = 0;
    if (ag_fread_ints(&label, 1, stream) != 1 || ag_fread_doubles(vertex->coordinates, 3, stream) != 3 ||
        ag_fread_ints(&count, 1, stream) != 1)
        return -1;
    vertex->label = label;
    // The count's low 16 bits, as its field holds them.
    const unsigned edges = unsigned(count) & 0xffffu;
    // A stored count of 65539 has become 3 by now and gets room for three edges.
    if (edges > 0) {
        vertex->edge = edgeArray(edges);
        if (!vertex->edge)
            return -1;
    }
    // Set after the array is there, so a refused allocation does not leave a count without
    // entries.
    vertex->edgecnt = edges;
    return 0;
}

int write(ag_ob* ob, void* stream)
{
    const ag_meshvertex* vertex = asVertex(ob);
    const int label = vertex->label;
    const int count = int(vertex->edgecnt);
    return ag_fwrite_ints(&label, 1, stream) == 1 && ag_fwrite_doubles(vertex->coordinates, 3, stream) == 3 &&
                   ag_fwrite_ints(&count, 1, stream) == 1
               ? 0
               : -1;
}

ag_ob* next(ag_ob* ob) { return asVertex(ob)->next; }
ag_ob* prev(ag_ob* ob) { return asVertex(ob)->prev; }
ag_ob* none(ag_ob*) { return nullptr; }

// The edge at i taken round the count, so that -1 is the last.
ag_ob* index(ag_ob* ob, int i)
{
    const ag_meshvertex* vertex = asVertex(ob);
    const int n = int(vertex->edgecnt);
    if (n == 0 || !vertex->edge)
        return nullptr;
    // The remainder of a negative i is negative or zero, so n is added before the second
    // remainder: with n = 5, i = -7 gives -2, then 3.
    return vertex->edge[((i % n) + n) % n];
}

int count(ag_ob* ob)
{
    return int(asVertex(ob)->edgecnt);
}

// Counts the room the edge array takes in whole chunks rather than the entries in use.
int size(ag_ob* ob)
{
    const ag_meshvertex* vertex = asVertex(ob);
    return int(formSize(vertex)) +
           int(ag_dynamic_array_length(vertex->edgecnt, AG_VERTEX_EDGE_CHUNK) * sizeof(ag_meshedge*));
}

// An isolated vertex is drawn as a point; one with edges is drawn by them.
int display(ag_ob* ob)
{
    ag_meshvertex* vertex = asVertex(ob);
    if (vertex->edgecnt != 0)
        return 0;
    // A temporary point that borrows the vertex's own coordinates, so there is nothing to copy or
    // free; it lasts for this call.
    ag_point point;
    point.id = AG_POINT_ID;
    point.dim = 3;
    point.box = nullptr;
    point.array = vertex->coordinates;
    return ag_display(&point);
}

// A vertex stores no box: asking for one gives null, dropping it succeeds with nothing done, and
// setting one is refused with -1. Its extent comes from boxGet.
ag_mmbox* noBox(ag_ob*, int) { return nullptr; }
int noBoxdel(ag_ob*, int) { return 0; }
int noBoxSet(ag_ob*, const double*, const double*) { return -1; }
int dimension(ag_ob*) { return 3; }

// The box has no extent, both corners being the vertex's point. Both outputs are required; if
// either is null, neither is written.
int boxGet(ag_ob* ob, double* min, double* max)
{
    if (!min || !max)
        return -1;
    ag_V_copy(asVertex(ob)->coordinates, min, 3);
    ag_V_copy(min, max, 3);
    return 0;
}

// A vertex on an object that moves no longer has its point from the object.
void moved(ag_meshvertex* vertex)
{
    if (vertex->type != 0)
        vertex->flag = 1;
}

// Adds 2 ((P - x) . N) N to the point, which is a reflection when N has unit length. With P at the
// origin, N = (0, 0, 1) and z = 5, the dot product is -5 and z becomes 5 - 10 = -5.
int mirror(ag_ob* ob, const double* P, const double* N)
{
    ag_meshvertex* vertex = asVertex(ob);
    double* x = vertex->coordinates;
    ag_V_ApbB(x, N, x, 3, 2.0 * ag_v_difdot(P, x, N, 3));
    moved(vertex);
    return 0;
}

// Computes (1 - s) P + s x, which keeps P fixed. With P = 1, x = 3 and s = 2 a coordinate becomes
// -1 + 6 = 5, twice as far from P.
int scale(ag_ob* ob, const double* P, double s)
{
    ag_meshvertex* vertex = asVertex(ob);
    ag_V_aApbB(P, vertex->coordinates, vertex->coordinates, 3, 1.0 - s, s);
    moved(vertex);
    return 0;
}

// A matrix that sends the point to infinity leaves it where it was.
int transform(ag_ob* ob, const double* const* M)
{
    ag_meshvertex* vertex = asVertex(ob);
    // The image is built apart from the coordinates, so that a failed application cannot leave
    // them half changed.
    double image[3];
    const int result = ag_H_apply(M, vertex->coordinates, image, 3, 3);
    if (result == 0)
        ag_V_copy(image, vertex->coordinates, 3);
    moved(vertex);
    return result;
}

int translate(ag_ob* ob, const double* V)
{
    ag_meshvertex* vertex = asVertex(ob);
    ag_V_ApB(vertex->coordinates, V, vertex->coordinates, 3);
    moved(vertex);
    return 0;
}

// Starts from the abstract record, so slots not assigned below keep what that record gives them.
ag_class_record makeRecord()
{
    ag_class_record r = ag_abstract_record(AG_GOB_ID, "AG_MESHVERTEX", kShort, &kMessages);
    r.check = check;
    r.check_print = checkPrint;
    r.compare = compare;
    r.copy = copy;
    r.create = create;
    r.del = deleteVertex;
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
    return r;
}

} // namespace

void ag__register_MESHVERTEX_ID(ag_class_record** table)
{
    // Static because the table is handed its address; it is built on the first call and lasts as
    // long as the program.
    static ag_class_record record = makeRecord();
    ag__register_record(table, AG_MESHVERTEX_ID, AG_GOB_ID, &record);
}

ag_meshvertex* ag_bld_meshvertex_one(ag_ob* object, double t)
{
    // Room for a point of any object; a mesh keeps the first three coordinates.
    double P[AG_MAX_DIM] = {};
    // Comes before the allocation, so an object that cannot be evaluated leaves nothing to
    // release.
    if (ag_eval1_0(object, P, t) < 0)
        return nullptr;
    ag_meshvertex_on* vertex = newVertex<ag_meshvertex_on>();
    if (!vertex)
        return nullptr;
    vertex->object = object;
    // Both parameters start as t; the second changes only if the search on the trimming edge below
    // succeeds.
    vertex->parameter[0] = vertex->parameter[1] = t;
    if (ag_id_object(object) == AG_TEDGE_ID) {
        ag_tedge* te = static_cast<ag_tedge*>(object);
        double pedgeT = t;
        // A reversed trimming edge runs against its edge, so the edge parameter is -t there: t =
        // 0.25 is looked up as -0.25. A negative result leaves parameter[1] at t.
        if (rma_pedge_t_at_edge_t(te, &pedgeT, nullptr, te->revedge ? -t : t) >= 0)
            vertex->parameter[1] = pedgeT;
    }
    ag_V_copy(P, vertex->coordinates, 3);
    vertex->type = 1;
    return vertex;
}

int ag_get_meshvertex_coord(const ag_meshvertex* vertex, double* out)
{
    if (!vertex || !out)
        return -1;
    ag_V_copy(vertex->coordinates, out, 3);
    return 0;
}

// The cast relies on nonzero types being set on long records alone, as copy and
// ag_bld_meshvertex_one do.
ag_meshvertex_on* AGI_vertex_on(ag_meshvertex* vertex)
{
    return vertex && vertex->type != 0 ? static_cast<ag_meshvertex_on*>(vertex) : nullptr;
}
