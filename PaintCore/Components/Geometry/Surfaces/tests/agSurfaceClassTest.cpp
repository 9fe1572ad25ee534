// The surface class through the generic entries: the net's layout, size and
// deletion, span counts and knot values, the domain, display, the point test,
// the parameter position and the transforms.

#include "agCountingHooks.h"
#include "agGeometry.h"
#include "agSurfaceReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

// Counts n itself and every node after it, with d = 0 stepping along u and d = 1 along v. Nothing
// before n is seen, so a whole line is counted only from its first node. A null start gives 0.
int count(ag_snode* n, int d)
{
    int k = 0;
    for (; n; n = AGI_snode_next(n, d))
        ++k;
    return k;
}

TEST(agSurfaceClass, TheNetsLayout)
{
    // A bilinear single span: a 2 x 2 net, node0 at the corner, no knot-only nodes.
    ag_surface* bilinear = ag_bld_srf(3, 0, 1, 1, 1, 1, 0, 0, 0, 0);
    ASSERT_NE(bilinear, nullptr);
    EXPECT_EQ(AGI_getFirstSurfaceNode(bilinear), bilinear->node0);
    EXPECT_EQ(count(bilinear->node0, 0), 2);
    EXPECT_EQ(count(bilinear->node0, 1), 2);
    // noden is the far corner of the net: one step in each direction from node0 when the net is 2
    // x 2.
    EXPECT_EQ(bilinear->noden, bilinear->node0->unext->vnext);
    for (ag_snode* row = bilinear->node0; row; row = row->vnext)
        for (ag_snode* n = row; n; n = n->unext)
            EXPECT_NE(n->Pw, nullptr);
    ag_delete(&bilinear);

    // A bicubic of two u spans: 7 columns, the two left of node0 knots only.
    ag_surface* bicubic = ag_bld_srf(3, 0, 3, 3, 2, 1, 0, 0, 0, 0);
    ag_snode* corner = AGI_getFirstSurfaceNode(bicubic);
    // A line holds 2 * degree + spans - 1 nodes, one per knot: 2 * 3 + 2 - 1 = 7 along u and 2 * 3
    // + 1 - 1 = 6 along v.
    EXPECT_EQ(count(corner, 0), 7);
    EXPECT_EQ(count(corner, 1), 6);
    // node0 sits degree - 1 = 2 nodes in from the corner in both directions. The nodes before it
    // carry knots but no point, which leaves 5 x 4 points in this net.
    EXPECT_EQ(corner->unext->unext->vnext->vnext, bicubic->node0);
    int column = 0;
    // Backs up to the first column along node0's own row, because the corner's row has no points
    // at all and would not show where they begin.
    for (ag_snode* n = bicubic->node0->uprev->uprev; n; n = n->unext, ++column)
        EXPECT_EQ(n->Pw != nullptr, column >= 2) << "column " << column;
    ag_delete(&bicubic);
}

// The byte count of a net from its shape: the record; 56 bytes a node; 8 for
// each node at the start of a run of shared knots along its row (u) and column
// (v), counting every row's (column's) first node; the points; the box.
int expectedSize(const agSurfaceData& s, bool box)
{
    // Counts groups of equal neighbours, since nodes with the same knot share one stored double:
    // {0, 0, 1, 1, 2, 3, 3} gives 4. The comparison is exact, so nearly equal knots count apart.
    auto runs = [](const std::vector<double>& knots) {
        int r = 0;
        for (std::size_t k = 0; k < knots.size(); ++k)
            if (k == 0 || knots[k] != knots[k - 1])
                ++r;
        return r;
    };
    // These are node counts, one per knot. They exceed s.columns() and s.rows(), which count
    // points, once a degree is above 1.
    const int columns = int(s.u.size()), rows = int(s.v.size());
    // With u = {0, 0, 1, 1, 2, 3, 3} and v = {0, 1}, the 14 nodes take 784 bytes, the u knots 8 *
    // 4 * 2 = 64 and the v knots 8 * 2 * 7 = 112. A box in three dimensions adds 16 + 48 = 64.
    return int(sizeof(ag_surface)) + 56 * columns * rows + 8 * runs(s.u) * rows + 8 * runs(s.v) * columns +
           8 * s.pointSize() * s.columns() * s.rows() + (box ? 16 + 2 * 8 * s.dim : 0);
}

