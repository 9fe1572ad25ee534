/*
 * Exercises a single trimming edge, ag_tedge, through copying, evaluation, checking, streaming and
 * printing. Most cases take one side of a four-sided face with agSide, change its fields or curves
 * directly and compare what the library calls answer. sewn() supplies two faces that share one 3-D
 * curve through twin links, and pointedFace() a face with a collapsed side. Edges go with their
 * face, so a case that disturbs links or swaps curves puts the ring back in order before it
 * deletes the face. bytesOf and readBack take the stream cases through memory.
 */
#include "agCountingHooks.h"
#include "agGeometry.h"
#include "agLibraryState.h"
#include "agTestSeams.h"
#include "agTopologyFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

namespace {

using agTedge = agLibraryTest;
using Bytes = std::vector<std::uint8_t>;

// Straight pedge in the (u, v) plane, at the first point for t0 and at the second for t1. line2(0,
// 1, 0, 0, -1, 0) therefore has v = 1 at t = -1 and v = 0 at t = 0. The caller owns the curve.
ag_curve* line2(double u0, double v0, double u1, double v1, double t0 = 0, double t1 = 1)
{
    const double P0[2] = {u0, v0}, P1[2] = {u1, v1};
    return ag_crv_line_t2pt(P0, P1, 2, t0, t1);
}

// A 3-D cubic that is no straight line, on [t0, t1].
ag_curve* cubic3(double t0, double t1)
{
    const double P[4][3] = {{0, 0, 0}, {1, 2, 0}, {2, -1, 1}, {3, 0, 0}};
    ag_spline* bs = ag_bs_cub_rB(P[0], P[1], P[2], P[3], 3, 1.0, 1.0, t0, t1);
    ag_curve* crv = ag_bld_crv(3);
    // The spline now belongs to the curve, so it is not freed here.
    ag_crv_app_bs(crv, bs);
    return crv;
}

TEST_F(agTedge, CreateAndCopyKeepTheFieldsNotTheLinks)
{
    ag_tedge* te = static_cast<ag_tedge*>(ag_create(AG_TEDGE_ID));
    ASSERT_NE(te, nullptr);
    EXPECT_EQ(te->gcon, -1);
    ag_delete(&te);

    ag_face* face = agFaceOver(agUnitPlane());
    ag_tedge* src = agSide(face, 1);
    // A gcon of 2 differs from the -1 a new edge gets, so a copy that merely created a fresh
    // record would be caught.
    src->gcon = 2;
    src->revedge = 1;
    src->mono = 0;
    src->e_tol = 1e-5;
    src->pe_tol = 2e-5;
    auto* copy = static_cast<ag_tedge*>(ag_copy(src));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->gcon, 2);
    EXPECT_EQ(copy->revedge, 1);
    EXPECT_EQ(copy->mono, 0);
    EXPECT_EQ(copy->e_tol, 1e-5);
    EXPECT_EQ(copy->pe_tol, 2e-5);
    EXPECT_EQ(copy->next, nullptr);
    EXPECT_EQ(copy->prev, nullptr);
    EXPECT_EQ(copy->owner, nullptr);
    EXPECT_EQ(copy->twin, nullptr);
    // A different address with an equal comparison means the 3-D curve was duplicated, not shared.
    EXPECT_NE(copy->edge, src->edge);
    EXPECT_EQ(ag_compare(copy->edge, src->edge), 0);
    EXPECT_EQ(ag_compare(copy->pedge, src->pedge), 0);
    // The copy sits in no ring, so deleting the face would not reach it.
    ag_delete(&copy);
    ag_delete(&face);
}

// Two faces side by side, sewn by hand along x = 1: a's side u = umax keeps
// the curve, b's side u = umin runs against it and borrows it.
struct Sewn
{
    ag_face* a;
    ag_face* b;
    ag_tedge* ta;
    ag_tedge* tb;
};

