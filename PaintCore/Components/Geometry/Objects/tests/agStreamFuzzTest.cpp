// Seeded mutations of streams the library wrote, read back through every reader
// of geometry from bytes: no crash, no hang, and each result either null or an
// object that passes its check, with memory bounded by the stream's length and
// all of it given back.  Tangent continuity is a property of the shape, not of
// the stream, so kinks are allowed.  Runs for a time budget (DEVURO_GEOMETRY_FUZZ_SECONDS,
// 1 s by default; longer by hand) from a fixed seed (DEVURO_GEOMETRY_FUZZ_SEED).
// Later readers add their streams to the seeds: splines, curves and curve
// lists, surfaces, span arrays and surface lists among them.  Compact splines
// and compact surfaces are also mutated where their payload begins: the flag
// takes other values and the nested object's class name is swapped for
// another's.  The streams of mesh elements, tessellation meshes, triangular
// patches and plates are also read as one another's: their class names are
// swapped.  A mesh element's stream leaves its links for its mesh to fill, and
// a plate's its values for its check to judge, so those need not pass their
// checks.

#include "agCountingHooks.h"
#include "agEditSupport.h"
#include "agGeometry.h"
#include "agLinks.h"
#include "agTestSeams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// A reader that asked for a huge block would show as a failed allocation here.
extern "C" const char* __asan_default_options()
{
    return "max_allocation_size_mb=64:allocator_may_return_null=1";
}
#endif

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes written(ag_ob* ob)
{
    agMemoryStream out;
    EXPECT_EQ(ag_write(ob, out.handle()), 0);
    Bytes bytes = out.bytes();
    ag_delete(&ob);
    return bytes;
}

// A surface of degrees mu by mv on clamped knots with seeded points (weights in
// [0.5, 2] when rational), periodic in u when asked; a double knot at u = 1
// for mu of 3.
ag_surface* seededSurface(int mu, int mv, int rat, bool periodic, unsigned seed)
{
    const int nu = 3, nv = 2;
    ag_surface* srf = ag_bld_srf(3, 0, mu, mv, nu, nv, rat, rat, periodic ? 2 : 0, 0);
    if (periodic) {
        ag_set_srf_sim_knu(srf);
    } else {
        ag_set_srf_sim_knu(srf);
        if (mu == 3)
            *srf->node0->unext->unext->u = 1.0 + 1e-11;  // joined below into the double knot 1
        AGI_joinKnotPointersInU(srf);
    }
    ag_set_srf_sim_knv(srf);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> coordinate(-1, 1), weight(0.5, 2);
    for (ag_snode* row = srf->node0; row; row = row->vnext)
        for (ag_snode* n = row; n; n = n->unext) {
            for (int c = 0; c < 3; ++c)
                n->Pw[c] = coordinate(random);
            if (rat)
                n->Pw[3] = weight(random);
        }
    return srf;
}

