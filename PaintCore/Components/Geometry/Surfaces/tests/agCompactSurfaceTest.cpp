// The compact surface against the textbook tensor-product reference
// (agSurfaceReference: de Boor along u on every row of the differenced net,
// then along v, in long double) and against the library's surface evaluator;
// its knot sides, wrap, kernels, poles, shapes, pool and print form.

#include "agCompactSurface.h"
#include "agCompactSurfaceEval.h"
#include "agCountingHooks.h"
#include "agCountingNew.h"
#include "agGeometry.h"
#include "agSurfaceReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using qoAG::agCompactSurface;
using qoAG::agCompactSurfaceEval;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int kMaxOrder = 6;

// Where the derivative of order i in u and j in v goes in the output: the
// derivatives of total order d start at d (d + 1) / 2, u order falling.
int slot(int i, int j)
{
    return (i + j) * (i + j + 1) / 2 + j;
}

struct Owned
{
    explicit Owned(ag_surface* s) : srf(s) {}
    ~Owned() { ag_delete(&srf); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    ag_surface* srf;
};

// Every output of order up to nd, NaN before the evaluation.
struct Outputs
{
    std::vector<std::vector<double>> values;
    std::vector<double*> pointers;
    explicit Outputs(int count, int width = 4)
        : values(std::size_t(count), std::vector<double>(std::size_t(width), kNaN))
    {
        for (auto& v : values)
            pointers.push_back(v.data());
    }
    Outputs(Outputs&&) = default;  // the moved vectors keep their buffers
    Outputs(const Outputs&) = delete;
    Outputs& operator=(const Outputs&) = delete;
    double** out() { return pointers.data(); }
    const double* at(int k) const { return pointers[std::size_t(k)]; }
    // The first n values of output k.
    std::vector<double> of(int k, int n = 3) const { return std::vector<double>(at(k), at(k) + n); }
};

// The outputs of order nd and the next, which must stay NaN.
Outputs compactEval(const agCompactSurface& cs, double u, double v, bool uAbove, bool vAbove, int nd)
{
    Outputs o(slot(0, nd + 1) + 1);
    EXPECT_TRUE(cs.eval_n(u, v, uAbove, vAbove, o.out(), nd));
    return o;
}

// The difference of the first `dim` values relative to the natural size.
double deviation(const double* got, const std::vector<double>& want, double size)
{
    double d = 0.0;
    for (std::size_t c = 0; c < want.size(); ++c) {
        const double x = std::fabs(got[c] - want[c]);
        d = std::isnan(x) ? INFINITY : std::max(d, x);
    }
    double norm = 0.0;
    for (double x : want)
        norm = std::max(norm, std::fabs(x));
    return d / std::max({1.0, size, norm});
}

agSurfaceData seeded(int mu, int mv, int rat, int knots, std::mt19937& random, int dim = 3)
{
    agSurfaceData s;
    s.mu = mu;
    s.mv = mv;
    s.dim = dim;
    s.ratu = s.ratv = rat;
    // 0 clamped, 1 unclamped, 2 clamped with a double knot (degree 2 and up).
    const bool doubled = knots == 2 && mu >= 2;
    s.u = agKnots(mu, doubled ? 3 : 2, knots != 1, doubled ? 1 : 0);
    s.v = agKnots(mv, 3, knots != 1);
    agFillPoints(s, random);
    return s;
}

double domainStart(const agSurfaceData& s, int d)
{
    return d == 0 ? s.u[std::size_t(s.mu - 1)] : s.v[std::size_t(s.mv - 1)];
}
double domainEnd(const agSurfaceData& s, int d)
{
    return d == 0 ? s.u[std::size_t(s.mu - 1 + s.nu())] : s.v[std::size_t(s.mv - 1 + s.nv())];
}

// A place with the sides it is evaluated from.
struct At
{
    double u, v;
    bool uAbove, vAbove;
};

// Seeded inner points, the corners, both sides of every interior knot line
// and points beyond each end of the domain (the end patches extended).
std::vector<At> places(const agSurfaceData& s, std::mt19937& random)
{
    const double u0 = domainStart(s, 0), u1 = domainEnd(s, 0), v0 = domainStart(s, 1), v1 = domainEnd(s, 1);
    std::uniform_real_distribution<double> ru(u0, u1), rv(v0, v1);
    std::vector<At> at;
    for (int k = 0; k < 3; ++k)
        at.push_back({ru(random), rv(random), true, true});
    for (double x : {u0, u1})
        for (double y : {v0, v1})
            at.push_back({x, y, true, true});
    for (int k = 1; k < s.nu(); ++k)
        for (bool above : {true, false})
            at.push_back({s.u[std::size_t(s.mu - 1 + k)], rv(random), above, true});
    for (int k = 1; k < s.nv(); ++k)
        for (bool above : {true, false})
            at.push_back({ru(random), s.v[std::size_t(s.mv - 1 + k)], true, above});
    at.push_back({u0 - 0.3, v1 + 0.2, true, true});
    at.push_back({u1 + 0.4, v0 - 0.1, true, true});
    return at;
}

int quadrant(bool uAbove, bool vAbove)
{
    return uAbove ? (vAbove ? AG_SIDE_RIGHT_UPPER : AG_SIDE_RIGHT_LOWER)
                  : (vAbove ? AG_SIDE_LEFT_UPPER : AG_SIDE_LEFT_LOWER);
}

// Each derivative of every order up to 6 against the reference, and up to
// order 2 against the library's evaluator, within 1e-12 of its natural size:
// the larger of 1, the reference value and the differenced net's largest
// coordinate.
TEST(agCompactSurface, EvaluatesLikeTheSurface)
{
    struct Degrees
    {
        int mu, mv;
    };
    const Degrees degrees[] = {{1, 1}, {2, 2}, {3, 3}, {5, 5}, {2, 4}, {4, 1}, {3, 5}};
    const char* knotNames[] = {"clamped", "unclamped", "double knot"};
    std::mt19937 random(20260302);
    int compared = 0;
    for (const Degrees& d : degrees)
        for (int rat : {0, 1})
            for (int knots = 0; knots < 3; ++knots) {
                const agSurfaceData s = seeded(d.mu, d.mv, rat, knots, random);
                Owned srf(agMakeSurface(s));
                ASSERT_NE(srf.srf, nullptr);
                const agCompactSurface cs(srf.srf);
                ASSERT_FALSE(cs.empty());
                const std::string name = "degrees " + std::to_string(d.mu) + ", " + std::to_string(d.mv) +
                                         (rat ? ", rational, " : ", polynomial, ") + knotNames[knots];
                for (const At& a : places(s, random))
                    for (int nd = 0; nd <= kMaxOrder; ++nd) {
                        Outputs got = compactEval(cs, a.u, a.v, a.uAbove, a.vAbove, nd);
                        const std::string where = name + " at (" + std::to_string(a.u) +
                                                  (a.uAbove ? "+" : "-") + ", " + std::to_string(a.v) +
                                                  (a.vAbove ? "+" : "-") + ") order " + std::to_string(nd);
                        for (int i = 0; i <= nd; ++i)
                            for (int j = 0; i + j <= nd; ++j) {
                                const auto ref =
                                    agSurfaceDerivative(s, i, j, a.u, a.v, a.uAbove ? 1 : -1, a.vAbove ? 1 : -1);
                                EXPECT_LE(deviation(got.out()[slot(i, j)], ref, agDerivativeScale(s, i, j)), 1e-12)
                                    << where << " derivative (" << i << ", " << j << ")";
                                ++compared;
                            }
                        if (nd > 2)
                            continue;
                        Outputs lib(slot(0, nd) + 1);
                        ASSERT_GE(ag_eval2_n(srf.srf, quadrant(a.uAbove, a.vAbove), nd, lib.out(), a.u, a.v), 0)
                            << where;
                        for (int k = 0; k <= slot(0, nd); ++k)
                            EXPECT_LE(deviation(got.out()[k], std::vector<double>(lib.out()[k], lib.out()[k] + 3),
                                                0.0),
                                      1e-12)
                                << where << " output " << k << " against the evaluator";
                    }
            }
    EXPECT_GT(compared, 20000);
}

// nd 0 writes the point only, nd 2 the six outputs in their order; orders above
// a direction's degree are 0, and the outputs beyond nd stay as they were.
TEST(agCompactSurface, OrdersAndTheirPlaces)
{
    std::mt19937 random(7);
    agSurfaceData s = seeded(2, 1, 0, 0, random);
    Owned srf(agMakeSurface(s));
    const agCompactSurface cs(srf.srf);
    const double u = 0.7, v = 1.3;

    Outputs point = compactEval(cs, u, v, true, true, 0);
    EXPECT_LE(deviation(point.out()[0], agSurfaceDerivative(s, 0, 0, u, v), 0), 1e-12);
    EXPECT_TRUE(std::isnan(point.out()[1][0])) << "nd 0 writes the point only";

    const struct
    {
        const char* name;
        int i, j;
    } second[] = {{"S", 0, 0}, {"Su", 1, 0}, {"Sv", 0, 1}, {"Suu", 2, 0}, {"Suv", 1, 1}, {"Svv", 0, 2}};
    Outputs two = compactEval(cs, u, v, true, true, 2);
    for (int k = 0; k < 6; ++k)
        EXPECT_LE(deviation(two.out()[k], agSurfaceDerivative(s, second[k].i, second[k].j, u, v), 0), 1e-12)
            << "output " << k << " is " << second[k].name;
    EXPECT_TRUE(std::isnan(two.out()[6][0])) << "nothing of order 3";

    // Degree 1 in v: Svv and everything of v order 2 and more vanish; degree 2 in
    // u: Suuu vanishes, Suuv does not.
    Outputs all = compactEval(cs, u, v, true, true, 4);
    for (int i = 0; i <= 4; ++i)
        for (int j = 0; i + j <= 4; ++j) {
            const double* D = all.out()[slot(i, j)];
            const bool vanishes = i > 2 || j > 1;
            EXPECT_EQ(D[0] == 0.0 && D[1] == 0.0 && D[2] == 0.0, vanishes) << "(" << i << ", " << j << ")";
        }

    // A null output is skipped.
    Outputs skipped(6);
    skipped.pointers[1] = nullptr;
    ASSERT_TRUE(cs.eval_n(u, v, true, true, skipped.out(), 2));
    EXPECT_FALSE(std::isnan(skipped.out()[2][0]));
}

// On a knot line from below the span ending there is loaded, from above the
// one beginning there; at the exact middle of a span it is loaded mirrored.
// The kinks of a double knot make the sides differ.
TEST(agCompactSurface, KnotLinesAndSpanMiddles)
{
    agSurfaceData s;
    s.mu = 2;
    s.mv = 2;
    s.u = {0, 0, 1, 1, 2, 3, 3};  // spans [0, 1], [1, 1], [1, 2], [2, 3]; the double knot at 1 kinks
    s.v = agKnots(2, 2, true);
    std::mt19937 random(11);
    agFillPoints(s, random);
    Owned srf(agMakeSurface(s));
    const agCompactSurface cs(srf.srf);
    agCompactSurfaceEval* ws = qoAG::getSurfaceEvalCtx(cs.mu, cs.mv, cs.dim, cs.dimh);
    const struct
    {
        const char* name;
        double u;
        bool above;
        int span;
        bool forward;
    } cases[] = {
        {"from below the double knot: the span that ends there", 1.0, false, 0, false},
        {"from above the double knot: the span that begins there", 1.0, true, 2, true},
        {"from below the knot at 2", 2.0, false, 2, false},
        {"from above the knot at 2", 2.0, true, 3, true},
        {"a span's middle is mirrored", 2.5, true, 3, false},
        {"just below the middle is in order", 2.5 - 1e-9, true, 3, true},
        {"the domain's start from below stays in the first span", 0.0, false, 0, true},
        {"the domain's end", 3.0, true, 3, false},
    };
    for (const auto& c : cases) {
        cs.loadWorkspace(c.u, 0.5, c.above, true, ws);
        EXPECT_EQ(ws->uInterval, c.span) << c.name;
        EXPECT_EQ(ws->forwardU, c.forward) << c.name;
        Outputs got = compactEval(cs, c.u, 0.5, c.above, true, 1);
        EXPECT_LE(deviation(got.out()[1], agSurfaceDerivative(s, 1, 0, c.u, 0.5, c.above ? 1 : -1), 0), 1e-12)
            << c.name;
    }
    // The two sides of the kink differ.
    const Outputs below = compactEval(cs, 1.0, 0.5, false, true, 1), above = compactEval(cs, 1.0, 0.5, true, true, 1);
    EXPECT_GT(std::fabs(below.at(1)[0] - above.at(1)[0]) + std::fabs(below.at(1)[1] - above.at(1)[1]),
              1e-3);
    cs.loadWorkspace(0.5, 1.5, true, true, ws);
    EXPECT_FALSE(ws->forwardV) << "the middle of the v span [1, 2] is mirrored";
    qoAG::returnSurfaceEvalCtx(ws);
}

// A closed direction wraps its parameter by whole periods; from below at its
// start it takes the last span, at the other end.
TEST(agCompactSurface, ClosedDirectionsWrap)
{
    std::mt19937 random(13);
    for (int form : {1, 2}) {
        SCOPED_TRACE(form == 1 ? "closed" : "periodic");
        agSurfaceData s = seeded(3, 2, 0, 1, random);
        s.formu = form;
        Owned srf(agMakeSurface(s));
        const agCompactSurface cs(srf.srf);
        const double u0 = domainStart(s, 0), u1 = domainEnd(s, 0), period = u1 - u0;
        for (double u : {u0 + 0.3, u0 + 1.1, u1 - 0.2}) {
            const Outputs inside = compactEval(cs, u, 0.8, true, true, 2);
            for (double shift : {-2 * period, -period, period, 3 * period}) {
                const Outputs wrapped = compactEval(cs, u + shift, 0.8, true, true, 2);
                for (int k = 0; k < 6; ++k)
                    EXPECT_LE(deviation(wrapped.at(k), inside.of(k), 10), 1e-12)
                        << "u " << u << " shifted by " << shift << " output " << k;
            }
        }
        const Outputs start = compactEval(cs, u0, 0.8, false, true, 2);
        const Outputs end = compactEval(cs, u1, 0.8, false, true, 2);
        for (int k = 0; k < 6; ++k)
            EXPECT_LE(deviation(start.at(k), end.of(k), 10), 1e-12) << "output " << k;
        agCompactSurfaceEval* ws = qoAG::getSurfaceEvalCtx(cs.mu, cs.mv, cs.dim, cs.dimh);
        cs.loadWorkspace(u0, 0.8, false, true, ws);
        EXPECT_EQ(ws->uInterval, cs.nu - 1);
        EXPECT_EQ(ws->paramU, u1);
        qoAG::returnSurfaceEvalCtx(ws);
    }
}

// The written-out bicubic and biquintic kernels against the general kernel on
// the same loaded patches (1e-14 of each value's size, at least 1).
TEST(agCompactSurface, FixedDegreeKernelsAgreeWithTheGeneralOne)
{
    std::mt19937 random(17);
    std::uniform_real_distribution<double> parameter(-0.2, 3.2);
    for (int m : {3, 5}) {
        const agSurfaceData s = seeded(m, m, 0, 2, random);
        Owned srf(agMakeSurface(s));
        const agCompactSurface cs(srf.srf);
        agCompactSurfaceEval fixed, general;
        for (agCompactSurfaceEval* ws : {&fixed, &general}) {
            ws->resize(kMaxOrder + 1);
            ws->mu = ws->mv = m;
            ws->dim = ws->dimh = 3;
        }
        for (int trial = 0; trial < 50; ++trial) {
            const double u = parameter(random), v = parameter(random);
            const int nd = trial % (kMaxOrder + 1);
            cs.loadWorkspace(u, v, true, true, &fixed);
            cs.loadWorkspace(u, v, true, true, &general);
            if (m == 3)
                fixed.doEvaluation_3_3x3(nd);
            else
                fixed.doEvaluation_3_5x5(nd);
            general.doEvaluation_3(nd);
            for (int i = 0; i <= nd; ++i)
                for (int j = 0; i + j <= nd; ++j)
                    for (int c = 0; c < 3; ++c) {
                        const double a = fixed.point(i, j)[c], b = general.point(i, j)[c];
                        EXPECT_LE(std::fabs(a - b), 1e-14 * std::max(1.0, std::fabs(b)))
                            << "degree " << m << " at (" << u << ", " << v << ") derivative (" << i << ", " << j
                            << ")";
                    }
        }
    }
}

// The poles that converting back finds: an edge whose knot is clamped and
// whose control points coincide (within the box's diagonal times the square
// root of the machine precision) collapses.
TEST(agCompactSurface, PolesOfCollapsedEdges)
{
    enum Edge { V0 = 1, U1 = 2, V1 = 4, U0 = 8 };
    const struct
    {
        const char* name;
        int edges;
        bool clampedU;
        double spread;  // how far the edge's points lie from one point
        int poleu, polev;
    } cases[] = {
        {"no edge", 0, true, 0, 0, 0},
        {"edge 3 gives 1", U0, true, 0, 1, 0},
        {"edge 1 alone gives 2", U1, true, 0, 2, 0},
        {"both u edges give 3", U0 | U1, true, 0, 3, 0},
        {"edge 0 gives polev 1", V0, true, 0, 0, 1},
        {"edge 2 gives polev 2", V1, true, 0, 0, 2},
        {"edges 3 and 2", U0 | V1, true, 0, 1, 2},
        {"points within the tolerance", U0, true, 1e-10, 1, 0},
        {"points apart", U0, true, 1e-6, 0, 0},
        {"an unclamped knot", U0, false, 0, 0, 0},
    };
    std::mt19937 random(19);
    for (const auto& c : cases) {
        agSurfaceData s;
        s.mu = 3;
        s.mv = 2;
        s.u = agKnots(3, 3, c.clampedU);
        s.v = agKnots(2, 2, true);
        agFillPoints(s, random);
        const double apex[3] = {0.25, -0.5, 0.75};
        auto collapse = [&](int i, int j, int k) {
            double* P = s.point(i, j);
            for (int q = 0; q < 3; ++q)
                P[q] = apex[q] + (q == 0 ? c.spread * k : 0.0);
        };
        for (int k = 0; k < s.rows(); ++k) {
            if (c.edges & U0)
                collapse(0, k, k);
            if (c.edges & U1)
                collapse(s.columns() - 1, k, k);
        }
        for (int k = 0; k < s.columns(); ++k) {
            if (c.edges & V0)
                collapse(k, 0, k);
            if (c.edges & V1)
                collapse(k, s.rows() - 1, k);
        }
        Owned srf(agMakeSurface(s));
        const agCompactSurface cs(srf.srf);
        Owned back(cs.toAG());
        ASSERT_NE(back.srf, nullptr) << c.name;
        EXPECT_EQ(back.srf->poleu, c.poleu) << c.name;
        EXPECT_EQ(back.srf->polev, c.polev) << c.name;
        EXPECT_EQ(cs.poleu, c.poleu) << c.name;
        EXPECT_EQ(cs.edgeIsSingular(3), (c.poleu & 1) != 0) << c.name;
        EXPECT_EQ(cs.edgeIsSingular(1), (c.poleu & 2) != 0) << c.name;
    }
}

// A homogeneous surface (flags -1) of three coordinates becomes a plain one
// of four: it evaluates to the homogeneous values, converts back as such, and
// its edge test looks at the points divided by their weights.
TEST(agCompactSurface, HomogeneousBecomesFourDimensional)
{
    std::mt19937 random(23);
    agSurfaceData s = seeded(2, 3, -1, 0, random);
    // Edge 3 collapses in space with weights that differ along it.
    for (int k = 0; k < s.rows(); ++k) {
        double* P = s.point(0, k);
        P[0] = 1.0;
        P[1] = 2.0;
        P[2] = 3.0;
        P[3] = 0.5 + 0.25 * k;
    }
    Owned srf(agMakeSurface(s));
    const agCompactSurface cs(srf.srf);
    EXPECT_EQ(cs.dim, 4);
    EXPECT_EQ(cs.dimh, 4);
    EXPECT_FALSE(cs.inputRational);

    // The reference: the same values as a plain surface of four coordinates.
    agSurfaceData plain = s;
    plain.dim = 4;
    plain.ratu = plain.ratv = 0;
    for (int j = 0; j < s.rows(); ++j)
        for (int i = 0; i < s.columns(); ++i) {
            double* P = plain.point(i, j);
            for (int q = 0; q < 3; ++q)
                P[q] *= P[3];
        }
    for (const At& a : places(s, random))
        for (int nd : {0, 2, 4}) {
            Outputs got = compactEval(cs, a.u, a.v, a.uAbove, a.vAbove, nd);
            for (int i = 0; i <= nd; ++i)
                for (int j = 0; i + j <= nd; ++j) {
                    const auto ref = agSurfaceDerivative(plain, i, j, a.u, a.v, a.uAbove ? 1 : -1, a.vAbove ? 1 : -1);
                    EXPECT_LE(deviation(got.out()[slot(i, j)], ref, agDerivativeScale(plain, i, j)), 1e-12)
                        << "(" << i << ", " << j << ") at (" << a.u << ", " << a.v << ")";
                }
        }
    EXPECT_TRUE(cs.edgeIsSingular(3)) << "the projected points coincide";
    EXPECT_FALSE(cs.edgeIsSingular(1));
    Owned back(cs.toAG());
    ASSERT_NE(back.srf, nullptr);
    EXPECT_EQ(back.srf->dim, 4);
    EXPECT_EQ(back.srf->ratu, 0);
    EXPECT_EQ(back.srf->poleu, 1);
}

// Conversion takes the shapes the four-value workspace and box hold and
// leaves the object empty for any other; evaluation takes orders 0 to 6.
TEST(agCompactSurface, UnsupportedShapesAndOrdersAreRefused)
{
    const struct
    {
        const char* name;
        int dim, rat;
        bool supported;
    } shapes[] = {
        {"three coordinates", 3, 0, true},
        {"three rational", 3, 1, true},
        {"three homogeneous (four plain)", 3, -1, true},
        {"four plain", 4, 0, true},
        {"one coordinate", 1, 0, false},
        {"two coordinates", 2, 0, false},
        {"two rational", 2, 1, false},
        {"four rational (five values)", 4, 1, false},
        {"four homogeneous (five plain)", 4, -1, false},
        {"five coordinates", 5, 0, false},
    };
    std::mt19937 random(29);
    for (const auto& c : shapes) {
        agSurfaceData s = seeded(2, 2, c.rat, 0, random, c.dim);
        Owned srf(agMakeSurface(s));
        const agCompactSurface cs(srf.srf);
        EXPECT_EQ(!cs.empty(), c.supported) << c.name;
        Outputs o(slot(0, 2) + 1, 6);
        EXPECT_EQ(cs.eval_n(0.5, 0.5, true, true, o.out(), 2), c.supported) << c.name;
        if (!c.supported) {
            EXPECT_TRUE(std::isnan(o.out()[0][0])) << c.name << ": nothing written";
            EXPECT_EQ(cs.toAG(), nullptr) << c.name;
        }
    }

    agSurfaceData s = seeded(3, 3, 0, 0, random);
    Owned srf(agMakeSurface(s));
    const agCompactSurface cs(srf.srf);
    for (int nd : {-1, 7, 100}) {
        Outputs o(slot(0, 7) + 1);
        EXPECT_FALSE(cs.eval_n(0.5, 0.5, true, true, o.out(), nd)) << "order " << nd;
        EXPECT_TRUE(std::isnan(o.out()[0][0])) << "order " << nd;
    }
    EXPECT_TRUE(agCompactSurface(nullptr).empty());
}

// Converting back gives a sound surface of the same shape, with its knots
// shared and evaluating as the source; copies stand alone.
TEST(agCompactSurface, ConvertsBackAndCopies)
{
    std::mt19937 random(31);
    for (int rat : {0, 1}) {
        SCOPED_TRACE(rat ? "rational" : "polynomial");
        const agSurfaceData s = seeded(3, 2, rat, 2, random);
        Owned srf(agMakeSurface(s));
        const agCompactSurface cs(srf.srf);
        Owned back(cs.toAG());
        ASSERT_NE(back.srf, nullptr);
        EXPECT_EQ(ag_check(back.srf), 0);
        EXPECT_EQ(back.srf->nu, srf.srf->nu);
        EXPECT_EQ(back.srf->nv, srf.srf->nv);
        EXPECT_EQ(back.srf->ratu, rat);
        EXPECT_EQ(back.srf->node0->unext->unext->u, back.srf->node0->unext->u) << "the double knot shares one double";
        for (const At& a : places(s, random)) {
            Outputs x(6), y(6);
            ASSERT_GE(ag_eval2_n(srf.srf, quadrant(a.uAbove, a.vAbove), 2, x.out(), a.u, a.v), 0);
            ASSERT_GE(ag_eval2_n(back.srf, quadrant(a.uAbove, a.vAbove), 2, y.out(), a.u, a.v), 0);
            for (int k = 0; k < 6; ++k)
                EXPECT_LE(deviation(y.out()[k], std::vector<double>(x.out()[k], x.out()[k] + 3), 0), 1e-13);
        }

        agCompactSurface copy(cs);
        agCompactSurface assigned(nullptr);
        assigned = cs;
        copy.points[0] += 1.0;
        copy.modified();
        EXPECT_EQ(assigned.points[0], cs.points[0]);
        EXPECT_NE(copy.points[0], cs.points[0]);
        EXPECT_NE(copy.storage.get(), cs.storage.get());
        const agCompactSurface& alias = assigned;
        assigned = alias;
        EXPECT_FALSE(assigned.empty()) << "assigned to itself";
    }
}

// The box of the control points (which holds the surface), dropped by
// modified; the domain from the knots.
TEST(agCompactSurface, BoxAndDomain)
{
    std::mt19937 random(37);
    agSurfaceData s = seeded(2, 3, 1, 0, random);
    Owned srf(agMakeSurface(s));
    agCompactSurface cs(srf.srf);
    double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
    for (int j = 0; j < s.rows(); ++j)
        for (int i = 0; i < s.columns(); ++i)
            for (int c = 0; c < 3; ++c) {
                lo[c] = std::min(lo[c], s.point(i, j)[c]);
                hi[c] = std::max(hi[c], s.point(i, j)[c]);
            }
    double min[3], max[3];
    cs.getBoundingBox(min, max);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(min[c], lo[c]);
        EXPECT_EQ(max[c], hi[c]);
    }
    cs.points[0] = hi[0] + 2.0;
    cs.getBoundingBox(min, max);
    EXPECT_EQ(max[0], hi[0]) << "cached until modified";
    cs.modified();
    cs.getBoundingBox(min, max);
    EXPECT_EQ(max[0], hi[0] + 2.0);

