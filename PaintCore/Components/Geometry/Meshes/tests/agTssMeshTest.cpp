/*
 * Checks the tessellation mesh: how its pools hand out records, how it is numbered, checked,
 * copied, compared, boxed, printed and streamed. Most tests start from one hand-built mesh of two
 * triangles whose counts, links and end parameters are known, so expected numbers can be worked
 * out by hand. Polygons, edges and vertices sit in circular lists and are fetched from the mesh's
 * pool first, then linked and added. Fetching alone does not change the counts. The stream tests
 * rely on the exact byte layout, so a change to the record format has to be followed in their
 * offsets.
 */
#include "agCountingHooks.h"
#include "agGeometry.h"
#include "agLibraryState.h"
#include "agTestSeams.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using agTssMesh = agLibraryTest;
using Bytes = std::vector<std::uint8_t>;

// Two triangles over the unit square, (0, 1, 2) and (0, 2, 3), each a loop of
// three edges; the diagonal's two edges are twins.  Every edge end lies on no
// object and carries parameters of its own.
ag_tss_mesh* twoTriangles(int polyBlock = 20, int edgeBlock = 40, int vertBlock = 20)
{
    // The block sizes are passed on so that tests can give the three pools different values and
    // recognise them after a copy or a read. The caller releases the mesh with ag_tss_return_mesh
    // or ag_delete.
    ag_tss_mesh* mesh = ag_tss_fetch_mesh(polyBlock, edgeBlock, vertBlock);
    const double corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    ag_tss_vert* v[4];
    for (int i = 0; i < 4; ++i) {
        v[i] = ag_tss_fetch_vert(mesh);
        v[i]->pos[0] = corners[i][0];
        v[i]->pos[1] = corners[i][1];
        // Heights of 0, 0.5, 1 and 1.5 give the box a z range of its own and make the vertices
        // easy to tell apart in the output.
        v[i]->pos[2] = 0.5 * i;
        ag_tss_mesh_add_vert(mesh, v[i]);
    }
    const int loops[2][3] = {{0, 1, 2}, {0, 2, 3}};
    ag_tss_edge* diagonal[2] = {};
    for (int p = 0; p < 2; ++p) {
        ag_tss_poly* poly = ag_tss_fetch_poly(mesh);
        // Levels 3 and 4, so the largest one is the max_level of 4 set at the end.
        poly->level = p + 3;
        poly->nedges = 3;
        ag_tss_edge* e[3];
        for (int k = 0; k < 3; ++k) {
            e[k] = ag_tss_fetch_edge(mesh);
            e[k]->owner = poly;
            e[k]->start_vert = v[loops[p][k]];
            e[k]->end_vert = v[loops[p][(k + 1) % 3]];
            // False only for the two diagonal edges: the third of the first triangle, 2 to 0, and
            // the first of the second, 0 to 2.
            e[k]->boundary = !(p == 0 && k == 2) && !(p == 1 && k == 0);
            for (int end = 0; end < 2; ++end) {
                // Encodes polygon, edge and end in the parameters: the second triangle's first
                // edge has uv (10, 0) and (10, 1). A mix-up of edges or ends in the stream or the
                // printout therefore shows.
                e[k]->ends[end].uv[0] = 10 * p + k;
                e[k]->ends[end].uv[1] = end;
                e[k]->ends[end].s = 0.25 * k;
                e[k]->ends[end].t = -0.5 * end;
            }
            // Edges are added polygon by polygon, so edge k of polygon p later gets the number 3p
            // + k.
            ag_tss_mesh_add_edge(mesh, e[k]);
        }
        // Needs all three edges, so it runs only after they have been fetched. Adding 2 modulo 3
        // steps back by one without going negative.
        for (int k = 0; k < 3; ++k) {
            e[k]->pnext = e[(k + 1) % 3];
            e[k]->pprev = e[(k + 2) % 3];
            // A later edge replaces an earlier one, so vertex 0 ends up with edge 3 and vertex 2
            // with edge 4, both from the second triangle. Either edge would be valid, as it starts
            // at that vertex.
            e[k]->start_vert->first_edge = e[k];
        }
        poly->edge0 = e[0];
        diagonal[p] = p == 0 ? e[2] : e[0];
        ag_tss_mesh_add_poly(mesh, poly);
    }
    // Twins point at each other, so they can be joined only once both triangles exist.
    diagonal[0]->twin = diagonal[1];
    diagonal[1]->twin = diagonal[0];
    mesh->max_level = 4;
    return mesh;
}