// Streams of every class that has a stream form: points with and without boxes,
// a point of dimension 0, flat and nested lists, an abstract object, point
// lists and a list of them.
std::vector<Bytes> seeds()
{
    std::vector<Bytes> result;
    result.push_back(written(agMakePoint({1, -2, 3}, true)));
    result.push_back(written(ag_create(AG_POINT_ID)));
    result.push_back(written(ag_create(AG_POB1_ID)));

    ag_list* flat = static_cast<ag_list*>(ag_create(AG_LIST_ID));
    for (int i = 0; i < 3; ++i)
        ag_add_link(flat, agMakePoint({double(i), 0.5}, i == 1), 1);
    result.push_back(written(flat));

    ag_list* nested = static_cast<ag_list*>(ag_create(AG_LIST_ID));
    ag_list* inner = static_cast<ag_list*>(ag_create(AG_LIST_ID));
    ag_add_link(inner, agMakePoint({4, 5, 6, 7}), 1);
    ag_add_link(inner, ag_create(AG_POINT_ID), 1);
    ag_add_link(nested, inner, 1);
    ag_add_link(nested, agMakePoint({8}, true), 1);
    ag_add_link(nested, ag_create(AG_LIST_ID), 1);
    result.push_back(written(nested));

    // Point lists, with and without their box, and a list of them.
    ag_cp_list* points = ag_bld_cpl(nullptr, nullptr, 3, 2);
    result.push_back(written(ag_copy(points)));
    ag_box(points);
    result.push_back(written(ag_copy(points)));
    ag_cpl_list* lists = static_cast<ag_cpl_list*>(ag_create(AG_CPL_LIST_ID));
    AGI_cpl_append(lists, points);
    AGI_cpl_append(lists, ag_bld_cpl(nullptr, nullptr, 1, 3));
    ag_box(lists);
    result.push_back(written(lists));

    // Splines polynomial, rational and homogeneous (a double knot among them,
    // one with its box), a curve of two splines and a list of curves.
    for (int rat : {0, 1, -1}) {
        agSplineData data = agClampedData(3, {0.3, 0.6, 0.6}, 2, rat != 0, unsigned(70 + rat));
        ag_spline* bs = agMakeSpline(data);
        if (rat == -1)
            ag_bs_to_hom(bs);
        if (rat == 1)
            ag_box(bs);
        result.push_back(written(bs));
    }
    ag_curve* crv = ag_crv_bs(agMakeSpline(agClampedData(2, {0.5}, 3, false, 80)));
    agSplineData second = agClampedData(2, {}, 3, false, 81);
    ag_spline* first = crv->bs0;
    std::copy(first->noden->next->Pw, first->noden->next->Pw + 3, second.points.begin());
    ag_crv_app_bs(crv, agMakeSpline(second));
    ag_box(crv);
    result.push_back(written(ag_copy(crv)));
    auto* curves = static_cast<ag_crvs_list*>(ag_create(AG_CRVS_LIST_ID));
    ag_crvl_app_crv(curves, crv);
    ag_crvl_app_crv(curves, ag_crv_bs(agMakeSpline(agClampedData(1, {0.5}, 2, false, 82))));
    result.push_back(written(curves));

    // Surfaces polynomial, rational and homogeneous, periodic in u, with a
    // double knot and a box; a span array with its box; a list of two surfaces.
    for (int rat : {0, 1, -1}) {
        ag_surface* srf = seededSurface(2 + (rat == 1), 2, rat, rat == 0, unsigned(90 + rat));
        if (rat == 1)
            ag_box(srf);
        result.push_back(written(srf));
    }
    ag_sp_array* array = ag_bld_sp_ary(3, 2, 2);
    for (ag_spnode* row = array->sp1; row; row = row->vnext)
        for (ag_spnode* n = row; n; n = n->unext)
            n->P[1] = n->P[0] = double(row == array->sp1) + 0.5;
    ag_box(array);
    result.push_back(written(array));
    auto* surfaces = static_cast<ag_srfs_list*>(ag_create(AG_SRFS_LIST_ID));
    AGI_srfs_append(surfaces, seededSurface(1, 1, 0, false, 95));
    AGI_srfs_append(surfaces, seededSurface(2, 1, 1, false, 96));
    result.push_back(written(surfaces));
    return result;
}

// A seed of a compact class: the stream and the length of its class name.
struct CompactSeed
{
    Bytes bytes;
    std::size_t nameLength;
};

CompactSeed compactSeed(ag_ob* ob)
{
    const std::size_t length = std::strlen(ag_name(unsigned(ob->id)));
    return {written(ob), length};
}

// Compact splines and compact surfaces without and with their compact form,
// polynomial, rational and homogeneous (the last read back as a polynomial of
// one more coordinate).  Each is evaluated once, so that the evaluation pools
// register their clean-up before anything is counted.
std::vector<CompactSeed> compactSeeds()
{
    std::vector<CompactSeed> result;
    result.push_back(compactSeed(ag_create(AG_COMPACT_SPLINE_ID)));
    result.push_back(compactSeed(ag_create(AG_COMPACT_SURFACE_ID)));
    for (int rat : {0, 1, -1}) {
        ag_spline* bs = agMakeSpline(agClampedData(3, {0.4, 0.4, 0.7}, 2, rat != 0, unsigned(90 + rat)));
        if (rat == -1)
            ag_bs_to_hom(bs);
        auto* ob = static_cast<ag_compact_spline*>(ag_create(AG_COMPACT_SPLINE_ID));
        ob->compact = new qoAG::agCompactSpline(bs);
        ag_delete(&bs);
        if (rat == 1)
            ag_box(ob);
        double P[3];
        EXPECT_EQ(ag_eval1_0(ob, P, 0.5), 0);
        result.push_back(compactSeed(ob));

        ag_surface* srf = seededSurface(2 + (rat == 1), 2, rat, rat == 0, unsigned(100 + rat));
        auto* surface = static_cast<ag_compact_surface*>(ag_create(AG_COMPACT_SURFACE_ID));
        surface->compact = new qoAG::agCompactSurface(srf);
        ag_delete(&srf);
        if (rat == 1)
            ag_box(surface);
        double Q[4];
        EXPECT_EQ(ag_eval2_0(surface, Q, 0.5, 0.5), 0);
        result.push_back(compactSeed(surface));
    }
    return result;
}

