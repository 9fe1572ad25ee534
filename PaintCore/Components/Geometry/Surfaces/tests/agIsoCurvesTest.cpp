// Iso-parameter curves, the edge curves in space and in the parameter plane,
// power-form iso-curves, the array routines, and the boundary of a face over a
// whole surface, each against the surface evaluated by the reference.

#include "agAnalyticNets.h"
#include "agGeometry.h"
#include "agSurfaceReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

namespace {

// The spline's point at t.
std::vector<double> at(ag_spline* bs, double t)
{
    // P has room for a fourth value, but only the first three are returned and compared.
    double P[4];
    // EXPECT rather than ASSERT: a fatal assertion can only stand in a function that returns void.
    EXPECT_GE(ag_eval1_0(bs, P, t), 0);
    return {P[0], P[1], P[2]};
}

double distance(const std::vector<double>& a, const std::vector<double>& b)
{
    // The distance is the largest difference in one coordinate, not the Euclidean length: (0, 0,
    // 0) and (3, 4, 0) are 4 apart, not 5. A bound of 1e-12 therefore holds for each coordinate by
    // itself.
    double d = 0.0;
    for (std::size_t c = 0; c < 3; ++c)
        d = std::max(d, std::fabs(a[c] - b[c]));
    return d;
}

// 100 parameters of the curve's domain against surface(t), within 1e-12.
template <typename Surface>
void expectAlong(ag_spline* bs, Surface surface, const std::string& name)
{
    // A fatal failure leaves only this helper. The calling test goes on and reaches its ag_delete
    // calls.
    ASSERT_NE(bs, nullptr) << name;
    double range[2];
    ASSERT_EQ(ag_domain(bs, range), 0) << name;
    for (int k = 0; k < 100; ++k) {
        // Dividing by 99 puts both ends of the domain among the 100 parameters: k = 0 is range[0]
        // and k = 99 is range[1]. On [0, 3] the step is 3/99.
        const double t = range[0] + (range[1] - range[0]) * k / 99.0;
        EXPECT_LE(distance(at(bs, t), surface(t)), 1e-12) << name << " at " << t;
    }
}

// Builds surface data of the given degrees and knots, with points drawn from a generator started
// at seed, so a failing case can be run again. A direction of degree m with K knots has K - m + 1
// points: eight knots of degree 3 make six columns.
agSurfaceData seeded(int mu, int mv, std::vector<double> u, std::vector<double> v, int ratu, int ratv, unsigned seed)
{
    agSurfaceData s;
    s.mu = mu;
    s.mv = mv;
    s.u = std::move(u);
    s.v = std::move(v);
    s.ratu = ratu;
    s.ratv = ratv;
    std::mt19937 random(seed);
    agFillPoints(s, random);
    return s;
}

TEST(agIsoCurves, CurvesAtAFixedParameterFollowTheSurface)
{
    struct Case
    {
        const char* name;
        int ratu, ratv;
        double u, v;
    };
    // The domain is [0, 2] in u and [0, 3] in v. In the second case u = 1 is the double knot,
    // while v = 2 is a simple one. The third takes the low end of u and the high end of v.
    const Case cases[] = {
        {"polynomial, inside spans", 0, 0, 0.37, 1.61},
        {"polynomial, on a double knot", 0, 0, 1.0, 2.0},
        {"rational, on the domain's ends", 1, 1, 0.0, 3.0},
        {"homogeneous, inside", -1, -1, 1.8, 0.4},
    };
    for (const Case& c : cases) {
        const agSurfaceData s =
            seeded(3, 2, {0, 0, 0, 1, 1, 2, 2, 2}, {0, 0, 1, 2, 3, 3}, c.ratu, c.ratv, 13);
        ag_surface* srf = agMakeSurface(s);
        // Fixing u leaves a curve in v, so the reference below takes the curve's parameter as its
        // v. For the curve at fixed v the roles swap.
        ag_spline* along = ag_bs_srf_u(srf, nullptr, c.u);
        expectAlong(along, [&](double t) { return agSurfaceDerivative(s, 0, 0, c.u, t); },
                    std::string(c.name) + ", fixed u");
        ag_spline* across = ag_bs_srf_v(srf, nullptr, c.v);
        expectAlong(across, [&](double t) { return agSurfaceDerivative(s, 0, 0, t, c.v); },
                    std::string(c.name) + ", fixed v");
        ag_delete(&along);
        ag_delete(&across);
        ag_delete(&srf);
    }
}

TEST(agIsoCurves, KnotsOfFullMultiplicityAndTheRowsThatContribute)
{
    // Cubic in u with a triple knot at 1 and a double knot at 2.
    agSurfaceData s = seeded(3, 1, {0, 0, 0, 1, 1, 1, 2, 2, 3, 3, 3}, {0, 1}, 0, 0, 4);
    ag_surface* srf = agMakeSurface(s);
    // At the triple knot the curve is column 3, from either side and snapped
    // from within 1e-10.
    for (double u : {1.0, 1.0 - 5e-11, 1.0 + 5e-11}) {
        ag_spline* bs = ag_bs_srf_u(srf, nullptr, u);
        ASSERT_NE(bs, nullptr) << u;
        int row = 0;
        // Degree 1 over the knots {0, 1} gives two rows, hence two nodes. The comparison is exact,
        // since at a knot of full multiplicity the curve's points are the column's own and need no
        // interpolation.
        for (ag_cnode* n = bs->node0; row < 2; n = n->next, ++row)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(n->Pw[c], s.point(3, row)[c]) << u;
        ag_delete(&bs);
    }
    // At the double knot only p - b + 1 = 2 columns count: changing the others
    // changes nothing.
    ag_spline* before = ag_bs_srf_u(srf, nullptr, 2.0);
    ag_snode* column = srf->node0;
    // The columns that count are 5, with knots (1, 2, 2), and 6, with knots (2, 2, 3). The loop
    // moves columns 0 to 4 by 100 in the first coordinate, the one compared below. A contribution
    // from them would show at once.
    for (int k = 0; k < 7; ++k, column = column->unext)
        if (k != 5 && k != 6)
            for (ag_snode* n = column; n; n = n->vnext)
                n->Pw[0] += 100.0;
    ag_spline* after = ag_bs_srf_u(srf, nullptr, 2.0);
    ASSERT_TRUE(before && after);
    for (ag_cnode *a = before->node0, *b = after->node0; a && b; a = a->next, b = b->next)
        EXPECT_EQ(a->Pw[0], b->Pw[0]);
    // 1e-9 is well past the 1e-10 within which a parameter snaps to a knot.
    EXPECT_EQ(ag_bs_srf_u(srf, nullptr, 3.0 + 1e-9), nullptr) << "beyond the domain";
    ag_delete(&before);
    ag_delete(&after);
    ag_delete(&srf);
}

TEST(agIsoCurves, ClosedDirectionsAndRationalOnlyInU)
{
    // Periodic in u: the first two columns repeated at the end.
    agSurfaceData s = seeded(2, 1, {-1, 0, 1, 2, 3, 4}, {0, 1}, 0, 0, 5);
    // Six knots of degree 2 give five columns, and columns 0 and 1 are copied into 3 and 4. With
    // evenly spaced knots, the surface then closes over its domain [0, 3].
    for (int j = 0; j < s.rows(); ++j)
        for (int i = 0; i < 2; ++i)
            std::copy(s.point(i, j), s.point(i, j) + 3, s.point(i + 3, j));
    s.formu = 2;
    ag_surface* srf = agMakeSurface(s);
    ag_spline* a = ag_bs_srf_u(srf, nullptr, 0.7);
    // The period is 3, so 6.7 lies two periods beyond 0.7 and must give the same curve. The
    // tolerance leaves room for rounding when the parameter is brought back.
    ag_spline* b = ag_bs_srf_u(srf, nullptr, 0.7 + 2 * 3.0);
    ASSERT_TRUE(a && b);
    for (ag_cnode *p = a->node0, *q = b->node0; p && q; p = p->next, q = q->next)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(p->Pw[c], q->Pw[c], 1e-12);
    ag_delete(&a);
    ag_delete(&b);
    ag_delete(&srf);

    // Weights that depend on u alone: the curve at a fixed u is polynomial.
    agSurfaceData r = seeded(2, 2, {0, 0, 1, 1}, {0, 0, 1, 1}, 1, 0, 6);
    // Each row takes the weights of row 0, so the weight varies with the column only. At a fixed u
    // the denominator is then one constant along v and can be divided out of the points.
    for (int j = 0; j < r.rows(); ++j)
        for (int i = 0; i < r.columns(); ++i)
            r.point(i, j)[3] = r.point(i, 0)[3];
    ag_surface* rational = agMakeSurface(r);
    ag_spline* curve = ag_bs_srf_u(rational, nullptr, 0.3);
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->rat, 0);
    expectAlong(curve, [&](double t) { return agSurfaceDerivative(r, 0, 0, 0.3, t); }, "rational in u only");
    ag_delete(&curve);
    ag_delete(&rational);
}

