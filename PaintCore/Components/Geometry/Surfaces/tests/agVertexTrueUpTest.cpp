// Making edge ends meet at a vertex: a closed fan of three faces around a
// corner whose three edges start 1e-4 apart, and the stars that cannot be
// gathered.

#include "agGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// Three faces around a corner, each a ring of two trimming edges: in[i] ends
// at the corner and out[i] starts there.  out[i] holds the edge curve along
// axis i and in[i + 1] is its twin, running against it without a curve of its
// own.  No faces or surfaces: the tolerances have nothing to grow by.
struct Corner
{
    explicit Corner(const std::array<std::array<double, 3>, 3>& starts)
    {
        for (int i = 0; i < 3; ++i) {
            double far[3] = {0, 0, 0};
            far[i] = 1;
            out[i] = ag_bld_te(nullptr, nullptr, nullptr, ag_crv_line_2pt(starts[std::size_t(i)].data(), far, 3), 0,
                               -1, 1e-3, 1e-3, 1, nullptr, nullptr);
            in[i] = ag_bld_te(nullptr, nullptr, nullptr, nullptr, 1, -1, 1e-3, 1e-3, 1, nullptr, nullptr);
        }
        for (int i = 0; i < 3; ++i) {
            in[i]->next = in[i]->prev = out[i];
            out[i]->next = out[i]->prev = in[i];
            out[i]->twin = in[(i + 1) % 3];
            in[(i + 1) % 3]->twin = out[i];
        }
    }
    ~Corner()
    {
        for (ag_tedge* te : {in[0], in[1], in[2], out[0], out[1], out[2]}) {
            te->next = te->prev = te;
            te->twin = nullptr;
        }
        for (ag_tedge*& te : in)
            ag_db_te(&te);
        for (ag_tedge*& te : out)
            ag_db_te(&te);
    }
    Corner(const Corner&) = delete;
    Corner& operator=(const Corner&) = delete;

    std::array<double, 3> start(int i) const
    {
        double range[2];
        std::array<double, 3> P{};
        EXPECT_EQ(ag_domain(out[i]->edge, range), 0);
        EXPECT_GE(ag_eval1_0(out[i]->edge, P.data(), range[0]), 0);
        return P;
    }

    ag_tedge* in[3] = {};
    ag_tedge* out[3] = {};
};

TEST(agVertexTrueUp, ThreeEndsMoveOntoTheirMean)
{
    // The third edge starts below the corner, so it is cut back to it; the
    // others reach out to it.
    const std::array<std::array<double, 3>, 3> starts = {{{1e-4, 0, 0}, {0, 1e-4, 0}, {0, 0, -1e-4}}};
    const double mean[3] = {1e-4 / 3, 1e-4 / 3, -1e-4 / 3};
    for (int from = 0; from < 3; ++from) {
        SCOPED_TRACE(testing::Message() << "from edge " << from);
        Corner c(starts);
        std::vector<double> lengths;
        for (int i = 0; i < 3; ++i) {
            double range[2];
            ASSERT_EQ(ag_domain(c.out[i]->edge, range), 0);
            lengths.push_back(range[1]);
        }
        // The six ends of the three shared edges; from either side of an edge.
        EXPECT_EQ(rma_true_up_vertex(from % 2 ? c.out[from] : c.in[(from + 1) % 3], from % 2 ? -1 : 1), 6);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(testing::Message() << "edge " << i);
            const std::array<double, 3> P = c.start(i);
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(P[std::size_t(k)], mean[k], 1e-15);
            double range[2], far[3];
            ASSERT_EQ(ag_domain(c.out[i]->edge, range), 0);
            EXPECT_EQ(range[0], 0.0);
            EXPECT_NEAR(range[1], lengths[std::size_t(i)], 1e-15) << "the old domain";
            ASSERT_GE(ag_eval1_0(c.out[i]->edge, far, range[1]), 0);
            EXPECT_NEAR(far[i], 1.0, 1e-15);
            EXPECT_EQ(c.in[(i + 1) % 3]->edge, nullptr);
            EXPECT_EQ(c.out[i]->e_tol, 1e-3);
        }
    }
}