Sewn sewn()
{
    Sewn s{agFaceOver(agUnitPlane(0)), agFaceOver(agUnitPlane(1)), nullptr, nullptr};
    s.ta = agSide(s.a, 1);
    s.tb = agSide(s.b, 3);
    // b's side gives up its own 3-D curve; the null field is what makes later calls look through
    // the twin.
    ag_delete(&s.tb->edge);
    ag_delete(&s.tb->pedge);
    // With revedge set, t on the trimming edge stands for -t on the curve. The range [-1, 0] thus
    // covers a's [0, 1] backwards, and the pedge starts at v = 1, where a's curve ends.
    s.tb->pedge = line2(0, 1, 0, 0, -1, 0);  // read against a's curve on [0, 1]
    s.ta->twin = s.tb;
    s.tb->twin = s.ta;
    s.tb->revedge = 1;
    return s;
}

TEST_F(agTedge, ATwinWithoutItsOwnCurveAnswersThroughTheShared)
{
    Sewn s = sewn();
    EXPECT_EQ(ag_edge_of_te(s.tb), s.ta->edge);
    // Index 0 answers only the edge's own curve, while dimension, span count and box go through
    // the twin. The size counts the pedge alone, so a shared curve is not counted on both sides.
    EXPECT_EQ(ag_index(s.tb, 0), nullptr);
    EXPECT_EQ(ag_index(s.tb, 2), s.ta);
    EXPECT_EQ(ag_dim(s.tb), 3);
    EXPECT_EQ(ag_span_count(s.tb), ag_span_count(s.ta->edge));
    EXPECT_EQ(ag_size(s.tb), int(sizeof(ag_tedge)) + ag_size(s.tb->pedge));
    double min[3], max[3];
    ASSERT_EQ(ag_box_get(s.tb, min, max), 0);
    // b starts at x = 1, where a ends, so the shared line has x = 1 and y from 0 to 1.
    EXPECT_DOUBLE_EQ(min[0], 1.0);
    EXPECT_DOUBLE_EQ(max[1], 1.0);

    // The address is saved first because ta disappears with its face. Afterwards tb must hold this
    // very curve, not a copy, and its gcon falls back to -1 since the twin is gone.
    ag_curve* shared = s.ta->edge;
    ag_delete(&s.a);  // with ta
    EXPECT_EQ(s.tb->twin, nullptr);
    EXPECT_EQ(s.tb->gcon, -1);
    EXPECT_EQ(s.tb->edge, shared);
    ag_delete(&s.b);
}

// With revedge 1 the edge at t reads its curve at -t, so a curve on [-2, -0.5] is seen on [0.5,
// 2]. At t = 0.8 the point is the curve's at -0.8, and the derivative changes sign by the chain
// rule.
TEST_F(agTedge, AgainstItsCurveTheEdgeReadsItBackwards)
{
    ag_face* face = agFaceOver(agUnitPlane());
    ag_tedge* te = agSide(face, 0);
    ag_delete(&te->edge);
    te->edge = cubic3(-2.0, -0.5);
    te->revedge = 1;
    // The comma expression deletes the old pedge before the new one is built and stored in the
    // same field. The range [0.5, 2] has to match the negated range of the 3-D curve.
    te->pedge = (ag_delete(&te->pedge), line2(0, 0, 1, 0, 0.5, 2.0));
    for (double t : {0.5, 0.8, 1.25, 2.0}) {
        double P[3], D[3], Q[3], E[3];
        double* out[2] = {P, D};
        double* ref[2] = {Q, E};
        ASSERT_GE(ag_eval1_n(te, 0, 1, out, t), 0);
        ASSERT_GE(ag_eval1_n(te->edge, 0, 1, ref, -t), 0);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(P[i], Q[i], 1e-12) << "t " << t;
            EXPECT_NEAR(D[i], -E[i], 1e-12) << "t " << t;
        }
        // The closest point comes back as the trimming edge's parameter.
        double s = 0;
        ASSERT_EQ(ag_close_point(te, Q, &s), 0);
        EXPECT_NEAR(s, t, 1e-9);
    }
    // One span gives two bounds, and the curve's [-2, -0.5] must come back negated and in
    // ascending order.
    double T[8];
    const int n = ag_span_vector(te, T);
    ASSERT_EQ(n, 2);
    EXPECT_DOUBLE_EQ(T[0], 0.5);
    EXPECT_DOUBLE_EQ(T[1], 2.0);
    // Parameters are placed on the trimming edge's range, not its curve's.
    const struct
    {
        double t;
        int where;
    } cases[] = {{1.0, 1}, {0.5, 2}, {2.0, 2}, {2.0 + 1e-11, 3}, {-1.0, 0}, {3.0, 0}};
    // Expected answers are 1 inside, 2 at an end, 3 past the end by no more than rounding, and 0
    // outside. The value -1.0 lies within the curve's own [-2, -0.5] yet must give 0, which shows
    // that the sign change is applied.
    for (const auto& c : cases)
        EXPECT_EQ(ag_get_class_record(AG_TEDGE_ID)->param_test(te, c.t), c.where) << "t " << c.t;
    ag_delete(&face);
}

