/*
 * Supplies the functions that the object dispatcher calls for a tessellation mesh: checking,
 * comparing, printing, stream transfer and bounding. In print and in the stream, records refer to
 * each other by number, so the functions that write such references first renumber the mesh along
 * its rings. Reading turns the numbers back into pointers, which works because each kind of record
 * is then laid out in one contiguous block. The bounding box is kept in the mesh and stays in use
 * until it is invalidated.
 */
#include "agTssMeshClass.h"

#include "agBox.h"
#include "agDispatch.h"
#include "agEvalEntries.h"
#include "agHeldArray.h"
#include "agMemory.h"
#include "agMessage.h"
#include "agPrint.h"
#include "agStream.h"
#include "agTolerance.h"
#include "agTssMesh.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Entry n is the text for the code n that runChecks passes to its report; entry 0 carries the
// count.
const char* const kCheck[] = {
    "0: 25 (number of valid AG_TSS_MESH ag_check() messages)",
    "1: The AG_TSS_MESH object class record is corrupt",
    "2: Polygon list is not a loop",
    "3: Polygon loop is corrupted",
    "4: Polygon has no edges",
    "5: Polygon edge list is not a loop",
    "6: Polygon edge loop is corrupted",
    "7: Edge has incorrect owner",
    "8: Polygon edge loop has wrong size",
    "9: Polygon loop has wrong size",
    "10: Edge list is not a loop",
    "11: Edge loop is corrupted",
    "12: Edge has no owner",
    "13: Edge twin relationship is corrupted",
    "14: Edge twin has different vertices",
    "15: Polygon edges don't meet (polygon may have multiple components)",
    "16: Cannot get domain of pedge",
    "17: Edge s is outside pedge curve domain",
    "18: Cannot get domain of edge",
    "19: Edge t is outside edge curve domain",
    "20: Cannot get domain of surface",
    "21: Edge uv is outside surface domain",
    "22: Vertex list is not a loop",
    "23: Vertex loop is corrupted",
    "24: Vertex has no incident edges",
    "25: Vertex is not present in incident edge",
};
// Entry n is the text for the value n that compare returns.
const char* const kCompare[] = {
    "0: 4 (number of valid AG_TSS_MESH ag_compare() messages)",
    "1: Meshes have different numbers of polygons",
    "2: Meshes have different numbers of edges",
    "3: Meshes have different numbers of vertices",
    "4: Meshes have different maximum subdivision levels",
};
const ag_messages kMessages = {kCheck, kCompare};

constexpr int kSize = 64;  // the object size the class record holds
static_assert(sizeof(ag_tss_mesh) == kSize, "the tessellation mesh record of the class table");
// Coordinates of a vertex position, and so of the box.
constexpr int kSpace = 3;

ag_tss_mesh* asMesh(ag_ob* ob)
{
    return static_cast<ag_tss_mesh*>(ob);
}

// The end's parameters against the domain of the surface or face it lies on:
// 0 within it, 20 without a domain, 21 outside it (after the diagnostic lines
// on standard output).  Other objects are not tested.
int endCode(const ag_tss_end& end)
{
    const int id = ag_id_object(end.object);
    if (id != AG_SURFACE_ID && id != AG_FACE_ID)
        return 0;
    double d[4];
    if (ag_domain(end.object, d) != 0)
        return 20;
    // The domain comes as both minima, then both maxima: 0, 0, 1, 1 becomes lo (0, 0) and hi (1,
    // 1).
    double lo[2] = {d[0], d[1]}, hi[2] = {d[2], d[3]};
    const ag_mmbox box = {lo, hi};
    if (ag_box_pt_eps2(&box, end.uv, 2, AG_tol_knot2))
        return 0;
    std::printf("Object: %s\n", ag_name(unsigned(id)));
    std::printf("Parameters: %d\n", ag_domain_dim(end.object));
    std::printf("Domain: (%g, %g) to (%g, %g)\n", d[0], d[1], d[2], d[3]);
    std::printf("Point:  (%g, %g)\n", end.uv[0], end.uv[1]);
    return 21;
}

