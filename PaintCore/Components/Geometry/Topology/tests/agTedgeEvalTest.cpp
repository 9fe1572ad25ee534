// Trimming edges evaluated by each definition, on two pairs of faces whose
// surfaces meet along a known curve: two planes along a line, and a plane and
// a cylinder along a quarter circle.  References are the closed forms of the
// meeting curve, written here.

#include "agGeometry.h"
#include "agTopologyFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using Vec = std::array<double, 3>;

ag_curve* bezier(int degree, const std::vector<double>& points, int dim, int rational = 0)
{
    std::vector<double> knots(std::size_t(degree), 0.0);
    knots.insert(knots.end(), std::size_t(degree), 1.0);
    int error = 0;
    ag_spline* bs = ag_bs_array(degree, 1, knots.data(), 0, points.data(), dim, rational, &error);
    EXPECT_NE(bs, nullptr) << error;
    return ag_crv_bs(bs);
}

// A face over srf bounded by the single trimming edge te (enough to evaluate
// it), the face owning both.
ag_face* faceWith(ag_surface* srf, ag_tedge* te)
{
    ag_boundary* boundary = ag_bld_bnd(nullptr, nullptr, nullptr, 0, te);
    te->owner = boundary;
    ag_face* face = ag_bld_face(nullptr, nullptr, nullptr, srf, 0, 0, boundary);
    boundary->owner = face;
    return face;
}

// Two faces whose trimming edges are twins; te holds the 3-D curve.
struct EdgePair
{
    EdgePair(ag_surface* a, ag_surface* b, ag_curve* edge, ag_curve* pedgeA, ag_curve* pedgeB)
    {
        te = ag_bld_te(nullptr, nullptr, nullptr, edge, 0, -1, 1e-6, 1e-6, 1, pedgeA, nullptr);
        tw = ag_bld_te(nullptr, nullptr, nullptr, nullptr, 0, -1, 1e-6, 1e-6, 1, pedgeB, nullptr);
        te->twin = tw;
        tw->twin = te;
        faceA = faceWith(a, te);
        faceB = faceWith(b, tw);
    }
    ~EdgePair()
    {
        te->twin = tw->twin = nullptr;
        ag_delete(&faceA);
        ag_delete(&faceB);
    }
    EdgePair(const EdgePair&) = delete;
    EdgePair& operator=(const EdgePair&) = delete;

    ag_tedge* te;
    ag_tedge* tw;
    ag_face* faceA;
    ag_face* faceB;
};

// What a case expects at its parameter: derivatives 0 .. 3, the (u, v) on
// both surfaces and the parameters on both pedges.
struct Expected
{
    Vec D[4];
    double uv1[2], uv2[2];
    double t1, t2;
};