// The flag after the class name takes another value, or the nested object's
// class name (after the flag) becomes another class's.
Bytes mutateCompact(const CompactSeed& seed, std::mt19937& random)
{
    Bytes bytes = seed.bytes;
    const std::size_t flagAt = seed.nameLength + 1;
    const std::size_t nestedAt = flagAt + 4;
    if (bytes.size() < nestedAt)
        return bytes;
    if (random() % 2 == 0) {
        static const std::uint32_t kFlags[] = {0u, 1u, 2u, 0xffffffffu, 0x7fffffffu, 0x80000000u};
        const std::uint32_t v = kFlags[random() % 6];
        for (int i = 0; i < 4; ++i)
            bytes[flagAt + std::size_t(i)] = std::uint8_t(v >> (24 - 8 * i));
        return bytes;
    }
    static const char* const kNames[] = {"AG_POINT",   "AG_CURVE",   "AG_LIST",        "AG_COMPACT_SPLINE",
                                         "AG_COMPACT_SURFACE", "AG_SURFACE", "AG_SPLINE", "AG_SP_ARRAY",
                                         "AG_POB1",    "AG_NO_SUCH_CLASS"};
    auto end = std::find(bytes.begin() + long(nestedAt), bytes.end(), std::uint8_t(0));
    if (end == bytes.end())
        return bytes;
    const char* name = kNames[random() % 10];
    bytes.erase(bytes.begin() + long(nestedAt), end);
    bytes.insert(bytes.begin() + long(nestedAt), name, name + std::strlen(name));
    return bytes;
}

const char* const kMeshClasses[] = {"AG_MESHVERTEX", "AG_MESHEDGE", "AG_MESHFACE",
                                    "AG_TSS_MESH",   "AG_TRIBEZIER", "AG_PLATE"};

