/*
 * Implements the operations of a mesh that holds its vertices, edges and faces in three rings, and
 * registers them as one class record under AG_MESH_ID. The code here walks the rings and mends the
 * links between elements, while work on a single element goes to that element's own class through
 * the generic ag_ calls. Copying borrows the label field of the source's elements as a ring
 * position and restores it at the end. The box kept in the mesh is computed when asked for, and
 * changes of geometry made through this class invalidate it.
 */
#include "agMeshClass.h"

#include "agBox.h"
#include "agDispatch.h"
#include "agLinks.h"
#include "agMemory.h"
#include "agMeshRecords.h"
#include "agMessage.h"
#include "agPrint.h"
#include "agScratch.h"

#include <new>

namespace {

// The codes that runChecks reports are the numbers these texts begin with, and entry 0 states how
// many follow, so a new message means a change in all three places.
const char* const kCheck[] = {
    "0: 4 (number of valid AG_MESH ag_check() messages)",
    "1: The AG_MESH object class record is corrupt.",
    "2: mesh contains a bad vertex",
    "3: mesh contains a bad edge",
    "4: mesh contains a bad face",
};
const char* const kCompare[] = {
    "0: 6 (number of valid AG_MESH ag_compare() messages)",
    "1: vertices differ",
    "2: edges differ",
    "3: faces differ",
    "4: different number of vertices",
    "5: different number of edges",
    "6: different number of faces",
};
const ag_messages kMessages = {kCheck, kCompare};

constexpr int kSize = int(sizeof(ag_mesh));
constexpr int kSpace = 3;

// The copy's tables live on the stack up to this many entries.
constexpr std::size_t kStackTable = 1024;

// The cast is unchecked: ob has to be a mesh already, as it is when the call comes through this
// class's record.
ag_mesh* asMesh(ag_ob* ob)
{
    return static_cast<ag_mesh*>(ob);
}

// visit(element) for each element of a ring, from first along next until back
// at first or a null link.
template <typename T, typename Visit>
void eachOf(T* first, Visit visit)
{
    for (T* item = first; item;) {
        // The link is read before the visit, so a visitor may change the element's own next
        // without derailing the walk.
        T* next = item->next;
        visit(item);
        if (next == first)
            return;
        item = next;
    }
}

// report takes the code of a failure and answers true to end the checks. This lets check and
// checkPrint share one walk and differ only in what they do with a failure.
template <typename Report>
void runChecks(ag_mesh* mesh, Report report)
{
    if (ag_check_class_rec(mesh->id, AG_GOB_ID, "AG_MESH", kSize) != 0 && report(1))
        return;
    bool stop = false;
    auto checkRing = [&](auto* first, int code) {
        // eachOf cannot be left early, so once stop is set the remaining visits do nothing. The
        // test of stop also keeps a later failure from being reported after report has asked to
        // end.
        eachOf(first, [&](auto* element) {
            if (!stop && ag_check(element) != 0)
                stop = report(code);
        });
    };
    checkRing(mesh->vertex0, 2);
    if (!stop)
        checkRing(mesh->edge0, 3);
    if (!stop)
        checkRing(mesh->face0, 4);
}

int check(ag_ob* ob)
{
    return AGI_first_failure([&](auto report) { runChecks(asMesh(ob), report); });
}

int checkPrint(ag_ob* ob, int indent)
{
    return AGI_print_failures(ob, indent, [&](auto report) { runChecks(asMesh(ob), report); });
}

// Pairs compared before the lengths: 0, the code of the first differing pair,
// or lengthCode when one ring ends before the other.
template <typename T>
int compareRings(T* a, T* b, int pairCode, int lengthCode)
{
    // Two missing rings are equal; one missing ring against a present one is a difference in
    // length, and no element is compared.
    if (!a && !b)
        return 0;
    if (!a || !b)
        return lengthCode;
    T* x = a;
    T* y = b;
    for (;;) {
        if (ag_compare(x, y) != 0)
            return pairCode;
        x = x->next;
        y = y->next;
        // With rings of 3 and 2 elements that match pair by pair, the second step brings y back to
        // b while x stands on the third element, so the result is lengthCode. A null link counts
        // as an end just like the return to the start.
        const bool xEnded = !x || x == a;
        const bool yEnded = !y || y == b;
        if (xEnded || yEnded)
            return xEnded && yEnded ? 0 : lengthCode;
    }
}

int compare(ag_ob* a, ag_ob* b)
{
    const ag_mesh* ma = asMesh(a);
    const ag_mesh* mb = asMesh(b);
    // The first ring that differs decides the result: vertices give 1 or 4, edges 2 or 5, faces 3
    // or 6. Elements are paired by their place from the ring's first one, so equal elements in
    // another order count as a difference.
    if (const int code = compareRings(ma->vertex0, mb->vertex0, 1, 4))
        return code;
    if (const int code = compareRings(ma->edge0, mb->edge0, 2, 5))
        return code;
    return compareRings(ma->face0, mb->face0, 3, 6);
}

ag_ob* create(int)
{
    void* memory = ag_al_mem(sizeof(ag_mesh));
    if (!memory)
        return nullptr;
    // The object is built in memory from ag_al_mem, which is why deleteMesh hands it back through
    // ag_dal_mem with the same size and does not use the delete operator.
    ag_mesh* mesh = new (memory) ag_mesh();
    mesh->id = AG_MESH_ID;
    return mesh;
}

// Deletes every element of a ring through its class: each is taken off the
// front, the ring's field moving on, so that the field never holds an element
// that is gone.
template <typename T>
void deleteRing(T** first)
{
    // An element that is its own next, or has none, is the last, and the field becomes null. The
    // loop counts on ag_delete to unlink the item from its neighbours; otherwise the walk would
    // come round to an element already deleted.
    while (T* item = *first) {
        *first = item->next && item->next != item ? item->next : nullptr;
        // The address passed is that of the local pointer, so whatever the delete writes there
        // leaves the ring's field on the next element.
        ag_delete(&item);
    }
}

// The faces go first, then the edges, then the vertices: so every element of
// the rings goes, also one that no vertex or edge reaches, and each delete
// finds the elements it takes itself out of still there.  What the vertices'
// and edges' own deletes reach beyond the rings goes with them.
int deleteMesh(ag_ob** ob)
{
    ag_mesh* mesh = asMesh(*ob);
    ag_db_mmbox(&mesh->box, kSpace);
    deleteRing(&mesh->face0);
    deleteRing(&mesh->edge0);
    deleteRing(&mesh->vertex0);
    void* memory = mesh;
    ag_dal_mem(&memory, sizeof(ag_mesh));
    *ob = nullptr;
    return 0;
}

// The elements of a ring in order, with their labels kept aside so that the
// copy can number them by place and give the labels back after.
template <typename T>
class Numbered
{
public:
    explicit Numbered(T* first) : m_count(std::size_t(AGI_ring_count(first))), m_elements(m_count), m_labels(m_count)
    {
        // Without both tables no label is touched, and the destructor tests the same condition, so
        // it never restores from a table that was not filled.
        if (!ok())
            return;
        std::size_t i = 0;
        eachOf(first, [&](T* item) {
            m_elements.data()[i] = item;
            m_labels.data()[i] = item->label;
            // Places are numbered from 1: the element stored at index 0 gets label 1, the one at
            // index 4 label 5. copyOf takes the 1 off again.
            item->label = int(++i);
        });
    }
    // Running in the destructor, the restoring covers each way out of copy, the failures included.
    // Until then the source carries borrowed labels, so nothing else may rely on them while a copy
    // is being made.
    ~Numbered()
    {
        if (ok())
            for (std::size_t i = 0; i < m_count; ++i)
                m_elements.data()[i]->label = m_labels.data()[i];
    }
    bool ok() const { return m_elements.ok() && m_labels.ok(); }
    std::size_t count() const { return m_count; }
    T* at(std::size_t i) { return m_elements.data()[i]; }

private:
    // Must stay declared before the two tables: members are initialised in order of declaration,
    // and both tables take their size from this count.
    std::size_t m_count;
    agScratch<T*, kStackTable> m_elements;
    agScratch<int, kStackTable> m_labels;
};

// The copy of a source element, found by the label the numbering gave it; null
// for a null element and for one outside the ring, whatever its label.
template <typename T>
T* copyOf(const T* source, Numbered<T>& numbered, T** copies)
{
    if (!source || source->label < 1 || std::size_t(source->label) > numbered.count())
        return nullptr;
    const std::size_t i = std::size_t(source->label - 1);
    // The label alone proves nothing, as an element outside the ring may carry any number. One
    // with label 5 passes the range test in a ring of 8, but index 4 holds a different element, so
    // the link becomes null and does not point to an unrelated copy.
    return numbered.at(i) == source ? copies[i] : nullptr;
}

// Inserts between the ring's last element and its first, so the field keeps pointing at the first
// and the copies stand in the order of the source.
template <typename T>
void append(T** first, T* item)
{
    if (!*first)
        *first = item;
    else
        AGI_ring_insert(item, *first, (*first)->prev);
}

// Elements refer to each other in both directions, so the links are set in passes, each after the
// copies it points to exist: vertices, edges with their end vertices, the vertices' edge lists,
// faces with their edges, and last the edges' face lists. A link to an element outside the
// source's rings becomes null in the copy.
ag_ob* copy(ag_ob* ob)
{
    ag_mesh* source = asMesh(ob);
    Numbered<ag_meshvertex> vertices(source->vertex0);
    Numbered<ag_meshedge> edges(source->edge0);
    Numbered<ag_meshface> faces(source->face0);
    agScratch<ag_meshvertex*, kStackTable> newVertices(vertices.count());
    agScratch<ag_meshedge*, kStackTable> newEdges(edges.count());
    agScratch<ag_meshface*, kStackTable> newFaces(faces.count());
    // All tables are secured before the target is created, so a refusal here leaves nothing to
    // delete.
    if (!vertices.ok() || !edges.ok() || !faces.ok() || !newVertices.ok() || !newEdges.ok() || !newFaces.ok())
        return nullptr;
    ag_ob* result = create(AG_MESH_ID);
    if (!result)
        return nullptr;
    ag_mesh* target = asMesh(result);
    // Each new element joins a ring of target as soon as it is made, so deleting the partial mesh
    // takes along all that was copied so far.
    auto failed = [&] {
        deleteMesh(&result);
        return nullptr;
    };

    for (std::size_t i = 0; i < vertices.count(); ++i) {
        auto* vertex = static_cast<ag_meshvertex*>(ag_copy(vertices.at(i)));
        if (!vertex)
            return failed();
        // The copy's elements keep their place, counted from 1, as label, whereas the source's get
        // their former labels back.
        vertex->label = int(i + 1);
        append(&target->vertex0, vertex);
        newVertices.data()[i] = vertex;
    }
    for (std::size_t i = 0; i < edges.count(); ++i) {
        auto* edge = static_cast<ag_meshedge*>(ag_copy(edges.at(i)));
        if (!edge)
            return failed();
        for (int k = 0; k < 2; ++k)
            edge->vertex[k] = copyOf(edges.at(i)->vertex[k], vertices, newVertices.data());
        edge->label = int(i + 1);
        append(&target->edge0, edge);
        newEdges.data()[i] = edge;
    }
    // The edge lists had to wait for the loop above, since newEdges was still empty when the
    // vertices were copied. Slot k is filled from slot k, so the order of the edges round a vertex
    // is kept.
    for (std::size_t i = 0; i < vertices.count(); ++i) {
        const ag_meshvertex* from = vertices.at(i);
        ag_meshvertex* to = newVertices.data()[i];
        for (unsigned k = 0; k < to->edgecnt && to->edge; ++k)
            to->edge[k] = copyOf(from->edge[k], edges, newEdges.data());
    }
    for (std::size_t i = 0; i < faces.count(); ++i) {
        auto* face = static_cast<ag_meshface*>(ag_copy(faces.at(i)));
        if (!face)
            return failed();
        for (int k = 0; k < 3; ++k)
            face->edge[k] = copyOf(faces.at(i)->edge[k], edges, newEdges.data());
        face->label = int(i + 1);
        append(&target->face0, face);
        newFaces.data()[i] = face;
    }
    // Same second pass as for the vertices: the face lists can only be translated now that
    // newFaces is filled.
    for (std::size_t i = 0; i < edges.count(); ++i) {
        const ag_meshedge* from = edges.at(i);
        ag_meshedge* to = newEdges.data()[i];
        for (unsigned k = 0; k < to->facecnt && to->face; ++k)
            to->face[k] = copyOf(from->face[k], faces, newFaces.data());
    }
    return target;
}

// The number of elements from first along next up to first's prev.
template <typename T>
unsigned ringLength(const T* first)
{
    // A null first gives 0. In an open chain whose first element has no prev, the count runs up to
    // the null link.
    unsigned n = 0;
    for (const T* item = first; item; item = item->next) {
        ++n;
        if (item == first->prev)
            break;
    }
    return n;
}

// The values index kVertexClasses and the counts array of 10 in print, so a new class needs its
// place in all three.
enum VertexClass
{
    kIsolated,
    kStart,
    kEnd,
    kBadOne,
    kThrough,
    kBothStart,
    kBothEnd,
    kBadTwo,
    kThree,
    kMore,
};
const char* const kVertexClasses[] = {
    "  %3d isolated   *\n",
    "  %3d start  *--->---\n",
    "  %3d end    --->---*\n",
    "  %3d bad vertices with edgecnt = 1\n",
    "  %3d middle --->---*--->---\n",
    "  %3d middle ---<---*--->---\n",
    "  %3d middle --->---*---<---\n",
    "  %3d bad vertices with edgecnt = 2\n",
    "  %3d vertices with three edges.\n",
    "  %3d vertices with four or more edges.\n",
};

// A vertex of two edges is a middle one when one of them leaves it and the
// other arrives, or both leave, or both arrive; a loop edge listed twice counts
// as one that leaves and arrives.
VertexClass vertexClass(const ag_meshvertex* v)
{
    // For 0, 3 and more edges the count alone decides, and the edge list is not read. Only with
    // one or two edges does the direction at v matter.
    if (v->edgecnt == 0)
        return kIsolated;
    if (v->edgecnt >= 4)
        return kMore;
    if (v->edgecnt == 3)
        return kThree;
    const ag_meshedge* e0 = v->edge ? v->edge[0] : nullptr;
    if (v->edgecnt == 1) {
        if (e0 && e0->vertex[0] == v)
            return kStart;
        if (e0 && e0->vertex[1] == v)
            return kEnd;
        return kBadOne;
    }
    const ag_meshedge* e1 = v->edge ? v->edge[1] : nullptr;
    if (e0 && e1) {
        if (e0->vertex[0] == v) {
            // Arrival is tested before departure because a loop edge listed twice passes both
            // tests and has to come out as kThrough.
            if (e1->vertex[1] == v)
                return kThrough;
            if (e1->vertex[0] == v)
                return kBothStart;
        } else if (e0->vertex[1] == v) {
            // For an edge from A to v followed by one from v to B, e0 ends at v and e1 starts
            // there, which gives kThrough; listed the other way round, the branch above gives the
            // same.
            if (e1->vertex[0] == v)
                return kThrough;
            if (e1->vertex[1] == v)
                return kBothEnd;
        }
    }
    return kBadTwo;
}

// Where edge lies in face's loop: its reverse bit, or -1 when it is not there.
int sideBit(const ag_meshface* face, const ag_meshedge* edge)
{
    // The three bits are separate fields, gathered here so that the position k of the edge can
    // pick its own. If a face lists the edge twice, the first position counts.
    const unsigned bits[3] = {face->reverse0, face->reverse1, face->reverse2};
    for (int k = 0; k < 3; ++k)
        if (face->edge[k] == edge)
            return int(bits[k]);
    return -1;
}

// As with the vertex classes, the order is shared with kEdgeClasses and with the counts array of 7
// in print.
enum EdgeClass
{
    kBadFace,
    kWire,
    kBoundary,
    kOriented,
    kNonOriented,
    kThreeFaces,
    kMoreFaces,
};
const char* const kEdgeClasses[] = {
    "  %3d edges with a bad face attached.\n",
    "  %3d wire edges.\n",
    "  %3d manifold boundary edges (one face)\n",
    "  %3d oriented manifold interior edges (two faces)\n",
    "  %3d non-oriented manifold interior edges (two faces)\n",
    "  %3d edges with three faces.\n",
    "  %3d edges with four or more faces.\n",
};

EdgeClass edgeClass(const ag_meshedge* e)
{
    switch (e->facecnt) {
    case 0:
        return kWire;
    case 1:
        return kBoundary;
    case 2: {
        // A null face, or one whose loop does not list this edge, gives -1 and makes the edge
        // kBadFace. This is looked at only for two faces; other counts are classified without
        // reading the list.
        const int a = e->face && e->face[0] ? sideBit(e->face[0], e) : -1;
        const int b = e->face && e->face[1] ? sideBit(e->face[1], e) : -1;
        if (a < 0 || b < 0)
            return kBadFace;
        // Two faces with matching orientation run along their common edge in opposite directions,
        // so bits 0 and 1 give kOriented, while 0 and 0 or 1 and 1 give kNonOriented.
        return a != b ? kOriented : kNonOriented;
    }
    case 3:
        return kThreeFaces;
    default:
        return kMoreFaces;
    }
}

template <typename T>
void printRing(const char* heading, T* first, unsigned count, int level)
{
    T* item = first;
    // The ring is circular, so count is what ends the loop; the test of item covers a chain that
    // breaks off sooner.
    for (unsigned i = 0; i < count && item; ++i, item = item->next) {
        AGI_printf(heading, int(i + 1));
        ag_print(item, level);
    }
}

int print(ag_ob* ob, int level)
{
    // Level 0 prints nothing and level 1 stops after the box and the counts. Other levels go on to
    // the elements, which get level - 2, so level 2 hands them 0.
    if (level == 0)
        return 0;
    ag_mesh* mesh = asMesh(ob);
    if (mesh->box)
        ag_box_print(mesh->box, kSpace);
    const unsigned vertices = ringLength(mesh->vertex0);
    const unsigned edges = ringLength(mesh->edge0);
    const unsigned faces = ringLength(mesh->face0);

    AGI_printf("%u vertices\n", vertices);
    if (vertices) {
        int counts[10] = {};
        ag_meshvertex* v = mesh->vertex0;
        for (unsigned i = 0; i < vertices && v; ++i, v = v->next)
            ++counts[vertexClass(v)];
        // Classes without a member are left out of the summary.
        for (int k = 0; k < 10; ++k)
            if (counts[k])
                AGI_printf(kVertexClasses[k], counts[k]);
    }
    AGI_printf("%u edges\n", edges);
    if (edges) {
        int counts[7] = {};
        ag_meshedge* e = mesh->edge0;
        for (unsigned i = 0; i < edges && e; ++i, e = e->next)
            ++counts[edgeClass(e)];
        for (int k = 0; k < 7; ++k)
            if (counts[k])
                AGI_printf(kEdgeClasses[k], counts[k]);
    }
    // The counts are converted before subtracting, as an unsigned difference would wrap when there
    // are more edges than vertices. A closed tetrahedron gives 4 - 6 + 4 = 2.
    AGI_printf("%u faces\nEuler Number: %d\n", faces, int(vertices) - int(edges) + int(faces));
    if (level == 1)
        return 0;
    printRing("Mesh Vertex #%3d ", mesh->vertex0, vertices, level - 2);
    printRing("Mesh Edge #%3d ", mesh->edge0, edges, level - 2);
    printRing("Mesh Face #%3d ", mesh->face0, faces, level - 2);
    return 0;
}

// Reading and writing through the record fail with -1, and none answers null for next, prev and
// owner.
int noStream(void*, ag_ob*) { return -1; }
int noWrite(ag_ob*, void*) { return -1; }
ag_ob* none(ag_ob*) { return nullptr; }

// Gives the first element of a ring, from which the others are reached along next; an empty ring
// gives null just as an index outside 0 to 2 does.
ag_ob* index(ag_ob* ob, int i)
{
    ag_mesh* mesh = asMesh(ob);
    switch (i) {
    case 0:
        return mesh->vertex0;
    case 1:
        return mesh->edge0;
    case 2:
        return mesh->face0;
    default:
        return nullptr;
    }
}

int count(ag_ob*)
{
    // Matches the indices 0 to 2 that index answers: the three rings, not their elements.
    return 3;
}

int size(ag_ob* ob)
{
    ag_mesh* mesh = asMesh(ob);
    int bytes = kSize;
    eachOf(mesh->vertex0, [&](ag_meshvertex* v) { bytes += ag_size(v); });
    eachOf(mesh->edge0, [&](ag_meshedge* e) { bytes += ag_size(e); });
    eachOf(mesh->face0, [&](ag_meshface* f) { bytes += ag_size(f); });
    return bytes;
}

// Every edge, then the vertices that no edge draws.
int display(ag_ob* ob)
{
    ag_mesh* mesh = asMesh(ob);
    int result = 0;
    // A failure does not end the drawing: the remaining elements are still tried, and the result
    // tells only that at least one failed.
    eachOf(mesh->edge0, [&](ag_meshedge* e) {
        if (ag_display(e) != 0)
            result = -1;
    });
    eachOf(mesh->vertex0, [&](ag_meshvertex* v) {
        if (v->edgecnt == 0 && ag_display(v) != 0)
            result = -1;
    });
    return result;
}

// The box of the vertices' points; edge tangents and faces add nothing.
ag_mmbox* box(ag_ob* ob, int)
{
    ag_mesh* mesh = asMesh(ob);
    // Without vertices there is no box, even if one is still kept from before.
    if (!mesh->vertex0)
        return nullptr;
    ag_mmbox* kept = AGI_kept_box(&mesh->box, kSpace);
    // Null here means that no box could be had; a valid one is returned without visiting the
    // vertices.
    if (!kept || ag_q_box_valid(kept))
        return kept;
    bool first = true;
    eachOf(mesh->vertex0, [&](ag_meshvertex* v) {
        // At the first vertex kept still holds the contents of an invalid box, so null is passed
        // in its place. From the second vertex on, kept is both input and result and grows point
        // by point.
        ag_box_V_join(first ? nullptr : kept, v->coordinates, kept, kSpace);
        first = false;
    });
    return kept;
}

int boxdel(ag_ob* ob, int)
{
    // Needed whenever vertices move, because box returns the kept one for as long as it is valid.
    AGI_box_invalidate(asMesh(ob)->box);
    return 0;
}

int boxGet(ag_ob* ob, double* min, double* max)
{
    if (!min || !max)
        return -1;
    // Going through box brings an outdated box up to date before its corners are handed out.
    return AGI_box_out(box(ob, 2), kSpace, min, max);
}

int boxSet(ag_ob* ob, const double* min, const double* max)
{
    if (!min || !max)
        return -1;
    return AGI_box_in(&asMesh(ob)->box, kSpace, min, max);
}

int dimension(ag_ob*)
{
    return kSpace;
}

// Every face, edge and vertex takes the change; the kept box no longer fits.
template <typename Change>
int changeAll(ag_ob* ob, Change change)
{
    ag_mesh* mesh = asMesh(ob);
    int result = 0;
    // Elements are taken as ag_ob, so one function serves all three rings. It carries on after a
    // failure, so -1 can mean that some elements have changed and others have not.
    auto apply = [&](ag_ob* element) {
        if (change(element) != 0)
            result = -1;
    };
    eachOf(mesh->face0, apply);
    eachOf(mesh->edge0, apply);
    eachOf(mesh->vertex0, apply);
    // Done whatever the result, since even a change that failed in part may have moved vertices.
    boxdel(ob, 2);
    return result;
}

int mirror(ag_ob* ob, const double* P, const double* N)
{
    return changeAll(ob, [&](ag_ob* e) { return ag_mirror(e, P, N); });
}

int scale(ag_ob* ob, const double* P, double s)
{
    return changeAll(ob, [&](ag_ob* e) { return ag_scale(e, P, s); });
}

int transform(ag_ob* ob, const double* const* M)
{
    return changeAll(ob, [&](ag_ob* e) { return ag_transform(e, M); });
}

int translate(ag_ob* ob, const double* V)
{
    return changeAll(ob, [&](ag_ob* e) { return ag_translate(e, V); });
}

ag_class_record makeRecord()
{
    // The abstract record supplies the starting values, and slots not assigned below keep them.
    ag_class_record r = ag_abstract_record(AG_GOB_ID, "AG_MESH", kSize, &kMessages);
    r.check = check;
    r.check_print = checkPrint;
    r.compare = compare;
    r.copy = copy;
    r.create = create;
    r.del = deleteMesh;
    r.print = print;
    r.read = noStream;
    r.write = noWrite;
    r.next = none;
    r.prev = none;
    r.owner = none;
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

void ag__register_MESH_ID(ag_class_record** table)
{
    // Static, so that the record outlives this call and its address stays valid; it is built once,
    // on the first call.
    static ag_class_record record = makeRecord();
    ag__register_record(table, AG_MESH_ID, AG_GOB_ID, &record);
}
