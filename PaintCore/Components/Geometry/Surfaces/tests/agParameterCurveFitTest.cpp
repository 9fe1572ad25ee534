// Space curves fitted to curves in a surface's parameters, checked against
// the surface evaluated along the parameter curve (and its offset) at 1000
// parameters: every sample must lie within the fitting tolerance of the
// fitted curve, found by a search over the fitted curve written here.

#include "agCountingHooks.h"
#include "agGeometry.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using Vec = std::array<double, 3>;
const double kTol = 1e-4;

template <typename T>
struct Owned
{
    explicit Owned(T* o) : ob(o) {}
    ~Owned() { ag_delete(&ob); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    T* ob;
};

// A spline of the given degree and spans through its control points, with
// clamped knots at the span ends.
ag_spline* spline(int degree, const std::vector<double>& inner, const std::vector<double>& points, int dim,
                  int rational = 0)
{
    std::vector<double> knots(std::size_t(degree), 0.0);
    knots.insert(knots.end(), inner.begin(), inner.end());
    knots.insert(knots.end(), std::size_t(degree), 1.0);
    int error = 0;
    ag_spline* bs = ag_bs_array(degree, int(inner.size()) + 1, knots.data(), 0, points.data(), dim, rational, &error);
    EXPECT_NE(bs, nullptr) << error;
    return bs;
}

// The plane S(u, v) = (2u, 3v, 0) over [0, 1]^2, known as a plane.
ag_surface* plane()
{
    ag_surface* srf = ag_bld_srf_Bez(3, 0, 1, 1, 0, 0, 0, 0);
    const double corners[4][3] = {{0, 0, 0}, {2, 0, 0}, {0, 3, 0}, {2, 3, 0}};
    int k = 0;
    for (ag_snode* row = srf->node0; row; row = row->vnext)
        for (ag_snode* n = row; n && k < 4; n = n->unext, ++k)
            for (int c = 0; c < 3; ++c)
                n->Pw[c] = corners[k][c];
    ag_set_stype(srf);
    return srf;
}

// A quarter of the cylinder of radius 1 about the z axis: u along the
// circle, v along the axis from 0 to 1.
ag_surface* cylinder()
{
    const double w = std::sqrt(0.5);
    ag_surface* srf = ag_bld_srf_Bez(3, 0, 2, 1, 1, 0, 0, 0);
    const double P[3][3] = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const double weights[3] = {1, w, 1};
    ag_snode* row = srf->node0;
    for (int j = 0; j < 2; ++j, row = row->vnext) {
        ag_snode* n = row;
        for (int i = 0; i < 3; ++i, n = n->unext) {
            n->Pw[0] = P[i][0];
            n->Pw[1] = P[i][1];
            n->Pw[2] = j;
            n->Pw[3] = weights[i];
        }
    }
    return srf;
}

Vec surfacePoint(ag_surface* srf, ag_spline* uv, double t, double d)
{
    double c[3] = {}, S[3], N[3];
    EXPECT_GE(ag_eval_bs_0(uv, c, t), 0);
    EXPECT_GE(ag_eval_srf_0_n(srf, S, N, c[0], c[1]), 0);
    return {S[0] + d * N[0], S[1] + d * N[1], S[2] + d * N[2]};
}

// The distance from P to a curve given by its point function on [a, b]: the
// nearest of 400 samples, then a golden-section search on its neighbours.
double distanceTo(const std::function<Vec(double)>& curve, double a, double b, const Vec& P)
{
    auto d2 = [&](double t) {
        const Vec X = curve(t);
        return (X[0] - P[0]) * (X[0] - P[0]) + (X[1] - P[1]) * (X[1] - P[1]) + (X[2] - P[2]) * (X[2] - P[2]);
    };
    const int n = 400;
    int best = 0;
    double bestD = std::numeric_limits<double>::infinity();
    for (int i = 0; i <= n; ++i) {
        const double d = d2(a + (b - a) * i / n);
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    double lo = a + (b - a) * std::max(0, best - 1) / n, hi = a + (b - a) * std::min(n, best + 1) / n;
    const double g = 0.5 * (3 - std::sqrt(5.0));
    for (int k = 0; k < 80; ++k) {
        const double x1 = lo + g * (hi - lo), x2 = hi - g * (hi - lo);
        if (d2(x1) < d2(x2))
            hi = x2;
        else
            lo = x1;
    }
    return std::sqrt(std::min(bestD, d2((lo + hi) / 2)));
}

std::function<Vec(double)> pointsOf(ag_curve* crv)
{
    return [crv](double t) {
        Vec X{};
        ag_eval_crv_0(crv, X.data(), t);
        return X;
    };
}

std::function<Vec(double)> pointsOf(ag_spline* bs)
{
    return [bs](double t) {
        Vec X{};
        ag_eval_bs_0(bs, X.data(), t);
        return X;
    };
}

void domainOf(ag_ob* ob, double* a, double* b)
{
    double range[2];
    ASSERT_EQ(ag_domain(ob, range), 0);
    *a = range[0];
    *b = range[1];
}

// Every one of 1000 samples of want on [0, 1] lies within tol of the curve.
void expectFollows(ag_curve* crv, const std::function<Vec(double)>& want, double tol, const std::string& name)
{
    ASSERT_NE(crv, nullptr) << name;
    double a = 0, b = 0;
    domainOf(crv, &a, &b);
    double worst = 0;
    for (int i = 0; i < 1000; ++i)
        worst = std::max(worst, distanceTo(pointsOf(crv), a, b, want(i / 999.0)));
    EXPECT_LE(worst, tol) << name;
}

TEST(agParameterCurveFit, ALineOnAPlaneIsOneStraightPieceASpan)
{
    Owned<ag_surface> srf(plane());
    ASSERT_EQ(ag_get_srf_type(srf.ob), AG_SRF_PLANE);
    for (double d : {0.0, 0.25}) {
        SCOPED_TRACE(d);
        Owned<ag_spline> uv(spline(1, {0.5}, {0.1, 0.1, 0.5, 0.3, 0.9, 0.2}, 2));
        int error = -1;
        Owned<ag_curve> crv(ag_crv_fit_bs_uv(uv.ob, srf.ob, &error, kTol, d));
        ASSERT_NE(crv.ob, nullptr);
        EXPECT_EQ(error, 0);
        EXPECT_EQ(crv.ob->nbs, 2) << "one piece a span, not joined at the corner";
        for (ag_spline* bs = crv.ob->bs0; bs; bs = bs->next == crv.ob->bs0 ? nullptr : bs->next)
            EXPECT_EQ(bs->degree, 1);
        // The pieces keep the spans' parameters, so the points agree at every t.
        for (int i = 0; i <= 100; ++i) {
            const double t = i / 100.0;
            Vec X{};
            ASSERT_GE(ag_eval_crv_0(crv.ob, X.data(), t), 0);
            const Vec want = surfacePoint(srf.ob, uv.ob, t, d);
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(X[k], want[k], 1e-12) << t;
        }
    }
}

// A curve on the cylinder and on its offset, and a 2-D and a 3-D spline
// fitted by conics without a surface.
TEST(agParameterCurveFit, CurvesFollowTheirSurfacePointsWithinTheTolerance)
{
    Owned<ag_surface> cyl(cylinder());
    for (double d : {0.0, 0.1}) {
        SCOPED_TRACE(d);
        Owned<ag_spline> uv(spline(3, {}, {0.1, 0.05, 0.4, 0.6, 0.7, 0.2, 0.95, 0.9}, 2));
        int error = -1;
        Owned<ag_curve> crv(ag_crv_fit_bs_uv(uv.ob, cyl.ob, &error, kTol, d));
        EXPECT_EQ(error, 0);
        EXPECT_EQ(crv.ob->dim, 3);
        expectFollows(crv.ob, [&](double t) { return surfacePoint(cyl.ob, uv.ob, t, d); }, kTol,
                      d == 0 ? "on the cylinder" : "on its offset");
    }
    const struct
    {
        const char* name;
        int dim;
        std::vector<double> points;
    } conics[] = {{"2-D", 2, {0, 0, 1, 2, 3, 2, 4, 0}}, {"3-D in a plane z = 0.5", 3, {0, 0, 0.5, 1, 2, 0.5, 3, 2, 0.5, 4, 0, 0.5}}};
    for (const auto& c : conics) {
        Owned<ag_spline> bs(spline(3, {}, c.points, c.dim));
        Owned<ag_spline> reference(ag_bs_copy(bs.ob, nullptr, nullptr));
        int error = -1;
        Owned<ag_curve> crv(ag_crv_fit_bs_uv(bs.ob, nullptr, &error, kTol, 0));
        EXPECT_EQ(error, 0) << c.name;
        ASSERT_NE(crv.ob, nullptr) << c.name;
        EXPECT_EQ(crv.ob->dim, c.dim) << c.name;
        for (ag_spline* s = crv.ob->bs0; s; s = s->next == crv.ob->bs0 ? nullptr : s->next)
            EXPECT_EQ(s->degree, 2) << c.name << ": conic spans";
        expectFollows(crv.ob, pointsOf(reference.ob), kTol, c.name);
    }
}

// Samples along a straight line give a cubic whose inner points lie a third
// of the chord (to ten places) along the end tangents.
TEST(agParameterCurveFit, CollinearSamplesGiveInnerPointsAtAThirdOfTheChord)
{
    Owned<ag_surface> cyl(cylinder());
    Owned<ag_spline> uv(spline(1, {}, {0.3, 0.1, 0.3, 0.9}, 2));
    int error = -1;
    Owned<ag_curve> crv(ag_crv_fit_bs_uv(uv.ob, cyl.ob, &error, kTol, 0));
    ASSERT_NE(crv.ob, nullptr);
    EXPECT_EQ(error, 0);
    ag_spline* bs = crv.ob->bs0;
    ASSERT_EQ(bs->degree, 3);
    ASSERT_EQ(bs->span_count, 1);
    // The four control points run on from node0.
    const double* P0 = bs->node0->Pw;
    const double* P1 = bs->node0->next->Pw;
    const double* P2 = bs->node0->next->next->Pw;
    const double* P3 = bs->node0->next->next->next->Pw;
    const double chord = ag_v_dist(P0, P3, 3);
    EXPECT_NEAR(chord, 0.8, 1e-12);
    EXPECT_NEAR(ag_v_dist(P0, P1, 3), 0.3333333333 * chord, 1e-12);
    EXPECT_NEAR(ag_v_dist(P3, P2, 3), 0.3333333333 * chord, 1e-12);
    EXPECT_NEAR(P1[2] - P0[2], 0.3333333333 * chord, 1e-12) << "along the start tangent (up the axis)";
}

TEST(agParameterCurveFit, AClosedPieceSplitsAtItsMiddle)
{
    Owned<ag_surface> cyl(cylinder());
    // A loop in (u, v): its ends meet.
    Owned<ag_spline> uv(spline(3, {}, {0.5, 0.2, 1.0, 0.9, 0.0, 0.9, 0.5, 0.2}, 2));
    ag_fit_uv_data data{uv.ob, cyl.ob, 0};
    int error = -1;
    Owned<ag_spline> loop(ag_bs_fit_pcrv(ag_fit_uv_srf_pt, &data, &error, 0, 1, kTol));
    ASSERT_NE(loop.ob, nullptr);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(loop.ob->form, 1);
    EXPECT_GE(loop.ob->span_count, 2);
    Owned<ag_curve> crv(ag_crv_bs(ag_bs_copy(loop.ob, nullptr, nullptr)));
    expectFollows(crv.ob, [&](double t) { return surfacePoint(cyl.ob, uv.ob, t, 0); }, kTol, "the loop");

    // The conic fitter splits a closed span the same way.
    Owned<ag_spline> flat(spline(3, {}, {0.5, 0.2, 1.0, 0.9, 0.0, 0.9, 0.5, 0.2}, 2));
    Owned<ag_spline> conics(ag_crv_fit_uv_span(flat.ob, nullptr, &error, 0, 1, kTol));
    ASSERT_NE(conics.ob, nullptr);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(conics.ob->form, 1);
}

TEST(agParameterCurveFit, AReversedIntervalGivesTheSameCurveReversed)
{
    Owned<ag_surface> cyl(cylinder());
    Owned<ag_spline> uv(spline(3, {}, {0.1, 0.05, 0.4, 0.6, 0.7, 0.2, 0.95, 0.9}, 2));
    ag_fit_uv_data data{uv.ob, cyl.ob, 0};
    int e1 = -1, e2 = -1;
    Owned<ag_spline> forward(ag_bs_fit_pcrv(ag_fit_uv_srf_pt, &data, &e1, 0, 1, kTol));
    Owned<ag_spline> backward(ag_bs_fit_pcrv(ag_fit_uv_srf_pt, &data, &e2, 1, 0, kTol));
    ASSERT_NE(forward.ob, nullptr);
    ASSERT_NE(backward.ob, nullptr);
    EXPECT_EQ(e1, 0);
    EXPECT_EQ(e2, 0);
    double a = 0, b = 0;
    domainOf(forward.ob, &a, &b);
    double c = 0, d = 0;
    domainOf(backward.ob, &c, &d);
    const Vec start = surfacePoint(cyl.ob, uv.ob, 0, 0), end = surfacePoint(cyl.ob, uv.ob, 1, 0);
    const Vec first = pointsOf(backward.ob)(c), last = pointsOf(backward.ob)(d);
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_NEAR(first[k], end[k], 1e-12);
        EXPECT_NEAR(last[k], start[k], 1e-12);
    }
    for (int i = 0; i <= 200; ++i) {
        Vec X{};
        ag_eval_bs_0(backward.ob, X.data(), c + (d - c) * i / 200);
        EXPECT_LE(distanceTo(pointsOf(forward.ob), a, b, X), kTol) << i;
    }
}

// A span along which u turns is cut at the turn, and the input spline keeps
// that knot.
TEST(agParameterCurveFit, ATurnInsideASpanBecomesAKnot)
{
    Owned<ag_surface> cyl(cylinder());
    Owned<ag_spline> uv(spline(3, {}, {0.1, 0.1, 0.9, 0.3, 0.9, 0.6, 0.1, 0.9}, 2));
    Owned<ag_spline> reference(ag_bs_copy(uv.ob, nullptr, nullptr));
    int error = -1;
    Owned<ag_curve> crv(ag_crv_fit_bs_uv(uv.ob, cyl.ob, &error, kTol, 0));
    EXPECT_EQ(error, 0);
    ASSERT_EQ(uv.ob->span_count, 2);
    EXPECT_NEAR(*uv.ob->node0->next->t, 0.5, 1e-12) << "u turns at the middle";
    expectFollows(crv.ob, [&](double t) { return surfacePoint(cyl.ob, reference.ob, t, 0); }, kTol, "both halves");
}

// A cusp of the surface curve cannot be followed: the fitting ends within
// its piece limit with error 2 and what it fitted.  A point that is not a
// number fails its piece at once.
TEST(agParameterCurveFit, WhatCannotBeFollowedEndsWithinThePieceLimit)
{
    Owned<ag_surface> cyl(cylinder());
    // (0.5 + 0.4 s^3, 0.2 + 0.6 s^2) for s = 2t - 1: a cusp at t = 0.5.
    Owned<ag_spline> uv(spline(3, {}, {0.1, 0.8, 0.9, 0, 0.1, 0, 0.9, 0.8}, 2));
    int error = -1;
    Owned<ag_curve> crv(ag_crv_fit_bs_uv(uv.ob, cyl.ob, &error, 1e-9, 0));
    EXPECT_EQ(error, 2);
    ASSERT_NE(crv.ob, nullptr) << "the pieces fitted so far";
    int spans = 0;
    for (ag_spline* bs = crv.ob->bs0; bs; bs = bs->next == crv.ob->bs0 ? nullptr : bs->next)
        spans += bs->span_count;
    EXPECT_LE(spans, 2 * AG_FIT_MAX_PIECES);
    // Up to the cusp the halving goes on until its depth limit.
    ag_fit_uv_data data{uv.ob, cyl.ob, 0};
    Owned<ag_spline> toCusp(ag_bs_fit_pcrv(ag_fit_uv_srf_pt, &data, &error, 0, 0.5, 1e-9));
    EXPECT_EQ(error, 9);
    ASSERT_NE(toCusp.ob, nullptr);
    EXPECT_LE(toCusp.ob->span_count, AG_FIT_MAX_PIECES);

    struct NotANumber
    {
        static int point(void*, double* P, double* T, double t)
        {
            const double x = t > 0.3 && t < 0.7 ? std::numeric_limits<double>::quiet_NaN() : t;
            P[0] = x;
            P[1] = x * x;
            P[2] = 0;
            if (T) {
                T[0] = 1;
                T[1] = 2 * x;
                T[2] = 0;
            }
            return 0;
        }
    };
    // A surface whose points are not numbers gives no piece at all.
    Owned<ag_surface> spoilt(cylinder());
    spoilt.ob->node0->unext->Pw[0] = std::numeric_limits<double>::quiet_NaN();
    Owned<ag_spline> line(spline(3, {}, {0.1, 0.05, 0.4, 0.6, 0.7, 0.2, 0.95, 0.9}, 2));
    Owned<ag_curve> nothing(ag_crv_fit_bs_uv(line.ob, spoilt.ob, &error, kTol, 0));
    EXPECT_EQ(error, 2);
    EXPECT_EQ(nothing.ob, nullptr);

    Owned<ag_spline> none(ag_bs_fit_pcrv(NotANumber::point, nullptr, &error, 0, 1, kTol));
    EXPECT_NE(error, 0);
    if (none.ob) {
        EXPECT_LE(none.ob->span_count, AG_FIT_MAX_PIECES);
    }
}

// Every fitting, the failing ones included, gives back what it took (with
// the pooled records off, every block goes through the counting hooks).
TEST(agParameterCurveFit, NothingIsLeftBehind)
{
    const agLockHook lock = ag_lock, unlock = ag_unlock;
    ag_lock = ag_unlock = nullptr;
    {
        agCountingHooks hooks;
        {
            Owned<ag_surface> cyl(cylinder());
            for (const std::vector<double>& points :
                 {std::vector<double>{0.1, 0.05, 0.4, 0.6, 0.7, 0.2, 0.95, 0.9},
                  std::vector<double>{0.1, 0.8, 0.9, 0, 0.1, 0, 0.9, 0.8},
                  std::vector<double>{0.5, 0.2, 1.0, 0.9, 0.0, 0.9, 0.5, 0.2}}) {
                for (ag_surface* srf : {cyl.ob, static_cast<ag_surface*>(nullptr)}) {
                    Owned<ag_spline> uv(spline(3, {}, points, 2));
                    int error = 0;
                    Owned<ag_curve> crv(ag_crv_fit_bs_uv(uv.ob, srf, &error, 1e-7, 0.1));
                }
            }
        }
        EXPECT_EQ(hooks.outstanding(), 0);
        EXPECT_TRUE(hooks.sizesMatched());
    }
    ag_lock = lock;
    ag_unlock = unlock;
}

} // namespace