// The tests in their order; report(code) answers whether to stop.  A walk that
// meets a missing record goes no further.
template <typename Report>
void runChecks(ag_tss_mesh* mesh, Report report)
{
    // Throughout, report runs only when the test before it has failed; if it answers false, the
    // checks go on.
    if (ag_check_class_rec(mesh->id, AG_GOB_ID, "AG_TSS_MESH", kSize) != 0 && report(1))
        return;
    // Checking therefore writes the number fields of the records, though it changes no links.
    ag_tss_mesh_number_parts(mesh);

    if (mesh->npoly > 0) {
        ag_tss_poly* poly = mesh->poly0;
        // Cleared when the walk breaks off, so that code 9 is judged only after a walk of all
        // npoly steps.
        bool walked = true;
        for (int i = 0; i < mesh->npoly; ++i) {
            if (!poly || !poly->next || !poly->prev) {
                walked = false;
                if (report(2))
                    return;
                break;
            }
            if (poly->next->prev != poly && report(3))
                return;
            // A polygon without edges has no edge ring to walk, so the checks of edge0 are skipped
            // for it.
            if (poly->nedges == 0) {
                if (report(4))
                    return;
            } else {
                ag_tss_edge* edge = poly->edge0;
                bool loop = true;
                for (int k = 0; k < poly->nedges; ++k) {
                    if (!edge || !edge->pnext || !edge->pprev) {
                        loop = false;
                        if (report(5))
                            return;
                        break;
                    }
                    if (edge->pnext->pprev != edge && report(6))
                        return;
                    if (edge->owner != poly && report(7))
                        return;
                    edge = edge->pnext;
                }
                // After nedges steps the walk must be back at edge0: with nedges 3 on a ring of 4
                // it stands on the fourth edge, which gives code 8. A walk that was cut short
                // proves nothing about the size.
                if (loop && edge != poly->edge0 && report(8))
                    return;
            }
            poly = poly->next;
        }
        if (walked && poly != mesh->poly0 && report(9))
            return;
    }

    if (mesh->nedge > 0) {
        ag_tss_edge* edge = mesh->edge0;
        for (int i = 0; i < mesh->nedge; ++i) {
            if (!edge || !edge->next || !edge->prev) {
                if (report(10))
                    return;
                break;
            }
            // The test of code 15 below follows pnext and pprev, so an edge lacking either is
            // reported and passed over, while the walk goes on along the mesh ring.
            if (!edge->pnext || !edge->pprev) {
                if (report(5))
                    return;
                edge = edge->next;
                continue;
            }
            if (edge->next->prev != edge && report(11))
                return;
            if (!edge->owner && report(12))
                return;
            // A twin is optional. Where there is one, the two must name each other and run in
            // opposite directions: the twin of an edge from vertex 4 to 7 runs from 7 to 4.
            if (const ag_tss_edge* twin = edge->twin) {
                if (twin->twin != edge && report(13))
                    return;
                if ((twin->start_vert != edge->end_vert || twin->end_vert != edge->start_vert) && report(14))
                    return;
            }
            // Around a polygon each edge has to start at the vertex where the previous one ends;
            // the same vertex record is required, not merely the same position.
            if ((edge->start_vert != edge->pprev->end_vert || edge->end_vert != edge->pnext->start_vert) &&
                report(15))
                return;
            // Both ends are tested, and each can yield its own code.
            for (const ag_tss_end& end : edge->ends)
                if (const int code = endCode(end))
                    if (report(code))
                        return;
            edge = edge->next;
        }
    }

    if (mesh->nvert > 0) {
        ag_tss_vert* vert = mesh->vert0;
        for (int i = 0; i < mesh->nvert; ++i) {
            if (!vert) {
                // The answer of report does not matter here, since there is no record from which
                // to go on.
                report(22);
                return;
            }
            // A null next is let pass at this point; if more vertices are due, the following step
            // meets it as code 22.
            if (vert->next && vert->next->prev != vert && report(23))
                return;
            if (!vert->first_edge) {
                if (report(24))
                    return;
            } else if (vert->first_edge->start_vert != vert && vert->first_edge->end_vert != vert && report(25)) {
                return;
            }
            vert = vert->next;
        }
    }
}

// The same tests serve check and checkPrint; the two differ only in the report function that is
// handed to runChecks.
int check(ag_ob* ob)
{
    return AGI_first_failure([&](auto report) { runChecks(asMesh(ob), report); });
}

int checkPrint(ag_ob* ob, int indent)
{
    return AGI_print_failures(ob, indent, [&](auto report) { runChecks(asMesh(ob), report); });
}