// Streams of the mesh classes: vertices with and without edges, an edge with
// one tangent, a face, two triangles of a tessellation mesh, triangular
// patches plain and rational, and a plate of two boundaries.
std::vector<Bytes> meshSeeds()
{
    std::vector<Bytes> result;
    auto* vertex = static_cast<ag_meshvertex*>(ag_create(AG_MESHVERTEX_ID));
    vertex->coordinates[1] = 2.5;
    vertex->label = 3;
    result.push_back(written(ag_copy(vertex)));
    vertex->edgecnt = 2;
    vertex->edge = static_cast<ag_meshedge**>(static_cast<void*>(AGI_adjacency_new(2, AG_VERTEX_EDGE_CHUNK)));
    result.push_back(written(vertex));
    auto* edge = static_cast<ag_meshedge*>(ag_create(AG_MESHEDGE_ID));
    edge->tangent1 = 1;
    edge->tangent[1][2] = -1;
    result.push_back(written(edge));
    result.push_back(written(ag_create(AG_MESHFACE_ID)));

    ag_tss_mesh* tss = ag_tss_fetch_mesh(4, 5, 6);
    ag_tss_vert* v[4];
    for (int i = 0; i < 4; ++i) {
        v[i] = ag_tss_fetch_vert(tss);
        v[i]->pos[0] = i;
        ag_tss_mesh_add_vert(tss, v[i]);
    }
    const int loops[2][3] = {{0, 1, 2}, {0, 2, 3}};
    ag_tss_edge* diagonal[2];
    for (int p = 0; p < 2; ++p) {
        ag_tss_poly* poly = ag_tss_fetch_poly(tss);
        poly->nedges = 3;
        ag_tss_edge* e[3];
        for (int k = 0; k < 3; ++k) {
            e[k] = ag_tss_fetch_edge(tss);
            e[k]->owner = poly;
            e[k]->start_vert = v[loops[p][k]];
            e[k]->end_vert = v[loops[p][(k + 1) % 3]];
            e[k]->ends[1].uv[0] = 0.5 * k;
            ag_tss_mesh_add_edge(tss, e[k]);
            e[k]->start_vert->first_edge = e[k];
        }
        for (int k = 0; k < 3; ++k) {
            e[k]->pnext = e[(k + 1) % 3];
            e[k]->pprev = e[(k + 2) % 3];
        }
        poly->edge0 = e[0];
        diagonal[p] = p == 0 ? e[2] : e[0];
        ag_tss_mesh_add_poly(tss, poly);
    }
    diagonal[0]->twin = diagonal[1];
    diagonal[1]->twin = diagonal[0];
    result.push_back(written(tss));

    for (unsigned rat : {0u, 1u}) {
        auto* tri = static_cast<ag_tribezier*>(ag_create(AG_TRIBEZIER_ID));
        tri->degree = 2;
        tri->dim = 3;
        tri->rat = rat;
        const int n = 6 * int(3 + rat);
        tri->P = ag_al_dbl(n);
        for (int i = 0; i < n; ++i)
            tri->P[i] = 1 + 0.25 * i;
        result.push_back(written(tri));
    }

    auto* plate = static_cast<ag_plate*>(ag_create(AG_PLATE_ID));
    plate->P10[0] = 2;
    plate->P01[1] = 3;
    plate->thickness = 1;
    plate->boundary_count = 2;
    plate->boundary = static_cast<ag_plate_boundary**>(ag_al_mem(2 * sizeof(ag_plate_boundary*)));
    const unsigned char kinds[2][3] = {{1, 1, 1}, {1, 2, 1}};
    const double points[2][8] = {{0, 0, 2, 0, 1, 2, 0, 0}, {0.5, 0.5, 1, 0.5, 1, 1, 1, 1}};
    for (int i = 0; i < 2; ++i) {
        auto* b = static_cast<ag_plate_boundary*>(ag_al_mem(sizeof(ag_plate_boundary)));
        b->n = 3;
        b->kinds = static_cast<unsigned char*>(ag_al_mem(3));
        std::copy(kinds[i], kinds[i] + 3, b->kinds);
        const int m = 2 * AGI_plate_boundary_points(b);
        b->points = ag_al_dbl(m);
        std::copy(points[i], points[i] + m, b->points);
        plate->boundary[i] = b;
    }
    result.push_back(written(plate));
    return result;
}

// The class name at the front becomes another mesh class's.
Bytes swapClassName(Bytes bytes, std::mt19937& random)
{
    auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t(0));
    const char* name = kMeshClasses[random() % 6];
    bytes.erase(bytes.begin(), end);
    bytes.insert(bytes.begin(), name, name + std::strlen(name));
    return bytes;
}

Bytes boxSeed()
{
    ag_mmbox* box = ag_bld_mmbox(3);
    for (int i = 0; i < 3; ++i) {
        box->min[i] = -i;
        box->max[i] = i * 2.5;
    }
    agMemoryStream out;
    ag_box_write(box, 3, out.handle());
    ag_db_mmbox(&box, 3);
    return out.bytes();
}

// One mutation, chosen by the generator.
Bytes mutate(Bytes bytes, std::mt19937& random)
{
    auto below = [&](std::size_t n) { return n ? std::size_t(random() % n) : 0; };
    const int rounds = 1 + int(random() % 3);
    for (int round = 0; round < rounds && !bytes.empty(); ++round) {
        const std::size_t at = below(bytes.size());
        switch (random() % 6) {
        case 0:
            bytes[at] ^= std::uint8_t(1u << (random() % 8));
            break;
        case 1:
            bytes[at] = random() % 2 ? 0x00 : 0xff;
            break;
        case 2: {
            // A boundary of the 32-bit range written over four bytes.
            static const std::uint32_t kEdges[] = {0x7fffffffu, 0x80000000u, 0x7ffffffeu, 0x80000001u,
                                                   0xffffffffu, 0x00400000u, 0x00400001u, 25u};
            const std::uint32_t v = kEdges[random() % 8];
            for (int i = 0; i < 4 && at + i < bytes.size(); ++i)
                bytes[at + i] = std::uint8_t(v >> (24 - 8 * i));
            break;
        }
        case 3:
            bytes.resize(at);
            break;
        case 4: {
            const std::size_t length = 1 + below(std::min<std::size_t>(16, bytes.size() - at));
            Bytes copy(bytes.begin() + at, bytes.begin() + at + length);
            bytes.insert(bytes.begin() + below(bytes.size() + 1), copy.begin(), copy.end());
            break;
        }
        default: {
            const std::size_t length = 1 + below(std::min<std::size_t>(16, bytes.size() - at));
            bytes.erase(bytes.begin() + at, bytes.begin() + at + length);
            break;
        }
        }
    }
    return bytes;
}

