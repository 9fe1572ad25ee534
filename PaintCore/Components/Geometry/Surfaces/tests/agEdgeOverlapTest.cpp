// The pieces of the edge overlap test: curves shrunk to a point, and the
// nearest pedge parameter across a seam and a collapsed side, against feet on
// straight pedges worked out by hand.

#include "agGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

template <typename T>
struct Owned
{
    explicit Owned(T* o) : ob(o) {}
    ~Owned() { ag_delete(&ob); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    T* ob;
};

ag_surface* patch(const std::vector<std::vector<std::vector<double>>>& p)
{
    ag_surface* srf = ag_bld_srf_Bez(3, AG_BEZIER, 2, 2, 0, 0, 0, 0);
    EXPECT_NE(srf, nullptr);
    ag_snode* column = srf->node0;
    for (std::size_t i = 0; i < 3; ++i, column = column->unext) {
        ag_snode* n = column;
        for (std::size_t j = 0; j < 3; ++j, n = n->vnext)
            for (std::size_t k = 0; k < 3; ++k)
                n->Pw[k] = p[i][j][k];
    }
    return srf;
}

// A band closed in u: its sides u = 0 and u = 1 are one line of space.
ag_surface* band()
{
    return patch({{{0, 0, 0}, {0, 0, 0.5}, {0, 0, 1}},
                  {{1, 2, 0}, {1, 2, 0.5}, {1, 2, 1}},
                  {{0, 0, 0}, {0, 0, 0.5}, {0, 0, 1}}});
}

// The same band opened: its sides apart.
ag_surface* openBand()
{
    return patch({{{0, 0, 0}, {0, 0, 0.5}, {0, 0, 1}},
                  {{1, 2, 0}, {1, 2, 0.5}, {1, 2, 1}},
                  {{2, 0, 0}, {2, 0, 0.5}, {2, 0, 1}}});
}

// A fan whose side v = 0 collapses to the origin.
ag_surface* fan()
{
    return patch({{{0, 0, 0}, {0, 0.5, 0}, {0, 1, 0}},
                  {{0, 0, 0}, {0.5, 0.5, 0}, {0.5, 1, 0}},
                  {{0, 0, 0}, {1, 0.5, 0}, {1, 1, 0}}});
}

TEST(agEdgeOverlap, CurvesThatAreAPoint)
{
    struct Case
    {
        const char* name;
        double a[3], b[3];
        int result;
    };
    // A segment is never shorter than the line builder's AG_tol_dist: 1e-6
    // is a point, 1e-4 is not.
    const Case cases[] = {
        {"a segment of 1e-6", {1, 2, 3}, {1, 2, 3 + 1e-6}, 1},
        {"a segment of 9e-6", {1, 2, 3}, {1 + 9e-6, 2, 3}, 1},
        {"a segment of 1e-4", {1, 2, 3}, {1, 2 + 1e-4, 3}, 0},
    };
    for (const Case& c : cases) {
        Owned<ag_curve> crv(ag_crv_line_2pt(c.a, c.b, 3));
        ASSERT_NE(crv.ob, nullptr) << c.name;
        EXPECT_EQ(rma_crv_is_point(crv.ob), c.result) << c.name;
    }
    // A closed curve whose ends meet is not a point: its middle is away.
    const double pts[] = {0, 0, 0, 1, 0, 0, 0, 0, 0};
    const double knots[] = {0, 0, 1, 1};
    int error = 0;
    Owned<ag_curve> loop(ag_crv_bs(ag_bs_array(2, 1, knots, 0, pts, 3, 0, &error)));
    ASSERT_NE(loop.ob, nullptr);
    EXPECT_EQ(rma_crv_is_point(loop.ob), 0);
    EXPECT_EQ(rma_crv_is_point(nullptr), -1);
}

TEST(agEdgeOverlap, NearestPedgeParameterAcrossSeams)
{
    // The pedge runs from (0.5, 0) to (1, 1), parametrised by length L.  From
    // (0, 0.5) its foot is at a fifth of it, 0.45 away (squared); from
    // (1, 0.5), the same point of the band, at three fifths, 0.05 away.
    const double L = std::sqrt(1.25);
    const double a[2] = {0.5, 0}, b[2] = {1, 1};
    Owned<ag_curve> pcrv(ag_crv_line_2pt(a, b, 2));
    ASSERT_NE(pcrv.ob, nullptr);
    Owned<ag_surface> closed(band()), open(openBand()), collapsed(fan());
    struct Case
    {
        std::string name;
        ag_surface* srf;
        double uv[2];
        double t;
    };
    // Feet on the line (0.5 + 0.5 s, s): from (x, y), s = (0.5 (x - 0.5) + y) / 1.25.
    auto foot = [&](double x, double y) { return L * (0.5 * (x - 0.5) + y) / 1.25; };
    const Case cases[] = {
        {"across the seam to u = 1", closed.ob, {0, 0.5}, foot(1, 0.5)},
        {"an open surface keeps its side", open.ob, {0, 0.5}, foot(0, 0.5)},
        {"already on the nearer side", closed.ob, {1, 0.5}, foot(1, 0.5)},
        {"inside, nothing to try", closed.ob, {0.6, 0.5}, foot(0.6, 0.5)},
        // On the fan's collapsed side every u is the origin: from (0, 0) the
        // pedge's nearest is its start, 0.25 away; from (1, 0), the same
        // point, its foot at a fifth, 0.2 away.
        {"along a collapsed side", collapsed.ob, {0.0, 0.0}, foot(1, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int err = 0;
        EXPECT_NEAR(rma_pcrv_clspt_seam(c.srf, pcrv.ob, c.uv, &err), c.t, 1e-9);
        EXPECT_EQ(err, 0);
    }
    int err = 0;
    const double uv[2] = {0.5, 0.5};
    EXPECT_EQ(rma_pcrv_clspt_seam(closed.ob, nullptr, uv, &err), 0.0);
    EXPECT_EQ(err, -1);
    err = 0;
    rma_pcrv_clspt_seam(nullptr, pcrv.ob, uv, &err);
    EXPECT_EQ(err, -1);
}

} // namespace