TEST_F(agTssMesh, PoolsGrowByBlocks)
{
    // Must come before ag_create, because the expected totals include the mesh and its pool.
    agCountingHooks hooks;
    ag_ob* created = ag_create(AG_TSS_MESH_ID);
    auto* mesh = static_cast<ag_tss_mesh*>(created);
    EXPECT_EQ(hooks.allocations(), 2) << "the mesh and its pool, no blocks";
    EXPECT_EQ(mesh->pool->poly_block, 20);
    EXPECT_EQ(mesh->pool->edge_block, 40);
    EXPECT_EQ(mesh->pool->vert_block, 20);
    EXPECT_EQ(mesh->npoly + mesh->nedge + mesh->nvert, 0);
    std::vector<ag_tss_edge*> edges;
    // Exactly fills the first block of 40, so that the next fetch is the one that has to allocate.
    for (int i = 0; i < 40; ++i)
        edges.push_back(ag_tss_fetch_edge(mesh));
    EXPECT_EQ(hooks.allocations(), 4) << "one block of 40: its header and records";
    // Consecutive addresses show that the records come from a single array, in the order in which
    // they are fetched.
    for (int i = 1; i < 40; ++i)
        EXPECT_EQ(edges[std::size_t(i)], edges[0] + i) << "handed out in order";
    edges.push_back(ag_tss_fetch_edge(mesh));
    EXPECT_EQ(hooks.allocations(), 6) << "the 41st starts a second block";
    const ag_tss_edge* fresh = edges.back();
    // A fresh edge is a ring of one in both of its lists, so code that links it in can rely on
    // next and pnext never being null.
    EXPECT_EQ(fresh->next, fresh);
    EXPECT_EQ(fresh->pnext, fresh);
    EXPECT_EQ(fresh->owner, nullptr);
    EXPECT_EQ(mesh->nedge, 0) << "fetched, not added";
    ag_tss_vert* vert = ag_tss_fetch_vert(mesh);
    // A fresh vertex is not simply zeroed memory: further[3] starts at a value of its own while
    // further[0] is 0.
    EXPECT_EQ(vert->further[3], -10000000.0);
    EXPECT_EQ(vert->further[0], 0.0);
    // The 41 edges and the vertex were never added to the mesh, yet nothing stays allocated.
    // Records belong to the pool's blocks and go with them.
    ag_delete(&created);
    EXPECT_EQ(hooks.outstanding(), 0);
    EXPECT_TRUE(hooks.sizesMatched());
}

// Block sizes of 1, and below 1, make a block for every record.
TEST_F(agTssMesh, SmallBlocksMakeABlockPerRecord)
{
    for (int size : {1, 0, -5}) {
        agCountingHooks counted;
        ag_tss_mesh* small = ag_tss_fetch_mesh(size, size, size);
        // Taken after the mesh exists, so that only the blocks are counted: 3 polygons at 2
        // allocations each, a header and its records, make 6.
        const int before = counted.allocations();
        for (int i = 0; i < 3; ++i)
            ASSERT_NE(ag_tss_fetch_poly(small), nullptr);
        EXPECT_EQ(counted.allocations() - before, 6) << "block size " << size;
        ag_tss_return_mesh(&small);
        EXPECT_EQ(small, nullptr);
        EXPECT_EQ(counted.outstanding(), 0);
    }
}

