/*
 * Runs single vertices, edges and faces through the library's generic calls: evaluation, nearest
 * point, parameter location, indexing, copy, check, stream and print. Shapes are small enough that
 * expected values can be worked out by hand, so most comparisons of doubles are exact. The builder
 * links elements into one mesh but never deletes it, so a test takes the mesh with release() and
 * passes it to ag_delete. Elements made outside the builder are deleted on their own. A link
 * broken to provoke an error is put back before the mesh is deleted, because the neighbours still
 * list the element.
 */
#include "agCountingHooks.h"
#include "agGeometry.h"
#include "agLibraryState.h"
#include "agMeshFixtures.h"
#include "agTestSeams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <new>
#include <string>
#include <vector>

namespace {

using agMeshElements = agLibraryTest;

// Copies three doubles into a vector so that one EXPECT_EQ compares the whole point and prints it
// on failure. The comparison is exact, and P must have three readable entries.
std::vector<double> vec(const double* P)
{
    return {P[0], P[1], P[2]};
}

using V3 = std::vector<double>;

TEST_F(agMeshElements, EdgeTangentsWithoutStoredOnes)
{
    agMeshBuilder b;
    ag_meshvertex* start = b.vertex(0, 0, 0);
    ag_meshedge* edge = b.edge(start, b.vertex(3, 0, 0));
    double t0[3], t1[3];
    // With no stored tangents both come from the chord, made unit length: (3, 0, 0) gives (1, 0,
    // 0) at the start. The one at the end points back into the edge, hence (-1, 0, 0).
    ASSERT_EQ(ag_get_meshedge_tangent(edge, t0, t1), 0);
    EXPECT_EQ(vec(t0), (V3{1, 0, 0}));
    EXPECT_EQ(vec(t1), (V3{-1, 0, 0}));
    edge->tangent1 = 1;
    // A stored tangent is returned as it stands, not normalised: its length here stays 4.
    edge->tangent[1][2] = 4;
    ASSERT_EQ(ag_get_meshedge_tangent(edge, nullptr, t1), 0);
    EXPECT_EQ(vec(t1), (V3{0, 0, 4}));
    EXPECT_EQ(ag_get_meshedge_tangent(nullptr, t0, t1), -1);
    edge->vertex[0] = nullptr;
    EXPECT_EQ(ag_get_meshedge_tangent(edge, t0, nullptr), -1) << "the chord needs both ends";
    EXPECT_EQ(ag_get_meshedge_tangent(edge, nullptr, t1), 0) << "the stored tangent does not";
    // The start vertex still lists this edge, so both directions of the link must agree again
    // before the mesh is deleted.
    edge->vertex[0] = start;
    ag_mesh* mesh = b.release();
    ag_delete(&mesh);
}

// The face over C0 = (1, 0, 0), C1 = (0, 1, 0), C2 = (0, 0, 0).
struct UnitFace
{
    // The order of the corners sets the parametrisation: C0 is reached at u = 1, C1 at v = 1 and
    // C2 at (0, 0), so the face's point at (u, v) is simply (u, v, 0). The loop runs
    // counter-clockwise seen from +z, which is why the normals have z > 0.
    UnitFace()
    {
        ag_meshvertex* c0 = b.vertex(1, 0, 0);
        ag_meshvertex* c1 = b.vertex(0, 1, 0);
        ag_meshvertex* c2 = b.vertex(0, 0, 0);
        face = b.face(c0, c1, c2);
    }
    // Being a destructor, this also frees the mesh when a failed ASSERT leaves the test early.
    ~UnitFace()
    {
        ag_mesh* mesh = b.release();
        ag_delete(&mesh);
    }
    agMeshBuilder b;
    // Belongs to the mesh in b and is valid only as long as this object lives. Its edge[k] runs
    // from corner k to corner k + 1, the last one back to C0, so none is reversed.
    ag_meshface* face;
};

TEST_F(agMeshElements, FaceEvaluatesToItsCornersWithNormalsAlongZ)
{
    UnitFace unit;
    const struct
    {
        double u, v;
        V3 point;
    } cases[] = {{0, 0, {0, 0, 0}}, {1, 0, {1, 0, 0}}, {0, 1, {0, 1, 0}}, {0.25, 0.5, {0.25, 0.5, 0}}};
    for (const auto& c : cases) {
        double P[3], Su[3], Sv[3];
        ASSERT_EQ(ag_eval2_1(unit.face, P, Su, Sv, c.u, c.v), 0);
        EXPECT_EQ(vec(P), c.point) << c.u << ", " << c.v;
        // Su is C0 - C2 and Sv is C1 - C2, the same at each point because the face is flat.
        EXPECT_EQ(vec(Su), (V3{1, 0, 0}));
        EXPECT_EQ(vec(Sv), (V3{0, 1, 0}));
    }
    // The derivatives come whether or not the point is asked for; the second
    // ones are zero.
    double Su[3], Sv[3], Suu[3] = {9, 9, 9}, Suv[3] = {9, 9, 9}, Svv[3] = {9, 9, 9};
    // The slots are the point, Su, Sv, Suu, Suv, Svv; a null slot is skipped. The second
    // derivatives start at 9 so that zeros found afterwards must have been written by the call.
    double* out[] = {nullptr, Su, Sv, Suu, Suv, Svv};
    ASSERT_EQ(ag_eval2_n(unit.face, 1, 2, out, 0.3, 0.3), 0);
    EXPECT_EQ(vec(Su), (V3{1, 0, 0}));
    EXPECT_EQ(vec(Sv), (V3{0, 1, 0}));
    for (const double* D : {Suu, Suv, Svv})
        EXPECT_EQ(vec(D), (V3{0, 0, 0}));

    double n0[3], n1[3], n2[3];
    ASSERT_EQ(ag_get_meshface_normal(unit.face, n0, n1, n2), 0);
    for (const double* n : {n0, n1, n2}) {
        // Only the direction is tested; the length of a corner normal is left open.
        EXPECT_EQ(n[0], 0.0);
        EXPECT_EQ(n[1], 0.0);
        EXPECT_GT(n[2], 0.0);
    }
    double min[3], max[3];
    ASSERT_EQ(ag_box_get(unit.face, min, max), 0);
    EXPECT_EQ(vec(min), (V3{0, 0, 0}));
    EXPECT_EQ(vec(max), (V3{1, 1, 0}));
    double domain[4];
    ASSERT_EQ(ag_domain(unit.face, domain), 0);
    // Both minima come first, then both maxima. This is the square around the parameter triangle,
    // so a pair inside it can still be off the face, as (0.7, 0.7) is.
    EXPECT_EQ((std::vector<double>(domain, domain + 4)), (std::vector<double>{0, 0, 1, 1}));
    // Nearest point is not available for a face. Here min and domain serve merely as arrays of
    // sufficient size for the point and the parameters.
    EXPECT_EQ(ag_close_point(unit.face, min, domain), -1);
}

TEST_F(agMeshElements, EdgeClosePointAndPointTest)
{
    agMeshBuilder b;
    ag_meshvertex* start = b.vertex(0, 0, 0);
    ag_meshvertex* end = b.vertex(1, 0, 0);
    ag_meshedge* edge = b.edge(start, end);
    // The foot of the perpendicular is clamped to the segment: x = -2 gives parameter 0 and x = 7
    // gives 1, while 0.25 is kept however far off the line the point lies.
    const struct
    {
        V3 Q;
        double t;
    } cases[] = {{{0.25, 5, 0}, 0.25}, {{-2, 0, 0}, 0}, {{7, 1, 0}, 1}, {{0.5, 0, 0}, 0.5}};
    for (const auto& c : cases) {
        // Starts at a value that no case expects, so a call that leaves t unwritten fails.
        double t = -1;
        ASSERT_EQ(ag_close_point(edge, c.Q.data(), &t), 0);
        EXPECT_EQ(t, c.t);
    }
    double t = 0;
    // Distances 0, 1e-7 and 1e-5 from the edge, on either side of the tolerance 1e-6 used below.
    const double on[] = {0.5, 0, 0}, near[] = {0.5, 1e-7, 0}, off[] = {0.5, 1e-5, 0};
    EXPECT_EQ(ag_point_on(edge, on, &t, 1e-6), 1);
    EXPECT_EQ(t, 0.5);
    EXPECT_EQ(ag_point_on(edge, near, &t, 1e-6), 1);
    EXPECT_EQ(ag_point_on(edge, off, &t, 1e-6), 0);

    // A segment of no length: every point's foot is its start.
    edge->vertex[1] = start;
    ASSERT_EQ(ag_close_point(edge, off, &t), 0);
    EXPECT_EQ(t, 0.0);
    // Restores the end, which has listed the edge throughout.
    edge->vertex[1] = end;

    double P[3], D[3];
    ASSERT_EQ(ag_eval1_1(edge, P, D, 0.75), 0);
    EXPECT_EQ(vec(P), (V3{0.75, 0, 0}));
    EXPECT_EQ(vec(D), (V3{1, 0, 0}));
    EXPECT_EQ(ag_span_count(edge), 1);
    double T[2];
    EXPECT_EQ(ag_span_vector(edge, T), 0);
    EXPECT_EQ(T[1], 1.0);
    EXPECT_EQ(ag_divide1(edge, 0.5), nullptr);
    ag_mesh* mesh = b.release();
    ag_delete(&mesh);
}

// Where a parameter lies: 1 inside, 2 at the boundary, 3 just beyond it within
// 1e-10, 0 outside.
TEST_F(agMeshElements, ParameterLocation)
{
    UnitFace unit;
    const ag_class_record* edgeRecord = ag_get_class_record(AG_MESHEDGE_ID);
    const ag_class_record* faceRecord = ag_get_class_record(AG_MESHFACE_ID);
    ag_meshedge* edge = unit.face->edge[0];
    // The boundary band reaches inwards as well: 5e-11 is inside [0, 1] but still counts as 2. On
    // the outer side -1e-11 gives 3, while -1e-9 is past the 1e-10 limit and gives 0.
    const struct
    {
        double t;
        int location;
    } onEdge[] = {{-1e-11, 3}, {0, 2}, {0.5, 1}, {1, 2}, {1 + 1e-11, 3}, {2, 0}, {-1e-9, 0}, {5e-11, 2}};
    for (const auto& c : onEdge)
        EXPECT_EQ(edgeRecord->param_test(edge, c.t), c.location) << c.t;
    // The third side is w = 1 - u - v = 0: (0.5, 0.5) lies on it, and (0.7, 0.7) has w = -0.4 and
    // is outside although u and v are each within [0, 1].
    const struct
    {
        double u, v;
        int location;
    } onFace[] = {{0.2, 0.2, 1}, {0.5, 0.5, 2}, {-1e-11, 0.5, 3}, {0.7, 0.7, 0}, {0, 0, 2}, {1.5, 0, 0}};
    for (const auto& c : onFace)
        EXPECT_EQ(faceRecord->par_pos2(unit.face, c.u, c.v), c.location) << c.u << ", " << c.v;
}

// The iso-curves of a face are the segments of constant u, v or w = 1 - u - v,
// over [0, 1 - x], evaluating to the face's points.
TEST_F(agMeshElements, FaceIsoCurves)
{
    UnitFace unit;
    // Direction 1 holds u, 2 holds v and 0 holds w at the given value.
    for (int direction : {1, 2, 0}) {
        SCOPED_TRACE(direction);
        // The curve is a new object that the caller must delete, as the end of the loop does.
        auto* bs = static_cast<ag_spline*>(ag_get_class_record(AG_MESHFACE_ID)->onetwo(unit.face, direction, 0.25));
        ASSERT_NE(bs, nullptr);
        double range[2];
        ASSERT_EQ(ag_domain(bs, range), 0);
        EXPECT_EQ(range[0], 0.0);
        EXPECT_EQ(range[1], 0.75);
        for (double s : {0.0, 0.3, 0.75}) {
            // For direction 0, w = 0.25 leaves u + v = 0.75 with s running along v: s = 0.3 is the
            // point (0.45, 0.3).
            const double u = direction == 1 ? 0.25 : direction == 2 ? s : 0.75 - s;
            const double v = direction == 1 ? s : direction == 2 ? 0.25 : s;
            double C[3], S[3];
            ASSERT_EQ(ag_eval1_0(bs, C, s), 0);
            ag_eval2_0(unit.face, S, u, v);
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(C[i], S[i], 1e-15) << s;
        }
        ag_delete(&bs);
    }
    // At x = 1 the range [0, 1 - x] shrinks to nothing, so there is no curve; a value below 0 is
    // off the face.
    EXPECT_EQ(ag_onetwo(unit.face, 1, 1.0), nullptr);
    EXPECT_EQ(ag_get_class_record(AG_MESHFACE_ID)->onetwo(unit.face, 1, 1.0), nullptr);
    EXPECT_EQ(ag_get_class_record(AG_MESHFACE_ID)->onetwo(unit.face, 2, -0.1), nullptr);
}

// Removing edges from a vertex: the ninth of nine moves the rest into an array
// of eight; one of ten closes up in place.
TEST_F(agMeshElements, AdjacencyArraysShrinkAtChunkBoundaries)
{
    // Nine and ten entries both occupy an array of 16. Taking one away leaves eight, which fit an
    // array of 8, or nine, which still need 16.
    for (int edges : {9, 10}) {
        SCOPED_TRACE(edges);
        agCountingHooks hooks;
        agMeshBuilder b;
        ag_meshvertex* hub = b.vertex(0, 0, 0);
        std::vector<ag_meshedge*> spokes;
        for (int i = 0; i < edges; ++i)
            spokes.push_back(b.edge(hub, b.vertex(i + 1, 0, 0)));
        // Kept for its address alone; when the array shrinks this pointer must not be followed.
        ag_meshedge** before = hub->edge;
        // Read after the building, so that the differences below belong to the removal alone.
        const int taken = hooks.allocations();
        const std::size_t bytes = hooks.bytesTaken();
        // ag_delete sets the pointer it is given to null, so it gets a copy. Deleting the edge by
        // itself also takes it out of the hub's list.
        ag_meshedge* last = spokes.back();
        ag_delete(&last);
        EXPECT_EQ(int(hub->edgecnt), edges - 1);
        if (edges == 9) {
            EXPECT_NE(hub->edge, before);
            EXPECT_EQ(hooks.allocations(), taken + 1) << "an array of 8";
            EXPECT_EQ(hooks.bytesTaken() - bytes, 8 * sizeof(void*));
        } else {
            EXPECT_EQ(hub->edge, before);
            EXPECT_EQ(hooks.allocations(), taken);
            EXPECT_EQ(hub->edge[9], nullptr) << "the slot after the last is cleared";
        }
        for (int i = 0; i < edges - 1; ++i)
            EXPECT_EQ(hub->edge[i], spokes[std::size_t(i)]) << "order kept";
        EXPECT_EQ(ag_check(hub), 0);
        ag_mesh* mesh = b.release();
        ag_delete(&mesh);
        EXPECT_TRUE(hooks.sizesMatched());
    }
}

TEST_F(agMeshElements, IndexOverTheAdjacencyArrays)
{
    agMeshBuilder b;
    ag_meshvertex* hub = b.vertex(0, 0, 0);
    ag_meshedge* e[3];
    for (int i = 0; i < 3; ++i)
        e[i] = b.edge(hub, b.vertex(i + 1, 1, 0));
    // The index wraps round in both directions: with three edges, 7 gives 7 - 6 = 1 and -4 gives
    // -4 + 6 = 2.
    const struct
    {
        int i, edge;
    } cases[] = {{0, 0}, {2, 2}, {3, 0}, {-1, 2}, {-4, 2}, {7, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(ag_index(hub, c.i), e[c.edge]) << c.i;
    EXPECT_EQ(ag_count(hub), 3);
    // This vertex is the far end of the first spoke and lists one edge, so index 1 wraps to 0.
    EXPECT_EQ(ag_index(b.vertices()[1], 1), e[0]);
    EXPECT_EQ(ag_index(e[0], 0), nullptr) << "an edge without faces";
    ag_meshvertex* lone = b.vertex(9, 9, 9);
    EXPECT_EQ(ag_index(lone, 0), nullptr);
    ag_mesh* mesh = b.release();
    ag_delete(&mesh);
}

// A vertex on a curve takes its point from the curve; moving it sets its flag,
// and its copy takes the point from the curve again but keeps the flag.
TEST_F(agMeshElements, VertexOnACurve)
{
    const double P0[] = {0, 0, 0}, P1[] = {4, 2, 0};
    // The line runs over [0, 2], so parameter 0.5 is a quarter of the way to (4, 2, 0): the point
    // (1, 0.5, 0).
    ag_curve* curve = ag_crv_line_t2pt(P0, P1, 3, 0, 2);
    ag_meshvertex* v = ag_bld_meshvertex_one(curve, 0.5);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->type, 1u);
    EXPECT_EQ(vec(v->coordinates), (V3{1, 0.5, 0}));
    // A vertex on a curve keeps its one parameter in the second slot; a vertex on a surface uses
    // both.
    EXPECT_EQ(AGI_vertex_on(v)->parameter[1], 0.5);
    EXPECT_EQ(ag_size(v), int(sizeof(ag_meshvertex_on)));
    EXPECT_EQ(ag_check(v), 0);
    const double P[] = {0, 0, 0}, N[] = {0, 1, 0};
    // Mirroring in the plane y = 0 moves the vertex but not the curve, so its stored point no
    // longer matches the curve.
    ASSERT_EQ(ag_mirror(v, P, N), 0);
    EXPECT_EQ(v->flag, 1u);
    EXPECT_EQ(vec(v->coordinates), (V3{1, -0.5, 0}));
    {
        agPrintCapture capture;
        ag_print(v, 1);
        EXPECT_NE(capture.text().find(" FLAG=1\n"), std::string::npos) << capture.text();
        EXPECT_NE(capture.text().find("( AG_CURVE )  parameter: ( 0.5 )\n"), std::string::npos) << capture.text();
    }
    auto* copy = static_cast<ag_meshvertex*>(ag_copy(v));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(vec(copy->coordinates), (V3{1, 0.5, 0})) << "from the curve";
    EXPECT_EQ(copy->flag, 1u);
    // The points differ in y, -0.5 against 0.5, although the curve, parameter and flag agree.
    EXPECT_EQ(ag_compare(v, copy), 501);
    ag_delete(&copy);
    // The curve outlives its vertices: it is used again below and has to be deleted separately,
    // last.
    ag_delete(&v);
    EXPECT_EQ(ag_bld_meshvertex_one(nullptr, 0.5), nullptr);

    // Singular marks need an object at a singular side; a plain curve has none.
    v = ag_bld_meshvertex_one(curve, 1);
    v->singular = 2;
    EXPECT_EQ(ag_check(v), 20);
    v->singular = 6;
    EXPECT_EQ(ag_check(v), 23);
    // Cleared first, so that the code below is due to the seam mark.
    v->singular = 0;
    v->on_seam = 1;
    EXPECT_EQ(ag_check(v), 18);
    ag_delete(&v);
    ag_delete(&curve);
}

// A vertex on a surface marked singular checks the side with the surface: on a
// bilinear patch whose side u = u max is one point, only that side's mark holds.
TEST_F(agMeshElements, VertexOnASingularSide)
{
    ag_surface* srf = ag_bld_srf_Bez(3, 0, 1, 1, 0, 0, 0, 0);  // [0, 1] x [0, 1]
    const double corners[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}};  // (1, 0) = (1, 1)
    int k = 0;
    // The walk goes along u first and then steps in v, so the corners are met as (0, 0), (1, 0),
    // (0, 1), (1, 1). The second and fourth coincide, which collapses the side u = 1.
    for (ag_snode* row = srf->node0; row; row = row->vnext)
        for (ag_snode* n = row; n; n = n->unext, ++k)
            std::copy(corners[k], corners[k] + 3, n->Pw);
    ASSERT_EQ(k, 4);
    // Assembled by hand from the library's own memory, since ag_delete will free it. It needs its
    // id for the calls to find its class, and must form a ring of one with itself.
    auto* v = static_cast<ag_meshvertex_on*>(ag_al_mem(sizeof(ag_meshvertex_on)));
    new (v) ag_meshvertex_on();
    v->id = AG_MESHVERTEX_ID;
    v->next = v->prev = v;
    v->type = 2;
    v->object = srf;
    v->parameter[0] = 1;
    v->parameter[1] = 0.5;
    // Mark 2 stands for the collapsed side and passes. The other marks from 1 to 4 give 18 plus
    // the mark, as mark 2 did for the vertex on a curve with 20.
    const struct
    {
        unsigned singular;
        int code;
    } cases[] = {{0, 0}, {2, 0}, {1, 19}, {3, 21}, {4, 22}};
    for (const auto& c : cases) {
        v->singular = c.singular;
        EXPECT_EQ(ag_check(v), c.code) << "singular " << c.singular;
    }
    v->singular = 0;
    v->on_seam = 2;
    EXPECT_EQ(ag_check(v), 0) << "a surface may hold seams";
    // The copy takes its point from the surface.
    auto* copy = static_cast<ag_meshvertex*>(ag_copy(v));
    ASSERT_NE(copy, nullptr);
    // The coordinates of v were never filled in here, so (1, 0, 0) shows that the surface was
    // evaluated at (1, 0.5).
    EXPECT_EQ(vec(copy->coordinates), (V3{1, 0, 0}));
    EXPECT_EQ(copy->type, 2u);
    ag_delete(&copy);
    ag_delete(&v);
    ag_delete(&srf);
}

// Streams of a vertex, an edge and a face: read back equal; a cut at any byte
// reads as nothing with nothing left behind; illegal flags are refused.
TEST_F(agMeshElements, StreamForms)
{
    agMeshBuilder b;
    ag_meshvertex* a = b.vertex(1.5, -2, 1e-3);
    ag_meshvertex* c = b.vertex(0, 0, 0);
    ag_meshedge* edge = b.edge(a, c);
    a->label = 12;
    edge->label = 5;
    edge->tangent1 = 1;
    edge->tangent[1][0] = 0.25;
    // Stands alone, outside the mesh's rings, and is therefore deleted separately at the end.
    auto* face = static_cast<ag_meshface*>(ag_create(AG_MESHFACE_ID));
    face->label = -3;

    struct Case
    {
        const char* name;
        ag_ob* ob;
        // Bytes after the class name. A vertex has its label, three doubles and the edge count; an
        // edge has its label, two tangent flags and 24 bytes for each tangent stored, here one; a
        // face without edges has just its label.
        std::size_t bodyBytes;
    } cases[] = {
        {"vertex", a, 4 + 24 + 4},
        {"edge", edge, 4 + 4 + 4 + 24},
        {"face", face, 4},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        agMemoryStream out;
        ASSERT_EQ(ag_write(k.ob, out.handle()), 0);
        const std::string name = ag_name(unsigned(k.ob->id));
        EXPECT_EQ(out.bytes().size(), name.size() + 1 + k.bodyBytes);
        {
            agMemoryStream in(out.bytes());
            ag_ob* back = ag_read(in.handle());
            ASSERT_NE(back, nullptr);
            if (k.ob->id == AG_MESHEDGE_ID) {
                // The vertices are not in the stream: the read edge has none.
                auto* e = static_cast<ag_meshedge*>(back);
                // Lent for the comparison, which looks at the ends too. They are taken away again
                // before the deletion, because a and c belong to the mesh and do not list this
                // edge.
                e->vertex[0] = a;
                e->vertex[1] = c;
            }
            EXPECT_EQ(ag_compare(k.ob, back), 0);
            if (k.ob->id == AG_MESHVERTEX_ID) {
                auto* v = static_cast<ag_meshvertex*>(back);
                EXPECT_EQ(v->type, 0u);
                // The count comes from the stream, but its slot stays null until something links
                // it.
                EXPECT_EQ(v->edgecnt, 1u);
                EXPECT_EQ(v->edge[0], nullptr) << "the mesh links the edges";
            }
            if (k.ob->id == AG_MESHEDGE_ID) {
                auto* e = static_cast<ag_meshedge*>(back);
                e->vertex[0] = e->vertex[1] = nullptr;
            }
            ag_delete(&back);
        }
        // Stops short of the full length, so each proper prefix is tried, starting with the empty
        // stream.
        for (std::size_t cut = 0; cut < out.bytes().size(); ++cut) {
            agCountingHooks hooks;
            agMemoryStream in(std::vector<std::uint8_t>(out.bytes().begin(), out.bytes().begin() + long(cut)));
            EXPECT_EQ(ag_read(in.handle()), nullptr) << "cut at " << cut;
            EXPECT_EQ(hooks.outstanding(), 0) << "cut at " << cut;
        }
    }

    // A tangent flag of 2, or -1, is refused.
    for (int flag : {2, -1}) {
        agMemoryStream out;
        ASSERT_EQ(ag_write(edge, out.handle()), 0);
        std::vector<std::uint8_t> bytes = out.bytes();
        // The name with its terminator takes 12 bytes and the label 4, so the first tangent flag
        // starts at byte 16.
        const std::size_t at = sizeof "AG_MESHEDGE" + 4;
        // Integers are stored with the high byte first: 2 becomes 0, 0, 0, 2 and -1 becomes four
        // bytes of 255.
        for (int i = 0; i < 4; ++i)
            bytes[at + std::size_t(i)] = std::uint8_t(std::uint32_t(flag) >> (24 - 8 * i));
        agMemoryStream in(bytes);
        EXPECT_EQ(ag_read(in.handle()), nullptr) << flag;
    }

    // The edge count keeps its low 16 bits.
    {
        agMemoryStream out;
        ASSERT_EQ(ag_write(a, out.handle()), 0);
        std::vector<std::uint8_t> bytes = out.bytes();
        // The count is the last four bytes, 0, 0, 0, 1. Setting the second makes it 65537, whose
        // low 16 bits are 1.
        bytes.at(bytes.size() - 3) = 1;  // 0x00010001
        agMemoryStream in(bytes);
        auto* v = static_cast<ag_meshvertex*>(ag_read(in.handle()));
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->edgecnt, 1u);
        ag_delete(&v);
    }