TEST(agSurfaceClass, SizeAndDeletion)
{
    agSurfaceData s;
    s.mu = 3;
    s.mv = 2;
    s.ratu = s.ratv = 1;
    s.u = agKnots(3, 3, true, 1);
    s.v = agKnots(2, 2, false);
    std::mt19937 random(3);
    agFillPoints(s, random);
    {
        // Set up before the surface is built, so that its allocations are counted; outstanding()
        // can reach 0 only after the surface is deleted.
        agCountingHooks hooks;
        ag_surface* srf = agMakeSurface(s);
        EXPECT_EQ(ag_size(srf), expectedSize(s, false));
        // Computing the box also stores it on the surface, so the size grows here and the deletion
        // below has one more block to give back.
        ag_box(srf);
        EXPECT_EQ(ag_size(srf), expectedSize(s, true));
        ag_delete(&srf);
        EXPECT_EQ(srf, nullptr);
        EXPECT_EQ(hooks.outstanding(), 0) << "every node, point and knot double given back once";
        EXPECT_TRUE(hooks.sizesMatched());
    }
    {
        agCountingHooks hooks;
        ag_surface* unset = ag_bld_srf(2, 0, 2, 3, 4, 2, 0, -1, 0, 0);
        ag_delete(&unset);
        EXPECT_EQ(hooks.outstanding(), 0) << "a net whose knots were never set";
        ag_surface* empty = static_cast<ag_surface*>(ag_create(AG_SURFACE_ID));
        ag_delete(&empty);
        EXPECT_EQ(hooks.outstanding(), 0) << "an empty surface";
    }
}

TEST(agSurfaceClass, SpansKnotValuesAndDomain)
{
    agSurfaceData s;
    s.mu = 2;
    s.mv = 1;
    s.u = {0, 0, 1, 1, 2, 3, 3};  // a doubled interior knot: nu = 4
    s.v = {0, 1};
    std::mt19937 random(1);
    agFillPoints(s, random);
    ag_surface* srf = agMakeSurface(s);
    // nu counts knot intervals, the empty one between the doubled 1s included: 7 nodes = 2 * 2 + 4
    // - 1. ag_span2_count and ag_span2_vector see only distinct values, hence 3 spans and the four
    // knots 0, 1, 2, 3.
    ASSERT_EQ(srf->nu, 4);
    int nu = 0, nv = 0;
    EXPECT_EQ(ag_span2_count(srf, &nu, &nv), 0);
    EXPECT_EQ(nu, 3);
    EXPECT_EQ(nv, 1);
    double U[5] = {}, V[2] = {};
    EXPECT_EQ(ag_span2_vector(srf, U, V), 0);
    EXPECT_EQ(std::vector<double>(U, U + 4), (std::vector<double>{0, 1, 2, 3}));
    EXPECT_EQ(std::vector<double>(V, V + 2), (std::vector<double>{0, 1}));
    // The order is umin, vmin, umax, vmax: both low ends first, not one pair per direction.
    double range[4];
    EXPECT_EQ(ag_domain(srf, range), 0);
    EXPECT_EQ(std::vector<double>(range, range + 4), (std::vector<double>{0, 0, 3, 1}));
    EXPECT_EQ(ag_domain_dim(srf), 2);
    ag_delete(&srf);

    // Without its end knots: a zeroed domain and -1.
    ag_surface* bare = ag_bld_srf(3, 0, 1, 1, 1, 1, 0, 0, 0, 0);
    // Starting from 7s shows that the failing call really writes the zeros.
    double junk[4] = {7, 7, 7, 7};
    EXPECT_EQ(ag_domain(bare, junk), -1);
    EXPECT_EQ(std::vector<double>(junk, junk + 4), (std::vector<double>{0, 0, 0, 0}));
    ag_delete(&bare);
}