TEST_F(agTssMesh, NumberingAndCheck)
{
    ag_tss_mesh* mesh = twoTriangles();
    EXPECT_EQ(ag_tss_mesh_number_parts(mesh), 4);
    int expected = 0;
    // Ends by count and not at a null pointer, since the edge list is a ring and next leads back
    // to edge0.
    for (ag_tss_edge* e = mesh->edge0; expected < mesh->nedge; e = e->next)
        EXPECT_EQ(e->number, expected++);
    // Polygons have their own numbers from 0, independent of the edges.
    EXPECT_EQ(mesh->poly0->next->number, 1);
    EXPECT_EQ(ag_check(mesh), 0);

    // A single kind of damage and the code that ag_check must report for it. Each function changes
    // a fresh mesh, so the cases do not affect one another. For the triangle case, vert0->prev is
    // the last vertex of the ring, number 3, while edge 0 ends at vertex 1. For the vertex that
    // its edge does not touch, edge0->prev is edge 5, which runs from 3 to 0 and misses vertex 1.
    struct Case
    {
        const char* name;
        std::function<void(ag_tss_mesh*)> breakIt;
        int code;
    } cases[] = {
        {"a three-edge loop counted as four", [](ag_tss_mesh* m) { m->poly0->nedges = 4; }, 8},
        {"a triangle whose second edge does not start where the first ends",
         [](ag_tss_mesh* m) { m->poly0->edge0->pnext->start_vert = m->vert0->prev; }, 15},
        {"a polygon without edges", [](ag_tss_mesh* m) { m->poly0->nedges = 0; }, 4},
        {"an edge of another polygon in the loop", [](ag_tss_mesh* m) { m->poly0->edge0->owner = m->poly0->next; }, 7},
        {"a twin that does not point back", [](ag_tss_mesh* m) { m->poly0->edge0->pprev->twin->twin = nullptr; }, 13},
        {"a twin along other vertices", [](ag_tss_mesh* m) { m->poly0->edge0->twin = m->poly0->next->edge0->pnext; },
         13},
        {"an edge of no polygon",
         [](ag_tss_mesh* m) {
             // Gets valid vertices and is added to the mesh, so the missing owner is the only
             // thing left for the check to find.
             ag_tss_edge* stray = ag_tss_fetch_edge(m);
             stray->start_vert = stray->end_vert = m->vert0;
             ag_tss_mesh_add_edge(m, stray);
         },
         12},
        {"a vertex without edges", [](ag_tss_mesh* m) { m->vert0->next->first_edge = nullptr; }, 24},
        {"a vertex that its edge does not touch",
         [](ag_tss_mesh* m) { m->vert0->next->first_edge = m->edge0->prev; }, 25},
        {"one polygon too many", [](ag_tss_mesh* m) { m->npoly = 3; }, 9},
    };
    for (const Case& c : cases) {
        ag_tss_mesh* broken = twoTriangles();
        c.breakIt(broken);
        EXPECT_EQ(ag_check(broken), c.code) << c.name;
        agPrintCapture capture;
        // The printing form returns 100 whatever the fault is. The particular code shows only in
        // the message text, which is why the output is captured and searched.
        EXPECT_EQ(ag_get_class_record(AG_TSS_MESH_ID)->check_print(broken, 0), 100) << c.name;
        EXPECT_NE(capture.text().find(ag_message(broken, c.code)), std::string::npos) << c.name;
        ag_tss_return_mesh(&broken);
    }
    ag_tss_return_mesh(&mesh);
}