    double a, b;
    cs.getUDomain(a, b);
    EXPECT_EQ(a, 0.0);
    EXPECT_EQ(b, 2.0);
    cs.getVDomain(a, b);
    EXPECT_EQ(a, 0.0);
    EXPECT_EQ(b, 3.0);
    const agCompactSurface empty(nullptr);
    empty.getUDomain(a, b);
    EXPECT_EQ(a, 0.0);
    EXPECT_EQ(b, 0.0);
}

// A weight of 0 where the surface is evaluated gives values that are not
// finite, not a silent 0.
TEST(agCompactSurface, ZeroWeightIsNotFinite)
{
    agSurfaceData s;
    s.mu = s.mv = 1;
    s.ratu = s.ratv = 1;
    s.u = agKnots(1, 1, true);
    s.v = agKnots(1, 1, true);
    s.points = {0, 0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1};
    Owned srf(agMakeSurface(s));
    const agCompactSurface cs(srf.srf);
    Outputs o(1);
    ASSERT_TRUE(cs.eval_n(0.0, 0.0, true, true, o.out(), 0));
    EXPECT_FALSE(std::isfinite(o.out()[0][0]));
}

TEST(agCompactSurface, EvaluationAllocatesNothingOnceThePoolHoldsAWorkspace)
{
    std::mt19937 random(41);
    Owned bicubic(agMakeSurface(seeded(3, 3, 1, 2, random)));
    Owned other(agMakeSurface(seeded(2, 4, 0, 0, random)));
    const agCompactSurface a(bicubic.srf), b(other.srf);
    Outputs o(slot(0, kMaxOrder) + 1);
    ASSERT_TRUE(a.eval_n(0.5, 0.5, true, true, o.out(), kMaxOrder));
    {
        agCountingHooks hooks;
        const long before = agNewCount();
        for (int i = 0; i < 1000; ++i) {
            const agCompactSurface& cs = i % 3 ? a : b;
            ASSERT_TRUE(cs.eval_n(-0.5 + 0.004 * i, 3.5 - 0.004 * i, i % 2 == 0, i % 5 != 0, o.out(),
                                  i % (kMaxOrder + 1)));
        }
        EXPECT_EQ(agNewCount() - before, 0);
        EXPECT_EQ(hooks.allocations(), 0);
    }
    EXPECT_FALSE(qoAG::evalCache.empty());
    // The clean-up destroys the pooled workspaces (the sanitizer run sees any left).
    ag_cleanup();
    EXPECT_TRUE(qoAG::evalCache.empty());
}