TEST(agIsoCurves, EdgeCurvesInSpace)
{
    struct Case
    {
        const char* name;
        bool clamped;
        int rat;
    };
    const Case cases[] = {{"clamped: the rows", true, 0}, {"unclamped: the iso-curves", false, 0},
                          {"clamped, homogeneous", true, -1}};
    for (const Case& c : cases) {
        // The second argument of agKnots is where the domain ends: here u runs over [0, 2] and v
        // over [0, 3], as the bounds below assume.
        const agSurfaceData s = seeded(3, 2, agKnots(3, 2, c.clamped), agKnots(2, 3, c.clamped), c.rat, c.rat, 9);
        ag_surface* srf = agMakeSurface(s);
        const double u0 = 0, u1 = 2, v0 = 0, v1 = 3;
        auto S = [&](double u, double v) { return agSurfaceDerivative(s, 0, 0, u, v); };
        // The loop needs the four edge constants to be consecutive, from AG_EDGE_VMIN up to
        // AG_EDGE_UMIN.
        for (int edge = AG_EDGE_VMIN; edge <= AG_EDGE_UMIN; ++edge) {
            const std::string name = std::string(c.name) + ", edge " + std::to_string(edge);
            ag_curve* crv = ag_crv_srf_e(srf, edge);
            ASSERT_NE(crv, nullptr) << name;
            EXPECT_EQ(crv->nbs, 1) << name;
            // The spline belongs to crv and goes with it: only the curve is deleted.
            ag_spline* bs = crv->bs0;
            double range[2];
            ag_domain(bs, range);
            EXPECT_EQ(range[0], edge == AG_EDGE_VMIN || edge == AG_EDGE_VMAX ? u0 : v0) << name;
            EXPECT_TRUE(ag_q_bs_mek(bs)) << name << ": clamped ends";
            expectAlong(bs,
                        [&](double t) {
                            // The edges go round the domain counter-clockwise, so the last two run
                            // against their surface parameter while t still rises. On
                            // AG_EDGE_UMIN, t = 1 is the point S(0, 0 + 3 - 1) = S(0, 2).
                            switch (edge) {
                            case AG_EDGE_VMIN: return S(t, v0);
                            case AG_EDGE_UMAX: return S(u1, t);
                            case AG_EDGE_VMAX: return S(u0 + u1 - t, v1);
                            default: return S(u0, v0 + v1 - t);
                            }
                        },
                        name);
            ag_delete(&crv);
        }
        ag_delete(&srf);
    }
}