// A face on the bilinear patch whose side v = 0 collapses to the origin; its
// trimming edge on that side has no 3-D curve.
ag_face* pointedFace()
{
    // The corners at (0, 0) and (1, 0) coincide, which gives S(u, v) = (uv, v, 0): at v = 0 each u
    // lands on the origin.
    const double corners[4][3] = {{0, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    ag_face* face = agFaceOver(agBilinear(corners));
    ag_tedge* bottom = agSide(face, 0);
    ag_delete(&bottom->edge);
    // Without a 3-D curve the pedge alone places the edge on the surface, so there has to be one.
    if (!bottom->pedge)
        bottom->pedge = line2(0, 0, 1, 0);
    return face;
}

TEST_F(agTedge, ADegenerateEdgeIsItsSingularPoint)
{
    ag_face* face = pointedFace();
    ag_tedge* te = agSide(face, 0);
    // The nines show that the zeros below were written by the call and not left over.
    double P[3] = {9, 9, 9}, D[3] = {9, 9, 9}, D2[3] = {9, 9, 9};
    double* out[3] = {P, D, D2};
    ASSERT_EQ(ag_eval1_n(te, 0, 2, out, 0.3), 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(P[i], 0.0);
        EXPECT_EQ(D[i], 0.0);
        EXPECT_EQ(D2[i], 0.0);
    }
    double t = -1;
    // With a tolerance of 1e-6, near is on the edge at a distance of 1e-7 and far is not at 0.1.
    // The closest point still succeeds for far, since the edge has just one point to offer, and it
    // reports parameter 0.
    const double origin[3] = {0, 0, 0}, near[3] = {0, 1e-7, 0}, far[3] = {0, 0.1, 0};
    EXPECT_EQ(ag_close_point(te, far, &t), 0);
    EXPECT_EQ(t, 0.0);
    EXPECT_EQ(ag_point_on(te, origin, &t, 1e-6), 1);
    EXPECT_EQ(ag_point_on(te, near, &t, 1e-6), 1);
    EXPECT_EQ(ag_point_on(te, far, &t, 1e-6), 0);
    EXPECT_EQ(ag_check(te), 0);
    ag_delete(&face);
}

TEST_F(agTedge, TheDegenerateSideTest)
{
    const struct
    {
        const char* name;
        ag_curve* (*pedge)();
        // With 1 the pedge's parameter must also agree with u. line2(0, 0, 1, 0, 0.5, 1.5) has u =
        // 0 at t = 0.5, so it counts as degenerate only when this is 0.
        int checkParam;
        int side;
    } cases[] = {
        {"on the collapsed side", [] { return line2(0, 0, 1, 0); }, 1, 1},
        {"parametrised off u", [] { return line2(0, 0, 1, 0, 0.5, 1.5); }, 1, 0},
        {"parametrised off u, unchecked", [] { return line2(0, 0, 1, 0, 0.5, 1.5); }, 0, 1},
        {"running back", [] { return line2(1, 0, 0, 0); }, 1, 0},
        {"on a side that is not collapsed", [] { return line2(1, 1, 0, 1); }, 0, 0},
        {"dimension 3",
         [] {
             const double P0[3] = {0, 0, 0}, P1[3] = {1, 0, 0};
             return ag_crv_line_t2pt(P0, P1, 3, 0, 1);
         },
         0, 0},
        {"two spans",
         [] {
             ag_curve* c = line2(0, 0, 1, 0);
             // The second span is a copy of the first and also lies on v = 0, so the refusal comes
             // from the number of spans and not from where they lie.
             ag_crv_app_bs(c, ag_bs_copy(c->bs0, nullptr, nullptr));
             return c;
         },
         0, 0},
    };
    for (const auto& c : cases) {
        ag_face* face = pointedFace();
        ag_tedge* te = agSide(face, 0);
        ag_delete(&te->pedge);
        te->pedge = c.pedge();
        double P[3] = {9, 9, 9};
        EXPECT_EQ(ag_q_te_sing(te, c.checkParam, P), c.side) << c.name;
        if (c.side) {
            // The sum of squares is zero only if all three coordinates are, so one comparison
            // covers the whole point.
            EXPECT_EQ(P[0] * P[0] + P[1] * P[1] + P[2] * P[2], 0.0) << c.name;
        }
        ag_delete(&face);
    }
    // Not degenerate with a 3-D curve or with a twin.
    ag_face* face = pointedFace();
    ag_tedge* te = agSide(face, 0);
    te->edge = cubic3(0, 1);
    EXPECT_EQ(ag_q_te_sing(te, 0, nullptr), 0);
    ag_delete(&te->edge);
    te->twin = agSide(face, 2);
    EXPECT_EQ(ag_q_te_sing(te, 0, nullptr), 0);
    // The link was set on one side only and points into the same ring, so it is dropped before the
    // face is deleted.
    te->twin = nullptr;
    ag_delete(&face);
}

// Each row makes one change to a sound edge on the side u = 1 and names the code ag_check must
// answer. A few rows change nothing that matters and expect 0, which pins the accepted side of a
// limit.
TEST_F(agTedge, CheckCodes)
{
    const struct
    {
        const char* name;
        void (*change)(ag_tedge* te);
        // Without a twin, gcon 0 and 3 both give 33. TwinsMustRunOppositeWays shows that with a
        // twin 0 is legal and 3 gives 39.
        int code;
    } cases[] = {
        {"sound", [](ag_tedge*) {}, 0},
        {"gcon -2 is legal", [](ag_tedge* te) { te->gcon = -2; }, 0},
        {"gcon 3", [](ag_tedge* te) { te->gcon = 3; }, 33},
        {"gcon 0 without a twin", [](ag_tedge* te) { te->gcon = 0; }, 33},
        {"gcon -3", [](ag_tedge* te) { te->gcon = -3; }, 39},
        {"revedge 2", [](ag_tedge* te) { te->revedge = 2; }, 20},
        {"not monotone", [](ag_tedge* te) { te->mono = 0; }, 36},
        {"no pedge", [](ag_tedge* te) { ag_delete(&te->pedge); }, 15},
        {"open ring", [](ag_tedge* te) { te->next = nullptr; }, 2},
        {"broken ring", [](ag_tedge* te) { te->next = te->prev; }, 3},
        {"no face", [](ag_tedge* te) { te->owner = nullptr; }, 4},
        {"twin of itself", [](ag_tedge* te) { te->twin = te; }, 5},
        {"pedge box short by more than rounding",
         [](ag_tedge* te) {
             ag_spline* bs = te->pedge->bs0;
             // ag_box makes sure the spline has a box before its lower v bound is raised. The
             // pedge starts at v = 0, so the box no longer covers that end; four times AG_tol_mach
             // is refused, while the next row's single AG_tol_mach is accepted.
             ag_box(bs);
             bs->box->min[1] += 4 * AG_tol_mach;
         },
         38},
        {"pedge box on the bound",
         [](ag_tedge* te) {
             ag_spline* bs = te->pedge->bs0;
             ag_box(bs);
             bs->box->min[1] += AG_tol_mach;
         },
         0},
        {"3-D curve off the surface at its ends",
         [](ag_tedge* te) {
             // The patch lies in z = 0, so the shift puts both ends of the curve 0.5 away from it.
             const double V[3] = {0, 0, 0.5};
             ag_translate(te->edge, V);
         },
         30},
        {"pedge end off the 3-D curve's",
         [](ag_tedge* te) {
             ag_delete(&te->pedge);
             // This row and the next two overshoot v = 1 by less and less. 1e-5 misses the end of
             // the 3-D curve (31), 1e-9 fits within a pe_tol of 1e-6 but leaves the surface's
             // domain (32), and 1e-11 passes as rounding at the knot (0).
             te->pedge = line2(1, 0, 1, 1 + 1e-5);
         },
         31},
        {"pedge end past the surface's domain, within the tolerance",
         [](ag_tedge* te) {
             ag_delete(&te->pedge);
             te->pedge = line2(1, 0, 1, 1 + 1e-9);
             te->pe_tol = 1e-6;
         },
         32},
        {"pedge end within the knot tolerance of the domain",
         [](ag_tedge* te) {
             ag_delete(&te->pedge);
             te->pedge = line2(1, 0, 1, 1 + 1e-11);
             te->pe_tol = 1e-6;
         },
         0},
    };
    for (const auto& c : cases) {
        ag_face* face = agFaceOver(agUnitPlane());
        ag_tedge* te = agSide(face, 1);
        // The edge must be sound beforehand, or the code could not be put down to the change.
        ASSERT_EQ(ag_check(te), 0) << "fixture";
        // Some rows cut or redirect these links. They are kept here and put back after the check
        // because deleting the face needs the whole ring.
        ag_tedge* next = te->next;
        ag_tedge* prev = te->prev;
        ag_boundary* owner = te->owner;
        c.change(te);
        EXPECT_EQ(ag_check(te), c.code) << c.name;
        te->next = next;
        te->prev = prev;
        te->owner = owner;
        if (te->twin == te)
            te->twin = nullptr;
        ag_delete(&face);
    }
}

// An edge's direction is its revedge combined by exclusive or with its face's flipnorm, and twins
// clash when the two results are equal. Row 0, 1, 1, 0 gives 1 on both sides, so they run the same
// way and the code is 9; row 0, 1, 0, 0 gives 1 and 0, which is allowed.
TEST_F(agTedge, TwinsMustRunOppositeWays)
{
    const struct
    {
        int revA, flipA, revB, flipB;
        bool same;
    } cases[] = {
        {0, 0, 1, 0, false}, {0, 0, 0, 0, true}, {1, 0, 1, 0, true},
        {0, 1, 0, 0, false}, {0, 1, 1, 0, true}, {0, 1, 0, 1, true},
    };
    for (const auto& c : cases) {
        Sewn s = sewn();
        s.ta->revedge = c.revA;
        s.a->flipnorm = c.flipA;
        s.tb->revedge = c.revB;
        s.b->flipnorm = c.flipB;
        // Only code 9 is judged. Some rows clear b's revedge while its pedge still runs on [-1,
        // 0], so another code may come back without concerning this rule.
        const int code = ag_check(s.ta);
        const std::string name = std::to_string(c.revA) + std::to_string(c.flipA) + std::to_string(c.revB) +
                                 std::to_string(c.flipB);
        if (c.same)
            EXPECT_EQ(code, 9) << name;
        else
            EXPECT_NE(code, 9) << name;
        ag_delete(&s.a);
        ag_delete(&s.b);
    }
    Sewn s = sewn();
    EXPECT_EQ(ag_check(s.ta), 0);
    EXPECT_EQ(ag_check(s.tb), 0);
    const struct
    {
        const char* name;
        int gcon;
        int code;
    } gcons[] = {{"tangent", 1, 0}, {"at an angle", 0, 0}, {"kept -2", -2, 0}, {"3", 3, 39}, {"-3", -3, 39}};
    for (const auto& g : gcons) {
        s.ta->gcon = g.gcon;
        EXPECT_EQ(ag_check(s.ta), g.code) << g.name;
    }
    s.ta->gcon = 3;
    agMemoryStream out;
    EXPECT_NE(ag_write(s.ta, out.handle()), 0) << "gcon 3 is not written";
    // The gcon is made legal again, so that the direction is the fault left for the printed
    // report.
    s.ta->gcon = -1;
    s.tb->revedge = 0;
    agPrintCapture capture;
    EXPECT_EQ(ag_get_class_record(AG_TEDGE_ID)->check_print(s.ta, 0), 100);
    EXPECT_NE(capture.text().find("tedge and tedge's twin both go the same direction"), std::string::npos);
    ag_delete(&s.a);
    ag_delete(&s.b);
}

TEST_F(agTedge, DeletingTheFirstEdgeKeepsTheBoundaryWhole)
{
    ag_face* face = agFaceOver(agUnitPlane());
    ag_boundary* boundary = face->ob;
    ag_tedge* first = boundary->te0;
    ag_tedge* second = first->next;
    ag_tedge* last = first->prev;
    // first is a local pointer and ag_delete clears only that, so the boundary's te0 has to be
    // moved on by the deletion itself. The ring of four closes to three.
    ag_delete(&first);
    EXPECT_EQ(boundary->te0, second);
    EXPECT_EQ(last->next, second);
    EXPECT_EQ(second->prev, last);
    EXPECT_EQ(ag_count(boundary), 3);
    ag_delete(&face);
}

Bytes bytesOf(ag_ob* ob)
{
    agMemoryStream out;
    // EXPECT is used because ASSERT needs a function that returns void. A failed write is still
    // reported.
    EXPECT_EQ(ag_write(ob, out.handle()), 0);
    return out.bytes();
}

// Returns null when the stream is refused; otherwise the caller owns the object.
ag_ob* readBack(const Bytes& bytes)
{
    agMemoryStream in(bytes);
    return ag_read(in.handle());
}

TEST_F(agTedge, TheStreamBodyOfAnEdgeWithoutCurves)
{
    auto* te = static_cast<ag_tedge*>(ag_create(AG_TEDGE_ID));
    te->revedge = 1;
    te->gcon = 2;
    // The stream holds mono as 0 or 1, so this 7 is written as 1 and reads back as 1.
    te->mono = 7;
    te->e_tol = 1.0;
    te->pe_tol = -2.0;
    // The refused write gets a stream of its own, so nothing from it can reach the bytes compared
    // below.
    agMemoryStream refused;
    EXPECT_NE(ag_write(te, refused.handle()), 0) << "negative pe_tol";
    te->pe_tol = 0.5;
    // Numbers are stored with the high byte first. The name with its closing zero takes bytes 0 to
    // 8, the two curve flags 9 to 16, revedge, gcon and mono 17 to 28, and the tolerances 29 to
    // 44.
    const Bytes expected = {'A', 'G', '_', 'T', 'E', 'D', 'G', 'E', 0,   //
                            0, 0, 0, 0, 0, 0, 0, 0,                      // no edge, no pedge
                            0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 1,          // revedge, gcon, mono
                            0x3f, 0xf0, 0, 0, 0, 0, 0, 0,                // e_tol 1.0
                            0x3f, 0xe0, 0, 0, 0, 0, 0, 0};               // pe_tol 0.5
    const Bytes bytes = bytesOf(te);
    EXPECT_EQ(bytes, expected);
    ag_delete(&te);

    auto* back = static_cast<ag_tedge*>(readBack(bytes));
    ASSERT_NE(back, nullptr);
    // An edge read on its own forms a ring of one, whereas ag_create leaves both links null.
    EXPECT_EQ(back->next, back);
    EXPECT_EQ(back->prev, back);
    EXPECT_EQ(back->mono, 1);
    EXPECT_EQ(back->gcon, 2);
    ag_delete(&back);

    const struct
    {
        const char* name;
        std::size_t at;
        // Each offset hits one field of the layout above: 12, 24 and 28 are the low bytes of the
        // edge flag, gcon and mono, and 0xbf at 29 sets the sign bit of e_tol, turning 1.0 into
        // -1.0.
        std::uint8_t value;
    } bad[] = {{"gcon 3", 24, 3}, {"mono 2", 28, 2}, {"edge flag 2", 12, 2}, {"negative e_tol", 29, 0xbf}};
    for (const auto& b : bad) {
        Bytes changed = expected;
        changed[b.at] = b.value;
        // New hooks for each row count only this read, so zero outstanding means the refused read
        // gave back what it had allocated.
        agCountingHooks hooks;
        EXPECT_EQ(readBack(changed), nullptr) << b.name;
        EXPECT_EQ(hooks.outstanding(), 0) << b.name;
    }
}

TEST_F(agTedge, TheStreamKeepsBothCurvesAndRefusesOtherClasses)
{
    ag_face* face = agFaceOver(agUnitPlane());
    ag_tedge* te = agSide(face, 2);
    te->gcon = -2;
    te->e_tol = 1e-7;
    const Bytes bytes = bytesOf(te);
    auto* back = static_cast<ag_tedge*>(readBack(bytes));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(ag_compare(back, te), 0);
    EXPECT_EQ(back->owner, nullptr);
    EXPECT_EQ(back->twin, nullptr);
    ag_delete(&back);

    // Each proper prefix is tried, from no bytes up to one short of the whole, so the read is
    // broken off inside every field once.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        agCountingHooks hooks;
        EXPECT_EQ(readBack(Bytes(bytes.begin(), bytes.begin() + cut)), nullptr) << "cut at " << cut;
        EXPECT_EQ(hooks.outstanding(), 0) << "cut at " << cut;
    }

    // A spline where the 3-D curve belongs is refused, and so is a pedge of
    // three dimensions.
    ag_curve* pedge = te->pedge;
    ag_curve* edge = te->edge;
    // The cast only lets a spline sit in the curve's field. bytesOf expects the write to succeed,
    // so the refusal has to come from reading.
    te->edge = reinterpret_cast<ag_curve*>(ag_bs_copy(edge->bs0, nullptr, nullptr));
    const Bytes withSpline = bytesOf(te);
    ag_delete(&te->edge);
    te->edge = edge;
    te->pedge = static_cast<ag_curve*>(ag_copy(edge));
    const Bytes withSpacePedge = bytesOf(te);
    ag_delete(&te->pedge);
    te->pedge = pedge;
    for (const Bytes* b : {&withSpline, &withSpacePedge}) {
        agCountingHooks hooks;
        EXPECT_EQ(readBack(*b), nullptr);
        EXPECT_EQ(hooks.outstanding(), 0);
    }
    ag_delete(&face);
}

TEST_F(agTedge, ThePrintForm)
{
    ag_face* face = pointedFace();
    ag_tedge* te = agSide(face, 0);
    agPrintCapture capture;
    EXPECT_EQ(ag_print(te, 1), 0);
    // Addresses change from run to run and a null pointer prints as (nil), so both become P before
    // the text is compared.
    const std::string masked = std::regex_replace(capture.text(), std::regex("0x[0-9a-f]+|\\(nil\\)"), "P");
    EXPECT_EQ(masked, "CLASS: AG_TEDGE\n"
                      "tedge pointer: P\n"
                      "->next         P\n"
                      "->prev         P\n"
                      "->owner        P\n"
                      "->edge         P\n"
                      "->pedge        P\n"
                      "->e_tol        0.000000\n"
                      "->pe_tol       0.000000\n"
                      "->revedge      0\n"
                      "->gcon         -1\n"
                      "->mono         1\n"
                      "->twin         P\n");
    // Clearing makes sure the singular point's line comes from the print at level 2; the exact
    // text above shows that level 1 leaves it out.
    capture.clear();
    EXPECT_EQ(ag_print(te, 2), 0);
    EXPECT_NE(capture.text().find("Singular twin edge at ( 0 0 0 )\n"), std::string::npos);
    ag_delete(&face);
}

} // namespace
