// Branches at a pole: the cone z = r about the z axis (its apex the collapsed
// side v = vmin) against planes through the apex, whose branches are the
// cone's generators in the plane, written here in closed form (1e-9).

#include "agAnalyticNets.h"
#include "agCountingHooks.h"
#include "agGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct Surface
{
    ag_surface* srf;
    explicit Surface(const agSurfaceData& data) : srf(agMakeSurface(data)) {}
    ~Surface() { ag_delete(&srf); }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
};

// The cone r = z for z in [0, 1], circles along u (one unit per quarter turn).
agSurfaceData cone() { return agRevolve(agLineProfile(0, 0, 1, 1), agSweep{}); }

// The bilinear plane O + (u - u0) a + (v - v0) b over [0, nu] x [0, 1] in nu
// spans of u, so that (u0, v0) is the apex.
agSurfaceData plane(const double* a, const double* b, int nu, double u0, double v0)
{
    agSurfaceData s;
    s.u = agKnots(1, nu, true);
    s.v = agKnots(1, 1, true);
    s.points.resize(std::size_t((nu + 1) * 2 * 3));
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i <= nu; ++i)
            for (int c = 0; c < 3; ++c)
                s.point(i, j)[c] = (i - u0) * a[c] + (j - v0) * b[c];
    return s;
}

std::vector<ag_xss_sing_pt*> records(ag_xss_sing_pt* first)
{
    std::vector<ag_xss_sing_pt*> out;
    for (ag_xss_sing_pt* r = first; r; r = r->next)
        out.push_back(r);
    return out;
}

struct Branches
{
    ag_xss_sing_pt* first = nullptr;
    int err = -1;
    Branches(ag_surface* A, int side, ag_surface* B, double u, double v, int patch = -1)
    {
        ag_find_snode(B, u, v);
        if (patch >= 0) {
            B->node = B->node0;
            for (int k = 0; k < patch; ++k)
                B->node = B->node->unext;
        }
        first = ag_xss_at_singA(A, side, B, &err, u, v);
    }
    ~Branches() { ag_db_xss_sing_pt_lst(&first); }
    Branches(const Branches&) = delete;
    Branches& operator=(const Branches&) = delete;
};

TEST(agPoleBranches, planeThroughTheApexGivesTheTwoGeneratorsWithOppositeCrossing)
{
    Surface A(cone());
    const double ey[3] = {0, 1, 0}, ez[3] = {0, 0, 1};
    Surface B(plane(ey, ez, 1, 0.5, 0.5));  // x = 0
    ag_snode* kept = A.srf->node;
    Branches b(A.srf, 0, B.srf, 0.5, 0.5);
    ASSERT_EQ(b.err, 0);
    const auto r = records(b.first);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(A.srf->node, kept);
    const double s = std::sqrt(0.5);
    const double generator[2][3] = {{0, s, s}, {0, -s, s}};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(r[k]->tan[c], generator[k][c], 1e-9);
        EXPECT_EQ(r[k]->status, 1);
        EXPECT_EQ(r[k]->order, 1);
        EXPECT_NEAR(r[k]->uvA[0], 1 + 2 * k, 1e-9);  // a quarter and three quarters round
        EXPECT_EQ(r[k]->uvA[1], 0);
        EXPECT_EQ(r[k]->posvA, -2);
        EXPECT_NE(r[k]->posuA, 0);  // on an interior knot of the circle
        EXPECT_EQ(std::fabs(r[k]->nrmB[0]), 1);
        EXPECT_EQ(r[k]->mark1, 99);
        // The branch direction in B's plane is the generator's (y, z) in B's
        // parameters (u along y, v along z).
        EXPECT_NEAR(r[k]->duvB[0], generator[k][1], 1e-9);
        EXPECT_NEAR(r[k]->duvB[1], s, 1e-9);
        // The branch runs straight up the cone: no slope along the side.
        EXPECT_NEAR(r[k]->duvA[0], 0, 1e-9);
        EXPECT_NEAR(r[k]->duvA[1], 1, 1e-9);
    }
    EXPECT_EQ(std::abs(r[0]->cross), 1);
    EXPECT_EQ(r[0]->cross, -r[1]->cross);
    EXPECT_EQ(r[0]->next, r[1]);
    EXPECT_EQ(r[1]->prev, r[0]);
    EXPECT_EQ(r[0]->prev, nullptr);
}