TEST(agIsoCurves, EdgeTypesAndCollapsedEdges)
{
    // The edge types follow the verified type: a quarter cylinder's circle edge
    // and ruling, and a random net that only claims to be a sphere.
    agSweep quarter;
    quarter.quarters = 1;
    ag_surface* srf = agMakeSurface(agRevolve(agLineProfile(2.0, 0.0, 2.0, 3.0), quarter));
    srf->stype = AG_SRF_CYLINDER;
    ag_spline* bs = ag_bs_srf_e(srf, AG_EDGE_VMIN);
    ASSERT_NE(bs, nullptr);
    EXPECT_EQ(bs->ctype, AG_BS_CIRCLE) << "a degree-2 edge of a cylinder";
    ag_delete(&bs);
    bs = ag_bs_srf_e(srf, AG_EDGE_UMAX);
    ASSERT_NE(bs, nullptr);
    EXPECT_EQ(bs->ctype, AG_BS_LINE) << "a degree-1 edge";
    ag_delete(&bs);
    // Only the flag changes. The points are those that gave a circle above, so the null comes from
    // polev and not from measuring the edge.
    srf->polev = 1;
    EXPECT_EQ(ag_bs_srf_e(srf, AG_EDGE_VMIN), nullptr) << "a collapsed edge";
    EXPECT_EQ(ag_crv_srf_e(srf, AG_EDGE_VMIN), nullptr);
    // The edges are numbered 0 to 3, so 4 is the first number out of range.
    EXPECT_EQ(ag_bs_srf_e(srf, 4), nullptr);
    ag_delete(&srf);

    srf = agMakeSurface(seeded(2, 1, {0, 0, 1, 1}, {0, 1}, 0, 0, 3));
    srf->stype = AG_SRF_SPHERE;
    bs = ag_bs_srf_e(srf, AG_EDGE_VMIN);
    ASSERT_NE(bs, nullptr);
    EXPECT_NE(bs->ctype, AG_BS_CIRCLE) << "a net that is no sphere";
    ag_delete(&bs);
    ag_delete(&srf);
}

