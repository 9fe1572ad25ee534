/*
 * Tests how lines and half-lines in the (u, v) plane meet the boundary of a face. Loops of corner
 * points become boundaries or faces over the unit plane patch; rayCount adds up the half-line's
 * crossings edge by edge, and lineOf collects where a whole line u = const or v = const crosses
 * the boundary or runs along it. Results are held against hand-made tables, against closed forms
 * for seeded random polygons and circles, and finally against the iso-curves of a face with a
 * hole. Each test deletes the faces, boundaries and curves it builds.
 */
#include "agGeometry.h"
#include "agLibraryState.h"
#include "agLinks.h"
#include "agTopologyFixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace {

using agBoundaryRay = agLibraryTest;
using Loop = std::vector<std::array<double, 2>>;

// Counter-clockwise, as an outer boundary runs; the hole below runs the other way round.
const Loop kSquare = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
const Loop kHole = {{0.25, 0.25}, {0.25, 0.75}, {0.75, 0.75}, {0.75, 0.25}};  // clockwise

// A face on the unit plane patch with the given outer loop and holes.
ag_face* faceOf(const Loop& outer, const std::vector<Loop>& holes = {})
{
    ag_boundary* ob = agLoop(outer, 0);
    ag_boundary* last = ob;
    for (const Loop& hole : holes) {
        ag_boundary* b = agLoop(hole, 1);
        AGI_ring_insert(b, static_cast<ag_boundary*>(nullptr), last);
        // Moving last on links each hole next to the one before it, in the order given.
        last = b;
    }
    return ag_bld_face(nullptr, nullptr, nullptr, agUnitPlane(), 0, 0, ob);
}

std::vector<double> valuesOf(ag_cp_list* list)
{
    std::vector<double> v;
    // A null list counts as no values. The walk ends at cpn rather than at a null link, so cpn is
    // included and a list of one point works too.
    if (list)
        for (ag_cpoint* p = list->cp1; p; p = p == list->cpn ? nullptr : p->next)
            v.push_back(p->point[0]);
    return v;
}

// The half-line's count over the whole boundary: -1 on it.
int rayCount(ag_boundary* b, double u, double v)
{
    // Looks only at the edges of b, not at other boundaries in its ring. The half-line runs from
    // (u, v) towards larger v: a point above the square counts 0, one inside counts 1.
    int count = 0;
    ag_tedge* te = b->te0;
    do {
        // Reset for each edge, so a doubt is reported at the edge that raised it.
        int doubt = 0;
        const int c = ag_x_bnd_ray(te, &doubt, u, v);
        EXPECT_EQ(doubt, 0);
        if (c < 0)
            return -1;
        count += c;
        te = te->next;
    } while (te != b->te0);
    return count;
}

struct Lines
{
    // The free coordinate of the points found: crossings where the line passes through the
    // boundary, edges the ends of the stretches where it runs along a side.
    std::vector<double> crossings, edges;
};

Lines lineOf(ag_face* face, int across, double x)
{
    // With across = 0 the line is u = x and the values are v; with across = 1 it is v = x and the
    // values are u. So across indexes the fixed coordinate and 1 - across the free one.
    ag_cp_list* crossings = nullptr;
    ag_cp_list* edges = nullptr;
    int doubt = 0;
    const int r = across == 0 ? ag_x_bnd_rayu(face->ob, &crossings, &edges, &doubt, x)
                              : ag_x_bnd_rayv(face->ob, &crossings, &edges, &doubt, x);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(doubt, 0);
    Lines out{valuesOf(crossings), valuesOf(edges)};
    // The lists belong to the caller and are freed once their values are copied out.
    ag_delete(&crossings);
    ag_delete(&edges);
    return out;
}

void expectValues(const std::vector<double>& got, const std::vector<double>& expected, const std::string& what)
{
    // Has to be an ASSERT: on different sizes the loop below would read past the shorter vector.
    // It leaves only this helper, and the calling test goes on. The values are compared in order,
    // so expected must be ascending.
    ASSERT_EQ(got.size(), expected.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], expected[i], 1e-12) << what << " value " << i;
}

