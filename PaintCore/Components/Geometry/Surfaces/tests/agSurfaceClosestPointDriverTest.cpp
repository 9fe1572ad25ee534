// The closest-point driver on surfaces, through searches written in the test
// (a scripted answer, and a dense grid search as the global one), and the
// pedge parameter of a trimming edge where it does not need the surface's
// searches.

#include "agGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

template <typename T>
struct Owned
{
    explicit Owned(T* o) : ob(o) {}
    ~Owned() { ag_delete(&ob); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    T* ob;
};

// A bi-quadratic Bezier patch over [0, 1] x [0, 1] from its 3 x 3 control
// points, p[i][j] at u index i and v index j.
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

// The plane z = 0 over the unit square.
ag_surface* flat()
{
    return patch({{{0, 0, 0}, {0, 0.5, 0}, {0, 1, 0}},
                  {{0.5, 0, 0}, {0.5, 0.5, 0}, {0.5, 1, 0}},
                  {{1, 0, 0}, {1, 0.5, 0}, {1, 1, 0}}});
}

// A dome whose side u = 0 collapses to its top (0, 0, 1), as a sphere's side
// does at its pole.
ag_surface* dome()
{
    ag_surface* srf = patch({{{0, 0, 1}, {0, 0, 1}, {0, 0, 1}},
                             {{1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
                             {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}});
    srf->poleu = 1;
    return srf;
}

// Scripted searches: each answers its uv (or fails) and records how it was
// called.
struct Script
{
    bool localFinds = true;
    double localUv[2] = {0, 0};
    bool globalFinds = true;
    double globalUv[2] = {0, 0};
    int localCalls = 0;
    int globalCalls = 0;
    int formsSeenByLocal = -1;   // formu + formv during the local search
    double globalStart[2] = {kNaN, kNaN};
};
Script* sm_script = nullptr;

int scriptedLocal(rma_clspt_srf_ctx* ctx, const double*, double* uv)
{
    ++sm_script->localCalls;
    sm_script->formsSeenByLocal = ctx->srf->formu + ctx->srf->formv;
    if (!sm_script->localFinds)
        return 0;
    uv[0] = sm_script->localUv[0];
    uv[1] = sm_script->localUv[1];
    return 1;
}

int scriptedGlobal(rma_clspt_srf_ctx*, const double*, double* uv)
{
    ++sm_script->globalCalls;
    sm_script->globalStart[0] = uv[0];
    sm_script->globalStart[1] = uv[1];
    if (!sm_script->globalFinds)
        return 0;
    uv[0] = sm_script->globalUv[0];
    uv[1] = sm_script->globalUv[1];
    return 1;
}

// The nearest of a 101 x 101 grid of surface points, edges included.
int gridGlobal(rma_clspt_srf_ctx* ctx, const double* pt, double* uv)
{
    double best = std::numeric_limits<double>::infinity();
    for (int i = 0; i <= 100; ++i)
        for (int j = 0; j <= 100; ++j) {
            double S[3];
            if (ag_eval2_0(ctx->srf, S, i / 100.0, j / 100.0) < 0)
                return 0;
            const double d = (S[0] - pt[0]) * (S[0] - pt[0]) + (S[1] - pt[1]) * (S[1] - pt[1]) +
                             (S[2] - pt[2]) * (S[2] - pt[2]);
            if (d < best) {
                best = d;
                uv[0] = i / 100.0;
                uv[1] = j / 100.0;
            }
        }
    return 1;
}

int failing(rma_clspt_srf_ctx*, const double*, double*)
{
    return 0;
}

TEST(agSurfaceClosestPointDriver, SearchesSeamsEdgesAndSides)
{
    struct Case
    {
        std::string name;
        int formu, formv, poleu, polev;
        int maxIter;
        double start[2];
        bool localFinds;
        double localUv[2];
        bool globalFinds;
        double globalUv[2];
        int result;
        double uv[2];
        int localCalls, globalCalls;
    };
    const double tiny = 1e-12;   // within the knot tolerance of an edge
    const Case cases[] = {
        {"local found", 0, 0, 0, 0, 5, {0.5, 0.5}, true, {0.4, 0.6}, true, {0.1, 0.1}, 0, {0.4, 0.6}, 1, 0},
        {"local fails, global from the start", 0, 0, 0, 0, 5, {0.5, 0.5}, false, {}, true, {0.1, 0.2}, 0, {0.1, 0.2}, 1, 1},
        {"no iterations: global only", 0, 0, 0, 0, 0, {0.5, 0.5}, true, {0.4, 0.6}, true, {0.1, 0.2}, 0, {0.1, 0.2}, 0, 1},
        {"both fail: uv kept", 0, 0, 0, 0, 5, {0.5, 0.5}, false, {}, false, {}, -1, {0.5, 0.5}, 1, 1},
        {"seam: near the low end, start near the high", 1, 0, 0, 0, 5, {0.95, 0.5}, true, {0.005, 0.5}, true, {}, 0, {1.0, 0.5}, 1, 0},
        {"seam: near the high end, start near the low", 0, 2, 0, 0, 5, {0.5, 0.02}, true, {0.5, 0.995}, true, {}, 0, {0.5, 0.0}, 1, 0},
        {"seam: a jump within 0.6 stays", 1, 0, 0, 0, 5, {0.55, 0.5}, true, {0.005, 0.5}, true, {}, 0, {0.005, 0.5}, 1, 0},
        {"seam: open direction stays", 0, 0, 0, 0, 5, {0.95, 0.5}, true, {0.005, 0.5}, true, {}, 0, {0.005, 0.5}, 1, 0},
        {"seam: not after a global search", 1, 0, 0, 0, 0, {0.95, 0.5}, true, {}, true, {0.005, 0.5}, 0, {0.005, 0.5}, 0, 1},
        {"edges snapped", 0, 0, 0, 0, 5, {0.5, 0.5}, true, {tiny, 1 - tiny}, true, {}, 0, {0.0, 1.0}, 1, 0},
        {"pole at low u", 0, 0, 1, 0, 5, {0.5, 0.5}, true, {tiny, 0.3}, true, {}, 1, {0.0, 0.3}, 1, 0},
        {"pole at high v", 0, 0, 0, 2, 5, {0.5, 0.5}, true, {0.3, 1.0}, true, {}, 2, {0.3, 1.0}, 1, 0},
        {"pole at high u", 0, 0, 3, 0, 5, {0.5, 0.5}, true, {1.0, 0.3}, true, {}, 3, {1.0, 0.3}, 1, 0},
        {"pole at low v", 0, 0, 0, 3, 5, {0.5, 0.5}, true, {0.3, 0.0}, true, {}, 4, {0.3, 0.0}, 1, 0},
        {"a pole on the other side", 0, 0, 2, 1, 5, {0.5, 0.5}, true, {0.0, 1.0}, true, {}, 0, {0.0, 1.0}, 1, 0},
        {"low u comes before high v", 0, 0, 1, 2, 5, {0.5, 0.5}, true, {0.0, 1.0}, true, {}, 1, {0.0, 1.0}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Owned<ag_surface> srf(flat());
        srf.ob->formu = c.formu;
        srf.ob->formv = c.formv;
        srf.ob->poleu = c.poleu;
        srf.ob->polev = c.polev;
        Script script;
        script.localFinds = c.localFinds;
        script.localUv[0] = c.localUv[0];
        script.localUv[1] = c.localUv[1];
        script.globalFinds = c.globalFinds;
        script.globalUv[0] = c.globalUv[0];
        script.globalUv[1] = c.globalUv[1];
        sm_script = &script;
        rma_clspt_srf_ctx ctx{scriptedLocal, scriptedGlobal, srf.ob};
        const double pt[3] = {0.2, 0.3, 0.4};
        double uv[2] = {c.start[0], c.start[1]};
        EXPECT_EQ(rma_clspt_srf_guts(&ctx, pt, c.maxIter, uv), c.result);
        EXPECT_DOUBLE_EQ(uv[0], c.uv[0]);
        EXPECT_DOUBLE_EQ(uv[1], c.uv[1]);
        EXPECT_EQ(script.localCalls, c.localCalls);
        EXPECT_EQ(script.globalCalls, c.globalCalls);
        if (c.localCalls) {
            EXPECT_EQ(script.formsSeenByLocal, 0) << "the local search runs with the forms held open";
        }
        if (c.globalCalls && c.maxIter > 0) {
            EXPECT_EQ(script.globalStart[0], c.start[0]) << "the global search starts from the caller's start";
            EXPECT_EQ(script.globalStart[1], c.start[1]);
        }
        EXPECT_EQ(srf.ob->formu, c.formu) << "forms restored";
        EXPECT_EQ(srf.ob->formv, c.formv);
        sm_script = nullptr;
    }
}

TEST(agSurfaceClosestPointDriver, OverThePoleOfADome)
{
    // Above the dome's top every v is as near; the grid search finds u = 0,
    // which is the collapsed side.
    Owned<ag_surface> srf(dome());
    rma_clspt_srf_ctx ctx{failing, gridGlobal, srf.ob};
    const double pt[3] = {0, 0, 2};
    double uv[2] = {0.5, 0.7};
    EXPECT_EQ(rma_clspt_srf_guts(&ctx, pt, 40, uv), RMA_SIDE_U_LOW);
    EXPECT_EQ(uv[0], 0.0);
    // Off the pole the same search reports no side.
    const double side[3] = {1.2, 0.1, 0.2};
    uv[0] = uv[1] = 0.5;
    EXPECT_EQ(rma_clspt_srf_guts(&ctx, side, 40, uv), RMA_SIDE_NONE);
    EXPECT_GT(uv[0], 0.5);
}

TEST(agSurfaceClosestPointDriver, BadInputGivesFailureWithoutSearching)
{
    Owned<ag_surface> srf(flat());
    Script script;
    sm_script = &script;
    rma_clspt_srf_ctx ctx{scriptedLocal, scriptedGlobal, srf.ob};
    rma_clspt_srf_ctx noSurface{scriptedLocal, scriptedGlobal, nullptr};
    rma_clspt_srf_ctx noLocal{nullptr, scriptedGlobal, srf.ob};
    const double pt[3] = {0.2, 0.3, 0.4};
    const double notFinite[3] = {0.2, kNaN, 0.4};
    struct Case
    {
        const char* name;
        rma_clspt_srf_ctx* ctx;
        const double* pt;
        int maxIter;
        double start[2];
    };
    const Case cases[] = {
        {"no context", nullptr, pt, 5, {0.5, 0.5}},
        {"no surface", &noSurface, pt, 5, {0.5, 0.5}},
        {"no local search", &noLocal, pt, 5, {0.5, 0.5}},
        {"no point", &ctx, nullptr, 5, {0.5, 0.5}},
        {"point not finite", &ctx, notFinite, 5, {0.5, 0.5}},
        {"start not finite", &ctx, pt, 5, {kNaN, 0.5}},
        {"start infinite", &ctx, pt, 5, {0.5, std::numeric_limits<double>::infinity()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double uv[2] = {c.start[0], c.start[1]};
        EXPECT_EQ(rma_clspt_srf_guts(c.ctx, c.pt, c.maxIter, uv), -1);
        EXPECT_EQ(script.localCalls + script.globalCalls, 0);
    }
    // Without a local search asked for, the start is not read.
    double uv[2] = {kNaN, kNaN};
    EXPECT_EQ(rma_clspt_srf_guts(&noLocal, pt, 0, uv), 0);
    EXPECT_EQ(script.globalCalls, 1);
    sm_script = nullptr;
}

// A trimming edge along the flat patch's side v = 0, with its pedge, in a
// boundary of a face over the patch.
struct EdgeFixture
{
    EdgeFixture()
    {
        const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
        const double pa[2] = {0, 0}, pb[2] = {1, 0};
        srf = flat();
        te = ag_bld_te(nullptr, nullptr, nullptr, ag_crv_line_2pt(a, b, 3), 0, -1, 1e-6, 1e-6, 1,
                       ag_crv_line_2pt(pa, pb, 2), nullptr);
        boundary = ag_bld_bnd(nullptr, nullptr, nullptr, 0, te);
        te->owner = boundary;
        face = ag_bld_face(nullptr, nullptr, nullptr, srf, 0, 0, boundary);
        boundary->owner = face;
    }
    ~EdgeFixture() { ag_delete(reinterpret_cast<ag_ob**>(&face)); }
    EdgeFixture(const EdgeFixture&) = delete;
    EdgeFixture& operator=(const EdgeFixture&) = delete;

    ag_surface* srf = nullptr;
    ag_tedge* te = nullptr;
    ag_boundary* boundary = nullptr;
    ag_face* face = nullptr;
};

TEST(agEdgeParameterMap, AnEdgeWithoutCurvesCopiesTheParameter)
{
    ag_tedge* te = ag_bld_te(nullptr, nullptr, nullptr, nullptr, -1, -1, 0, 0, 0, nullptr, nullptr);
    ASSERT_NE(te, nullptr);
    double own = kNaN, twin = kNaN;
    EXPECT_EQ(rma_pedge_t_at_edge_t(te, &own, nullptr, 0.25), 0);
    EXPECT_EQ(own, 0.25);
    EXPECT_EQ(rma_pedge_t_at_edge_t(te, &own, &twin, 0.75), -1);
    EXPECT_EQ(own, 0.75);
    EXPECT_EQ(twin, -0.75);
    twin = kNaN;
    EXPECT_EQ(rma_pedge_t_at_edge_t(te, nullptr, &twin, 0.5), -1);
    EXPECT_EQ(twin, -0.5);
    ag_db_te(&te);
}

TEST(agEdgeParameterMap, FailuresWriteNothing)
{
    struct Case
    {
        const char* name;
        void (*spoil)(EdgeFixture&);
        double t;
    };
    const Case cases[] = {
        {"no boundary", [](EdgeFixture& f) { f.te->owner = nullptr; }, 0.5},
        {"no face", [](EdgeFixture& f) { f.boundary->owner = nullptr; }, 0.5},
        {"no surface", [](EdgeFixture& f) { f.face->srf = nullptr; }, 0.5},
        {"no pedge", [](EdgeFixture& f) { ag_delete(reinterpret_cast<ag_ob**>(&f.te->pedge)); }, 0.5},
        {"parameter not finite", [](EdgeFixture&) {}, kNaN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EdgeFixture f;
        ag_surface* srf = f.face->srf;
        c.spoil(f);
        double own = 7, twin = 8;
        EXPECT_EQ(rma_pedge_t_at_edge_t(f.te, &own, &twin, c.t), -1);
        EXPECT_EQ(own, 7);
        EXPECT_EQ(twin, 8);
        f.face->srf = srf;
    }
    EXPECT_EQ(rma_pedge_t_at_edge_t(nullptr, nullptr, nullptr, 0.5), -1);
}

// A curve of the given degree over [0, 1] through its Bezier points.
ag_curve* bezierCurve(int degree, const std::vector<double>& points, int dim)
{
    std::vector<double> knots(std::size_t(degree), 0.0);
    knots.insert(knots.end(), std::size_t(degree), 1.0);
    int error = 0;
    ag_spline* bs = ag_bs_array(degree, 1, knots.data(), 0, points.data(), dim, 0, &error);
    EXPECT_NE(bs, nullptr) << error;
    return ag_crv_bs(bs);
}

// Trimming edges of a face over the dome that reach its pole: the side v = 0
// from the pole down (its edge curve the dome's own, so every t maps to t),
// and a degenerate edge along the collapsed side u = 0, whose curve is the
// pole itself.  At the pole the surface search reports the collapsed side,
// and the mapping still takes the pedge's parameter (1e-9).
TEST(agEdgeParameterMap, EdgesAtThePoleOfADome)
{
    ag_surface* srf = dome();
    ag_tedge* side = ag_bld_te(nullptr, nullptr, nullptr, bezierCurve(2, {0, 0, 1, 1, 0, 1, 1, 0, 0}, 3), 0, -1,
                               1e-6, 1e-6, 1, bezierCurve(1, {0, 0, 1, 0}, 2), nullptr);
    ag_tedge* pole = ag_bld_te(side, side, nullptr, bezierCurve(1, {0, 0, 1, 0, 0, 1}, 3), 0, -1, 1e-6, 1e-6, 1,
                               bezierCurve(1, {0, 0, 0, 1}, 2), nullptr);
    ASSERT_NE(side, nullptr);
    ASSERT_NE(pole, nullptr);
    ag_boundary* boundary = ag_bld_bnd(nullptr, nullptr, nullptr, 0, side);
    side->owner = pole->owner = boundary;
    ag_face* face = ag_bld_face(nullptr, nullptr, nullptr, srf, 0, 0, boundary);
    boundary->owner = face;

    rma_clspt_srf_ctx ctx{rma_clspt_srf_local, rma_clspt_srf_global, srf};
    const double top[3] = {0, 0, 1};
    double uv[2] = {0, 0.7};
    EXPECT_EQ(rma_clspt_srf_guts(&ctx, top, 40, uv), RMA_SIDE_U_LOW);

    const struct
    {
        const char* name;
        ag_tedge* te;
        double t;
    } cases[] = {{"side, at the pole", side, 0.0}, {"side, below it", side, 0.5}, {"side, its foot", side, 1.0},
                 {"pole edge, near its start", pole, 0.2}, {"pole edge, near its end", pole, 0.7}};
    for (const auto& c : cases) {
        double tp = kNaN;
        EXPECT_EQ(rma_pedge_t_at_edge_t(c.te, &tp, nullptr, c.t), 0) << c.name;
        EXPECT_NEAR(tp, c.t, 1e-9) << c.name;
    }
    ag_delete(reinterpret_cast<ag_ob**>(&face));
}

// A curve of degree 1 through the points, with these knots.
ag_curve* polyline(const std::vector<double>& knots, const std::vector<double>& points, int dim)
{
    int error = 0;
    ag_spline* bs = ag_bs_array(1, int(knots.size()) - 1, knots.data(), 0, points.data(), dim, 0, &error);
    EXPECT_NE(bs, nullptr) << error;
    return ag_crv_bs(bs);
}

// A trimming edge that climbs a cone's meridian to its apex and goes on along
// the collapsed side, its edge curve resting at the apex for the second half
// and its pedge reaching the apex only at 0.9: the pedge's point at t starts
// the search off the apex.  On the collapsed side the parameter along that
// side is the one that means nothing, so the mapping takes it from the pedge
// and keeps the other: the pedge point found must lie on the edge point
// (1e-9).  Both orientations: u = 0 collapsed, and the same cone transposed,
// v = 0 collapsed.
TEST(agEdgeParameterMap, AnEdgeAlongACollapsedSide)
{
    const double apex[3] = {0, 0, 1};
    const double foot[3][3] = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    // The meridian at 0.2 across: the rim's point there.
    const double b[3] = {0.64, 0.32, 0.04};
    double rim[3] = {0, 0, 0};
    for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 3; ++k)
            rim[k] += b[j] * foot[j][k];

    for (const bool transposed : {false, true}) {
        SCOPED_TRACE(transposed ? "v = 0 collapsed" : "u = 0 collapsed");
        std::vector<std::vector<std::vector<double>>> net(3, std::vector<std::vector<double>>(3));
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                std::vector<double> P(3);
                for (int k = 0; k < 3; ++k)
                    P[std::size_t(k)] = apex[k] + 0.5 * i * (foot[j][k] - apex[k]);
                (transposed ? net[std::size_t(j)][std::size_t(i)] : net[std::size_t(i)][std::size_t(j)]) = P;
            }
        ag_surface* srf = patch(net);
        (transposed ? srf->polev : srf->poleu) = 1;

        std::vector<double> pedgePoints = {1, 0.2, 0, 0.2, 0, 0.8};
        if (transposed)
            for (std::size_t k = 0; k < pedgePoints.size(); k += 2)
                std::swap(pedgePoints[k], pedgePoints[k + 1]);
        ag_tedge* te = ag_bld_te(nullptr, nullptr, nullptr,
                                 polyline({0, 0.5, 1}, {rim[0], rim[1], rim[2], 0, 0, 1, 0, 0, 1}, 3), 0, -1, 1e-6,
                                 1e-6, 1, polyline({0, 0.9, 1}, pedgePoints, 2), nullptr);
        ASSERT_NE(te, nullptr);
        ag_boundary* boundary = ag_bld_bnd(nullptr, nullptr, nullptr, 0, te);
        te->owner = boundary;
        ag_face* face = ag_bld_face(nullptr, nullptr, nullptr, srf, 0, 0, boundary);
        boundary->owner = face;

        rma_clspt_srf_ctx ctx{rma_clspt_srf_local, rma_clspt_srf_global, srf};
        double uv[2] = {0.3, 0.3};
        uv[transposed ? 1 : 0] = 0.1;
        EXPECT_EQ(rma_clspt_srf_guts(&ctx, apex, 40, uv), transposed ? RMA_SIDE_V_LOW : RMA_SIDE_U_LOW)
            << "the apex lies on the collapsed side";

        const struct
        {
            const char* name;
            double t;
            double lo, hi; // where the pedge parameter may lie
        } cases[] = {{"on the meridian", 0.25, 0.0, 0.9}, {"at the apex", 0.5, 0.9, 1.0},
                     {"resting at the apex", 0.7, 0.9, 1.0}, {"at the end", 1.0, 0.9, 1.0}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            double X[3], Q[2], S[3], tp = kNaN;
            ASSERT_GE(ag_eval1_0(ag_edge_of_te(te), X, c.t), 0);
            ASSERT_EQ(rma_pedge_t_at_edge_t(te, &tp, nullptr, c.t), 0);
            EXPECT_GE(tp, c.lo - 1e-9);
            EXPECT_LE(tp, c.hi + 1e-9);
            ASSERT_GE(ag_eval1_0(te->pedge, Q, tp), 0);
            ASSERT_GE(ag_eval2_0(srf, S, Q[0], Q[1]), 0);
            EXPECT_NEAR(std::sqrt(ag_v_dist2(S, X, 3)), 0.0, 1e-9) << "pedge parameter " << tp;
        }
        ag_delete(reinterpret_cast<ag_ob**>(&face));
    }
}

} // namespace