TEST(agIsoCurves, EdgesInTheParameterPlane)
{
    // The domains [1, 3] and [-1, 4] differ in both ends and neither starts at 0, so mixing up u
    // and v, or assuming a start at 0, changes the expected values.
    agSurfaceData s = seeded(2, 2, {1, 1, 2, 3, 3}, {-1, -1, 4, 4}, 0, 0, 2);
    ag_surface* srf = agMakeSurface(s);
    struct Edge
    {
        double start[2], end[2], t0, t1, min[2], max[2];
    };
    // Parameters rise on all four edges, even where the edge runs backwards: the third goes from u
    // = 3 to u = 1 while t goes from 1 to 3, so u = 4 - t. The box has its lower corner in min
    // whatever the direction.
    const Edge edges[4] = {
        {{1, -1}, {3, -1}, 1, 3, {1, -1}, {3, -1}},
        {{3, -1}, {3, 4}, -1, 4, {3, -1}, {3, 4}},
        {{3, 4}, {1, 4}, 1, 3, {1, 4}, {3, 4}},
        {{1, 4}, {1, -1}, -1, 4, {1, -1}, {1, 4}},
    };
    for (int edge = 0; edge < 4; ++edge) {
        ag_curve* crv = ag_crv_srf_uv_e(srf, edge);
        ASSERT_NE(crv, nullptr) << edge;
        ag_spline* bs = crv->bs0;
        const Edge& e = edges[edge];
        EXPECT_EQ(bs->dim, 2);
        EXPECT_EQ(bs->ctype, AG_BS_LINE);
        // A curve of one spline is a ring of one: the spline is its own successor.
        EXPECT_EQ(bs->next, bs);
        EXPECT_EQ(*bs->node0->t, e.t0) << edge;
        EXPECT_EQ(*bs->noden->t, e.t1) << edge;
        for (int c = 0; c < 2; ++c) {
            EXPECT_EQ(bs->node0->Pw[c], e.start[c]) << edge;
            EXPECT_EQ(bs->noden->Pw[c], e.end[c]) << edge;
            EXPECT_EQ(bs->box->min[c], e.min[c]) << edge;
            EXPECT_EQ(bs->box->max[c], e.max[c]) << edge;
        }
        ag_delete(&crv);
    }
    EXPECT_EQ(ag_bs_srf_uv_e(nullptr, 0), nullptr);
    ag_delete(&srf);
}

