/*
 * Cuts trimming edges in two and checks the pieces, the refusals and the plane-point solve behind
 * them. Each test on an edge builds a face, takes one side, cuts it through ag_divide1 or
 * ag_te_div_cof and compares curves, domains and ring with what held before. The piece made takes
 * the start of the 3-D curve and the edge passed in keeps the rest, which decides where each is
 * looked for in the ring. A refused cut has to leave the same curve objects in place, so those
 * tests keep pointers, while the accepted cut is compared with copies.
 */
#include "agCountingHooks.h"
#include "agGeometry.h"
#include "agLibraryState.h"
#include "agSurfaceSetters.h"
#include "agTedgeDivide.h"
#include "agTopologyFixtures.h"

#include <gtest/gtest.h>

namespace {

using agTedgeDivide = agLibraryTest;

// Counts te itself first, so te must not be null. The walk stops at a null next as well as on
// coming back to te, so a broken ring still gives a number instead of a crash.
int ringSize(ag_tedge* te)
{
    int n = 0;
    ag_tedge* at = te;
    do {
        ++n;
        at = at->next;
    } while (at && at != te);
    return n;
}

// Compares only crv->dim coordinates, so one helper serves 3-D edges and 2-D pedges; dim may be at
// most 3, the size of P. A failed ASSERT leaves this helper only, not the calling test.
void expectAt(ag_curve* crv, double t, const double* expected, const char* what)
{
    double P[3] = {};
    ASSERT_GE(ag_eval_crv_0(crv, P, t), 0) << what;
    for (int i = 0; i < crv->dim; ++i)
        EXPECT_NEAR(P[i], expected[i], 1e-12) << what << " at " << t;
}

double domainEnd(ag_curve* crv, int end)
{
    double d[2] = {};
    ag_domain(crv, d);
    return d[end];
}

// Side 0 of the unit square face, turned so that it runs against its 3-D edge:
// the edge goes from (1, 0, 0) to (0, 0, 0) over [0, 1], the pedge from (0, 0)
// to (1, 0) over [-1, 0].
ag_tedge* reversedSide(ag_face* face)
{
    ag_tedge* te = agSide(face, 0);
    // The old curves go before their pointers are overwritten, or nothing would hold them any
    // more.
    ag_db_crv(&te->edge);
    ag_db_crv(&te->pedge);
    const double A[3] = {1, 0, 0}, B[3] = {0, 0, 0}, a[2] = {0, 0}, b[2] = {1, 0};
    te->edge = ag_crv_line_t2pt(const_cast<double*>(A), const_cast<double*>(B), 3, 0, 1);
    // The parameters are opposite in sign: at t = 0.3 the edge is at (0.7, 0, 0), and the pedge
    // reaches (0.7, 0) at -0.3.
    te->pedge = ag_crv_line_t2pt(const_cast<double*>(a), const_cast<double*>(b), 2, -1, 0);
    te->revedge = 1;
    return te;
}

TEST_F(agTedgeDivide, ThePiecesFollowTheOriginalOnTheirStretches)
{
    for (int revedge = 0; revedge < 2; ++revedge) {
        SCOPED_TRACE(revedge ? "revedge 1" : "revedge 0");
        ag_face* face = agFaceOver(agUnitPlane());
        ag_tedge* te = revedge ? reversedSide(face) : agSide(face, 0);
        // Copied because the cut changes the curves of te; the copies stay whole as the reference
        // and are freed separately from the face.
        ag_curve* edge = ag_crv_copy(te->edge, nullptr);
        ag_curve* pedge = ag_crv_copy(te->pedge, nullptr);
        const double t0 = domainEnd(edge, 0), t1 = domainEnd(edge, 1);
        // Off the middle, so that pieces of swapped length would show.
        const double t = t0 + 0.3 * (t1 - t0);
        const int before = ringSize(te);

        // The trimming edge's own parameter runs against the 3-D curve's
        // when revedge is 1.
        auto* made = static_cast<ag_tedge*>(ag_divide1(te, revedge ? -t : t));
        ASSERT_NE(made, nullptr);
        // The ring follows the trimming edge's direction. With revedge 1 the start of the 3-D
        // curve is the end of the trimming edge, so the new piece comes after te instead of before
        // it.
        EXPECT_EQ(made, revedge ? te->next : te->prev);
        EXPECT_EQ(ringSize(te), before + 1);
        EXPECT_EQ(made->owner, te->owner);
        EXPECT_EQ(made->revedge, revedge);
        EXPECT_EQ(made->twin, nullptr);
        EXPECT_DOUBLE_EQ(domainEnd(made->edge, 1), t) << "the new edge ends at the cut";
        EXPECT_DOUBLE_EQ(domainEnd(te->edge, 0), t);
        // Ordered by the pedge's parameter, not the edge's. For the reversed side cut at t = 0.3,
        // te keeps the pedge over [-1, -0.3] and the new piece gets [-0.3, 0], though its 3-D edge
        // covers [0, 0.3].
        ag_tedge* firstPedge = revedge ? te : made;
        ag_tedge* restPedge = revedge ? made : te;
        const double s = revedge ? -t : t;
        EXPECT_DOUBLE_EQ(domainEnd(firstPedge->pedge, 1), s);
        EXPECT_DOUBLE_EQ(domainEnd(restPedge->pedge, 0), s);
        for (int k = 0; k <= 10; ++k) {
            const double tk = t0 + (t1 - t0) * k / 10.0;
            double P[3];
            ag_eval_crv_0(edge, P, tk);
            // Each sample is evaluated at its old parameter on the piece that covers it, so a
            // piece with the right shape but a shifted parametrisation fails too.
            expectAt(tk <= t ? made->edge : te->edge, tk, P, "3-D edge");
            const double sk = revedge ? -tk : tk;
            ag_eval_crv_0(pedge, P, sk);
            expectAt(sk <= s ? firstPedge->pedge : restPedge->pedge, sk, P, "pedge");
        }
        ag_db_crv(&edge);
        ag_db_crv(&pedge);
        ag_delete(&face);
    }
}

TEST_F(agTedgeDivide, ARefusedCutChangesNothing)
{
    const struct
    {
        const char* name;
        int twin;     // give the edge a twin
        // A share of 2.0 lands one full domain length past the end.
        double at;    // where to cut, as a share of the domain
    } cases[] = {
        {"an edge with a twin", 1, 0.5},
        {"at the start", 0, 0.0},
        {"at the end", 0, 1.0},
        {"outside the edge", 0, 2.0},
    };
    for (const auto& c : cases) {
        ag_face* face = agFaceOver(agUnitPlane());
        ag_face* other = agFaceOver(agUnitPlane(1.0));
        ag_tedge* te = agSide(face, 1);
        if (c.twin) {
            te->twin = agSide(other, 3);
            te->twin->twin = te;
        }
        // Pointers, not copies: a refusal must leave these very objects in te, with their domains
        // unaltered.
        ag_curve* edge = te->edge;
        ag_curve* pedge = te->pedge;
        const double t0 = domainEnd(edge, 0), t1 = domainEnd(edge, 1);
        int err = 0;
        ag_te_div_cof(te, &err, t0 + c.at * (t1 - t0));
        EXPECT_EQ(err, AG_ERR_TE_DIV) << c.name;
        EXPECT_EQ(te->edge, edge) << c.name;
        EXPECT_EQ(te->pedge, pedge) << c.name;
        EXPECT_DOUBLE_EQ(domainEnd(edge, 0), t0) << c.name;
        EXPECT_DOUBLE_EQ(domainEnd(edge, 1), t1) << c.name;
        EXPECT_EQ(ringSize(te), 4) << c.name;
        // A cut in the middle then works on the edges without a twin, so the refusal came from the
        // place of the cut and left the edge usable; with a twin it is refused anywhere.
        EXPECT_EQ(ag_divide1(te, 0.5 * (t0 + t1)) == nullptr, c.twin == 1) << c.name;
        if (c.twin) {
            // Both links are cleared first, so neither face is deleted while an edge points into
            // the other.
            te->twin->twin = nullptr;
            te->twin = nullptr;
        }
        ag_delete(&face);
        ag_delete(&other);
    }
}

// Every allocation of the cut refused in turn: each refusal leaves the edge,
// its curves and its ring as they were, and nothing leaked.  The face goes
// while the counting hooks are in place, as they free what they counted.
TEST_F(agTedgeDivide, AMemoryRefusalPartWayChangesNothing)
{
    bool succeeded = false;
    // If a cut makes k allocations, passes 1 to k are each refused once and pass k + 1 runs
    // through and ends the loop. The bound of 200 only stops a cut that never succeeds, which the
    // last check reports.
    for (int n = 1; n < 200 && !succeeded; ++n) {
        ag_face* face = agFaceOver(agUnitPlane());
        ag_tedge* te = agSide(face, 0);
        ag_curve* edge = te->edge;
        ag_curve* pedge = te->pedge;
        const double t1 = domainEnd(edge, 1);
        int err = 0;
        // Installed after the face is built, so n counts the allocations of the cut alone.
        agCountingHooks hooks;
        hooks.refuseAllocation(n);
        ag_te_div_cof(te, &err, 0.5 * t1);
        succeeded = !hooks.refused();
        if (succeeded) {
            EXPECT_EQ(err, 0);
            EXPECT_EQ(ringSize(te), 5);
        } else {
            EXPECT_NE(err, 0) << "allocation " << n;
            EXPECT_EQ(hooks.outstanding(), 0) << "allocation " << n;
            EXPECT_EQ(te->edge, edge) << "allocation " << n;
            EXPECT_EQ(te->pedge, pedge) << "allocation " << n;
            EXPECT_DOUBLE_EQ(domainEnd(edge, 1), t1) << "allocation " << n;
            EXPECT_EQ(ringSize(te), 4) << "allocation " << n;
        }
        ag_delete(&face);
    }
    EXPECT_TRUE(succeeded);
}

// An approximate pedge's cut point is moved onto the surface under the 3-D
// cut point, at the 3-D cut's knot: solved on a plane, walked on a twisted
// patch (both hold the 3-D edge (u, 0, 0) along v = 0).
TEST_F(agTedgeDivide, AnApproximatePedgeMeetsTheEdgeAtTheCut)
{
    const struct
    {
        const char* name;
        double corners[4][3];
    } cases[] = {
        {"plane", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}},
        {"twisted patch", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 1}}},
    };
    for (const auto& c : cases) {
        ag_face* face = agFaceOver(agBilinear(c.corners));
        ag_tedge* te = agSide(face, 0);
        ag_db_crv(&te->pedge);
        // The pedge runs 1e-7 beside the true line v = 0, within the pe_tol of 1e-6 set below.
        const double a[2] = {0, 1e-7}, b[2] = {1, 1e-7};
        const double t1 = domainEnd(te->edge, 1);
        // Given the edge's range, so that one parameter means the same place on both curves.
        te->pedge = ag_crv_line_t2pt(const_cast<double*>(a), const_cast<double*>(b), 2, 0, t1);
        te->pe_tol = 1e-6;
        int err = 0;
        ag_te_div_cof(te, &err, 0.5 * t1);
        ASSERT_EQ(err, 0) << c.name;
        // v is 0, not 1e-7: expectAt allows 1e-12, so a cut point left on the old pedge would
        // fail.
        const double mid[2] = {0.5, 0.0};
        // Both pieces are checked at the cut, the new one at its end and te at its start, so they
        // must still meet.
        expectAt(te->prev->pedge, 0.5 * t1, mid, c.name);
        expectAt(te->pedge, 0.5 * t1, mid, c.name);
        ag_delete(&face);
    }
}