TEST_F(agTssMesh, CopyIsEmptyAndCompare)
{
    ag_tss_mesh* mesh = twoTriangles(7, 9, 11);
    // The copy takes over the block sizes but none of the records, and its pool starts without
    // blocks.
    auto* copy = static_cast<ag_tss_mesh*>(ag_copy(mesh));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->npoly + copy->nedge + copy->nvert + copy->max_level, 0);
    EXPECT_EQ(copy->pool->poly_block, 7);
    EXPECT_EQ(copy->pool->edge_block, 9);
    EXPECT_EQ(copy->pool->vert_block, 11);
    EXPECT_EQ(copy->pool->poly_blocks, nullptr);
    // The fields are compared in a fixed order, and the first difference decides the code. Filling
    // in the counts one after another moves the result from 501 for polygons to 502 for edges and
    // on to 504 for the level.
    EXPECT_EQ(ag_compare(mesh, copy), 501);
    copy->npoly = 2;
    EXPECT_EQ(ag_compare(mesh, copy), 502);
    copy->nedge = 6;
    copy->nvert = 4;
    EXPECT_EQ(ag_compare(mesh, copy), 504);
    copy->max_level = 4;
    // Equal although the copy holds no records at all: the comparison looks at the totals, not at
    // positions or links. A result of 0 therefore does not prove that two meshes have the same
    // shape.
    EXPECT_EQ(ag_compare(mesh, copy), 0);
    // Takes back the invented counts before deletion, so that they agree with the empty lists
    // again.
    copy->npoly = copy->nedge = copy->nvert = 0;
    ag_delete(&copy);
    const double P[] = {0, 0, 0};
    EXPECT_EQ(ag_translate(mesh, P), -1);
    ag_tss_return_mesh(&mesh);
}