const char* const kTopologyClasses[] = {"AG_TEDGE", "AG_BOUNDARY", "AG_FACE", "AG_SHELL", "AG_PART", "AG_ASSEMBLY"};

bool isTopology(const char* name)
{
    return std::find_if(std::begin(kTopologyClasses), std::end(kTopologyClasses), [&](const char* topology) {
               return std::strcmp(topology, name) == 0;
           }) != std::end(kTopologyClasses);
}

// A face over the plane patch (x0 + u, v, 0) on the unit square.
ag_face* planeFace(double x0)
{
    ag_surface* srf = ag_bld_srf_Bez(3, 0, 1, 1, 0, 0, 0, 0);
    const double corners[4][3] = {{x0, 0, 0}, {x0 + 1, 0, 0}, {x0, 1, 0}, {x0 + 1, 1, 0}};
    int k = 0;
    for (ag_snode* row = srf->node0; row; row = row->vnext)
        for (ag_snode* n = row; n && k < 4; n = n->unext, ++k)
            std::copy(corners[k], corners[k] + 3, n->Pw);
    return ag_bld_face(nullptr, nullptr, nullptr, srf, 0, 0, ag_bld_srf_bnd(srf, 1));
}

// Streams of the topology: a trimming edge, a boundary, a face with a twin
// pair inside it, and an assembly of one part holding a shell of two faces
// sewn along x = 1 (its faces' twins in the shell's table).
std::vector<Bytes> topologySeeds()
{
    std::vector<Bytes> result;
    ag_face* a = planeFace(0);
    ag_face* b = planeFace(1);
    ag_tedge* ta = a->ob->te0->next;
    ag_tedge* tb = b->ob->te0->prev;
    ag_delete(&tb->edge);
    ta->twin = tb;
    tb->twin = ta;
    tb->revedge = 1;
    {
        agMemoryStream out;
        EXPECT_EQ(ag_write(ta, out.handle()), 0);
        result.push_back(out.bytes());
        agMemoryStream boundary;
        EXPECT_EQ(ag_write(a->ob, boundary.handle()), 0);
        result.push_back(boundary.bytes());
    }
    ag_face* single = planeFace(0);
    ag_tedge* left = single->ob->te0->prev;
    ag_delete(&left->edge);
    single->ob->te0->next->twin = left;
    left->twin = single->ob->te0->next;
    result.push_back(written(single));
    AGI_ring_insert(b, static_cast<ag_face*>(nullptr), a);
    ag_shell* shell = ag_bld_sh(nullptr, nullptr, nullptr, 0, a);
    auto* part = static_cast<ag_part*>(ag_create(AG_PART_ID));
    part->next = part->prev = part;
    part->oshell = shell;
    shell->owner = part;
    auto* assembly = static_cast<ag_assembly*>(ag_create(AG_ASSEMBLY_ID));
    assembly->part0 = part;
    part->owner = assembly;
    ag_box(assembly);
    result.push_back(written(assembly));
    return result;
}

// One nested class name of the topology becomes another's.
Bytes swapNestedName(Bytes bytes, std::mt19937& random)
{
    std::vector<std::size_t> starts;
    for (std::size_t i = 1; i < bytes.size(); ++i)
        for (const char* name : kTopologyClasses) {
            const std::size_t n = std::strlen(name) + 1;
            if (i + n <= bytes.size() && std::memcmp(&bytes[i], name, n) == 0 && bytes[i - 1] != '_')
                starts.push_back(i);
        }
    if (starts.empty())
        return bytes;
    const std::size_t at = starts[random() % starts.size()];
    const std::size_t length = std::strlen(reinterpret_cast<const char*>(&bytes[at]));
    const char* name = kTopologyClasses[random() % 6];
    bytes.erase(bytes.begin() + at, bytes.begin() + at + length);
    bytes.insert(bytes.begin() + at, name, name + std::strlen(name));
    return bytes;
}

