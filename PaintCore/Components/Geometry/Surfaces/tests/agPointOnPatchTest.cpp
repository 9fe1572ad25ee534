// The point test of a bi-Bezier patch and the surface class's point test on
// it, against points made on the surfaces by the textbook evaluation
// (agSurfaceReference.h) and feet known in closed form.

#include "agGeometry.h"
#include "agSurfaceReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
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

// A bi-quadratic Bezier patch over [0, 1] x [0, 1]; p[i][j] at u index i and v
// index j.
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

// S(u, v) = (u, v, 0): Su x Sv points along +z.
ag_surface* flat()
{
    return patch({{{0, 0, 0}, {0, 0.5, 0}, {0, 1, 0}},
                  {{0.5, 0, 0}, {0.5, 0.5, 0}, {0.5, 1, 0}},
                  {{1, 0, 0}, {1, 0.5, 0}, {1, 1, 0}}});
}

// A dome whose side u = 0 collapses to its top: z = 1 - u^2.
ag_surface* dome()
{
    ag_surface* srf = patch({{{0, 0, 1}, {0, 0, 1}, {0, 0, 1}},
                             {{1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
                             {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}});
    srf->poleu = 1;
    return srf;
}

ag_pt_sply fresh()
{
    ag_pt_sply r{};
    r.boundary[0].flag = r.boundary[1].flag = 7;
    r.on = 7;
    r.dist = kNaN;
    return r;
}

TEST(agPointOnPatch, PointsNearAFlatPatch)
{
    struct Case
    {
        std::string name;
        double P[3];
        double eps;
        int on;
        double dist;   // when on
    };
    const double eps = 1e-3;
    const Case cases[] = {
        {"on it", {0.3, 0.6, 0}, eps, 1, 0},
        {"at a corner", {1, 1, 0}, eps, 1, 0},
        {"above by less than eps", {0.3, 0.6, 0.5 * eps}, eps, 1, 0.5 * eps},
        {"below by less than eps", {0.3, 0.6, -0.5 * eps}, eps, 1, -0.5 * eps},
        {"above by more than eps", {0.3, 0.6, 2 * eps}, eps, 0, 0},
        {"foot beyond the side u = 1", {1 + 0.5 * eps, 0.5, 0}, eps, 0, 0},
        {"on it, eps 0", {0.25, 0.75, 0}, 0.0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Owned<ag_surface> srf(flat());
        ag_biply record{};
        record.Bez = srf.ob;
        ag_pt_sply r = fresh();
        int error = 5;
        EXPECT_EQ(ag_pt_on_sply(c.P, &record, &r, &error, c.eps), c.on);
        EXPECT_EQ(error, 0);
        EXPECT_EQ(r.on, c.on);
        EXPECT_EQ(r.boundary[0].flag, 0);
        EXPECT_EQ(r.boundary[1].flag, 0);
        if (c.on) {
            EXPECT_NEAR(r.uv[0], c.P[0], 1e-12);
            EXPECT_NEAR(r.uv[1], c.P[1], 1e-12);
            EXPECT_NEAR(r.foot[0], c.P[0], 1e-12);
            EXPECT_NEAR(r.foot[1], c.P[1], 1e-12);
            EXPECT_NEAR(r.foot[2], 0.0, 1e-12);
            EXPECT_NEAR(r.dist, c.dist, 1e-15);
        }
    }
}

TEST(agPointOnPatch, TheIterationClampsAndMovesAtAPole)
{
    Owned<ag_surface> flatPatch(flat());
    struct Case
    {
        std::string name;
        ag_surface* srf;
        double P[3];
        double start[2];
        int result;
        double uv[2];
        double dist;
    };
    // A point of the dome is its own foot, also from a start at the pole,
    // where Sv vanishes.
    Owned<ag_surface> domePatch(dome());
    double onDome[3];
    ASSERT_EQ(ag_eval2_0(domePatch.ob, onDome, 0.4, 0.5), 0);
    const Case cases[] = {
        {"a foot inside", flatPatch.ob, {0.3, 0.6, 0.2}, {0.5, 0.5}, 1, {0.3, 0.6}, 0.2},
        {"a foot beyond u = 1: clamped", flatPatch.ob, {1.5, 0.6, 0.2}, {0.5, 0.5}, 0, {1.0, 0.6}, kNaN},
        {"from the pole of a dome", domePatch.ob, {onDome[0], onDome[1], onDome[2]}, {0.0, 0.5}, 1, {0.4, 0.5}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double uv[2] = {c.start[0], c.start[1]}, foot[3], dist = kNaN;
        EXPECT_EQ(ag_pt_on_sply_it(c.srf, c.P, uv, foot, &dist), c.result);
        EXPECT_NEAR(uv[0], c.uv[0], 1e-9);
        EXPECT_NEAR(uv[1], c.uv[1], 1e-9);
        if (!std::isnan(c.dist)) {
            EXPECT_NEAR(dist, c.dist, 1e-12);
        }
    }
}

TEST(agPointOnPatch, RefusesBeforeTheTreeAndReportsTreeFailures)
{
    // A surface of two spans is no patch: its tree cannot be built, which a
    // point near it reports and a point beyond eps of its box never reaches.
    agSurfaceData s;
    s.u = {0, 1, 2};
    s.v = {0, 1};
    s.points = {0, 0, 0, 1, 0, 0, 2, 0, 0, 0, 1, 0, 1, 1, 0, 2, 1, 0};
    Owned<ag_surface> two(agMakeSurface(s));
    ag_biply record{};
    record.Bez = two.ob;
    ag_pt_sply r = fresh();
    int error = 0;
    const double near[3] = {0.5, 0.5, 0}, far[3] = {0.5, 0.5, 0.1};
    EXPECT_EQ(ag_pt_on_sply(far, &record, &r, &error, 1e-3), 0);
    EXPECT_EQ(error, 0) << "refused by the box";
    EXPECT_EQ(ag_pt_on_sply(near, &record, &r, &error, 1e-3), 0);
    EXPECT_EQ(error, 1) << "the tree was asked for";

    Owned<ag_surface> srf(flat());
    ag_biply good{};
    good.Bez = srf.ob;
    const double notFinite[3] = {0.5, kNaN, 0};
    struct Case
    {
        const char* name;
        const double* P;
        ag_biply* record;
        double eps;
    };
    const Case bad[] = {
        {"point not finite", notFinite, &good, 1e-3},
        {"no point", nullptr, &good, 1e-3},
        {"no patch", near, nullptr, 1e-3},
        {"eps below 0", near, &good, -1.0},
        {"eps not a number", near, &good, kNaN},
    };
    for (const Case& c : bad) {
        error = 0;
        r = fresh();
        EXPECT_EQ(ag_pt_on_sply(c.P, c.record, &r, &error, c.eps), 0) << c.name;
        EXPECT_EQ(error, 1) << c.name;
        EXPECT_EQ(r.on, 0) << c.name;
    }
}

TEST(agPointOnPatch, TheTreeHoldsItsPatchAndKeepsItsSplits)
{
    // A curved patch, plain, rational and rational stored homogeneous: every
    // node's slab holds its sub-patch's points, and a second split gives the
    // same children.
    for (int rat : {0, 1, -1}) {
        SCOPED_TRACE(testing::Message() << "rational flag " << rat);
        agSurfaceData s;
        s.mu = s.mv = 3;
        s.ratu = s.ratv = rat;
        s.u = agKnots(3, 1, true);
        s.v = agKnots(3, 1, true);
        std::mt19937 random(84);
        s.points.resize(std::size_t(s.columns() * s.rows() * s.pointSize()));
        agFillPoints(s, random);
        Owned<ag_surface> srf(agMakeSurface(s));
        ag_sp2_tree* root = ag_sp2_tr_init(srf.ob);
        ASSERT_NE(root, nullptr);
        ASSERT_EQ(ag_sp2_spl(root), 0);
        ag_sp2_tree* first = root->child[0];
        ASSERT_EQ(ag_sp2_spl(root), 0);
        EXPECT_EQ(root->child[0], first);
        ASSERT_EQ(ag_sp2_spl(root->child[3]), 0);
        std::vector<ag_sp2_tree*> nodes = {root};
        for (std::size_t k = 0; k < nodes.size(); ++k)
            for (ag_sp2_tree* c : nodes[k]->child)
                if (c)
                    nodes.push_back(c);
        ASSERT_EQ(nodes.size(), 9u);
        for (const ag_sp2_tree* n : nodes) {
            for (double a : {0.0, 0.25, 0.5, 0.75, 1.0})
                for (double b : {0.0, 0.5, 1.0}) {
                    const double u = n->umin + a * (n->umax - n->umin), v = n->vmin + b * (n->vmax - n->vmin);
                    const std::vector<double> P = agSurfaceDerivative(s, 0, 0, u, v);
                    EXPECT_EQ(ag_q_pt_on_sp2(n, P.data(), 1e-12, nullptr, nullptr), 1) << u << ", " << v;
                }
        }
        EXPECT_EQ(root->child[1]->umin, 0.5);
        EXPECT_EQ(root->child[2]->vmin, 0.5);
        // A child still in its tree is not freed alone.
        ag_sp2_tree* child = root->child[3];
        ag_db_sp2_tr(&child);
        EXPECT_EQ(child, root->child[3]);
        ag_db_sp2_tr(&root);
        EXPECT_EQ(root, nullptr);
    }
}

// Through the surface class: points made at seeded (u, v) on a bicubic surface
// of 3 x 3 spans, plain, rational and rational stored homogeneous, gentle or
// curved with weights far from 1, are on it where they were made; a point
// moved 1e-3 along the normal is not on it within 1e-6.
TEST(agPointOnPatch, TheSurfaceClassFindsSeededPoints)
{
    struct Shape
    {
        double height;   // control heights within +-height
        double weight;   // weights within [weight, 1 / weight]
        unsigned seed;
    };
    for (const Shape shape : {Shape{0.3, 0.5, 1984}, Shape{1.0, 0.2, 2}}) {
        for (int rat : {0, 1, -1}) {
            SCOPED_TRACE(testing::Message() << "rational flag " << rat << ", height " << shape.height);
            agSurfaceData s;
            s.mu = s.mv = 3;
            s.ratu = s.ratv = rat;
            s.u = agKnots(3, 3, true);
            s.v = agKnots(3, 3, true);
            s.points.resize(std::size_t(s.columns() * s.rows() * s.pointSize()));
            std::mt19937 random(shape.seed);
            // A surface over the plane, so that each point has one foot.
            for (int j = 0; j < s.rows(); ++j)
                for (int i = 0; i < s.columns(); ++i) {
                    double* p = s.point(i, j);
                    p[0] = i;
                    p[1] = j;
                    p[2] = std::uniform_real_distribution<double>(-shape.height, shape.height)(random);
                    if (rat)
                        p[3] = std::uniform_real_distribution<double>(shape.weight, 1.0 / shape.weight)(random);
                }
            Owned<ag_surface> srf(agMakeSurface(s));
            std::uniform_real_distribution<double> at(0.0, 3.0);
            for (int k = 0; k < 20; ++k) {
                const double u = at(random), v = at(random);
                SCOPED_TRACE(testing::Message() << "u " << u << " v " << v);
                const std::vector<double> P = agSurfaceDerivative(s, 0, 0, u, v);
                double uv[2] = {kNaN, kNaN};
                ASSERT_EQ(ag_point_on(srf.ob, P.data(), uv, 1e-6), 1);
                EXPECT_NEAR(uv[0], u, 1e-9);
                EXPECT_NEAR(uv[1], v, 1e-9);

                const std::vector<double> Su = agSurfaceDerivative(s, 1, 0, u, v);
                const std::vector<double> Sv = agSurfaceDerivative(s, 0, 1, u, v);
                const double n[3] = {Su[1] * Sv[2] - Su[2] * Sv[1], Su[2] * Sv[0] - Su[0] * Sv[2],
                                     Su[0] * Sv[1] - Su[1] * Sv[0]};
                const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
                double off[3];
                for (int c = 0; c < 3; ++c)
                    off[c] = P[std::size_t(c)] + 1e-3 * n[c] / length;
                EXPECT_EQ(ag_point_on(srf.ob, off, uv, 1e-6), 0);
            }
        }
    }
}

} // namespace