// Looks at the three counts and the subdivision level, not at positions or links, so a result of 0
// does not mean equal geometry.
int compare(ag_ob* a, ag_ob* b)
{
    const ag_tss_mesh* ma = asMesh(a);
    const ag_tss_mesh* mb = asMesh(b);
    if (ma->npoly != mb->npoly)
        return 1;
    if (ma->nedge != mb->nedge)
        return 2;
    if (ma->nvert != mb->nvert)
        return 3;
    return ma->max_level != mb->max_level ? 4 : 0;
}

// New blocks will hold 20 polygons, 40 edges and 20 vertices each.
ag_ob* create(int)
{
    return ag_tss_fetch_mesh(20, 40, 20);
}

ag_ob* copy(ag_ob* ob)
{
    const ag_tss_pool* pool = asMesh(ob)->pool;
    return ag_tss_fetch_mesh(pool->poly_block, pool->edge_block, pool->vert_block);
}

int deleteMesh(ag_ob** ob)
{
    ag_tss_mesh* mesh = asMesh(*ob);
    // Only the local pointer is nulled by this call, so the caller's has to be cleared separately.
    ag_tss_return_mesh(&mesh);
    *ob = nullptr;
    return 0;
}

// Only adds to the line; the caller prints it. The number shown is that of the last numbering.
template <typename T>
void numberOrNull(AGI_line& line, const T* record)
{
    if (record)
        line.add("%d\n", record->number);
    else
        line.add("NULL\n");
}

int print(ag_ob* ob, int level)
{
    if (level == 0)
        return 0;
    ag_tss_mesh* mesh = asMesh(ob);
    constexpr int kWide = 1024;
    AGI_line line(kWide);
    // For a line made in one go; lines put together from several pieces call add and print
    // themselves.
    auto one = [&](auto... parts) {
        line.add(parts...);
        line.print();
    };
    one("Number of polygons:        %d\n", mesh->npoly);
    one("Number of edges:           %d\n", mesh->nedge);
    one("Number of vertices:        %d\n", mesh->nvert);
    one("Maximum subdivision level: %d\n", mesh->max_level);
    if (level == 1)
        return 0;
    // The listing below names records by number, and additions made since the last numbering would
    // leave those numbers stale.
    ag_tss_mesh_number_parts(mesh);
    ag_tss_poly* poly = mesh->poly0;
    // The count ends the walk, since a ring has no end of its own; the null test covers a broken
    // link.
    for (int i = 0; i < mesh->npoly && poly; ++i, poly = poly->next) {
        one("Polygon %d:\n", i);
        one("   Subdivision level:  %d\n", poly->level);
        one("   Number of edges:    %d\n", poly->nedges);
        line.add("   Edges:             ");
        ag_tss_edge* edge = poly->edge0;
        for (int k = 0; k < poly->nedges && edge; ++k, edge = edge->pnext)
            line.add(" %d", edge->number);
        line.add("\n");
        line.print();
    }
    ag_tss_edge* edge = mesh->edge0;
    for (int i = 0; i < mesh->nedge && edge; ++i, edge = edge->next) {
        one("Edge %d:\n", i);
        line.add("   Next in polygon:     ");
        numberOrNull(line, edge->pnext);
        line.print();
        line.add("   Previous in polygon: ");
        numberOrNull(line, edge->pprev);
        line.print();
        one("   Along boundary:      %s", edge->boundary ? "yes\n" : "no\n");
        line.add("   Owner polygon:       ");
        numberOrNull(line, edge->owner);
        line.print();
        line.add("   Twin edge:           ");
        numberOrNull(line, edge->twin);
        line.print();
        // A missing vertex is shown as -1, which is no valid number.
        one("   Start vertex:        %d (%g, %g)\n", edge->start_vert ? edge->start_vert->number : -1,
            edge->ends[0].uv[0], edge->ends[0].uv[1]);
        one("   End vertex:          %d (%g, %g)\n", edge->end_vert ? edge->end_vert->number : -1,
            edge->ends[1].uv[0], edge->ends[1].uv[1]);
    }
    ag_tss_vert* vert = mesh->vert0;
    for (int i = 0; i < mesh->nvert && vert; ++i, vert = vert->next) {
        one("Vertex %d:\n", i);
        line.add("   First incident edge: ");
        numberOrNull(line, vert->first_edge);
        line.print();
        one("   Position:            (%g, %g, %g)\n", vert->pos[0], vert->pos[1], vert->pos[2]);
    }
    return 0;
}