TEST(agIsoCurves, PowerFormIsoCurves)
{
    for (int type : {AG_BEZIER, AG_BEZIER01})
        for (int rat : {0, 1}) {
            agSurfaceData s = seeded(3, 2, {2, 2, 2, 5, 5, 5}, {1, 1, 3, 3}, rat, rat, 7);
            // The knots are replaced after the points are drawn. Their number stays the same, so
            // the 4 by 3 points still fit, now over [0, 1] in both directions.
            if (type == AG_BEZIER01) {
                s.u = {0, 0, 0, 1, 1, 1};
                s.v = {0, 0, 1, 1};
            }
            ag_surface* srf = agMakeSurface(s);
            srf->stype = type;
            // The conversion has to come first: the power-form calls below are all given srf
            // itself.
            ASSERT_NE(ag_srf_Bez_to_pow(srf), nullptr);
            // Both are inside the single span: 2.6 lies a fifth of the way along [2, 5], and 1.5 a
            // quarter along [1, 3].
            const double u = type == AG_BEZIER ? 2.6 : 0.3, v = type == AG_BEZIER ? 1.5 : 0.8;
            ag_spline* along = ag_bs_pow_u(srf, nullptr, u);
            ag_spline* across = ag_bs_pow_v(srf, nullptr, v);
            ASSERT_TRUE(along && across);
            EXPECT_EQ(along->ctype, srf->stype);
            // The curve at fixed u keeps the degree of v, which is 2, and the curve at fixed v
            // keeps that of u, which is 3.
            EXPECT_EQ(along->degree, 2);
            EXPECT_EQ(across->degree, 3);
            ag_sp_array* grid = ag_bld_sp_ary(1, 1, 3);
            ASSERT_EQ(ag_eval_bipow(0, 0, srf, grid->sp1, u, v), 0);
            for (ag_spline* bs : {along, across}) {
                double values[4];
                // The point's coordinates are the local array, so the evaluation writes straight
                // into values.
                ag_cpoint out{nullptr, nullptr, values};
                // Each curve is evaluated at the parameter that was not fixed: along has u fixed
                // and takes v.
                ASSERT_EQ(ag_eval_pow(bs == along ? v : u, 0, bs, &out), 0);
                for (int c = 0; c < 3; ++c)
                    EXPECT_NEAR(values[c], grid->sp1->P[c], 1e-12) << type << ", " << rat;
            }
            ag_delete(&grid);
            ag_Bez_ret(&along);
            ag_Bez_ret(&across);
            ag_delete(&srf);
        }
}

TEST(agIsoCurves, TheArrayRoutinesEvaluateOneRow)
{
    // The row v = 0 of a clamped surface is the curve S(u, 0).
    for (int rat : {0, 1}) {
        const agSurfaceData s = seeded(3, 1, {0, 0, 0, 1, 2, 2, 2}, {0, 1}, rat, rat, 10);
        ag_surface* srf = agMakeSurface(s);
        ag_snode* span = srf->node0->unext;  // the span [1, 2]
        double coef[4 * 4], knots[6], P[4];
        // Two nodes back from the span, the six knots read are {0, 0, 1, 2, 2, 2}. knots + 2,
        // passed to the evaluation, thus points at 1, the start of the span, with two knots before
        // it and three after.
        ag_snode* k = span->uprev->uprev;
        for (int i = 0; i < 6; ++i, k = k->unext)
            knots[i] = *k->u;
        for (double x : {1.0, 1.3, 2.0}) {
            // The points are loaded again for each x, so no evaluation depends on what an earlier
            // one left in coef.
            ASSERT_EQ(ag_ld_uv_coef(3, span, 1, rat, 1, coef, 3), 0);
            ASSERT_EQ(ag_eval_sp_ary(0, knots + 2, coef, 3, rat, P, x, 3), 0);
            const std::vector<double> ref = agSurfaceDerivative(s, 0, 0, x, 0.0);
            EXPECT_LE(distance({P[0], P[1], P[2]}, ref), 1e-12) << rat << " at " << x;
        }
        // Backwards, point i goes to slot 3 - i.
        ASSERT_EQ(ag_ld_uv_coef(3, span, 0, 0, 1, coef, 3), 0);
        // Slots are four values apart, also for points of three coordinates. Slot 3 therefore
        // starts at coef[12] and holds the span's first point, while slot 0 holds the point three
        // nodes on.
        EXPECT_EQ(coef[4 * 3], span->Pw[0]);
        EXPECT_EQ(coef[0], span->unext->unext->unext->Pw[0]);
        // Points of more than four values do not fit.
        EXPECT_EQ(ag_ld_uv_coef(3, span, 1, 1, 1, coef, 4), -1);
        // Five coordinates without a weight are as many values as four with one, the case just
        // above.
        EXPECT_EQ(ag_eval_sp_ary(0, knots + 2, coef, 3, 0, P, 1.5, 5), -1);
        ag_delete(&srf);
    }
}