TEST_F(agTedgeDivide, PlanePoints)
{
    // The plane y = 2 with Su = (2, 0, 0) and Sv = (0, 0, 4). The point (2, 2, 6) gives u = (2 -
    // 1) / 2 = 0.5 and v = (6 - 3) / 4 = 0.75; x = 0 gives u = -0.5, as results are not clamped to
    // the patch.
    const double corners[4][3] = {{1, 2, 3}, {3, 2, 3}, {1, 2, 7}, {3, 2, 7}};
    ag_surface* srf = agBilinear(corners);
    double uv[2], P[3], Su[3], Sv[3], N[3];
    // sd points at these local arrays, so writing P or Sv below changes the input of the next
    // solve.
    ag_srfdat sd{srf, uv, P, Su, Sv, N, nullptr, nullptr};
    ASSERT_EQ(ag_srfd_init_pl(&sd), 1);
    const struct
    {
        double P[3];
        double uv[2];
    } cases[] = {{{1, 2, 3}, {0, 0}}, {{2, 2, 6}, {0.5, 0.75}}, {{3, 2, 7}, {1, 1}}, {{0, 2, 3}, {-0.5, 0}}};
    for (const auto& c : cases) {
        std::copy(c.P, c.P + 3, P);
        // Starts nonzero to show that success writes 0 rather than leaving err alone.
        int err = 7;
        ag_pVofV_pl(&sd, &err);
        EXPECT_EQ(err, 0);
        EXPECT_NEAR(uv[0], c.uv[0], 1e-12);
        EXPECT_NEAR(uv[1], c.uv[1], 1e-12);
    }
    // With Sv a multiple of Su the two directions no longer span a plane, and (u, v) has no unique
    // solution.
    Sv[0] = 2 * Su[0];
    Sv[1] = 2 * Su[1];
    Sv[2] = 2 * Su[2];
    // Marker values, to show that the failed solve leaves uv unwritten.
    uv[0] = uv[1] = 42;
    int err = 0;
    ag_pVofV_pl(&sd, &err);
    EXPECT_EQ(err, AG_ERR_PVOFV_PL) << "parallel directions";
    EXPECT_EQ(uv[0], 42);
    EXPECT_EQ(uv[1], 42);
    ag_delete(&srf);
}

} // namespace