// The display hook of the test: records where each curve shown starts, on the
// spline class's display slot.
std::vector<std::vector<double>> sm_shown;
// An entry is x, y, z at the low end of the curve's domain, then the two ends of that domain. A
// curve that cannot be evaluated adds no entry, so the count checked by the test comes out short.
int recordCurve(ag_ob* ob)
{
    double range[2], P[3];
    if (ag_domain(ob, range) != 0 || ag_eval1_0(ob, P, range[0]) < 0)
        return -1;
    sm_shown.push_back({P[0], P[1], P[2], range[0], range[1]});
    return 0;
}

TEST(agSurfaceClass, DisplayShowsTheSurfaceThenItsBoundaries)
{
    agSurfaceData s;
    s.mu = 2;
    s.mv = 2;
    s.u = agKnots(2, 2, true);
    s.v = agKnots(2, 3, true);
    std::mt19937 random(12);
    agFillPoints(s, random);
    ag_surface* srf = agMakeSurface(s);
    // The class record is shared by all splines, so the replaced slot has to be put back or later
    // displays would still land in recordCurve.
    ag_class_record* spline = ag_get_class_record(AG_SPLINE_ID);
    auto* saved = spline->display;
    spline->display = recordCurve;
    sm_shown.clear();
    int result = 0;
    {
        // The surface already exists at this point, so the count covers just what ag_display
        // allocates.
        agCountingHooks hooks;
        result = ag_display(srf);
        EXPECT_EQ(hooks.outstanding(), 0) << "each curve deleted after use";
    }
    // Restored ahead of the assertions, because a failing ASSERT leaves the test at once and would
    // skip it.
    spline->display = saved;
    EXPECT_EQ(result, 0);
    // One iso-curve inside in u, two in v, then u = umin, v = vmin, u = umax, v = vmax.
    ASSERT_EQ(sm_shown.size(), 7u);
    // The (u, v) at which each boundary curve starts, in display order; u = umax starts at (2, 0)
    // and v = vmax at (0, 3).
    const double corners[4][2] = {{0, 0}, {0, 0}, {2, 0}, {0, 3}};
    for (int k = 0; k < 4; ++k) {
        const std::vector<double> P = agSurfaceDerivative(s, 0, 0, corners[k][0], corners[k][1]);
        // The first three entries are the inner iso-curves, 1 in u and 2 in v, so the boundaries
        // begin at index 3.
        const std::vector<double>& shown = sm_shown[std::size_t(3 + k)];
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(shown[std::size_t(c)], P[std::size_t(c)], 1e-12) << "boundary " << k;
    }
    ag_delete(&srf);
}

TEST(agSurfaceClass, ThePointTestRefusesByTheBoxThenWalksTheSpans)
{
    // An L of two bilinear spans: the point (0.5, 0.7, 0.1) lies in the surface's
    // box but in neither span's box.
    agSurfaceData s;
    s.u = {0, 1, 2};
    s.v = {0, 1};
    // Points run along u first, three to a row: v = 0, then v = 1. The first span reaches only y =
    // 0.2 and the second starts at x = 1, so (0.5, 0.7, 0.1) misses both boxes.
    s.points = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0.2, 0.2, 1.2, 0.2, 0.2, 1.2, 1, 0.2};
    ag_surface* srf = agMakeSurface(s);
    // A node other than node0, so that a point test which moved the surface's current node and did
    // not put it back would show.
    ag_snode* hint = srf->node0->unext;
    srf->node = hint;
    struct Case
    {
        const char* name;
        double P[3];
        int result;
        double uv[2];   // 9, 9: left as it was
    };
    // On the second span, x = 1 + 0.2 v, z = 0.2 v and y = (1 - v) s + v (0.2 +
    // 0.8 s) with s = u - 1.
    const Case cases[] = {
        {"far from the box", {5, 5, 5}, 0, {9, 9}},
        {"in the box, in no span's box", {0.5, 0.7, 0.1}, 0, {9, 9}},
        {"on the second span", {1.1, 0.5, 0.1}, 1, {1 + 4.0 / 9, 0.5}},
        {"in its box, off it", {1.1, 0.5, 0.05}, 0, {9, 9}},
    };
    for (const Case& c : cases) {
        // For (1.1, 0.5, 0.1), z gives v = 0.5, then y = 0.1 + 0.9 s = 0.5 gives s = 4/9. The last
        // case is about 0.035 from the plane z = x - 1 of that span, far beyond 1e-3. 9 lies
        // outside the domain, so an untouched uv is recognisable.
        double uv[2] = {9, 9};
        EXPECT_EQ(ag_point_on(srf, c.P, uv, 1e-3), c.result) << c.name;
        EXPECT_EQ(srf->node, hint) << c.name;
        EXPECT_NEAR(uv[0], c.uv[0], 1e-9) << c.name;
        EXPECT_NEAR(uv[1], c.uv[1], 1e-9) << c.name;
    }
    ag_delete(&srf);
}