// Stops at the first value that cannot be written; those before it are already in the stream.
int writeInts(std::initializer_list<int> values, void* stream)
{
    for (int value : values)
        if (ag_fwrite_ints(&value, 1, stream) != 1)
            return -1;
    return 0;
}

// Every reference is written as the number of the record it names; a missing
// one cannot be, and fails the write.
int write(ag_ob* ob, void* stream)
{
    ag_tss_mesh* mesh = asMesh(ob);
    // Must come before any output, because the numbers are what the stream holds in place of
    // pointers.
    ag_tss_mesh_number_parts(mesh);
    // The layout is this header, the polygons, the edges, the vertices and last the three block
    // sizes; read relies on the same order.
    if (writeInts({mesh->npoly, mesh->nedge, mesh->nvert, mesh->max_level}, stream) != 0)
        return -1;
    ag_tss_poly* poly = mesh->poly0;
    for (int i = 0; i < mesh->npoly; ++i, poly = poly->next) {
        if (!poly || (poly->nedges > 0 && !poly->edge0) || writeInts({poly->level, poly->nedges}, stream) != 0)
            return -1;
        if (poly->nedges > 0 && writeInts({poly->edge0->number}, stream) != 0)
            return -1;
    }
    ag_tss_edge* edge = mesh->edge0;
    for (int i = 0; i < mesh->nedge; ++i, edge = edge->next) {
        if (!edge || !edge->pnext || !edge->start_vert || !edge->end_vert)
            return -1;
        // The twin is shifted by one so that 0 can mean none: twin number 4 is written as 5. The
        // links pprev and owner are not written, as read rebuilds them from pnext and the
        // polygons.
        if (writeInts({edge->pnext->number, edge->boundary, edge->twin ? edge->twin->number + 1 : 0,
                       edge->start_vert->number, edge->end_vert->number},
                      stream) != 0)
            return -1;
        for (const ag_tss_end& end : edge->ends) {
            const double values[4] = {end.uv[0], end.uv[1], end.s, end.t};
            if (ag_fwrite_doubles(values, 4, stream) != 4)
                return -1;
        }
    }
    ag_tss_vert* vert = mesh->vert0;
    for (int i = 0; i < mesh->nvert; ++i, vert = vert->next) {
        if (!vert || !vert->first_edge || writeInts({vert->first_edge->number}, stream) != 0 ||
            ag_fwrite_doubles(vert->pos, 3, stream) != 3)
            return -1;
    }
    // The block sizes go along so that a mesh read back keeps growing in the same steps.
    const ag_tss_pool* pool = mesh->pool;
    return writeInts({pool->poly_block, pool->edge_block, pool->vert_block}, stream);
}

// A polygon as the stream gives it, edge0 being the number of its first edge.
struct PolyData
{
    int level, nedges, edge0;
};
// Here twin still has the stream's shift by one, while pnext, start and end are plain numbers.
// Each row of ends holds u, v, s and t.
struct EdgeData
{
    int pnext, boundary, twin, start, end;
    double ends[2][4];
};
// The incident edge by number, then the position.
struct VertData
{
    int first_edge;
    double pos[3];
};

// Whether n names one of count records numbered from 0; with a count of 0 nothing does.
bool within(int n, int count)
{
    return n >= 0 && n < count;
}