TEST_F(agBoundaryRay, HalfLinesCountCrossingsAndCorners)
{
    // Its corners lie at the middles of the unit square's sides, so a half-line can meet one
    // exactly. From (0.5, 0.25) it leaves through the corner (0.5, 1), where u passes on from
    // above 0.5 to below: one crossing. From (1, 0.2) it touches (1, 0.5), where u rises to 1 and
    // falls again: none.
    const Loop kDiamond = {{0.5, 0}, {1, 0.5}, {0.5, 1}, {0, 0.5}};
    const struct
    {
        const char* name;
        const Loop* loop;
        double u, v;
        int count;
    } cases[] = {
        {"inside the square", &kSquare, 0.5, 0.5, 1},
        {"on the square's top edge", &kSquare, 0.5, 1.0, -1},
        {"above the square", &kSquare, 0.5, 1.5, 0},
        {"on a corner", &kSquare, 1.0, 1.0, -1},
        {"through a corner passed straight", &kDiamond, 0.5, 0.25, 1},
        {"through a corner where the boundary turns back", &kDiamond, 1.0, 0.2, 0},
        {"below a corner at the left", &kDiamond, 0.0, 0.2, 0},
    };
    for (const auto& c : cases) {
        // Only the boundary is needed here; no face or surface is built.
        ag_boundary* b = agLoop(*c.loop, 0);
        EXPECT_EQ(rayCount(b, c.u, c.v), c.count) << c.name;
        ag_delete(&b);
    }
}

// Lines u = const and v = const give the same with the coordinates exchanged,
// except along a side of the boundary: there the turn rule depends on which
// way the boundary runs against the line, so the two families differ (a hole's
// side cuts the u line, the face's own sides give v lines a stretch).
TEST_F(agBoundaryRay, LinesAcrossTheSquareAndItsHole)
{
    const struct
    {
        const char* name;
        bool hole;
        double x;
        std::vector<double> crossings[2];   // of the u line, of the v line
        std::vector<double> edges;
    } cases[] = {
        {"through the middle", false, 0.5, {{0, 1}, {0, 1}}, {}},
        {"through the hole", true, 0.5, {{0, 0.25, 0.75, 1}, {0, 0.25, 0.75, 1}}, {}},
        {"beside the hole", true, 0.1, {{0, 1}, {0, 1}}, {}},
        {"along the near side", false, 0.0, {{}, {0, 1}}, {0, 1}},
        {"along the far side", false, 1.0, {{}, {0, 1}}, {0, 1}},
        {"along the hole's side", true, 0.25, {{0, 0.25, 0.75, 1}, {0, 1}}, {0.25, 0.75}},
        {"outside", false, 1.5, {{}, {}}, {}},
    };
    for (int across = 0; across < 2; ++across) {
        for (const auto& c : cases) {
            ag_face* face = c.hole ? faceOf(kSquare, {kHole}) : faceOf(kSquare);
            // For the line through the hole at 0.5, the values are read in pairs: inside the face
            // from 0 to 0.25, in the hole up to 0.75, inside again up to 1.
            const Lines got = lineOf(face, across, c.x);
            const std::string what = std::string(c.name) + (across ? " (v line)" : " (u line)");
            expectValues(got.crossings, c.crossings[across], what + " crossings");
            expectValues(got.edges, c.edges, what + " edges");
            ag_delete(&face);
        }
    }
}

// Every value is clamped into the surface's range, also those after one that
// is exactly 0.0.
TEST_F(agBoundaryRay, ValuesAfterAZeroAreClampedToo)
{
    // The top side lies 0.000001 above the patch's range, far more than the 1e-12 allowed. The
    // line u = 0.5 meets the boundary at exactly 0 first and then at 1.000001, which must come
    // back as 1.
    ag_face* face = faceOf({{0, 0}, {1, 0}, {1, 1.000001}, {0, 1.000001}});
    expectValues(lineOf(face, 0, 0.5).crossings, {0, 1}, "u = 0.5");
    ag_delete(&face);
}

