// Seeded mutations of streams the library wrote, read back through every reader
// of geometry from bytes: no crash, no hang, and each result either null or an
// object that passes its check, with memory bounded by the stream's length and
// all of it given back.  Tangent continuity is a property of the shape, not of
// the stream, so kinks are allowed.  Runs for a time budget (DEVURO_GEOMETRY_FUZZ_SECONDS,
// 1 s by default; longer by hand) from a fixed seed (DEVURO_GEOMETRY_FUZZ_SEED).
// Later readers add their streams to the seeds: splines, curves and curve
// lists among them.  The streams of mesh elements, tessellation meshes,
// triangular patches and plates are also read as one another's: their class
// names are swapped.  A mesh element's stream leaves its links for its mesh to
// fill, and a plate's its values for its check to judge, so those need not pass
// their checks.

#include "agCountingHooks.h"
#include "agEditSupport.h"
#include "agGeometry.h"
#include "agTestSeams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <random>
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
    return result;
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
    const std::vector<Bytes> meshes = meshSeeds();
    const Bytes box = boxSeed();
    std::mt19937 random(seed());
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(budgetSeconds());
    long runs = 0, objects = 0, meshesRead = 0;
    while (std::chrono::steady_clock::now() < end || runs < 1000) {
        const unsigned kind = random() % 8;
        const bool boxes = kind == 0;
        const bool mesh = kind == 1;
        Bytes input;
        if (mesh) {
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
                const int check = ag_check(ob);
                ag__dont_allow_kinks();
                if (mesh) {
                    ++meshesRead;
                    ASSERT_GE(check, 0) << "run " << runs;
                    agPrintCapture quiet;
                    ASSERT_GE(ag_print(ob, 2), -1) << "run " << runs;
                } else {
                    ASSERT_EQ(check, 0) << "run " << runs;
                }
                ag_delete(&ob);
            }
        }
        // A mesh vertex's edge array has room for its 16-bit count, whatever
        // the stream holds.
        const std::size_t vertexArray = mesh ? 65536 * sizeof(void*) : 0;
        ASSERT_LE(taken, 16 * input.size() + 256 + vertexArray) << "run " << runs;
        ASSERT_EQ(hooks.outstanding(), 0) << "run " << runs;
        ASSERT_TRUE(hooks.sizesMatched()) << "run " << runs;
        ++runs;
    }
    EXPECT_GT(objects, 0) << "some mutations still read";
    EXPECT_GT(meshesRead, 0) << "mesh classes among them";
    RecordProperty("runs", int(runs));
}

} // namespace