// What the stream says of the records is held until every number is known to
// name a record, so that nothing is built from a stream that is not sound.
int read(void* stream, ag_ob* ob)
{
    ag_tss_mesh* mesh = asMesh(ob);
    int head[4];
    if (ag_fread_ints(head, 4, stream) != 4)
        return -1;
    const int npoly = head[0], nedge = head[1], nvert = head[2];
    if (npoly < 0 || nedge < 0 || nvert < 0)
        return -1;

    // Held in a local array, so an early return leaves the mesh as it came.
    AGI_held_array<PolyData> polys;
    for (int i = 0; i < npoly; ++i) {
        int v[3];
        // The edge count is judged before the third number is read. It must be from 1 to nedge, so
        // with no edges in the header any polygon is refused.
        if (ag_fread_ints(v, 2, stream) != 2 || v[1] < 1 || v[1] > nedge || ag_fread_ints(v + 2, 1, stream) != 1 ||
            !within(v[2], nedge) || !polys.push({v[0], v[1], v[2]}))
            return -1;
    }
    AGI_held_array<EdgeData> edges;
    for (int i = 0; i < nedge; ++i) {
        int v[5];
        EdgeData e;
        if (ag_fread_ints(v, 5, stream) != 5 || ag_fread_doubles(e.ends[0], 4, stream) != 4 ||
            ag_fread_doubles(e.ends[1], 4, stream) != 4)
            return -1;
        e.pnext = v[0];
        e.boundary = v[1];
        e.twin = v[2];
        e.start = v[3];
        e.end = v[4];
        // The twin may equal nedge because of its shift: among 12 edges the value 12 names edge
        // 11, and 0 names none.
        if (!within(e.pnext, nedge) || e.twin < 0 || e.twin > nedge || !within(e.start, nvert) ||
            !within(e.end, nvert) || !edges.push(e))
            return -1;
    }
    AGI_held_array<VertData> verts;
    for (int i = 0; i < nvert; ++i) {
        VertData v;
        if (ag_fread_ints(&v.first_edge, 1, stream) != 1 || !within(v.first_edge, nedge) ||
            ag_fread_doubles(v.pos, 3, stream) != 3 || !verts.push(v))
            return -1;
    }
    int blocks[3];
    // Still ahead of the first change to the mesh; sizes below 1 are refused.
    if (ag_fread_ints(blocks, 3, stream) != 3 || blocks[0] < 1 || blocks[1] < 1 || blocks[2] < 1)
        return -1;

    // Each kind in one block of its count, in ring order, so that a number names
    // a record by its place.
    mesh->max_level = head[3];
    // The pools must still be empty, as in a new mesh: fetch would first use up a block already
    // there, and the records would no longer lie side by side.
    ag_tss_pool* pool = mesh->pool;
    pool->poly_block = npoly;
    pool->edge_block = nedge;
    pool->vert_block = nvert;
    // These stay null only when there are no such records, and then the range tests above have
    // refused every number that would be added to them.
    ag_tss_edge* firstEdge = nullptr;
    ag_tss_vert* firstVert = nullptr;
    for (int i = 0; i < nedge; ++i) {
        ag_tss_edge* edge = ag_tss_fetch_edge(mesh);
        // From here on a refusal leaves the records made so far in the mesh; they are released
        // together with it.
        if (!edge)
            return -1;
        if (i == 0)
            firstEdge = edge;
        // Equal to the place in the ring, which is what ag_tss_mesh_number_parts would give.
        edge->number = i;
        edge->boundary = edges[std::size_t(i)].boundary;
        for (int k = 0; k < 2; ++k) {
            const double* values = edges[std::size_t(i)].ends[k];
            edge->ends[k].uv[0] = values[0];
            edge->ends[k].uv[1] = values[1];
            edge->ends[k].s = values[2];
            edge->ends[k].t = values[3];
        }
        ag_tss_mesh_add_edge(mesh, edge);
    }
    for (int i = 0; i < nvert; ++i) {
        ag_tss_vert* vert = ag_tss_fetch_vert(mesh);
        if (!vert)
            return -1;
        if (i == 0)
            firstVert = vert;
        vert->number = i;
        // Possible at this point only because all edges have already been fetched; the reverse
        // links wait for the next loop, when the vertices exist as well.
        vert->first_edge = firstEdge + verts[std::size_t(i)].first_edge;
        std::copy(verts[std::size_t(i)].pos, verts[std::size_t(i)].pos + 3, vert->pos);
        ag_tss_mesh_add_vert(mesh, vert);
    }
    for (int i = 0; i < nedge; ++i) {
        ag_tss_edge* edge = firstEdge + i;
        const EdgeData& e = edges[std::size_t(i)];
        edge->pnext = firstEdge + e.pnext;
        // Each edge enters itself as the predecessor of its next one: pnext links 0 to 1, 1 to 2
        // and 2 to 0 give edges 1, 2 and 0 the pprev 0, 1 and 2.
        edge->pnext->pprev = edge;
        // Undoes the shift made by write: 5 becomes edge 4, and 0 becomes no twin.
        edge->twin = e.twin > 0 ? firstEdge + (e.twin - 1) : nullptr;
        edge->start_vert = firstVert + e.start;
        edge->end_vert = firstVert + e.end;
    }
    for (int i = 0; i < npoly; ++i) {
        ag_tss_poly* poly = ag_tss_fetch_poly(mesh);
        if (!poly)
            return -1;
        poly->number = i;
        poly->level = polys[std::size_t(i)].level;
        poly->nedges = polys[std::size_t(i)].nedges;
        poly->edge0 = firstEdge + polys[std::size_t(i)].edge0;
        ag_tss_edge* edge = poly->edge0;
        // The owner is not in the stream, so it is set by walking nedges steps around the polygon;
        // this needs the pnext links from the loop before.
        for (int k = 0; k < poly->nedges; ++k, edge = edge->pnext)
            edge->owner = poly;
        ag_tss_mesh_add_poly(mesh, poly);
    }
    // The counts served only to get single blocks; records fetched later come in blocks of the
    // sizes from the stream.
    pool->poly_block = blocks[0];
    pool->edge_block = blocks[1];
    pool->vert_block = blocks[2];
    return 0;
}