TEST(agSurfaceClass, ParameterPosition)
{
    ag_surface* srf = ag_bld_srf_Bez(3, 0, 2, 2, 0, 0, 0, 0);  // [0, 1] x [0, 1]
    auto position = ag_get_class_record(AG_SURFACE_ID)->par_pos2;
    const double d = 1e-10;
    const struct
    {
        double u, v;
        // 1 is inside, 2 exactly on an edge, 3 past an edge by less than the tolerance, 0 outside
        // or not a number. The worse direction decides: (0, 1 + d / 2) gives 3 although u is on
        // its edge, and (-1, 0) gives 0.
        int code;
    } cases[] = {
        {0.5, 0.5, 1}, {0.0, 0.5, 2},          {1.0 + 0.5 * d, 0.5, 3}, {-0.5, 0.5, 0},
        {0.5, 1.0, 2}, {0.5, -0.5 * d, 3},     {2.0, 0.5, 0},           {0.5, std::nan(""), 0},
        {0.0, 1.0 + 0.5 * d, 3}, {-1.0, 0.0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(position(srf, c.u, c.v), c.code) << c.u << ", " << c.v;
    ag_delete(&srf);
}

TEST(agSurfaceClass, SplinesOfTheSurfacesStructure)
{
    agSurfaceData s;
    s.mu = 3;
    s.mv = 2;
    s.ratu = 1;
    s.ratv = 0;
    s.formv = 0;
    // The doubled 1 adds an empty interval: 8 knots at degree 3 make 8 - 6 + 1 = 3 spans, the
    // span_count expected below.
    s.u = {0, 0, 0, 1, 1, 2, 2, 2};
    s.v = agKnots(2, 2, false);
    std::mt19937 random(2);
    agFillPoints(s, random);
    ag_surface* srf = agMakeSurface(s);
    for (int d = 0; d < 2; ++d) {
        // The second argument chooses the spline's dimension: 0 takes the surface's 3, 2 gives 2,
        // and -1 is refused with a null result after the loop.
        ag_spline* bs = d == 0 ? ag_bld_bs_srf_u(srf, 0) : ag_bld_bs_srf_v(srf, 2);
        ASSERT_NE(bs, nullptr);
        EXPECT_EQ(bs->degree, d == 0 ? 3 : 2);
        EXPECT_EQ(bs->span_count, d == 0 ? 3 : 2);
        EXPECT_EQ(bs->rat, d == 0 ? 1 : 0);
        EXPECT_EQ(bs->dim, d == 0 ? 3 : 2);
        // The same knots, shared exactly where the surface's lines share theirs.
        ag_snode* line = AGI_getFirstSurfaceNode(srf);
        // Both lines are walked in step from their first nodes; line ending null together with n
        // proves that they have the same length.
        for (ag_cnode* n = AGI_getFirstSplineNode(bs); n; n = n->next, line = AGI_snode_next(line, d)) {
            ASSERT_NE(line, nullptr);
            EXPECT_EQ(*n->t, *AGI_snode_knot(line, d));
            if (n->prev) {
                // Compares the addresses of the knots, not their values: two neighbours may hold
                // equal knots in separate doubles, and the value check above would miss that.
                EXPECT_EQ(n->prev->t == n->t, AGI_snode_knot(AGI_snode_prev(line, d), d) == AGI_snode_knot(line, d));
            }
        }
        EXPECT_EQ(line, nullptr);
        ag_delete(&bs);
    }
    EXPECT_EQ(ag_bld_bs_srf_u(srf, -1), nullptr);
    ag_delete(&srf);
}

// The surface's points at 100 seeded parameters.
std::vector<std::vector<double>> samples(ag_surface* srf)
{
    // The fixed seed makes each call draw the same parameters, provided the domain is unchanged,
    // so entry k before a transform pairs with entry k after it.
    std::mt19937 random(77);
    std::uniform_real_distribution<double> r(0.0, 1.0);
    double range[4];
    ag_domain(srf, range);
    std::vector<std::vector<double>> points;
    for (int k = 0; k < 100; ++k) {
        double P[3];
        const double u = range[0] + r(random) * (range[2] - range[0]);
        const double v = range[1] + r(random) * (range[3] - range[1]);
        EXPECT_GE(ag_eval_srf_0(srf, P, u, v), 0);
        points.push_back({P[0], P[1], P[2]});
    }
    return points;
}

// ASSERT_EQ needs a function returning void and leaves only this helper, so a failed add is
// reported but does not stop the calling test.
void attachRecord(ag_surface* srf)
{
    void* data = ag_al_mem(16);
    ASSERT_EQ(ag_sub_str_add(&srf->sub_str, data, 99, 16, 3), 1);
}

TEST(agSurfaceClass, TransformsMoveThePointsAndKeepOrDropTheBox)
{
    // N has unit length (0.36 + 0.64 = 1), which the mirror formula in image relies on.
    const double P[3] = {0.5, -1, 2}, N[3] = {0, 0.6, 0.8}, D[3] = {3, -2, 1};
    // The rows act on the column (x, y, z, 1), and the last one gives the weight 0.1 x + 1. The
    // point (1, 0, 0) becomes (1, 3, 0) / 1.1.
    const double rows[4][4] = {{0, -1, 0, 1}, {1, 0, 0, 2}, {0, 0, 2, 0}, {0.1, 0, 0, 1}};
    const double* M[4] = {rows[0], rows[1], rows[2], rows[3]};
    struct Case
    {
        const char* name;
        int kind;  // 0 mirror, 1 scale, 2 translate, 3 projective
        int rat;
        bool boxKept;
    };
    const Case cases[] = {
        {"mirror", 0, 0, false},           {"mirror, homogeneous", 0, -1, false},
        {"scale", 1, 0, true},             {"scale, homogeneous", 1, -1, true},
        {"translate", 2, 0, true},         {"translate, homogeneous", 2, -1, true},
        {"projective, polynomial", 3, 0, false}, {"projective, rational", 3, 1, false},
    };
    // Works out the expected image from real coordinates alone, apart from the library, so one
    // formula serves polynomial, rational and homogeneous surfaces.
    auto image = [&](int kind, const std::vector<double>& X) {
        std::vector<double> Y(3);
        switch (kind) {
        case 0: {
            // The signed distance from X to the plane through P, along N. For X = (0.5, -1, 3) it
            // is -0.8, and the image is (0.5, -1.96, 1.72).
            const double d = (P[0] - X[0]) * N[0] + (P[1] - X[1]) * N[1] + (P[2] - X[2]) * N[2];
            for (int c = 0; c < 3; ++c)
                Y[std::size_t(c)] = X[std::size_t(c)] + 2 * d * N[c];
            break;
        }
        case 1:
            for (int c = 0; c < 3; ++c)
                Y[std::size_t(c)] = P[c] + 1.5 * (X[std::size_t(c)] - P[c]);
            break;
        case 2:
            for (int c = 0; c < 3; ++c)
                Y[std::size_t(c)] = X[std::size_t(c)] + D[c];
            break;
        default: {
            double h[4];
            for (int r = 0; r < 4; ++r)
                h[r] = rows[r][0] * X[0] + rows[r][1] * X[1] + rows[r][2] * X[2] + rows[r][3];
            for (int c = 0; c < 3; ++c)
                Y[std::size_t(c)] = h[c] / h[3];
        }
        }
        return Y;
    };
    for (const Case& c : cases) {
        agSurfaceData s;
        s.mu = 2;
        s.mv = 3;
        s.ratu = s.ratv = c.rat;
        s.u = agKnots(2, 2, true);
        s.v = agKnots(3, 1, true);
        std::mt19937 random(31);
        agFillPoints(s, random);
        // The stride is pointSize(), which takes in a weight if there is one, so only x is
        // changed.
        for (std::size_t k = 0; k < s.points.size(); k += std::size_t(s.pointSize()))
            s.points[k] = 0.5 * (s.points[k] + 1.0);  // x in [0, 1], so the projective weights stay positive
        ag_surface* srf = agMakeSurface(s);
        const std::vector<std::vector<double>> before = samples(srf);
        ag_mmbox* box = ag_box(srf);
        // Copied out because the transform may change or invalidate the surface's box, and the old
        // corners are needed afterwards.
        double min[3], max[3];
        std::copy(box->min, box->min + 3, min);
        std::copy(box->max, box->max + 3, max);
        attachRecord(srf);
        int result = -1;
        switch (c.kind) {
        case 0: result = ag_mirror(srf, P, N); break;
        case 1: result = ag_scale(srf, P, 1.5); break;
        case 2: result = ag_translate(srf, D); break;
        default: result = ag_transform(srf, M); break;
        }
        EXPECT_EQ(result, 0) << c.name;
        EXPECT_EQ(srf->sub_str, nullptr) << c.name << ": the sub-structures are released";
        EXPECT_EQ(ag_q_box_valid(srf->box) == 1, c.boxKept) << c.name;
        if (c.boxKept) {
            // A scale by a positive factor and a translation keep the order of coordinates, so the
            // image of the low corner is still the low corner. A mirror or a projective map does
            // not ensure that.
            const std::vector<double> lo = image(c.kind, {min[0], min[1], min[2]});
            const std::vector<double> hi = image(c.kind, {max[0], max[1], max[2]});
            for (int k = 0; k < 3; ++k) {
                EXPECT_NEAR(srf->box->min[k], lo[std::size_t(k)], 1e-12) << c.name;
                EXPECT_NEAR(srf->box->max[k], hi[std::size_t(k)], 1e-12) << c.name;
            }
        }
        // The projective map brings in a varying weight, so even the polynomial surface ends up
        // rational; the other kinds leave the form as it was.
        if (c.kind == 3)
            EXPECT_EQ(srf->ratu, 1) << c.name << ": rational, back in real coordinates";
        else
            EXPECT_EQ(srf->ratu, c.rat) << c.name;
        const std::vector<std::vector<double>> after = samples(srf);
        for (std::size_t k = 0; k < before.size(); ++k) {
            const std::vector<double> expected = image(c.kind, before[k]);
            for (int d = 0; d < 3; ++d)
                ASSERT_NEAR(after[k][std::size_t(d)], expected[std::size_t(d)], 1e-12) << c.name << " at " << k;
        }
        // The box the next ag_box computes holds the image.
        ag_box(srf);
        for (const std::vector<double>& Y : after)
            EXPECT_EQ(ag_box_pt_eps2(srf->box, Y.data(), 3, 1e-24), 1) << c.name;
        ag_delete(&srf);
    }
}

TEST(agSurfaceClass, TransformsThatRefuseOrStayHomogeneous)
{
    agSurfaceData s;
    s.mu = 1;
    s.mv = 1;
    s.u = {0, 1};
    s.v = {0, 1};
    s.points = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
    // The last entry 0 cannot scale a polynomial surface.
    const double noScale[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 0}};
    const double* M[4] = {noScale[0], noScale[1], noScale[2], noScale[3]};
    ag_surface* srf = agMakeSurface(s);
    // The zero last row would give every point the weight 0. The surface is refused as a whole,
    // and the next transform starts from the same unit square.
    EXPECT_EQ(ag_transform(srf, M), -1);
    EXPECT_EQ(srf->ratu, 0);
    EXPECT_EQ(srf->node0->unext->Pw[0], 1.0) << "nothing changed";

    // A weight that comes out negative keeps the surface homogeneous.
    const double flip[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {-2, 0, 0, 1}};
    const double* F[4] = {flip[0], flip[1], flip[2], flip[3]};
    EXPECT_EQ(ag_transform(srf, F), 0);
    EXPECT_EQ(srf->ratu, -1);
    EXPECT_EQ(srf->ratv, -1);
    EXPECT_EQ(srf->node0->unext->Pw[3], -1.0);
    ag_delete(&srf);
}

} // namespace
