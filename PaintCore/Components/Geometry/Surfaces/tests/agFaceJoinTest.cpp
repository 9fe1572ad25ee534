// Joining faces along shared edges: unit squares side by side, apart by a
// small gap, and touching at a corner only.

#include "agGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace {

// A unit square face at (x0, y0, z) over the plane patch S(u, v) = (x0 + u,
// y0 + v, z), its boundary bottom, right, top and left (counter-clockwise),
// each edge curve and pedge parametrised over [0, 1] the same way.  rightTol
// and leftTol are the tolerances of its right and left sides.
struct Square
{
    Square(double x0, double y0, double z, double rightTol = 1e-6, double leftTol = 1e-6)
    {
        srf = ag_bld_srf_Bez(3, AG_BEZIER, 1, 1, 0, 0, 0, 0);
        const double corners[4][3] = {{x0, y0, z}, {x0, y0 + 1, z}, {x0 + 1, y0, z}, {x0 + 1, y0 + 1, z}};
        ag_snode* n[4] = {srf->node0, srf->node0->vnext, srf->node0->unext, srf->node0->unext->vnext};
        for (int k = 0; k < 4; ++k)
            std::copy(corners[k], corners[k] + 3, n[k]->Pw);
        const double uv[5][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
        const double tols[4] = {1e-6, rightTol, 1e-6, leftTol};
        for (int k = 0; k < 4; ++k) {
            const double a[3] = {x0 + uv[k][0], y0 + uv[k][1], z}, b[3] = {x0 + uv[k + 1][0], y0 + uv[k + 1][1], z};
            side[k] = ag_bld_te(nullptr, nullptr, nullptr, ag_crv_line_2pt(a, b, 3), 0, -1, tols[k], 1e-6, 1,
                                ag_crv_line_2pt(uv[k], uv[k + 1], 2), nullptr);
        }
        for (int k = 0; k < 4; ++k) {
            side[k]->next = side[(k + 1) % 4];
            side[k]->prev = side[(k + 3) % 4];
        }
        ag_boundary* boundary = ag_bld_bnd(nullptr, nullptr, nullptr, 0, side[0]);
        for (ag_tedge* te : side)
            te->owner = boundary;
        face = ag_bld_face(nullptr, nullptr, nullptr, srf, 0, 0, boundary);
    }
    ~Square()
    {
        // Split sides add trimming edges to the ring: every one lets go of its twin.
        ag_tedge* te = side[0];
        do {
            te->twin = nullptr;
            te = te->next;
        } while (te && te != side[0]);
        ag_delete(&face);
    }
    Square(const Square&) = delete;
    Square& operator=(const Square&) = delete;

    ag_tedge* bottom() const { return side[0]; }
    ag_tedge* right() const { return side[1]; }
    ag_tedge* top() const { return side[2]; }
    ag_tedge* left() const { return side[3]; }

    ag_surface* srf = nullptr;
    ag_tedge* side[4] = {};
    ag_face* face = nullptr;
};

// The point of a trimming edge's curve (its own or its twin's) at the edge's
// start (end 0) or end (1).
std::array<double, 3> endOf(ag_tedge* te, int end)
{
    ag_curve* crv = te->edge ? te->edge : te->twin->edge;
    double range[2];
    std::array<double, 3> P{};
    EXPECT_EQ(ag_domain(crv, range), 0);
    const bool high = (end == 1) != (te->revedge == 1);
    EXPECT_GE(ag_eval1_0(crv, P.data(), high ? range[1] : range[0]), 0);
    return P;
}

TEST(agFaceJoin, SquaresSharingASide)
{
    // The right side of the first keeps the shared curve: its tolerance is the
    // smaller.
    Square a(0, 0, 0, 1e-6, 1e-6), b(1, 0, 0, 1e-6, 1e-5);
    double gap = 0.0;
    EXPECT_EQ(rma_join_face_face(a.face, b.face, 0, &gap, 1e-6, 1e-6), 1);
    EXPECT_EQ(a.right()->twin, b.left());
    EXPECT_EQ(b.left()->twin, a.right());
    ASSERT_NE(a.right()->edge, nullptr);
    EXPECT_EQ(b.left()->edge, nullptr);
    EXPECT_EQ(a.right()->revedge, 0);
    EXPECT_EQ(b.left()->revedge, 1) << "the faces agree in orientation, so it runs against the curve";
    double range[2];
    ASSERT_EQ(ag_domain(b.left()->pedge, range), 0);
    EXPECT_DOUBLE_EQ(range[0], -1.0);
    EXPECT_DOUBLE_EQ(range[1], 0.0);
    // The pedge at -t is the place of the curve at t.
    for (double t : {0.0, 0.3, 1.0}) {
        double uv[2], P[3], S[3];
        ASSERT_GE(ag_eval1_0(b.left()->pedge, uv, -t), 0);
        ASSERT_GE(ag_eval2_0(b.srf, S, uv[0], uv[1]), 0);
        ASSERT_GE(ag_eval1_0(a.right()->edge, P, t), 0);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(S[k], P[k], 1e-12) << "t " << t;
    }
    EXPECT_LE(gap, 1e-12);
    // Nothing more to join.
    EXPECT_EQ(rma_join_face_face(a.face, b.face, 0, nullptr, 1e-6, 1e-6), 0);
    EXPECT_EQ(rma_join_face_face(b.face, a.face, 0, nullptr, 1e-6, 1e-6), 0);
}

TEST(agFaceJoin, TestOnlyReportsTheGapAndChangesNothing)
{
    // The second square lies 5e-7 above the first.
    Square a(0, 0, 0), b(1, 0, 5e-7);
    double gap = 0.0;
    EXPECT_EQ(rma_join_face_face(a.face, b.face, 1, &gap, 1e-6, 1e-6), 1);
    EXPECT_NEAR(gap, 5e-7, 1e-12);
    for (const Square* s : {&a, &b})
        for (ag_tedge* te : s->side) {
            EXPECT_EQ(te->twin, nullptr);
            EXPECT_NE(te->edge, nullptr);
        }
    // Joined for real, the ends at both vertices of the shared side meet.
    EXPECT_EQ(rma_join_face_face(a.face, b.face, 0, nullptr, 1e-6, 1e-6), 1);
    const std::array<double, 3> low[] = {endOf(a.bottom(), 1), endOf(a.right(), 0), endOf(b.left(), 1),
                                         endOf(b.bottom(), 0)};
    const std::array<double, 3> high[] = {endOf(a.right(), 1), endOf(a.top(), 0), endOf(b.top(), 1),
                                          endOf(b.left(), 0)};
    for (const auto* ends : {low, high})
        for (int i = 1; i < 4; ++i)
            EXPECT_EQ(ends[i], ends[0]) << "end " << i;
    // The mean of the four ends around the vertex: the shared curve's end (at
    // 0, kept from the first square) once for each side, the bottoms' at 0
    // and 5e-7.
    EXPECT_NEAR(low[0][2], 5e-7 / 4, 1e-15);
}

TEST(agFaceJoin, NoPairs)
{
    struct Case
    {
        std::string name;
        double x, y, z;
    };
    const Case cases[] = {
        {"touching at a corner", 1, 1, 0},
        {"side by side, too far apart", 1, 0, 1e-5},
        {"apart", 3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Square a(0, 0, 0), b(c.x, c.y, c.z);
        double gap = 0.0;
        EXPECT_EQ(rma_join_face_face(a.face, b.face, 0, &gap, 1e-6, 1e-6), 0);
        EXPECT_EQ(gap, 0.0);
        for (const Square* s : {&a, &b})
            for (ag_tedge* te : s->side)
                EXPECT_EQ(te->twin, nullptr);
    }
    Square a(0, 0, 0);
    EXPECT_EQ(rma_join_face_face(a.face, a.face, 0, nullptr, 1e-6, 1e-6), 0) << "the same face";
    EXPECT_EQ(rma_join_face_face(a.face, nullptr, 0, nullptr, 1e-6, 1e-6), 0);
}

// The second square stands half a side higher: the shared side and the other
// square's left side overlap on y in [0.5, 1].  Each is split there into two
// pieces (the new one after the first in its boundary) and only the
// overlapping pieces join; every piece's pedge still runs on its curve
// (1e-12).
TEST(agFaceJoin, SidesOverlappingHalfWayAreSplitAndJoinedWhereTheyOverlap)
{
    Square a(0, 0, 0), b(1, 0.5, 0);
    EXPECT_EQ(rma_join_face_face(a.face, b.face, 0, nullptr, 1e-6, 1e-6), 1);
    ag_tedge* aLow = a.right();
    ag_tedge* aHigh = aLow->next;
    ag_tedge* bHigh = b.left();
    ag_tedge* bLow = bHigh->next;
    ASSERT_NE(aHigh, a.top()) << "the right side is split";
    ASSERT_NE(bLow, b.bottom()) << "the left side is split";
    EXPECT_EQ(aHigh->next, a.top());
    EXPECT_EQ(a.top()->prev, aHigh);
    EXPECT_EQ(aHigh->prev, aLow);
    EXPECT_EQ(bLow->next, b.bottom());
    EXPECT_EQ(aHigh->owner, aLow->owner);
    EXPECT_EQ(aLow->twin, nullptr);
    EXPECT_EQ(bHigh->twin, nullptr);
    EXPECT_EQ(aHigh->twin, bLow);
    EXPECT_EQ(bLow->twin, aHigh);
    EXPECT_NE(aLow->edge, nullptr);
    EXPECT_NE(bHigh->edge, nullptr);
    EXPECT_EQ(aHigh->edge == nullptr, bLow->edge != nullptr) << "one curve for the pair";
    struct Piece
    {
        const char* name;
        ag_tedge* te;
        ag_surface* srf;
        double y0, y1;   // from its start to its end
    } pieces[] = {{"a, below", aLow, a.srf, 0, 0.5},
                  {"a, shared", aHigh, a.srf, 0.5, 1},
                  {"b, above", bHigh, b.srf, 1.5, 1},
                  {"b, shared", bLow, b.srf, 1, 0.5}};
    for (const Piece& p : pieces) {
        SCOPED_TRACE(p.name);
        const std::array<double, 3> start = endOf(p.te, 0), end = endOf(p.te, 1);
        EXPECT_NEAR(start[0], 1, 1e-12);
        EXPECT_NEAR(start[1], p.y0, 1e-12);
        EXPECT_NEAR(end[1], p.y1, 1e-12);
        ag_curve* crv = p.te->edge ? p.te->edge : p.te->twin->edge;
        double range[2];
        ASSERT_EQ(ag_domain(crv, range), 0);
        for (double f : {0.0, 0.3, 1.0}) {
            const double t = range[0] + f * (range[1] - range[0]);
            const double s = p.te->revedge == 1 ? -t : t;
            double uv[2], S[3], P[3];
            ASSERT_GE(ag_eval1_0(p.te->pedge, uv, s), 0);
            ASSERT_GE(ag_eval2_0(p.srf, S, uv[0], uv[1]), 0);
            ASSERT_GE(ag_eval1_0(crv, P, t), 0);
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(S[k], P[k], 1e-12) << "t " << t;
        }
    }
    EXPECT_EQ(rma_join_face_face(a.face, b.face, 0, nullptr, 1e-6, 1e-6), 0) << "nothing more to join";
}

} // namespace