ag_ob* none(ag_ob*) { return nullptr; }
ag_ob* noIndex(ag_ob*, int) { return nullptr; }
int zero(ag_ob*) { return 0; }

// The box of the vertices' positions; with no vertex the box is returned as it
// is, empty when new.
ag_mmbox* box(ag_ob* ob, int)
{
    ag_tss_mesh* mesh = asMesh(ob);
    ag_mmbox* kept = AGI_kept_box(&mesh->box, kSpace);
    // A valid box is returned without looking at the vertices, so whoever moves or adds a vertex
    // has to call boxdel for the change to show.
    if (!kept || ag_q_box_valid(kept) || mesh->nvert <= 0)
        return kept;
    ag_tss_vert* vert = mesh->vert0;
    // The first vertex is joined to null instead of the kept box, so that the invalid old contents
    // do not enter the result.
    for (int i = 0; i < mesh->nvert && vert; ++i, vert = vert->next)
        ag_box_V_join(i == 0 ? nullptr : kept, vert->pos, kept, kSpace);
    return kept;
}

// Only marks the box as invalid; the next call of box measures the vertices again.
int boxdel(ag_ob* ob, int)
{
    AGI_box_invalidate(asMesh(ob)->box);
    return 0;
}

int boxGet(ag_ob* ob, double* min, double* max)
{
    return AGI_box_out(box(ob, 2), kSpace, min, max);
}

// A valid box set here is what box returns from then on, until boxdel.
int boxSet(ag_ob* ob, const double* min, const double* max)
{
    return AGI_box_in(&asMesh(ob)->box, kSpace, min, max);
}

int dimension(ag_ob*)
{
    return kSpace;
}

// The mesh cannot be moved through its class: these four give -1 and touch nothing.
int noMirror(ag_ob*, const double*, const double*) { return -1; }
int noScale(ag_ob*, const double*, double) { return -1; }
int noTransform(ag_ob*, const double* const*) { return -1; }
int noTranslate(ag_ob*, const double*) { return -1; }

// Entries not assigned here keep what ag_abstract_record put there.
ag_class_record makeRecord()
{
    ag_class_record r = ag_abstract_record(AG_GOB_ID, "AG_TSS_MESH", kSize, &kMessages);
    r.parent = AG_GOB_ID;  // held from the start
    r.check = check;
    r.check_print = checkPrint;
    r.compare = compare;
    r.copy = copy;
    r.create = create;
    r.del = deleteMesh;
    r.print = print;
    r.read = read;
    r.write = write;
    r.next = none;
    r.prev = none;
    r.owner = none;
    r.index = noIndex;
    // The same function answers for count, size_of and display, so each of them gives 0 for any
    // mesh.
    r.count = zero;
    r.size_of = zero;
    r.display = zero;
    r.box = box;
    r.boxdel = boxdel;
    r.box_get = boxGet;
    r.box_set = boxSet;
    r.dim = dimension;
    r.mirror = noMirror;
    r.scale = noScale;
    r.transform = noTransform;
    r.translate = noTranslate;
    return r;
}

} // namespace

void ag__register_TSS_MESH_ID(ag_class_record** table)
{
    // Built on the first call and static, so that the address handed to the table outlives this
    // function.
    static ag_class_record record = makeRecord();
    ag__register_record(table, AG_TSS_MESH_ID, AG_GOB_ID, &record);
}