// One face over the plane z = 0 (S(u, v) = (u, v, 0)) whose boundary has two
// trimming edges: a along (0, 0, 0) to (1, 0, 0), then b from (1, 0, d) up to
// (1, 1, 0), their pedges on the surface's sides.  The vertex leaves the
// surface, so the pedges' ends miss the curves' ends by its height.
struct Face
{
    Face(double d, double aTol, double aPeTol, double bTol, double bPeTol)
    {
        srf = ag_bld_srf_Bez(3, AG_BEZIER, 1, 1, 0, 0, 0, 0);
        const double corners[4][3] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}};
        ag_snode* n[4] = {srf->node0, srf->node0->vnext, srf->node0->unext, srf->node0->unext->vnext};
        for (int k = 0; k < 4; ++k)
            std::copy(corners[k], corners[k] + 3, n[k]->Pw);
        const double a0[3] = {0, 0, 0}, a1[3] = {1, 0, 0}, b0[3] = {1, 0, d}, b1[3] = {1, 1, 0};
        const double pa0[2] = {0, 0}, pa1[2] = {1, 0}, pb1[2] = {1, 1};
        a = ag_bld_te(nullptr, nullptr, nullptr, ag_crv_line_2pt(a0, a1, 3), 0, -1, aTol, aPeTol, 1,
                      ag_crv_line_2pt(pa0, pa1, 2), nullptr);
        b = ag_bld_te(nullptr, nullptr, nullptr, ag_crv_line_2pt(b0, b1, 3), 0, -1, bTol, bPeTol, 1,
                      ag_crv_line_2pt(pa1, pb1, 2), nullptr);
        a->next = a->prev = b;
        b->next = b->prev = a;
        ag_boundary* boundary = ag_bld_bnd(nullptr, nullptr, nullptr, 0, a);
        a->owner = b->owner = boundary;
        face = ag_bld_face(nullptr, nullptr, nullptr, srf, 0, 0, boundary);
        boundary->owner = face;
    }
    ~Face() { ag_delete(&face); }
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    ag_surface* srf = nullptr;
    ag_tedge* a = nullptr;
    ag_tedge* b = nullptr;
    ag_face* face = nullptr;
};

TEST(agVertexTrueUp, WeightsAndGrowingTolerances)
{
    const double d = 1e-4;
    struct Case
    {
        const char* name;
        double aTol, aPeTol, bTol, bPeTol;
        double height;         // of the vertex
        double aTolAfter, aPeTolAfter, bTolAfter, bPeTolAfter;
    };
    // Equal tolerances give the plain mean, d / 2 up; a's tolerance ten times
    // the limit of 1e-6 weighs its end 0.1, so the vertex is d / 1.1 up.  A
    // gap J grows a tolerance that is not above the pedge's to 0.525 J (and the
    // pedge's with it), and one above it to 1.0625 J.
    const double J1 = d / 2, J2 = d / 1.1;
    const Case cases[] = {
        {"equal tolerances", 1e-6, 1e-6, 1e-6, 1e-6, d / 2, 0.525 * J1, 0.525 * J1, 0.525 * J1, 0.525 * J1},
        {"a weighted down", 1e-5, 0, 1e-6, 1e-6, d / 1.1, 1.0625 * J2, 0, 0.525 * J2, 0.525 * J2},
        {"gaps within the tolerances", 1e-3, 1e-3, 1e-3, 1e-3, d / 2, 1e-3, 1e-3, 1e-3, 1e-3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Face f(d, c.aTol, c.aPeTol, c.bTol, c.bPeTol);
        EXPECT_EQ(rma_true_up_vertex(f.a, 1), 2);
        double range[2], P[3], Q[3];
        ASSERT_EQ(ag_domain(f.a->edge, range), 0);
        ASSERT_GE(ag_eval1_0(f.a->edge, P, range[1]), 0);
        ASSERT_EQ(ag_domain(f.b->edge, range), 0);
        ASSERT_GE(ag_eval1_0(f.b->edge, Q, range[0]), 0);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(P[k], Q[k]) << "one vertex";
        EXPECT_NEAR(P[0], 1.0, 1e-15);
        EXPECT_NEAR(P[1], 0.0, 1e-15);
        EXPECT_NEAR(P[2], c.height, 1e-15);
        EXPECT_NEAR(f.a->e_tol, c.aTolAfter, 1e-15);
        EXPECT_NEAR(f.a->pe_tol, c.aPeTolAfter, 1e-15);
        EXPECT_NEAR(f.b->e_tol, c.bTolAfter, 1e-15);
        EXPECT_NEAR(f.b->pe_tol, c.bPeTolAfter, 1e-15);
    }
}

TEST(agVertexTrueUp, StarsThatCannotBeGathered)
{
    const std::array<std::array<double, 3>, 3> starts = {{{1e-4, 0, 0}, {0, 1e-4, 0}, {0, 0, 1e-4}}};
    struct Case
    {
        const char* name;
        void (*spoil)(Corner&);
    };
    const Case cases[] = {
        {"twins that are not each other's", [](Corner& c) { c.in[1]->twin = c.out[2]; }},
        {"both twins hold a curve",
         [](Corner& c) {
             const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
             c.in[1]->edge = ag_crv_line_2pt(a, b, 3);
         }},
        {"no neighbour", [](Corner& c) { c.in[2]->next = nullptr; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Corner c(starts);
        k.spoil(c);
        EXPECT_EQ(rma_true_up_vertex(c.out[0], -1), -1);
        for (int i = 0; i < 3; ++i) {
            const std::array<double, 3> P = c.start(i);
            for (int d = 0; d < 3; ++d)
                EXPECT_EQ(P[std::size_t(d)], starts[std::size_t(i)][std::size_t(d)]) << "unchanged";
        }
        c.in[2]->next = c.out[2];
    }
    EXPECT_EQ(rma_true_up_vertex(nullptr, -1), -1);
}

} // namespace