TEST_F(agTssMesh, Box)
{
    ag_tss_mesh* empty = ag_tss_fetch_mesh(1, 1, 1);
    const ag_mmbox* box = ag_box(empty);
    ASSERT_NE(box, nullptr);
    // A mesh without vertices has an inverted box, with min 1 above max -1, so callers must allow
    // for min being greater than max.
    EXPECT_EQ(box->min[0], 1.0);
    EXPECT_EQ(box->max[0], -1.0);
    ag_tss_return_mesh(&empty);
    ag_tss_mesh* mesh = twoTriangles();
    double min[3], max[3];
    ASSERT_EQ(ag_box_get(mesh, min, max), 0);
    EXPECT_EQ(std::vector<double>(min, min + 3), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(std::vector<double>(max, max + 3), (std::vector<double>{1, 1, 1.5}));
    ag_tss_return_mesh(&mesh);
}

Bytes written(ag_tss_mesh* mesh)
{
    agMemoryStream out;
    EXPECT_EQ(ag_write(mesh, out.handle()), 0);
    return out.bytes();
}

// The stream gives back the counts, levels, loops, twins, vertices and ends, in
// the layout of its records.
TEST_F(agTssMesh, StreamRoundTrip)
{
    ag_tss_mesh* mesh = twoTriangles(5, 6, 7);
    const Bytes bytes = written(mesh);
    const std::size_t name = sizeof "AG_TSS_MESH";
    // The name with its zero takes 12 bytes, the four totals 16, the polygons 2 * 12, the edges 6
    // * 84, the vertices 4 * 28 and the block sizes 12, which makes 680 in all.
    EXPECT_EQ(bytes.size(), name + 4 * 4 + 2 * 3 * 4 + 6 * (5 * 4 + 8 * 8) + 4 * (4 + 3 * 8) + 3 * 4);
    // The twin code of the first polygon's third edge names edge 3 (number + 1).
    const std::size_t thirdEdge = name + 16 + 24 + 2 * 84;
    // The twin is the third int of an edge record, stored high byte first. Numbers are shifted by
    // one, so that 0 can stand for an edge without a twin.
    const std::uint32_t twinCode = std::uint32_t(bytes[thirdEdge + 8]) << 24 | bytes[thirdEdge + 9] << 16 |
                                   bytes[thirdEdge + 10] << 8 | bytes[thirdEdge + 11];
    EXPECT_EQ(twinCode, 4u);

    agMemoryStream in(bytes);
    auto* back = static_cast<ag_tss_mesh*>(ag_read(in.handle()));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(ag_compare(mesh, back), 0);
    EXPECT_EQ(ag_check(back), 0);
    EXPECT_EQ(back->pool->poly_block, 5);
    EXPECT_EQ(back->pool->edge_block, 6);
    EXPECT_EQ(back->pool->vert_block, 7);
    // Pointers differ between the two meshes, so links are compared by the numbers of the records
    // they lead to, and the original needs valid numbers for that.
    ag_tss_mesh_number_parts(mesh);
    ag_tss_edge* a = mesh->edge0;
    ag_tss_edge* b = back->edge0;
    for (int i = 0; i < mesh->nedge; ++i, a = a->next, b = b->next) {
        SCOPED_TRACE(i);
        EXPECT_EQ(b->pnext->number, a->pnext->number);
        EXPECT_EQ(b->pprev->number, a->pprev->number);
        EXPECT_EQ(b->owner->number, a->owner->number);
        // Uses -1 for a missing twin, which no edge number can equal, so a twin lost or gained on
        // the way is noticed.
        EXPECT_EQ(b->twin ? b->twin->number : -1, a->twin ? a->twin->number : -1);
        EXPECT_EQ(b->start_vert->number, a->start_vert->number);
        EXPECT_EQ(b->end_vert->number, a->end_vert->number);
        EXPECT_EQ(b->boundary, a->boundary);
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(b->ends[k].uv[0], a->ends[k].uv[0]);
            EXPECT_EQ(b->ends[k].uv[1], a->ends[k].uv[1]);
            EXPECT_EQ(b->ends[k].s, a->ends[k].s);
            EXPECT_EQ(b->ends[k].t, a->ends[k].t);
            EXPECT_EQ(b->ends[k].object, nullptr);
        }
    }
    ag_tss_poly* p = mesh->poly0;
    ag_tss_poly* q = back->poly0;
    for (int i = 0; i < mesh->npoly; ++i, p = p->next, q = q->next) {
        EXPECT_EQ(q->level, p->level);
        EXPECT_EQ(q->nedges, p->nedges);
        EXPECT_EQ(q->edge0->number, p->edge0->number);
    }
    ag_tss_vert* u = mesh->vert0;
    ag_tss_vert* w = back->vert0;
    for (int i = 0; i < mesh->nvert; ++i, u = u->next, w = w->next) {
        EXPECT_EQ(w->first_edge->number, u->first_edge->number);
        EXPECT_EQ(std::vector<double>(w->pos, w->pos + 3), std::vector<double>(u->pos, u->pos + 3));
    }
    // Each kind came in one block.
    EXPECT_EQ(back->pool->edge_blocks->next, back->pool->edge_blocks);
    // The block ring has a single member that leads back to itself, with room for exactly the 6
    // edges of the mesh.
    EXPECT_EQ(back->pool->edge_blocks->capacity, 6);
    ag_delete(&back);

    // Each of the 680 proper prefixes must be refused without a leak, wherever in a record the
    // data happens to end.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        agCountingHooks hooks;
        agMemoryStream shortIn(Bytes(bytes.begin(), bytes.begin() + long(cut)));
        EXPECT_EQ(ag_read(shortIn.handle()), nullptr) << "cut at " << cut;
        EXPECT_EQ(hooks.outstanding(), 0) << "cut at " << cut;
    }
    ag_tss_return_mesh(&mesh);
}

// Writes the big-endian int at byte at.
void putInt(Bytes& bytes, std::size_t at, std::int32_t value)
{
    // Guards against an offset that would run past the stream. A failed ASSERT_LE returns from
    // this function only, before any byte has been changed.
    ASSERT_LE(at + 4, bytes.size());
    for (int i = 0; i < 4; ++i)
        bytes.at(at + std::size_t(i)) = std::uint8_t(std::uint32_t(value) >> (24 - 8 * i));
}