// Frees a boundary built here, whatever its classes free by themselves: the
// curves, then each edge alone, then the boundary without edges.
void releaseBoundary(ag_boundary* boundary)
{
    ag_tedge* te = boundary->te0;
    // The edges form a ring with no null at its end, so the count stops the loop. A fifth step
    // would return to te0, which is already freed.
    for (int k = 0; k < 4 && te; ++k) {
        // The successor is read first, because te is relinked and then deleted below.
        ag_tedge* next = te->next;
        ag_delete(&te->edge);
        ag_delete(&te->pedge);
        // Linked only to itself, with no owner and no twin, the edge can be deleted without
        // reaching its neighbours or the boundary.
        te->next = te->prev = te;
        te->owner = nullptr;
        te->twin = nullptr;
        ag_delete(&te);
        te = next;
    }
    // The edges are gone by now, so the boundary must not keep a pointer to the first of them.
    boundary->te0 = nullptr;
    ag_delete(&boundary);
}

TEST(agIsoCurves, TheBoundaryOfAFaceOverTheWholeSurface)
{
    const agSurfaceData s = seeded(2, 3, agKnots(2, 2, true), agKnots(3, 1, true), 0, 0, 15);
    ag_surface* srf = agMakeSurface(s);
    ag_boundary* boundary = ag_bld_srf_bnd(srf, 1);
    ASSERT_NE(boundary, nullptr);
    // The corners of the domain [0, 2] x [0, 1], counter-clockwise, in the order in which the
    // ring's edges start.
    const double corners[4][2] = {{0, 0}, {2, 0}, {2, 1}, {0, 1}};
    ag_tedge* te = boundary->te0;
    for (int edge = 0; edge < 4; ++edge, te = te->next) {
        ASSERT_TRUE(te->pedge && te->edge) << edge;
        // Each edge starts at its corner, in the plane and in space.
        EXPECT_EQ(te->pedge->bs0->node0->Pw[0], corners[edge][0]) << edge;
        EXPECT_EQ(te->pedge->bs0->node0->Pw[1], corners[edge][1]) << edge;
        double range[2];
        ag_domain(te->edge, range);
        double P[3];
        // The start of the curve's range has to be the edge's own start, also on the two edges
        // that run backwards: the third starts at S(2, 1).
        ag_eval1_0(te->edge, P, range[0]);
        EXPECT_LE(distance({P[0], P[1], P[2]}, agSurfaceDerivative(s, 0, 0, corners[edge][0], corners[edge][1])),
                  1e-12)
            << edge;
    }
    EXPECT_EQ(te, boundary->te0) << "a ring of four";
    // This frees the curves, the edges and the boundary but not the surface, which is deleted
    // separately.
    releaseBoundary(boundary);
    ag_delete(&srf);
}

} // namespace