TEST(agPoleBranches, tangentPlaneGivesAnEvenZeroThatDoesNotCross)
{
    Surface A(cone());
    const double c = std::sqrt(0.5);
    const double a[3] = {-1, 1, 0}, g[3] = {c, c, 1};
    Surface B(plane(a, g, 1, 0.5, 0.5));  // touches the cone along g, half a quarter round
    Branches b(A.srf, 0, B.srf, 0.5, 0.5);
    ASSERT_EQ(b.err, 0);
    const auto r = records(b.first);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0]->order, 2);
    EXPECT_EQ(r[0]->cross, 0);
    EXPECT_NEAR(r[0]->uvA[0], 0.5, 1e-7);  // a double root: rounding moves it by up to sqrt(eps)
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(r[0]->tan[k], g[k] * c, 1e-7);
}

TEST(agPoleBranches, refusalsAndPositionCodes)
{
    Surface A(cone());
    const double ey[3] = {0, 1, 0}, ez[3] = {0, 0, 1};
    Surface B(plane(ey, ez, 2, 1, 0.5));  // x = 0 over two patches in u, apex at u = 1
    struct Case
    {
        const char* name;
        int side;
        double u, v;
        int err, posuB;
        int patch;  // B's current patch along u; -1 the one found for (u, v)
    };
    const Case cases[] = {
        {"a side that is not collapsed", 2, 1, 0.5, 1, 0, -1},
        {"outside B's current patch", 0, 1.5, 0.5, 5, 0, 0},
        {"at B's domain start", 0, 0, 0.5, 0, -2, -1},
        {"at an interior knot ending the patch", 0, 1, 0.5, 0, 1, -1},
        {"at an interior knot starting the patch", 0, 1, 0.5, 0, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ag_snode* kept = A.srf->node;
        Branches b(A.srf, c.side, B.srf, c.u, c.v, c.patch);
        EXPECT_EQ(b.err, c.err);
        EXPECT_EQ(A.srf->node, kept);
        if (c.err) {
            EXPECT_EQ(b.first, nullptr);
            continue;
        }
        ASSERT_NE(b.first, nullptr);
        EXPECT_EQ(b.first->posuB, c.posuB);
        EXPECT_EQ(b.first->posvB, 0);
    }
}

TEST(agPoleBranches, aRefusalGivesAnErrorOrNoShortListAndLeaksNothing)
{
    Surface A(cone());
    const double ey[3] = {0, 1, 0}, ez[3] = {0, 0, 1};
    Surface B(plane(ey, ez, 1, 0.5, 0.5));
    {
        Branches warm(A.srf, 0, B.srf, 0.5, 0.5);  // kept boxes and properties outside the count
        ASSERT_EQ(records(warm.first).size(), 2u);
    }
    for (int n = 1; n < 200; ++n) {
        agCountingHooks hooks;
        hooks.refuseAllocation(n);
        {
            Branches b(A.srf, 0, B.srf, 0.5, 0.5);
            // The zero finder answers a refusal as no zeros: then no list.
            if (b.err == 0) {
                const std::size_t count = records(b.first).size();
                EXPECT_TRUE(count == 2u || count == 0u) << n;
            } else {
                EXPECT_EQ(b.first, nullptr) << n;
            }
        }
        EXPECT_EQ(hooks.outstanding(), 0) << n;
        if (!hooks.refused())
            break;
    }
}

TEST(agSingularBranchList, linksOnlyNeighboursAndFreesWholeLists)
{
    ag_xss_sing_pt* a = ag_bld_xss_sing_pt(nullptr, nullptr);
    ag_xss_sing_pt* c = ag_bld_xss_sing_pt(a, nullptr);
    ag_xss_sing_pt* b = ag_bld_xss_sing_pt(a, c);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->next, b);
    EXPECT_EQ(c->prev, b);
    EXPECT_EQ(b->status, 0);
    EXPECT_EQ(ag_bld_xss_sing_pt(a, c), nullptr);  // a and c are no longer neighbours
    EXPECT_EQ(a->next, b);
    EXPECT_EQ(c->prev, b);
    EXPECT_EQ(ag_db_xss_sing_pt(&b), 0);
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(a->next, c);
    EXPECT_EQ(c->prev, a);
    EXPECT_EQ(ag_db_xss_sing_pt(&b), 1);
    EXPECT_EQ(ag_db_xss_sing_pt_lst(&c), 0);  // from the last record: the whole list goes
    EXPECT_EQ(c, nullptr);
}

} // namespace