// Counts below 0, numbers that name no record, polygons without edges or with
// more than the mesh, and block sizes below 1 are refused.
TEST_F(agTssMesh, IllegalStreamsAreRefused)
{
    ag_tss_mesh* mesh = twoTriangles();
    const Bytes bytes = written(mesh);
    ag_tss_return_mesh(&mesh);
    // The offsets follow the record order of the stream: polygons start at byte 28, edges at 52,
    // vertices at 556 and block sizes at 668. They hold only for the counts of this mesh, 2
    // polygons, 6 edges and 4 vertices.
    const std::size_t name = sizeof "AG_TSS_MESH";
    const std::size_t polys = name + 16;
    const std::size_t edges = polys + 24;
    const std::size_t verts = edges + 6 * 84;
    const std::size_t blocks = verts + 4 * 28;
    const struct
    {
        const char* name;
        // Byte offset of the int to replace. Polygon records hold the edge count at + 4 and the
        // first edge at + 8, edge records the twin code at + 8 and the vertices at + 12 and + 16.
        // With edges numbered 0 to 5, the first illegal number is 6, but the first illegal twin
        // code is 7.
        std::size_t at;
        std::int32_t value;
    } cases[] = {
        {"negative polygon count", name, -1},
        {"negative edge count", name + 4, -2},
        {"negative vertex count", name + 8, -1},
        {"a polygon of no edges", polys + 4, 0},
        {"a polygon of more edges than the mesh", polys + 4, 7},
        {"a first edge past the last", polys + 8, 6},
        {"a negative first edge", polys + 8, -1},
        {"a next edge past the last", edges, 6},
        {"a twin code past the last edge", edges + 8, 7},
        {"a negative twin code", edges + 8, -1},
        {"a start vertex past the last", edges + 12, 4},
        {"a negative end vertex", edges + 16, -3},
        {"a vertex's edge past the last", verts, 6},
        {"a block size of 0", blocks, 0},
        {"a negative block size", blocks + 8, -40},
        {"a huge edge count", name + 4, 0x7fffffff},
    };
    for (const auto& c : cases) {
        // Starts again from the good bytes, so the one changed int is the only reason for a
        // refusal.
        Bytes changed = bytes;
        putInt(changed, c.at, c.value);
        agCountingHooks hooks;
        agMemoryStream in(changed);
        EXPECT_EQ(ag_read(in.handle()), nullptr) << c.name;
        EXPECT_EQ(hooks.outstanding(), 0) << c.name;
        // Limits the memory taken to a multiple of the stream's length, here 16 * 680 + 256 =
        // 11136 bytes. A count of 0x7fffffff must therefore be rejected before room is made for
        // that many edges.
        EXPECT_LE(hooks.bytesTaken(), 16 * changed.size() + 256) << c.name;
    }
    // The largest legal values read.
    Bytes edge = bytes;
    // Edge 5 does not point back to edge 0, and the mesh is still read. Reading tests only that
    // numbers lie in range, so whether the links agree is left to ag_check.
    putInt(edge, edges + 8, 6);  // twin: the last edge
    agMemoryStream in(edge);
    ag_ob* back = ag_read(in.handle());
    EXPECT_NE(back, nullptr);
    ag_delete(&back);
}

TEST_F(agTssMesh, PrintForm)
{
    ag_tss_mesh* mesh = twoTriangles();
    std::string text;
    {
        // Lives in a block of its own, so that capturing has ended before the text is searched and
        // a failure message is printed.
        agPrintCapture capture;
        ag_print(mesh, 2);
        text = capture.text();
    }
    // The expected values follow from twoTriangles: edge 2 is the diagonal from vertex 2 to vertex
    // 0, its twin is edge 3, and its ends carry uv (2, 0) and (2, 1). Vertex 3 lies at height 0.5
    // * 3 = 1.5 and starts edge 5.
    for (const char* line :
         {"Number of polygons:        2\n", "Number of edges:           6\n", "Number of vertices:        4\n",
          "Maximum subdivision level: 4\n", "Polygon 1:\n   Subdivision level:  4\n   Number of edges:    3\n"
          "   Edges:              3 4 5\n",
          "Edge 2:\n   Next in polygon:     0\n   Previous in polygon: 1\n   Along boundary:      no\n"
          "   Owner polygon:       0\n   Twin edge:           3\n   Start vertex:        2 (2, 0)\n"
          "   End vertex:          0 (2, 1)\n",
          "Vertex 3:\n   First incident edge: 5\n   Position:            (0, 1, 1.5)\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    ag_tss_return_mesh(&mesh);
}

} // namespace