    // The mesh itself has no stream form.
    agMemoryStream out;
    EXPECT_EQ(ag_get_class_record(AG_MESH_ID)->write(b.mesh(), out.handle()), -1);
    EXPECT_EQ(ag_get_class_record(AG_MESH_ID)->read(out.handle(), b.mesh()), -1);
    EXPECT_EQ(ag_write(b.mesh(), out.handle()), -1);

    ag_delete(&face);
    ag_mesh* mesh = b.release();
    ag_delete(&mesh);
}

// The prints of the elements, labels in place of addresses where there are.
TEST_F(agMeshElements, PrintForms)
{
    UnitFace unit;
    int label = 0;
    for (ag_meshvertex* v : unit.b.vertices())
        v->label = ++label;
    // Edges 10, 11 and 12 run C0 to C1, C1 to C2 and C2 to C0.
    for (int k = 0; k < 3; ++k)
        unit.face->edge[k]->label = 10 + k;
    unit.face->label = 7;
    ag_meshedge* e0 = unit.face->edge[0];
    e0->at_end1 = 2;
    std::string text;
    {
        agPrintCapture capture;
        ag_print(unit.face, 1);
        ag_print(e0, 1);
        ag_print(unit.face->edge[0]->vertex[0], 1);
        text = capture.text();
    }
    // In the face's list a plus marks an edge that runs with the loop. In a vertex's list the sign
    // tells which end meets it: edge 10 leaves C0 and shows a minus, edge 12 arrives there and
    // shows a plus. Each line is searched for in the whole text, so their order is not tested.
    for (const char* line : {"face label      7:  pointer: ", "  { +e10 +e11 +e12 }\n", "edge label:     10  pointer: ",
                             "  v1  to  v2\n", "  at_end1 = 2: (end of one parameter object)\n",
                             "  1 faces in edge's ->face[] array.\n", "    { +f7 }\n", "vertex label:      1  pointer: ",
                             "  coordinates:    [ 1 0 0 ]\n", "  2 edges in vertex's ->edge[] array\n",
                             "    { -e10 +e12 }\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

} // namespace