// Seeded random convex polygons: each line's crossings against the closed
// form, and the half-line parity of random points against a point-in-polygon
// test written here.
TEST_F(agBoundaryRay, RandomConvexPolygonsMatchClosedForms)
{
    // A fixed seed gives the same polygons on every run, so a failure can be repeated.
    std::mt19937 rng(90);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int k = 0; k < 20; ++k) {
        // Runs through 3 to 8 corners.
        const int n = 3 + k % 6;
        Loop loop;
        for (int i = 0; i < n; ++i) {
            // Each corner stays between 0.2 and 0.8 of its own sector, so the angles rise with i
            // and the loop runs counter-clockwise. Neighbours are at least 0.4 of a sector apart:
            // 36 degrees for n = 4.
            const double a = 2 * M_PI * (i + 0.2 + 0.6 * unit(rng)) / n;
            // The radius stays below 0.45 about (0.5, 0.5), which keeps the polygon inside the
            // unit patch, so clamping cannot change a value.
            const double r = 0.2 + 0.25 * unit(rng);
            loop.push_back({0.5 + r * std::cos(a), 0.5 + r * std::sin(a)});
        }
        ag_face* face = faceOf(loop);
        for (int across = 0; across < 2; ++across) {
            for (int j = 0; j < 10; ++j) {
                const double x = unit(rng);
                std::vector<double> expected;
                for (int i = 0; i < n; ++i) {
                    const auto& p = loop[i];
                    const auto& q = loop[(i + 1) % n];
                    // Negative only when the side's ends lie strictly on opposite sides of the
                    // line, so the division below never has a zero divisor.
                    if ((p[across] - x) * (q[across] - x) < 0) {
                        // For a side from (0.2, 0.4) to (0.6, 0.8) and the line u = 0.3, s is 0.25
                        // and the value is 0.4 + 0.25 * 0.4 = 0.5.
                        const double s = (x - p[across]) / (q[across] - p[across]);
                        expected.push_back(p[1 - across] + s * (q[1 - across] - p[1 - across]));
                    }
                }
                // The sides are visited around the loop, while the lists are expected in ascending
                // order. A line that misses the polygon leaves expected empty.
                std::sort(expected.begin(), expected.end());
                expectValues(lineOf(face, across, x).crossings, expected, "polygon " + std::to_string(k));
            }
        }
        for (int j = 0; j < 20; ++j) {
            const double u = unit(rng), v = unit(rng);
            bool inside = false;
            for (int i = 0; i < n; ++i) {
                const auto& p = loop[i];
                const auto& q = loop[(i + 1) % n];
                // Counts sides above the point. The test with > on both ends gives a shared corner
                // to just one of two sides that pass it, and skips sides of constant u, for which
                // the slope would divide by zero.
                if ((p[0] > u) != (q[0] > u) && v < p[1] + (u - p[0]) / (q[0] - p[0]) * (q[1] - p[1]))
                    inside = !inside;
            }
            EXPECT_EQ(rayCount(face->ob, u, v) % 2 == 1, inside) << "polygon " << k << " at " << u << ", " << v;
        }
        ag_delete(&face);
    }
}