// The planes z = 0, S(u, v) = (2u, v, 0), and y = 0, S(u, v) = (2u, 0, v),
// meet along the x axis.  The 3-D curve runs x = t + t^2 / 4; the pedge on
// the first plane runs x = 1.25 s, the twin's on the second back from x = 1.25.
struct TwoPlanes
{
    static ag_surface* planeA()
    {
        const double c[4][3] = {{0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {2, 1, 0}};
        return agBilinear(c);
    }
    static ag_surface* planeB()
    {
        const double c[4][3] = {{0, 0, 0}, {2, 0, 0}, {0, 0, 1}, {2, 0, 1}};
        return agBilinear(c);
    }
    TwoPlanes()
        : pair(planeA(), planeB(), bezier(2, {0, 0, 0, 0.5, 0, 0, 1.25, 0, 0}, 3), bezier(1, {0, 0, 0.625, 0}, 2),
               bezier(1, {0.625, 0, 0, 0}, 2))
    {
    }
    // At the 3-D curve's parameter t.
    static Expected alongCurve(double t)
    {
        const double x = t + 0.25 * t * t;
        return {{{x, 0, 0}, {1 + 0.5 * t, 0, 0}, {0.5, 0, 0}, {0, 0, 0}},
                {x / 2, 0},
                {x / 2, 0},
                x / 1.25,
                1 - x / 1.25};
    }
    EdgePair pair;
};

// The plane z = 0 over [-0.5, 1.5]^2 and the cylinder of radius 1 about the z
// axis from z = 0 to 1 meet along the unit circle; the edge is its first
// quarter, as a rational quadratic, and so are both pedges (the plane's in
// its parameters, the cylinder's along v = 0), all with the same parameter.
struct PlaneAndCylinder
{
    static constexpr double kW = 0.70710678118654752440;
    static ag_surface* plane()
    {
        const double c[4][3] = {{-0.5, -0.5, 0}, {1.5, -0.5, 0}, {-0.5, 1.5, 0}, {1.5, 1.5, 0}};
        return agBilinear(c);
    }
    static ag_surface* cylinder()
    {
        ag_surface* srf = ag_bld_srf_Bez(3, 0, 2, 1, 1, 0, 0, 0);
        const double P[3][3] = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        const double w[3] = {1, kW, 1};
        ag_snode* row = srf->node0;
        for (int j = 0; j < 2; ++j, row = row->vnext) {
            ag_snode* n = row;
            for (int i = 0; i < 3; ++i, n = n->unext) {
                n->Pw[0] = P[i][0];
                n->Pw[1] = P[i][1];
                n->Pw[2] = j;
                n->Pw[3] = w[i];
            }
        }
        return srf;
    }
    PlaneAndCylinder()
        : pair(plane(), cylinder(), bezier(2, {1, 0, 0, 1, 1, 1, 0, kW, 0, 1, 0, 1}, 3, 1),
               bezier(2, {0.75, 0.25, 1, 0.75, 0.75, kW, 0.25, 0.75, 1}, 2, 1), bezier(1, {0, 0, 1, 0}, 2))
    {
    }
    // The quarter circle X = N / W with N and W quadratic, differentiated by
    // the quotient rule.
    static Expected alongCurve(double t)
    {
        const double b[3] = {(1 - t) * (1 - t), 2 * t * (1 - t), t * t};
        const double db[3] = {-2 * (1 - t), 2 - 4 * t, 2 * t};
        const double ddb[3] = {2, -4, 2};
        const double P[3][3] = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        const double w[3] = {1, kW, 1};
        double W = 0, W1 = 0, W2 = 0;
        Vec N{}, N1{}, N2{};
        for (int i = 0; i < 3; ++i) {
            W += b[i] * w[i];
            W1 += db[i] * w[i];
            W2 += ddb[i] * w[i];
            for (int k = 0; k < 3; ++k) {
                N[k] += b[i] * w[i] * P[i][k];
                N1[k] += db[i] * w[i] * P[i][k];
                N2[k] += ddb[i] * w[i] * P[i][k];
            }
        }
        Expected e{};
        for (int k = 0; k < 3; ++k) {
            e.D[0][k] = N[k] / W;
            e.D[1][k] = (N1[k] - e.D[0][k] * W1) / W;
            e.D[2][k] = (N2[k] - 2 * e.D[1][k] * W1 - e.D[0][k] * W2) / W;
            e.D[3][k] = (-3 * e.D[2][k] * W1 - 3 * e.D[1][k] * W2) / W;
        }
        e.uv1[0] = (e.D[0][0] + 0.5) / 2;
        e.uv1[1] = (e.D[0][1] + 0.5) / 2;
        e.uv2[0] = t;
        e.uv2[1] = 0;
        e.t1 = e.t2 = t;
        return e;
    }
    EdgePair pair;
};

struct Result
{
    Vec D[5];
    double uv1[2] = {NAN, NAN}, uv2[2] = {NAN, NAN};
    double t1 = NAN, t2 = NAN;
    int status = -9, error = -9;
};

Result evaluate(ag_tedge* te, int kind, int order, double t, bool withList = true)
{
    Result r;
    ag_cpoint nodes[5];
    ag_cpoint* list = ag_set_cpn(nodes, &r.D[0][0], std::max(order, 0), 3);
    for (Vec& V : r.D)
        V = {77, 77, 77};
    ag_eval_te(order, te, kind, withList ? list : nullptr, r.uv1, r.uv2, t, &r.t1, &r.t2, &r.status, &r.error);
    return r;
}

void expectNear(const Vec& got, const Vec& want, double tol, const std::string& what)
{
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(got[std::size_t(k)], want[std::size_t(k)], tol) << what << ", coordinate " << k;
}

void expectOutputs(const Result& r, const Expected& e, int order, const std::string& name)
{
    EXPECT_EQ(r.status, 0) << name;
    EXPECT_EQ(r.error, 0) << name;
    for (int k = 0; k <= order; ++k)
        expectNear(r.D[k], e.D[k], 1e-9, name + ", order " + std::to_string(k));
    EXPECT_NEAR(r.uv1[0], e.uv1[0], 1e-9) << name;
    EXPECT_NEAR(r.uv1[1], e.uv1[1], 1e-9) << name;
    EXPECT_NEAR(r.uv2[0], e.uv2[0], 1e-9) << name;
    EXPECT_NEAR(r.uv2[1], e.uv2[1], 1e-9) << name;
    EXPECT_NEAR(r.t1, e.t1, 1e-9) << name;
    EXPECT_NEAR(r.t2, e.t2, 1e-9) << name;
}

// Every definition, by the 3-D curve's parameter (negated kinds, and kind 1),
// to the highest order each serves.
TEST(agTedgeEval, EveryDefinitionFollowsTheMeetingCurve)
{
    const struct
    {
        const char* name;
        int kind, order;
    } kinds[] = {{"3-D curve", 1, 3},        {"own pedge", -2, 2},          {"twin's pedge", -3, 2},
                 {"curve on own surface", -4, 2}, {"curve on twin's surface", -5, 2}, {"surfaces meet", -6, 2}};
    for (double t : {0.0, 0.3, 0.75, 1.0}) {
        for (const auto& k : kinds) {
            const std::string name = std::string(k.name) + " at " + std::to_string(t);
            {
                TwoPlanes f;
                expectOutputs(evaluate(f.pair.te, k.kind, k.order, t), TwoPlanes::alongCurve(t), k.order,
                              "two planes, " + name);
            }
            {
                PlaneAndCylinder f;
                expectOutputs(evaluate(f.pair.te, k.kind, k.order, t), PlaneAndCylinder::alongCurve(t), k.order,
                              "plane and cylinder, " + name);
            }
        }
    }
}

// With a positive pedge kind t is the pedge's parameter: the surface point
// at the pedge's point, its derivatives along the pedge to order 3, and t
// itself as that pedge's parameter.  The negated kind takes t on the 3-D
// curve and finds the point on that curve's normal plane there.
TEST(agTedgeEval, APositivePedgeKindTakesTAsThePedgesParameter)
{
    TwoPlanes f;
    const double s = 0.4;
    Result own = evaluate(f.pair.te, 2, 3, s);
    EXPECT_EQ(own.status, 0);
    const Vec ownWant[4] = {{1.25 * s, 0, 0}, {1.25, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    for (int k = 0; k <= 3; ++k)
        expectNear(own.D[k], ownWant[k], 1e-9, "own pedge, order " + std::to_string(k));
    EXPECT_EQ(own.t1, s);
    EXPECT_NEAR(own.t2, 1 - s, 1e-9) << "the twin's pedge at the same point";

    Result twin = evaluate(f.pair.te, 3, 1, s);
    expectNear(twin.D[0], {1.25 * (1 - s), 0, 0}, 1e-9, "twin's pedge");
    expectNear(twin.D[1], {-1.25, 0, 0}, 1e-9, "twin's pedge runs back");
    EXPECT_EQ(twin.t2, s);

    // The negated kind at the same t: on the 3-D curve's normal plane.
    Result matched = evaluate(f.pair.te, -2, 1, s);
    const Expected e = TwoPlanes::alongCurve(s);
    expectNear(matched.D[0], e.D[0], 1e-9, "matched");
    EXPECT_NEAR(matched.t1, e.t1, 1e-9);
    EXPECT_GT(std::fabs(matched.t1 - s), 0.01) << "the parametrisations differ";
}

TEST(agTedgeEval, KindsOrdersAndOutputs)
{
    TwoPlanes f;
    const Expected e = TwoPlanes::alongCurve(0.5);

    // Kind 0 takes the definition of the edge: an exact 3-D curve is kind 1.
    f.pair.te->e_tol = 0;
    ASSERT_EQ(ag_def_tedge(f.pair.te), 1);
    Result byDefinition = evaluate(f.pair.te, 0, 2, 0.5);
    expectOutputs(byDefinition, e, 2, "kind 0 as kind 1");
    f.pair.te->e_tol = 1e-6;

    // Kinds and orders a call cannot serve write nothing.
    const struct
    {
        const char* name;
        int kind, order;
    } refused[] = {{"kind 7", 7, 0},           {"kind -7", -7, 0},       {"order below 0", 1, -1},
                   {"order 3 on own surface", -4, 3}, {"order 3 on twin's", 5, 3}, {"order 3 matched", -2, 3},
                   {"order 3 where surfaces meet", -6, 3}, {"order 4 of a pedge", 2, 4}};
    for (const auto& c : refused) {
        Result r = evaluate(f.pair.te, c.kind, c.order, 0.5);
        EXPECT_EQ(r.status, 3) << c.name;
        EXPECT_EQ(r.D[0][0], 77) << c.name;
        EXPECT_TRUE(std::isnan(r.uv1[0])) << c.name;
        EXPECT_TRUE(std::isnan(r.t1)) << c.name;
    }

    // Without a list only the point is made; the other outputs still come.
    Result noList = evaluate(f.pair.te, -2, 2, 0.5, false);
    EXPECT_EQ(noList.status, 0);
    EXPECT_EQ(noList.D[0][0], 77);
    EXPECT_NEAR(noList.uv1[0], e.uv1[0], 1e-9);
    EXPECT_NEAR(noList.t2, e.t2, 1e-9);

    // Missing pieces are errors, not points.
    Result noEdge = evaluate(nullptr, 1, 0, 0.5);
    EXPECT_EQ(noEdge.error, 1);
    ag_curve* pedge = f.pair.tw->pedge;
    f.pair.tw->pedge = nullptr;
    EXPECT_EQ(evaluate(f.pair.te, -3, 0, 0.5).error, 1) << "no twin pedge";
    EXPECT_EQ(evaluate(f.pair.te, -6, 0, 0.5).error, 1) << "no twin pedge";
    f.pair.tw->pedge = pedge;

    // The 3-D curve carried onto a surface needs no pedge: the surface's
    // closest point starts it, and there is no pedge parameter to give.
    pedge = f.pair.te->pedge;
    f.pair.te->pedge = nullptr;
    Result withoutPedge = evaluate(f.pair.te, -4, 2, 0.5);
    EXPECT_EQ(withoutPedge.error, 0);
    for (int k = 0; k <= 2; ++k)
        expectNear(withoutPedge.D[k], e.D[k], 1e-9, "without a pedge, order " + std::to_string(k));
    EXPECT_NEAR(withoutPedge.uv1[0], e.uv1[0], 1e-9);
    EXPECT_TRUE(std::isnan(withoutPedge.t1));
    EXPECT_NEAR(withoutPedge.t2, e.t2, 1e-9);
    f.pair.te->pedge = pedge;
}

// Where the two faces do not cross, the surfaces' meeting point cannot be
// found on the normal plane: the edge is evaluated once by its other
// definition (the curve on the own surface), not by the surfaces again.
TEST(agTedgeEval, SurfacesThatDoNotCrossFallBackOnce)
{
    EdgePair pair(TwoPlanes::planeA(), TwoPlanes::planeA(), bezier(2, {0, 0, 0, 0.5, 0, 0, 1.25, 0, 0}, 3),
                  bezier(1, {0, 0, 0.625, 0}, 2), bezier(1, {0, 0, 0.625, 0}, 2));
    ASSERT_EQ(ag_def_tedge(pair.te), 4) << "tangent faces";
    const Expected e = TwoPlanes::alongCurve(0.5);
    Result r = evaluate(pair.te, -6, 2, 0.5);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.error, 0);
    for (int k = 0; k <= 2; ++k)
        expectNear(r.D[k], e.D[k], 1e-9, "order " + std::to_string(k));
    EXPECT_NEAR(r.uv1[0], e.uv1[0], 1e-9);
    EXPECT_NEAR(r.uv2[0], e.uv1[0], 1e-9);
}

} // namespace
