#include "agCountingHooks.h"
#include "agDisplayRecorder.h"
#include "agGeometry.h"
#include "agLibraryState.h"
#include "agMeshFixtures.h"
#include "agTestSeams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <functional>
#include <string>

namespace {

using agMesh = agLibraryTest;

TEST_F(agMesh, CapacityOfAdjacencyArrays)
{
    const struct
    {
        unsigned n, chunk, room;
    } cases[] = {{0, 8, 0}, {1, 8, 8}, {8, 8, 8}, {9, 8, 16}, {3, 2, 4}, {1, 2, 2}, {2, 2, 2}, {17, 8, 24}};
    for (const auto& c : cases)
        EXPECT_EQ(ag_dynamic_array_length(c.n, c.chunk), c.room) << c.n << " in chunks of " << c.chunk;

    agMeshBuilder b;
    ag_meshvertex* hub = b.vertex(0, 0, 0);
    for (int i = 0; i < 9; ++i)
        b.edge(hub, b.vertex(std::cos(i), std::sin(i), 0));
    EXPECT_EQ(ag_size(hub), int(sizeof(ag_meshvertex)) + 16 * int(sizeof(ag_meshedge*)));
    ag_mesh* mesh = b.release();
    ag_delete(&mesh);
}

// Two triangles sharing an edge, consistently oriented.
void twoTriangles(agMeshBuilder& b)
{
    ag_meshvertex* a = b.vertex(0, 0, 0);
    ag_meshvertex* c = b.vertex(1, 0, 0);
    ag_meshvertex* d = b.vertex(1, 1, 0);
    ag_meshvertex* e = b.vertex(0, 1, 0);
    b.face(a, c, d);
    b.face(a, d, e);
}

// The octahedron about the origin, each face running counter-clockwise seen
// from outside; `reversed` faces run the other way, `left` faces are left out.
void octahedron(agMeshBuilder& b, int reversed, int left)
{
    ag_meshvertex* axis[3][2];
    for (int k = 0; k < 3; ++k)
        for (int s = 0; s < 2; ++s) {
            double P[3] = {0, 0, 0};
            P[k] = s ? -1 : 1;
            axis[k][s] = b.vertex(P[0], P[1], P[2]);
        }
    int made = 0;
    for (int sx = 0; sx < 2; ++sx)
        for (int sy = 0; sy < 2; ++sy)
            for (int sz = 0; sz < 2; ++sz) {
                ag_meshvertex* x = axis[0][sx];
                ag_meshvertex* y = axis[1][sy];
                ag_meshvertex* z = axis[2][sz];
                // x, y, z runs counter-clockwise from outside when the octant's
                // signs multiply to +1.
                const bool outward = (sx + sy + sz) % 2 == 0;
                const bool flip = made < reversed;
                if (made++ >= 8 - left)
                    continue;
                if (outward != flip)
                    b.face(x, y, z);
                else
                    b.face(x, z, y);
            }
}

std::string printed(ag_mesh* mesh)
{
    agPrintCapture capture;
    EXPECT_EQ(ag_print(mesh, 1), 0);
    return capture.text();
}

// The print's statistics against the counts the fixture was built with.
TEST_F(agMesh, PrintStatisticsAndEulerNumber)
{
    struct Case
    {
        const char* name;
        std::function<void(agMeshBuilder&)> build;
        int faces;
        std::vector<std::string> lines;  // the classes the construction gives
        std::vector<std::string> absent;
    } cases[] = {
        {"two triangles sharing an edge",
         twoTriangles,
         2,
         {"    1 oriented manifold interior edges (two faces)\n", "    4 manifold boundary edges (one face)\n",
          "    2 vertices with three edges.\n"},
         {"non-oriented"}},
        {"consistently oriented octahedron",
         [](agMeshBuilder& b) { octahedron(b, 0, 0); },
         8,
         {"   12 oriented manifold interior edges (two faces)\n", "    6 vertices with four or more edges.\n"},
         {"boundary", "non-oriented"}},
        {"the octahedron with one face reversed",
         [](agMeshBuilder& b) { octahedron(b, 1, 0); },
         8,
         {"    9 oriented manifold interior edges (two faces)\n",
          "    3 non-oriented manifold interior edges (two faces)\n"},
         {"boundary"}},
        {"the octahedron with one face removed",
         [](agMeshBuilder& b) { octahedron(b, 0, 1); },
         7,
         {"    9 oriented manifold interior edges (two faces)\n", "    3 manifold boundary edges (one face)\n"},
         {"non-oriented"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        agMeshBuilder b;
        c.build(b);
        const int v = int(b.vertices().size());
        const int e = int(b.edgeCount());
        ag_mesh* mesh = b.release();
        const std::string text = printed(mesh);
        EXPECT_NE(text.find("CLASS: AG_MESH\n" + std::to_string(v) + " vertices\n"), std::string::npos) << text;
        EXPECT_NE(text.find("\n" + std::to_string(e) + " edges\n"), std::string::npos) << text;
        EXPECT_NE(text.find("\n" + std::to_string(c.faces) + " faces\nEuler Number: " +
                            std::to_string(v - e + c.faces) + "\n"),
                  std::string::npos)
            << text;
        for (const std::string& line : c.lines)
            EXPECT_NE(text.find(line), std::string::npos) << line << text;
        for (const std::string& word : c.absent)
            EXPECT_EQ(text.find(word), std::string::npos) << word << text;
        EXPECT_EQ(ag_check(mesh), 0);
        ag_delete(&mesh);
    }
}

TEST_F(agMesh, EulerNumbersOfTheFixtures)
{
    // V - E + F from the construction itself: the disc-like fixtures 1, the
    // closed octahedron 2.
    const struct
    {
        std::function<void(agMeshBuilder&)> build;
        int faces;
        int euler;
    } cases[] = {{twoTriangles, 2, 1},
                 {[](agMeshBuilder& b) { octahedron(b, 0, 0); }, 8, 2},
                 {[](agMeshBuilder& b) { octahedron(b, 1, 0); }, 8, 2},
                 {[](agMeshBuilder& b) { octahedron(b, 0, 1); }, 7, 1}};
    for (const auto& c : cases) {
        agMeshBuilder b;
        c.build(b);
        EXPECT_EQ(int(b.vertices().size()) - int(b.edgeCount()) + c.faces, c.euler);
        ag_mesh* mesh = b.release();
        ag_delete(&mesh);
    }
}

// The check codes of two-triangle meshes with one invariant broken: the code of
// the element broken and of the mesh (whose walk meets the vertices, then the
// edges, then the faces).  Each case undoes its change before the mesh goes.
TEST_F(agMesh, CheckCodesOfBrokenMeshes)
{
    // The fixture's vertices a, c, d, e; its edges in ring order a-c, c-d, d-a,
    // d-e, e-a; a lists a-c, d-a, e-a.
    using Undo = std::function<void()>;
    struct Case
    {
        const char* name;
        std::function<ag_ob*(ag_mesh*, Undo&)> breakIt;
        int code;
        int meshCode;
    } cases[] = {
        {"sound", [](ag_mesh* m, Undo&) { return static_cast<ag_ob*>(m->vertex0); }, 0, 0},
        {"a type-0 vertex marked singular needs no object",
         [](ag_mesh* m, Undo& undo) {
             m->vertex0->singular = 2;
             undo = [m] { m->vertex0->singular = 0; };
             return static_cast<ag_ob*>(m->vertex0);
         },
         0, 0},
        {"vertex listing an edge that does not end at it",
         [](ag_mesh* m, Undo& undo) {
             m->vertex0->edge[0] = m->edge0->next;
             undo = [m] { m->vertex0->edge[0] = m->edge0; };
             return static_cast<ag_ob*>(m->vertex0);
         },
         6, 2},
        {"vertex listing a plain edge twice",
         [](ag_mesh* m, Undo& undo) {
             ag_meshedge* saved = m->vertex0->edge[1];
             m->vertex0->edge[1] = m->vertex0->edge[0];
             undo = [m, saved] { m->vertex0->edge[1] = saved; };
             return static_cast<ag_ob*>(m->vertex0);
         },
         7, 2},
        {"vertex listing a face",
         [](ag_mesh* m, Undo& undo) {
             m->vertex0->edge[0] = reinterpret_cast<ag_meshedge*>(m->face0);
             undo = [m] { m->vertex0->edge[0] = m->edge0; };
             return static_cast<ag_ob*>(m->vertex0);
         },
         5, 2},
        {"vertex whose next does not point back",
         [](ag_mesh* m, Undo& undo) {
             m->vertex0->next->prev = m->vertex0->next;
             undo = [m] { m->vertex0->next->prev = m->vertex0; };
             return static_cast<ag_ob*>(m->vertex0);
         },
         12, 2},
        {"edge whose end does not list it",
         [](ag_mesh* m, Undo& undo) {
             ag_meshvertex* saved = m->edge0->vertex[1];
             m->edge0->vertex[1] = m->vertex0->prev;
             undo = [m, saved] { m->edge0->vertex[1] = saved; };
             return static_cast<ag_ob*>(m->edge0);
         },
         11, 2},
        {"edge with a null end",
         [](ag_mesh* m, Undo& undo) {
             ag_meshvertex* saved = m->edge0->vertex[0];
             m->edge0->vertex[0] = nullptr;
             undo = [m, saved] { m->edge0->vertex[0] = saved; };
             return static_cast<ag_ob*>(m->edge0);
         },
         2, 2},
        {"edge with an illegal end code",
         [](ag_mesh* m, Undo& undo) {
             m->edge0->at_end1 = 3;
             undo = [m] { m->edge0->at_end1 = 0; };
             return static_cast<ag_ob*>(m->edge0);
         },
         18, 3},
        {"edge listing a face that does not hold it",
         [](ag_mesh* m, Undo& undo) {
             m->edge0->face[0] = m->face0->next;
             undo = [m] { m->edge0->face[0] = m->face0; };
             return static_cast<ag_ob*>(m->edge0);
         },
         16, 3},
        {"face whose loop does not close",
         [](ag_mesh* m, Undo& undo) {
             m->face0->reverse2 = !m->face0->reverse2;
             undo = [m] { m->face0->reverse2 = !m->face0->reverse2; };
             return static_cast<ag_ob*>(m->face0);
         },
         15, 4},
        {"face with a null edge",
         [](ag_mesh* m, Undo& undo) {
             ag_meshedge* saved = m->face0->edge[1];
             m->face0->edge[1] = nullptr;
             undo = [m, saved] { m->face0->edge[1] = saved; };
             return static_cast<ag_ob*>(m->face0);
         },
         6, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        agMeshBuilder b;
        twoTriangles(b);
        ag_mesh* mesh = b.release();
        Undo undo = [] {};
        ag_ob* element = c.breakIt(mesh, undo);
        EXPECT_EQ(ag_check(element), c.code);
        EXPECT_EQ(ag_check(mesh), c.meshCode);
        {
            agPrintCapture capture;
            const int result = ag_get_class_record(unsigned(element->id))->check_print(element, 1);
            EXPECT_EQ(result, c.code ? 100 : 0);
            if (c.code) {
                EXPECT_NE(capture.text().find(ag_message(element, c.code)), std::string::npos) << capture.text();
            }
        }
        undo();
        EXPECT_EQ(ag_check(mesh), 0);
        ag_delete(&mesh);
    }
}

// A loop edge, listed twice by its one vertex, is sound and goes once.
TEST_F(agMesh, LoopEdgeListedTwice)
{
    agCountingHooks hooks;
    agMeshBuilder b;
    ag_meshvertex* v = b.vertex(1, 2, 3);
    ag_meshedge* loop = b.edge(v, v);
    EXPECT_EQ(v->edgecnt, 2u);
    EXPECT_EQ(ag_check(v), 0);
    EXPECT_EQ(ag_check(loop), 0);
    ag_mesh* mesh = b.release();
    EXPECT_EQ(ag_check(mesh), 0);
    EXPECT_EQ(ag_compare(mesh, mesh), 0);
    v->edge[1] = nullptr;
    v->edgecnt = 1;
    EXPECT_EQ(ag_check(v), 8) << "a loop listed once";
    v->edgecnt = 2;
    v->edge[1] = loop;
    ag_delete(&mesh);
    EXPECT_EQ(hooks.outstanding(), 0);
    EXPECT_TRUE(hooks.sizesMatched());
}

TEST_F(agMesh, Compare)
{
    ag_mesh* empty = static_cast<ag_mesh*>(ag_create(AG_MESH_ID));
    agMeshBuilder b;
    twoTriangles(b);
    ag_mesh* full = b.release();
    EXPECT_EQ(ag_compare(empty, full), 504);
    EXPECT_EQ(ag_compare(full, empty), 504);
    ag_mesh* copy = static_cast<ag_mesh*>(ag_copy(full));
    // The copy numbers its elements 1, 2, ...; with the source numbered alike
    // the two are equal.
    int label = 0;
    for (ag_meshvertex* v : b.vertices())
        v->label = ++label;
    label = 0;
    ag_meshedge* e = full->edge0;
    do {
        e->label = ++label;
        e = e->next;
    } while (e != full->edge0);
    full->face0->label = 1;
    full->face0->next->label = 2;
    EXPECT_EQ(ag_compare(full, copy), 0);
    copy->vertex0->coordinates[0] += 1;
    EXPECT_EQ(ag_compare(full, copy), 501);
    EXPECT_EQ(ag_compare(copy, empty), 504);

    // Rings of different lengths: a differing pair counts before the lengths,
    // and rings that agree as far as the shorter goes differ in length.
    auto* lone = static_cast<ag_meshvertex*>(ag_copy(full->vertex0));
    agAppendToRing(&empty->vertex0, lone);
    EXPECT_EQ(ag_compare(empty, full), 504);
    EXPECT_EQ(ag_compare(full, empty), 504);
    lone->coordinates[2] = 7;
    EXPECT_EQ(ag_compare(empty, full), 501);
    for (ag_mesh* m : {empty, full, copy}) {
        ag_mesh* doomed = m;
        ag_delete(&doomed);
    }
}


// A mesh of one vertex and one loop edge copies to a vertex that lists the
// copied edge twice; the source keeps its labels, and the copy numbers its own.
TEST_F(agMesh, CopyOfALoopKeepsTheSourceLabels)
{
    agCountingHooks hooks;
    agMeshBuilder b;
    ag_meshvertex* v = b.vertex(1, 2, 3);
    ag_meshedge* loop = b.edge(v, v);
    v->label = 41;
    loop->label = 7;
    ag_mesh* source = b.release();
    auto* copy = static_cast<ag_mesh*>(ag_copy(source));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(v->label, 41);
    EXPECT_EQ(loop->label, 7);
    ag_meshvertex* cv = copy->vertex0;
    ag_meshedge* ce = copy->edge0;
    ASSERT_NE(cv, v);
    ASSERT_NE(ce, loop);
    ASSERT_EQ(cv->edgecnt, 2u);
    EXPECT_EQ(cv->edge[0], ce);
    EXPECT_EQ(cv->edge[1], ce);
    EXPECT_EQ(ce->vertex[0], cv);
    EXPECT_EQ(ce->vertex[1], cv);
    EXPECT_EQ(cv->label, 1);
    EXPECT_EQ(ce->label, 1);
    EXPECT_EQ(copy->face0, nullptr);
    EXPECT_EQ(copy->box, nullptr);
    EXPECT_EQ(ag_check(copy), 0);
    ag_delete(&copy);
    ag_delete(&source);
    EXPECT_EQ(hooks.outstanding(), 0);
    EXPECT_TRUE(hooks.sizesMatched());
}

// The copy of every fixture is sound, links the copies as the source is linked,
// and with any one allocation refused gives null with nothing left behind and
// the source's labels as they were.
TEST_F(agMesh, CopyLinksLikeTheSourceOrFailsCleanly)
{
    agMeshBuilder b;
    octahedron(b, 1, 1);
    int label = 100;
    for (ag_meshvertex* v : b.vertices())
        v->label = label++;
    ag_mesh* source = b.release();
    auto labels = [&] {
        std::vector<int> all;
        for (ag_meshvertex* v : b.vertices())
            all.push_back(v->label);
        return all;
    };
    const std::vector<int> before = labels();
    const std::string shape = printed(source);

    for (int refuse = 1;; ++refuse) {
        agCountingHooks hooks;
        hooks.refuseAllocation(refuse);
        ag_ob* copy = ag_copy(source);
        EXPECT_EQ(labels(), before) << "refusing allocation " << refuse;
        if (!hooks.refused()) {
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(ag_check(copy), 0);
            // The same statistics: the same rings, kinds of vertex and edge.
            std::string copied = printed(static_cast<ag_mesh*>(copy));
            EXPECT_EQ(copied, shape);
            ag_delete(&copy);
            EXPECT_EQ(hooks.outstanding(), 0);
            break;
        }
        EXPECT_EQ(copy, nullptr) << "refusing allocation " << refuse;
        EXPECT_EQ(hooks.outstanding(), 0) << "refusing allocation " << refuse;
        EXPECT_TRUE(hooks.sizesMatched()) << "refusing allocation " << refuse;
    }
    ag_delete(&source);
}

// A vertex whose object can no longer be evaluated cannot be copied: the mesh
// copy is null.
TEST_F(agMesh, CopyFailsForAVertexThatCannotBeRecomputed)
{
    agMeshBuilder b;
    ag_meshvertex* a = b.vertex(0, 0, 0);
    ag_meshvertex* c = b.vertex(2, 0, 0);
    ag_meshedge* carrier = b.edge(a, c);
    ag_mesh* source = b.release();
    ag_meshvertex* on = ag_bld_meshvertex_one(carrier, 0.25);
    ASSERT_NE(on, nullptr);
    EXPECT_EQ(on->coordinates[0], 0.5);
    agAppendToRing(&source->vertex0, on);
    auto* copy = static_cast<ag_mesh*>(ag_copy(source));
    ASSERT_NE(copy, nullptr) << "while the carrier has its ends";
    ag_delete(&copy);

    carrier->vertex[1] = nullptr;  // the carrier edge can no longer be evaluated
    agCountingHooks hooks;
    EXPECT_EQ(ag_copy(source), nullptr);
    EXPECT_EQ(hooks.outstanding(), 0);
    carrier->vertex[1] = c;
    ag_delete(&source);
}

// Deleting a mesh frees every element of its rings, also those no vertex or
// edge reaches, and everything its vertices and edges reach.
TEST_F(agMesh, DeleteFreesEverything)
{
    const std::function<void(agMeshBuilder&)> fixtures[] = {
        twoTriangles,
        [](agMeshBuilder& b) { octahedron(b, 0, 0); },
        [](agMeshBuilder& b) { octahedron(b, 1, 1); },
        [](agMeshBuilder& b) {
            ag_meshvertex* v = b.vertex(0, 0, 0);
            b.edge(v, v);
            b.vertex(1, 1, 1);  // isolated
        },
        [](agMeshBuilder& b) {
            // An edge without vertices and a face no edge lists, in the rings.
            twoTriangles(b);
            agAppendToRing(&b.mesh()->edge0, static_cast<ag_meshedge*>(ag_create(AG_MESHEDGE_ID)));
            agAppendToRing(&b.mesh()->face0, static_cast<ag_meshface*>(ag_create(AG_MESHFACE_ID)));
        },
    };
    int n = 0;
    for (const auto& build : fixtures) {
        agCountingHooks hooks;
        agMeshBuilder b;
        build(b);
        ag_mesh* mesh = b.release();
        double min[3], max[3];
        ag_box_get(mesh, min, max);
        ag_delete(&mesh);
        EXPECT_EQ(mesh, nullptr);
        EXPECT_EQ(hooks.outstanding(), 0) << "fixture " << n;
        EXPECT_TRUE(hooks.sizesMatched()) << "fixture " << n;
        ++n;
    }
}

// The box of the vertices, made when first asked for; none without vertices.
// After a rotation the box is that of the rotated vertices, and the corner
// normals of a face with stored tangents are the rotated ones.
TEST_F(agMesh, BoxAndNormalsFollowAChangeOfShape)
{
    ag_mesh* empty = static_cast<ag_mesh*>(ag_create(AG_MESH_ID));
    double min[3], max[3];
    EXPECT_EQ(ag_box(empty), nullptr);
    EXPECT_EQ(ag_box_get(empty, min, max), -1);
    ag_delete(&empty);

    agMeshBuilder b;
    ag_meshvertex* c0 = b.vertex(1, 0, 0);
    ag_meshvertex* c1 = b.vertex(0, 2, 0);
    ag_meshvertex* c2 = b.vertex(0, 0, 0);
    ag_meshface* face = b.face(c0, c1, c2);
    // Curved edges: tangents that are not along the chords.
    for (int k = 0; k < 3; ++k) {
        ag_meshedge* e = face->edge[k];
        e->tangent0 = e->tangent1 = 1;
        for (int i = 0; i < 3; ++i) {
            e->tangent[0][i] = (e->vertex[1]->coordinates[i] - e->vertex[0]->coordinates[i]) / 3 + (i == 2 ? 0.1 : 0);
            e->tangent[1][i] = (e->vertex[0]->coordinates[i] - e->vertex[1]->coordinates[i]) / 3 - (i == 0 ? 0.2 : 0);
        }
    }
    ag_mesh* mesh = b.release();
    ASSERT_EQ(ag_box_get(mesh, min, max), 0);
    EXPECT_EQ(max[1], 2.0);
    double before[3][3];
    ASSERT_EQ(ag_get_meshface_normal(face, before[0], before[1], before[2]), 0);

    // 90 degrees about z through the origin: (x, y, z) -> (-y, x, z).
    const double O[] = {0, 0, 0}, Z[] = {0, 0, 1};
    ASSERT_EQ(ag_rotate(mesh, O, Z, 90), 0);
    ASSERT_EQ(ag_box_get(mesh, min, max), 0);
    const double lo[] = {-2, 0, 0}, hi[] = {0, 1, 0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(min[i], lo[i], 1e-12) << i;
        EXPECT_NEAR(max[i], hi[i], 1e-12) << i;
    }
    double after[3][3];
    ASSERT_EQ(ag_get_meshface_normal(face, after[0], after[1], after[2]), 0);
    for (int k = 0; k < 3; ++k) {
        const double rotated[3] = {-before[k][1], before[k][0], before[k][2]};
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(after[k][i], rotated[i], 1e-12) << "normal " << k << " coordinate " << i;
    }

    // A translation moves the box with the vertices.
    const double V[] = {10, 0, 0};
    ASSERT_EQ(ag_translate(mesh, V), 0);
    ag_box_get(mesh, min, max);
    EXPECT_NEAR(min[0], 8, 1e-12);
    ag_delete(&mesh);
}

// The display draws every edge, then the vertices without edges.
TEST_F(agMesh, DisplayDrawsEdgesThenIsolatedVertices)
{
    agMeshBuilder b;
    ag_meshvertex* a = b.vertex(0, 0, 0);
    ag_meshvertex* c = b.vertex(3, 0, 0);
    ag_meshvertex* lone = b.vertex(5, 5, 5);
    ag_meshedge* straight = b.edge(a, c);
    ag_meshedge* curved = b.edge(c, a);
    curved->tangent0 = curved->tangent1 = 1;
    const double t0[] = {0, 3, 0}, t1[] = {0, -3, 0};
    std::copy(t0, t0 + 3, curved->tangent[0]);
    std::copy(t1, t1 + 3, curved->tangent[1]);
    (void)straight;
    ag_mesh* mesh = b.release();
    agDisplayRecorder recorder;
    EXPECT_EQ(ag_display(mesh), 0);
    const auto& events = recorder.events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, "polygon");
    EXPECT_EQ(events[0].values, (std::vector<double>{0, 0, 0, 1, 3, 0, 0, 1}));
    EXPECT_EQ(events[1].kind, "polygon");
    EXPECT_EQ(events[1].values, (std::vector<double>{3, 0, 0, 1, 3, 1, 0, 1, 0, -1, 0, 1, 0, 0, 0, 1}));
    EXPECT_EQ(events[2].kind, "point");
    EXPECT_EQ(events[2].values, (std::vector<double>{5, 5, 5}));
    (void)lone;
    ag_delete(&mesh);
}

// Print lines holding wide numbers are cut at the line, never overflowed.
TEST_F(agMesh, WidePrintLinesAreCut)
{
    auto* edge = static_cast<ag_meshedge*>(ag_create(AG_MESHEDGE_ID));
    edge->tangent0 = edge->tangent1 = 1;
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < 3; ++i)
            edge->tangent[k][i] = -1.23456789e100;
    std::vector<std::string> lines;
    {
        agPrintCapture capture;
        ag_print(edge, 1);
        std::string text = capture.text();
        for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
            lines.push_back(text.substr(at, end - at + 1));
    }
    bool cut = false;
    for (const std::string& line : lines) {
        EXPECT_LE(line.size(), 99u) << line;
        if (line.rfind("  tangent0: -1.23457e+100", 0) == 0) {
            cut = true;
            EXPECT_EQ(line.size(), 99u);
            EXPECT_EQ(line.back(), '\n');
        }
    }
    EXPECT_TRUE(cut);
    ag_delete(&edge);
}

} // namespace