// A circle of four rational quarter arcs about (0.5, 0.5): the crossings of
// lines u = const and v = const against the closed form.
TEST_F(agBoundaryRay, CirclesOfRationalArcsMatchClosedForms)
{
    std::mt19937 rng(91);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int k = 0; k < 5; ++k) {
        const double r = 0.1 + 0.35 * unit(rng);
        const double s = r * std::sqrt(0.5);
        // Eight points on the circle, 45 degrees apart: even entries are the ends of the quarter
        // arcs, odd ones the points half way along them.
        const double P[8][2] = {{r, 0}, {s, s}, {0, r}, {-s, s}, {-r, 0}, {-s, -s}, {0, -r}, {s, -s}};
        ag_curve* pedge = ag_bld_crv(2);
        for (int q = 0; q < 4; ++q) {
            double A[2], B[2], C[2];
            for (int i = 0; i < 2; ++i) {
                A[i] = 0.5 + P[2 * q][i];
                B[i] = 0.5 + P[2 * q + 1][i];
                // The remainder closes the circle: the fourth arc ends at entry 0 again.
                C[i] = 0.5 + P[(2 * q + 2) % 8][i];
            }
            int code = 0;
            // The arcs are appended in order to one curve, so the whole boundary is a single edge
            // made of four splines.
            ag_crv_app_bs(pedge, ag_bs_carc_3pt(A, B, C, 2, &code));
        }
        ag_tedge* te = ag_bld_te(nullptr, nullptr, nullptr, nullptr, 0, -1, 0.0, 0.0, 1, pedge, nullptr);
        ag_boundary* b = ag_bld_bnd(nullptr, nullptr, nullptr, 0, te);
        ag_face* face = ag_bld_face(nullptr, nullptr, nullptr, agUnitPlane(), 0, 0, b);
        for (int across = 0; across < 2; ++across) {
            for (int j = 0; j < 10; ++j) {
                // The factor 0.999 keeps the line off the tangent position, where the two
                // crossings would merge.
                const double x = 0.5 + r * (2 * unit(rng) - 1) * 0.999;
                // Half the chord: for r = 0.25 and x = 0.65, h is the root of 0.0625 - 0.0225,
                // which is 0.2, and the crossings are 0.3 and 0.7.
                const double h = std::sqrt(r * r - (x - 0.5) * (x - 0.5));
                expectValues(lineOf(face, across, x).crossings, {0.5 - h, 0.5 + h},
                             "circle " + std::to_string(k));
            }
        }
        // Half way out to the right the circle's top is at 0.5 + 0.866 r, so the point at height
        // 0.5 + r lies above it and its half-line meets nothing.
        const double u = 0.5 + 0.5 * r, v = 0.5;
        EXPECT_EQ(rayCount(b, u, v), 1) << "inside circle " << k;
        EXPECT_EQ(rayCount(b, u, 0.5 + r), 0) << "above circle " << k;
        ag_delete(&face);
    }
}

// The face's iso-curves keep the pieces of the line inside the face: on the
// square with a hole, the line through the hole gives two pieces on the
// surface S(u, v) = (u, v, 0).
TEST_F(agBoundaryRay, IsoCurvesOfAFaceWithAHole)
{
    ag_face* face = faceOf(kSquare, {kHole});
    for (int across = 0; across < 2; ++across) {
        int err = 0;
        ag_curve* crv =
            across == 0 ? ag_crv_uface(face->srf, face, &err, 0.5) : ag_crv_vface(face->srf, face, &err, 0.5);
        ASSERT_NE(crv, nullptr) << across;
        EXPECT_EQ(err, 0);
        // One spline for each piece inside the face; the hole from 0.25 to 0.75 separates them.
        ASSERT_EQ(crv->nbs, 2) << across;
        const double ends[2][2] = {{0, 0.25}, {0.75, 1}};
        ag_spline* bs = crv->bs0;
        for (int k = 0; k < 2; ++k, bs = bs->next) {
            for (int e = 0; e < 2; ++e) {
                double P[3];
                // Evaluates at the parameters of the first and last node, the two ends of the
                // piece.
                ASSERT_EQ(ag_eval_bs_0(bs, P, e == 0 ? *bs->node0->t : *bs->noden->t), 0);
                // Since S(u, v) = (u, v, 0), the point's coordinates are its parameters: the one
                // numbered across is fixed, the other must be an end of the piece.
                EXPECT_NEAR(P[across], 0.5, 1e-12);
                EXPECT_NEAR(P[1 - across], ends[k][e], 1e-12);
                EXPECT_NEAR(P[2], 0.0, 1e-12);
            }
        }
        ag_delete(&crv);
    }
    int err = 0;
    // The line lies outside the unit patch, so no piece is left and the result is null.
    EXPECT_EQ(ag_crv_uface(face->srf, face, &err, 1.5), nullptr) << "a line that misses the face";
    ag_delete(&face);
}

} // namespace