// Whether an object read passes its check.  A surface's shape (the codes 50 to
// 55: coincident points, its type, tangent continuity) is what a changed value
// makes of it, not a fault of the stream, so those codes pass as kinks do; a
// surface list whose members fail only so fails with 6.
bool shapeOnly(ag_ob* srf)
{
    const int code = ag_check(srf);
    return code == 0 || (code >= 50 && code <= 55);
}

bool soundAsRead(ag_ob* ob)
{
    const char* name = ag_name(unsigned(ob->id));
    if (std::find_if(std::begin(kMeshClasses), std::end(kMeshClasses),
                     [&](const char* mesh) { return std::strcmp(mesh, name) == 0; }) != std::end(kMeshClasses))
        return ag_check(ob) >= 0;
    // A changed value makes a topology that may fail its check, whose closest
    // points keep spans in the process's pools past the counting hooks: the
    // print and the copy walk all of it instead.
    if (isTopology(name))
        return true;
    if (ob->id == AG_SURFACE_ID)
        return shapeOnly(ob);
    const int code = ag_check(ob);
    if (code == 0 || ob->id != AG_SRFS_LIST_ID || code != 6)
        return code == 0;
    for (int k = 0; k < ag_count(ob); ++k)
        if (!shapeOnly(ag_index(ob, k)))
            return false;
    return true;
}

// The memory a read may take.  A stream of n bytes takes at most 16 n + 256
// bytes of records, points and tables, and a surface's net adds its nodes: at
// most one for every two bytes (a net holds at most four times as many nodes
// as control points, each point 8 bytes at least), 80 bytes each with its
// entry in the reader's list.
std::size_t bound(const Bytes& input)
{
    const std::string name(input.begin(), std::find(input.begin(), input.end(), std::uint8_t(0)));
    const bool net = name == "AG_SURFACE" || name == "AG_SRFS_LIST" || name == "AG_COMPACT_SURFACE";
    // A mesh vertex's edge array has room for its 16-bit count, whatever the
    // stream holds.
    const std::size_t vertexArray = name == "AG_MESHVERTEX" ? 65536 * sizeof(void*) : 0;
    return 16 * input.size() + 256 + (net ? 40 * input.size() : 0) + vertexArray;
}

double budgetSeconds()
{
    const char* value = std::getenv("DEVURO_GEOMETRY_FUZZ_SECONDS");
    return value ? std::atof(value) : 1.0;
}

unsigned seed()
{
    const char* value = std::getenv("DEVURO_GEOMETRY_FUZZ_SEED");
    return value ? unsigned(std::strtoul(value, nullptr, 10)) : 39u;
}