TEST(agCompactSurface, PrintForm)
{
    agSurfaceData s;
    s.mu = s.mv = 1;
    s.ratu = s.ratv = 1;
    s.u = {0, 2};
    s.v = {1, 3};
    s.points = {0, 0, 0, 1, 2, 0, 0, 0.5, 0, 1, 0, 1, 2, 1, 1, 2};
    Owned srf(agMakeSurface(s));
    const agCompactSurface cs(srf.srf);
    char* text = nullptr;
    std::size_t size = 0;
    FILE* file = open_memstream(&text, &size);
    ASSERT_TRUE(file);
    cs.print(file);
    std::fclose(file);
    const std::string want = "--------------------\n"
                             "agCompactSurface: mu mv: 1 1\n"
                             "                  nu nv: 1 1\n"
                             "                  formu, formv: 0 0\n"
                             "                  poleu, polev: 0 0\n"
                             "                  dim dimh: 3 4\n"
                             "                  input rat: 1 really rat: 1\n"
                             "U-knots: \n"
                             "       : 0.000000\n"
                             "       : 0.000000\n"
                             "       : 2.000000\n"
                             "       : 2.000000\n"
                             "V-knots: \n"
                             "       : 1.000000\n"
                             "       : 1.000000\n"
                             "       : 3.000000\n"
                             "       : 3.000000\n"
                             "CVs:\n"
                             "  cv   0   0: 0.000000 0.000000 0.000000 1.000000\n"
                             "  cv   0   1: 0.000000 1.000000 0.000000 1.000000\n"
                             "  cv   1   0: 2.000000 0.000000 0.000000 0.500000\n"
                             "  cv   1   1: 2.000000 1.000000 1.000000 2.000000\n";
    EXPECT_EQ(std::string(text, size), want);
    std::free(text);
}

} // namespace