TEST(agStreamFuzz, MutatedStreamsReadSafely)
{
    const std::vector<Bytes> objectSeeds = seeds();
    const std::vector<CompactSeed> compacts = compactSeeds();
    const std::vector<Bytes> meshes = meshSeeds();
    const std::vector<Bytes> topology = topologySeeds();
    const Bytes box = boxSeed();
    std::mt19937 random(seed());
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(budgetSeconds());
    long runs = 0, objects = 0, splinesRead = 0, surfacesRead = 0, meshesRead = 0, topologyRead = 0;
    while (std::chrono::steady_clock::now() < end || runs < 1000) {
        const unsigned kind = random() % 8;
        const bool boxes = kind == 0;
        const bool mesh = kind == 2;
        const bool topologyKind = kind == 3;
        Bytes input;
        if (kind == 1) {
            const CompactSeed& compact = compacts[random() % compacts.size()];
            input = random() % 2 ? mutateCompact(compact, random) : mutate(mutateCompact(compact, random), random);
        } else if (topologyKind) {
            const Bytes& from = topology[random() % topology.size()];
            input = random() % 3 == 0 ? swapNestedName(from, random) : mutate(from, random);
        } else if (mesh) {
            const Bytes& from = meshes[random() % meshes.size()];
            input = random() % 3 == 0 ? swapClassName(from, random) : mutate(from, random);
        } else {
            input = mutate(boxes ? box : objectSeeds[random() % objectSeeds.size()], random);
        }
        agCountingHooks hooks;
        agMemoryStream in(input);
        // What reading took; the queries on the object read (its box kept,
        // evaluation scratch) come after.
        std::size_t taken = 0;
        if (boxes) {
            ag_mmbox* read = ag_box_read(in.handle());
            taken = hooks.bytesTaken();
            if (read) {
                // A box read whole begins with its count.
                const int n = input[0] << 24 | input[1] << 16 | input[2] << 8 | input[3];
                ASSERT_EQ(ag_box_check(read, n) == 0 || ag_box_check(read, n) == 6, true) << "run " << runs;
                ag_db_mmbox(&read, n);
            }
        } else {
            ag_ob* ob = ag_read(in.handle());
            taken = hooks.bytesTaken();
            if (ob) {
                ++objects;
                // A changed control value can put a kink at a multiple knot: a
                // sound spline all the same, so the check allows kinks; the
                // tangent-continuity query still runs on what was read.
                const int g1 = ag_q_G1(ob);
                ASSERT_TRUE(g1 == 0 || g1 == 1) << "run " << runs;
                ag__allow_kinks();
                const bool sound = soundAsRead(ob);
                const int code = isTopology(ag_name(unsigned(ob->id))) ? 0 : ag_check(ob);
                ag__dont_allow_kinks();
                ASSERT_TRUE(sound) << "run " << runs << ": " << ag_name(unsigned(ob->id)) << " check " << code;
                if (topologyKind && isTopology(ag_name(unsigned(ob->id)))) {
                    ++topologyRead;
                    agPrintCapture quiet;
                    ASSERT_GE(ag_print(ob, 3), -1) << "run " << runs;
                    ag_ob* copy = ag_copy(ob);
                    ASSERT_TRUE(!copy || ag_compare(copy, ob) == 0) << "run " << runs;
                    ag_delete(&copy);
                }

                // The mesh classes print whatever they were read as.
                if (mesh) {
                    ++meshesRead;
                    agPrintCapture quiet;
                    ASSERT_GE(ag_print(ob, 2), -1) << "run " << runs;
                }
                // A compact spline read whole evaluates across its domain.
                if (ob->id == AG_COMPACT_SPLINE_ID && static_cast<ag_compact_spline*>(ob)->compact) {
                    ++splinesRead;
                    double range[2], P[AG_MAX_DIM + 1], D[AG_MAX_DIM + 1];
                    ASSERT_EQ(ag_domain(ob, range), 0) << "run " << runs;
                    for (double t : {range[0], (range[0] + range[1]) / 2, range[1]})
                        ASSERT_EQ(ag_eval1_1(ob, P, D, t), 0) << "run " << runs;
                }
                // And a compact surface read whole over its domain.
                if (ob->id == AG_COMPACT_SURFACE_ID && static_cast<ag_compact_surface*>(ob)->compact) {
                    ++surfacesRead;
                    double range[4], P[4], Su[4], Sv[4];
                    ASSERT_EQ(ag_domain(ob, range), 0) << "run " << runs;
                    for (double u : {range[0], (range[0] + range[2]) / 2, range[2]})
                        for (double v : {range[1], range[3]})
                            ASSERT_EQ(ag_eval2_1(ob, P, Su, Sv, u, v), 0) << "run " << runs;
                }
                ag_delete(&ob);
            }
        }
        ASSERT_LE(taken, bound(input)) << "run " << runs;
        ASSERT_EQ(hooks.outstanding(), 0) << "run " << runs;
        ASSERT_TRUE(hooks.sizesMatched()) << "run " << runs;
        ++runs;
    }
    EXPECT_GT(objects, 0) << "some mutations still read";
    EXPECT_GT(splinesRead, 0) << "compact splines among them";
    EXPECT_GT(surfacesRead, 0) << "compact surfaces among them";
    EXPECT_GT(meshesRead, 0) << "mesh classes among them";
    EXPECT_GT(topologyRead, 0) << "topology among them";
    RecordProperty("runs", int(runs));
}

} // namespace
