// Clamping, knot removal, copies, transposition and splits as properties (the
// surface evaluated before and after), and the queries over a net.

#include "agGeometry.h"
#include "agLockCounter.h"
#include "agSurfaceReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

namespace {

// The points are filled last because their number follows from the degrees and the knots. The seed
// is an argument, so the same call gives the same net again, and that lets a test build reference
// data and a surface separately.
agSurfaceData seeded(int mu, int mv, std::vector<double> u, std::vector<double> v, int rat, unsigned seed)
{
    agSurfaceData s;
    s.mu = mu;
    s.mv = mv;
    s.u = std::move(u);
    s.v = std::move(v);
    s.ratu = s.ratv = rat;
    std::mt19937 random(seed);
    agFillPoints(s, random);
    return s;
}

// The surface against the reference of data at 100 parameters of [u0, u1] x
// [v0, v1], within 1e-12; transposed swaps the parameters of the surface.
void expectShape(ag_surface* srf, const agSurfaceData& data, double u0, double u1, double v0, double v1,
                 const std::string& name, bool transposed = false)
{
    // k % 10 steps through u and k / 10, an integer division, through v. Divided by 9.0 they give
    // a 10 by 10 grid that includes both ends of each range.
    for (int k = 0; k < 100; ++k) {
        const double u = u0 + (u1 - u0) * (k % 10) / 9.0, v = v0 + (v1 - v0) * (k / 10) / 9.0;
        double P[3];
        // With transposed set, data keeps its own (u, v) while the surface is asked at (v, u). The
        // reference below is the same in both cases.
        ASSERT_GE(transposed ? ag_eval_srf_0(srf, P, v, u) : ag_eval_srf_0(srf, P, u, v), 0) << name;
        const std::vector<double> ref = agSurfaceDerivative(data, 0, 0, u, v);
        for (int c = 0; c < 3; ++c)
            ASSERT_NEAR(P[c], ref[std::size_t(c)], 1e-12) << name << " at " << u << ", " << v;
    }
}

// Copies the points row by row, weights included where they are stored, for exact comparison
// before and after a call. The walk starts at node0 and so leaves out the nodes before it, which
// carry a knot but no point.
std::vector<double> pointsOf(ag_surface* srf)
{
    std::vector<double> all;
    const int size = AGI_srf_point_size(srf);
    for (ag_snode* row = srf->node0; row; row = row->vnext)
        for (ag_snode* n = row; n; n = n->unext)
            all.insert(all.end(), n->Pw, n->Pw + size);
    return all;
}

TEST(agSurfaceKnots, ClampingKeepsTheShape)
{
    for (int rat : {0, 1, -1}) {
        const std::string name = "storage " + std::to_string(rat);
        // Clamped already: only the box flag changes.
        const agSurfaceData c = seeded(3, 2, agKnots(3, 2, true), agKnots(2, 2, true), rat, 1);
        ag_surface* clamped = agMakeSurface(c);
        // The box has to be valid before the calls, otherwise finding it invalid afterwards would
        // say nothing about them.
        ASSERT_TRUE(ag_q_box_valid(ag_box(clamped)));
        const std::vector<double> before = pointsOf(clamped);
        EXPECT_EQ(ag_srf_knmeu(clamped, 0.0, 2.0), 0);
        EXPECT_EQ(ag_srf_knmev(clamped, -5.0, 9.0), 0) << "beyond the ends keeps the ends";
        EXPECT_EQ(pointsOf(clamped), before) << name;
        EXPECT_FALSE(ag_q_box_valid(clamped->box)) << name;
        ag_delete(&clamped);

        // Uniform knots: clamped in place, the shape over the domain kept.
        const agSurfaceData s = seeded(3, 2, agKnots(3, 3, false), agKnots(2, 2, false), rat, 2);
        ag_surface* srf = agMakeSurface(s);
        // In u the whole domain [0, 3] is kept, in v the domain [0, 2] is cut to [0.3, 1.6]. One
        // call therefore changes only the end knots' multiplicity, while the other moves the ends
        // as well.
        ASSERT_EQ(ag_srf_knmeu(srf, 0.0, 3.0), 0) << name;
        ASSERT_EQ(ag_srf_knmev(srf, 0.3, 1.6), 0) << name;
        EXPECT_EQ(ag_q_srf_mek_u(srf), 1) << name;
        EXPECT_EQ(ag_q_srf_mek_v(srf), 1) << name;
        // Pointers are compared, not values: a clamped end is one double shared by several nodes.
        // Degree 3 has two knot-only nodes before node0 in u and degree 2 has one in v, hence the
        // two steps here and the single one below.
        EXPECT_EQ(srf->node0->uprev->u, srf->node0->u) << name << ": the knot-only nodes share node0's knot";
        EXPECT_EQ(srf->node0->uprev->uprev->u, srf->node0->u) << name;
        EXPECT_EQ(srf->node0->vprev->v, srf->node0->v) << name;
        EXPECT_EQ(*srf->node0->v, 0.3) << name;
        EXPECT_EQ(*srf->noden->v, 1.6) << name;
        EXPECT_EQ(ag_check(srf), 0) << name;
        expectShape(srf, s, 0.0, 3.0, 0.3, 1.6, name);

        // Beyond the first span (before the last): nothing changes.
        const std::vector<double> now = pointsOf(srf);
        // 1.5 lies past the first u span [0, 1]. In v the knots are now 0.3, 1 and 1.6, so an
        // upper end of 0.5 lies before the last span. Both calls must refuse before they touch a
        // point or a knot.
        EXPECT_EQ(ag_srf_knmeu(srf, 1.5, 3.0), -1) << name;
        EXPECT_EQ(ag_srf_knmev(srf, 0.3, 0.5), -1) << name;
        EXPECT_EQ(pointsOf(srf), now) << name;
        EXPECT_EQ(*srf->node0->u, 0.0) << name;
        ag_delete(&srf);
    }
}

// A cubic Bezier span in u over [0, 1] (the reference) and the same surface
// with the knot 0.5 inserted once (each inner point the mean of two) or three
// times (the halves by de Casteljau), as plain data.
agSurfaceData bezier(int rat)
{
    return seeded(3, 1, {0, 0, 0, 1, 1, 1}, {0, 1}, rat, 5);
}

agSurfaceData refined(const agSurfaceData& b, int times)
{
    agSurfaceData s = b;
    const int size = b.pointSize();
    // One insertion gives 7 knots, 2 spans and 5 columns; three give 9 knots, 4 spans (two of them
    // empty) and 7 columns. The loops below must produce exactly that many points in each row.
    s.u = times == 1 ? std::vector<double>{0, 0, 0, 0.5, 1, 1, 1} : std::vector<double>{0, 0, 0, 0.5, 0.5, 0.5, 1, 1, 1};
    s.points.clear();
    for (int j = 0; j < b.rows(); ++j) {
        // Homogeneous points of the row, then the refined row.
        std::vector<std::vector<double>> H;
        for (int i = 0; i < 4; ++i) {
            const double* P = b.point(i, j);
            // A polynomial net gets weight 1, so one piece of arithmetic serves both kinds. The
            // means must be taken on weighted points: averaging x, y and z apart from the weight
            // would change a rational curve.
            const double w = b.rational() ? P[3] : 1.0;
            H.push_back({P[0] * w, P[1] * w, P[2] * w, w});
        }
        std::vector<std::vector<double>> out;
        if (times == 1) {
            out.push_back(H[0]);
            // At 0.5 each new inner point is halfway between two old ones, because each affected
            // knot interval is [0, 1]. Four values 0, 8, 8, 0 become the five values 0, 4, 8, 4,
            // 0.
            for (int i = 1; i <= 3; ++i) {
                std::vector<double> m(4);
                for (int c = 0; c < 4; ++c)
                    m[std::size_t(c)] = 0.5 * (H[std::size_t(i - 1)][std::size_t(c)] + H[std::size_t(i)][std::size_t(c)]);
                out.push_back(m);
            }
            out.push_back(H[3]);
        } else {
            std::vector<std::vector<double>> levels = H, left, right(4);
            left.push_back(levels[0]);
            right[3] = levels[3];
            // After round r, levels[0] is the next point of the left half and levels[3 - r] the
            // next one of the right half, which fills from its end. Values 0, 8, 8, 0 go through
            // 4, 8, 4 and 6, 6 to 6. Working upwards in place is correct, since entry i + 1 is
            // read before it is overwritten.
            for (int r = 1; r <= 3; ++r) {
                for (int i = 0; i + r <= 3; ++i)
                    for (int c = 0; c < 4; ++c)
                        levels[std::size_t(i)][std::size_t(c)] =
                            0.5 * (levels[std::size_t(i)][std::size_t(c)] + levels[std::size_t(i + 1)][std::size_t(c)]);
                left.push_back(levels[0]);
                right[std::size_t(3 - r)] = levels[std::size_t(3 - r)];
            }
            out = left;
            // left[3] and right[0] are the same point on the curve, so the right half is added
            // without its first entry: 4 + 3 = 7 points, for example 0, 4, 6, 6, 6, 4, 0.
            out.insert(out.end(), right.begin() + 1, right.end());
        }
        for (const std::vector<double>& h : out) {
            // Back to the stored form: the coordinates are divided by the weight and the weight
            // itself is appended when a point has four numbers.
            for (int c = 0; c < 3; ++c)
                s.points.push_back(b.rational() ? h[std::size_t(c)] / h[3] : h[std::size_t(c)]);
            if (size == 4)
                s.points.push_back(h[3]);
        }
    }
    // Rows come out one after another: the data's layout, v outer.
    return s;
}

TEST(agSurfaceKnots, RemovingAnInsertedKnot)
{
    for (int rat : {0, 1}) {
        const agSurfaceData b = bezier(rat);
        const agSurfaceData once = refined(b, 1);
        ag_surface* srf = agMakeSurface(once);
        // Confirms that the refinement above left the shape alone, so a failure after the removal
        // can be put down to the removal.
        expectShape(srf, b, 0, 1, 0, 1, "the refined surface");
        ag_snode* knot = srf->node0->unext;
        ASSERT_EQ(*knot->u, 0.5);
        // The current node selects the knot to remove, so it must be set before each call.
        srf->node = knot;
        // Starts at 9, a value none of the checks expects, so a call that leaves error unset is
        // noticed.
        int error = 9;
        // The second argument is the direction, 0 for u and 1 for v, and the 1 in fourth place
        // asks for the deviation without removing anything. The knot was inserted without changing
        // the shape, so the deviation is rounding alone.
        EXPECT_NEAR(ag_srf_rem_kn(srf, 0, -1, 1, &error), 0.0, 1e-12) << rat << ": measured";
        EXPECT_EQ(error, 0);
        EXPECT_EQ(srf->node, knot) << "measuring changes nothing";
        EXPECT_EQ(ag_srf_rem_kn(srf, 0, -1, 0, &error), 0.0);
        EXPECT_EQ(error, 0);
        EXPECT_EQ(srf->nu, 1);
        EXPECT_EQ(ag_check(srf), 0);
        expectShape(srf, b, 0, 1, 0, 1, "after removal, storage " + std::to_string(rat));
        ag_delete(&srf);

        // One of three occurrences in a cubic direction.
        const agSurfaceData thrice = refined(b, 3);
        srf = agMakeSurface(thrice);
        ASSERT_EQ(srf->nu, 4);
        // The second of the three nodes with the value 0.5. Removing one occurrence must leave the
        // other two nodes on one shared double, and the node after them on a different one.
        srf->node = srf->node0->unext->unext;
        ag_srf_rem_kn(srf, 0, -1, 0, &error);
        EXPECT_EQ(error, 0);
        EXPECT_EQ(srf->nu, 3) << "one span less";
        EXPECT_EQ(srf->node0->unext->u, srf->node0->unext->unext->u) << "the value still shared by two nodes";
        EXPECT_NE(srf->node0->unext->unext->unext->u, srf->node0->unext->u);
        EXPECT_EQ(ag_check(srf), 0);
        expectShape(srf, b, 0, 1, 0, 1, "one of three removed");

        // Windows off the net: refused, nothing changed.
        const std::vector<double> before = pointsOf(srf);
        // Each of these nodes is an end of the domain: node0 and noden in u, and node0->vnext in
        // v, where the surface has a single span. An end knot cannot be removed, so the call
        // reports error 1 and returns 0.
        for (ag_snode* at : {srf->node0, srf->noden, srf->node0->vnext}) {
            srf->node = at;
            EXPECT_EQ(ag_srf_rem_kn(srf, at == srf->node0->vnext ? 1 : 0, -1, 0, &error), 0.0);
            EXPECT_EQ(error, 1);
        }
        EXPECT_EQ(srf->nu, 3);
        EXPECT_EQ(pointsOf(srf), before);
        // Back on a knot that can be removed, so that the third argument is the one reason left
        // for the refusal.
        srf->node = srf->node0->unext;
        ag_srf_rem_kn(srf, 0, 0, 0, &error);
        EXPECT_EQ(error, 1) << "a third argument other than -1";
        ag_delete(&srf);
    }
}

TEST(agSurfaceKnots, TheCleanUpRemovesOverMultipleKnots)
{
    // A quadratic in u split at 0.5 by de Casteljau, 0.5 then inserted once more
    // (its point doubled): multiplicity 3 over degree 2.
    agSurfaceData s = seeded(2, 1, {0, 0, 0.5, 0.5, 0.5, 1, 1}, {0, 1}, 0, 8);
    agSurfaceData whole = seeded(2, 1, {0, 0, 1, 1}, {0, 1}, 0, 8);
    for (int j = 0; j < 2; ++j) {
        const double* P = whole.point(0, j);
        double L1[3], M[3], R1[3];
        for (int c = 0; c < 3; ++c) {
            L1[c] = 0.5 * (P[c] + P[3 + c]);
            R1[c] = 0.5 * (P[3 + c] + P[6 + c]);
            M[c] = 0.5 * (L1[c] + R1[c]);
        }
        // P, L1, M is the left half and M, R1, P + 6 the right, P + 6 being the third column.
        // Columns with values 0, 4, 8 give the row 0, 2, 4, 4, 6, 8. The doubled M supplies the
        // point for the surplus knot and leaves the shape unchanged.
        const double* row[6] = {P, L1, M, M, R1, P + 6};
        for (int i = 0; i < 6; ++i)
            std::copy(row[i], row[i] + 3, s.point(i, j));
    }
    ag_surface* srf = agMakeSurface(s);
    ASSERT_EQ(srf->nu, 4);
    AGI_removeOverMultipleKnotsInU(srf);
    // One empty span goes and the multiplicity drops from 3 to 2, the degree, where the halves
    // still meet in M. The current node is also back at node0, since the node it pointed to might
    // have been the one removed.
    EXPECT_EQ(srf->nu, 3);
    EXPECT_EQ(srf->node, srf->node0);
    EXPECT_EQ(ag_mlt_kn_srf(srf->node0->unext, 0), 2);
    EXPECT_EQ(ag_check(srf), 0);
    expectShape(srf, whole, 0, 1, 0, 1, "after the clean-up");
    ag_delete(&srf);
}

TEST(agSurfaceKnots, CopiesAndTransposition)
{
    // The repeated knot 1 in u gives two neighbouring nodes one shared double inside the domain,
    // and the uniform v knots give a direction without clamped ends. Both patterns have to survive
    // the copy.
    const agSurfaceData s = seeded(3, 2, {0, 0, 0, 1, 1, 2, 2, 2}, agKnots(2, 2, false), 1, 6);
    ag_surface* srf = agMakeSurface(s);
    srf->poleu = 1;
    ag_box(srf);
    ag_surface* copy = ag_srf_copy(srf, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(ag_compare(srf, copy), 0);
    EXPECT_EQ(copy->poleu, 1);
    EXPECT_TRUE(ag_q_box_valid(copy->box));
    EXPECT_EQ(copy->box->max[2], srf->box->max[2]);
    // Fresh doubles, shared where the source's are.
    for (int d = 0; d < 2; ++d)
        for (ag_snode *a = AGI_getFirstSurfaceNode(srf), *b = AGI_getFirstSurfaceNode(copy); a && b;
             a = AGI_snode_next(a, d), b = AGI_snode_next(b, d)) {
            EXPECT_NE(AGI_snode_knot(a, d), AGI_snode_knot(b, d));
            if (AGI_snode_next(a, d)) {
                EXPECT_EQ(AGI_snode_knot(a, d) == AGI_snode_knot(AGI_snode_next(a, d), d),
                          AGI_snode_knot(b, d) == AGI_snode_knot(AGI_snode_next(b, d), d));
            }
        }
    ag_delete(&copy);

    // Into a surface of the same shape: its own knot doubles take the values.
    ag_surface* target = agMakeSurface(s);
    for (ag_snode* row = AGI_getFirstSurfaceNode(target); row; row = row->vnext)
        for (ag_snode* n = row; n; n = n->unext)
            if (n->Pw)
                std::fill(n->Pw, n->Pw + 4, 0.0);
    for (int d = 0; d < 2; ++d)
        for (ag_snode* n = AGI_getFirstSurfaceNode(target); n; n = AGI_snode_next(n, d))
            *AGI_snode_knot(n, d) = 99.0;
    double* ownKnot = target->node0->u;
    EXPECT_EQ(ag_srf_copy(srf, target), target);
    // The pointer is the same as before although its value was replaced: with matching shapes the
    // copy writes into the target's knots and allocates no new ones.
    EXPECT_EQ(target->node0->u, ownKnot);
    EXPECT_EQ(ag_compare(srf, target), 0);
    ag_delete(&target);

    // A clamped one-span surface comes from the store of patches.
    const agSurfaceData p = seeded(2, 3, agKnots(2, 1, true), agKnots(3, 1, true), 0, 7);
    ag_surface* patch = agMakeSurface(p);
    {
        agLockCounter locks;
        ag_surface* pooled = ag_srf_copy(patch, nullptr);
        EXPECT_GT(locks.locks(), 0) << "taken from the store";
        EXPECT_EQ(ag_compare(patch, pooled), 0);
        // A patch from the store goes back through ag_ret_bi_Bez and not through ag_delete, which
        // the ordinary surfaces here use.
        ag_ret_bi_Bez(&pooled);
    }
    ag_delete(&patch);

    // Transposed: S(u, v) at (v, u); twice: the same surface, no property records.
    ASSERT_EQ(ag_sub_str_add(&srf->sub_str, ag_al_mem(8), 99, 8, 3), 1);
    ag_srf_trns(srf);
    EXPECT_EQ(srf->sub_str, nullptr);
    EXPECT_EQ(srf->mu, 2);
    EXPECT_EQ(srf->poleu, 0);
    EXPECT_EQ(srf->polev, 1);
    expectShape(srf, s, 0, 2, 0, 2, "transposed", true);
    ag_surface* again = ag_srf_copy(srf, nullptr);
    ag_srf_trns(again);
    ag_srf_trns(srf);
    ag_surface* original = agMakeSurface(s);
    // A freshly made surface has no pole mark, so the flag is set by hand to match the one srf got
    // back through its second transposition.
    original->poleu = 1;
    EXPECT_EQ(ag_compare(original, srf), 0);
    EXPECT_EQ(ag_check(srf), 0);
    ag_delete(&again);
    ag_delete(&original);
    ag_delete(&srf);
}

TEST(agSurfaceKnots, SplittingBezierPatches)
{
    const agSurfaceData s = seeded(3, 2, agKnots(3, 1, true), agKnots(2, 1, true), 0, 9);
    for (int d = 0; d < 2; ++d) {
        // The split works in place: the patch passed first keeps the part above 0.5, and the
        // second, built beforehand with the same degrees, receives the part below. Their domains
        // meet at 0.5, so each is compared with the reference over its own half.
        ag_surface* upper = agMakeSurface(s);
        upper->stype = AG_BEZIER01;
        ag_surface* lower = ag_bld_srf_Bez(3, 0, 3, 2, 0, 0, 0, 0);
        d == 0 ? ag_Bezs_spl_u(upper, lower, 0.5) : ag_Bezs_spl_v(upper, lower, 0.5);
        double ur[2], vr[2];
        ag_dom_def_srf(upper, ur, vr);
        EXPECT_EQ(d == 0 ? ur[0] : vr[0], 0.5) << "the upper part starts at the middle";
        ag_dom_def_srf(lower, ur, vr);
        EXPECT_EQ(d == 0 ? ur[1] : vr[1], 0.5) << "the lower part ends there";
        expectShape(upper, s, d == 0 ? 0.5 : 0.0, 1.0, d == 1 ? 0.5 : 0.0, 1.0, "upper part");
        expectShape(lower, s, 0.0, d == 0 ? 0.5 : 1.0, 0.0, d == 1 ? 0.5 : 1.0, "lower part");
        ag_delete(&upper);
        ag_delete(&lower);
    }
    // Narrower than 1e-20: the split is at local parameter 0.
    ag_surface* narrow = agMakeSurface(s);
    *narrow->noden->u = 1e-21;
    const std::vector<double> before = pointsOf(narrow);
    ag_surface* lower = ag_bld_srf_Bez(3, 0, 3, 2, 0, 0, 0, 0);
    ag_Bezs_spl_u(narrow, lower, 0.7);
    EXPECT_EQ(pointsOf(narrow), before) << "the first patch keeps its points";
    // De Casteljau at parameter 0 returns the first point of a row at each step, so the lower part
    // is that point repeated and the upper part keeps the points it had.
    for (ag_snode* row = lower->node0; row; row = row->vnext)
        for (ag_snode* n = row; n; n = n->unext)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(n->Pw[c], row->Pw[c]) << "each row collapsed to its first point";
    ag_delete(&narrow);
    ag_delete(&lower);

    double untouched[2] = {7, 7};
    ag_dom_def_srf(nullptr, untouched, untouched);
    EXPECT_EQ(untouched[0], 7.0) << "no surface: nothing written";
}

TEST(agSurfaceQueries, SpansAndEndMultiplicities)
{
    // u: a double interior knot, the start clamped and the end not; v: the
    // other way round.
    const agSurfaceData s = seeded(3, 2, {0, 0, 0, 1, 1, 2, 3, 4}, {-1, 0, 1, 1}, 0, 1);
    ag_surface* srf = agMakeSurface(s);
    EXPECT_EQ(srf->nu, 3);
    EXPECT_EQ(ag_n_spu_in_srf(srf), 2) << "the empty span does not count";
    EXPECT_EQ(ag_n_spv_in_srf(srf), 1);
    EXPECT_EQ(ag_srf_mek_mult(srf, AG_EDGE_UMIN), 3) << "full";
    // The end value 2 occurs once although degree 3 needs it three times. The count at an end goes
    // from 1 up to the degree, so 1 means not clamped at all.
    EXPECT_EQ(ag_srf_mek_mult(srf, AG_EDGE_UMAX), 1) << "partial";
    EXPECT_EQ(ag_srf_mek_mult(srf, AG_EDGE_VMIN), 1);
    EXPECT_EQ(ag_srf_mek_mult(srf, AG_EDGE_VMAX), 2);
    EXPECT_EQ(ag_srf_mek_mult(srf, 4), 0);
    // One clamped end is not enough: u lacks the upper and v the lower, so both directions answer
    // 0.
    EXPECT_EQ(ag_q_srf_mek_u(srf), 0);
    EXPECT_EQ(ag_q_srf_mek_v(srf), 0);
    EXPECT_EQ(ag_mlt_kn_srf(srf->node0->unext, 0), 2);
    // Asked at the second node with the value 1 the count is again 2, so the answer does not
    // depend on which of the equal knots is given.
    EXPECT_EQ(ag_mlt_kn_srf(srf->node0->unext->unext, 0), 2);
    EXPECT_EQ(ag_mlt_kn_srf(nullptr, 0), 0);
    ag_delete(&srf);
}

TEST(agSurfaceQueries, CollapsedAndCoincidentEdges)
{
    agSurfaceData s = seeded(2, 2, agKnots(2, 1, true), agKnots(2, 1, true), 0, 3);
    // The vmin row collapsed, two neighbours of the umax column 1e-7 apart.
    for (int i = 0; i < 3; ++i)
        std::copy(s.point(0, 0), s.point(0, 0) + 3, s.point(i, 0));
    // The point (2, 2) becomes a copy of its neighbour (2, 1) shifted by 1e-7 in x, while (2, 0)
    // stays where it was. The umax edge as a whole is therefore not collapsed, but it does contain
    // two nearly equal neighbours.
    std::copy(s.point(2, 1), s.point(2, 1) + 3, s.point(2, 2));
    s.point(2, 2)[0] += 1e-7;
    ag_surface* srf = agMakeSurface(s);
    EXPECT_EQ(ag_q_srf_sing(srf, AG_EDGE_VMIN), 1) << "by its points";
    EXPECT_EQ(ag_q_srf_sing(srf, AG_EDGE_VMAX), 0);
    // Must be asked before ag_box: without a box the fixed distance decides, with one the
    // tolerance follows from the box's size. The same edge then gives the opposite answer.
    EXPECT_EQ(ag_q_srf_sing_e(srf, AG_EDGE_UMAX), 1) << "1e-7 is within AG_tol_dist without a box";
    ag_box(srf);
    EXPECT_EQ(ag_q_srf_sing_e(srf, AG_EDGE_UMAX), 0) << "not within rounding of the box's size";
    EXPECT_EQ(ag_q_srf_sing_eps(srf, AG_EDGE_UMAX, 1e-6), 1);
    EXPECT_EQ(ag_q_srf_sing_eps(srf, AG_EDGE_VMIN, 1e-6), 1) << "collapsed but not marked";
    // The flags alone decide once either is set.
    srf->polev = 1;
    // The result 0 does not mean that the edge is spread out. This query finds degenerate edges
    // that carry no mark, so setting polev turns the 1 of the check above into 0.
    EXPECT_EQ(ag_q_srf_sing_eps(srf, AG_EDGE_VMIN, 1e-6), 0) << "marked collapsed";
    srf->poleu = 2;
    srf->polev = 0;
    EXPECT_EQ(ag_q_srf_sing(srf, AG_EDGE_UMAX), 1);
    // The vmin points still coincide, but poleu is set now, so the flags are read instead of the
    // points, and polev says nothing about this edge.
    EXPECT_EQ(ag_q_srf_sing(srf, AG_EDGE_VMIN), 0) << "an edge of the other direction";
    EXPECT_EQ(ag_q_srf_sing(srf, 7), 0);
    ag_delete(&srf);
}

TEST(agSurfaceQueries, FlatnessParallelogramsAndPatches)
{
    struct Case
    {
        const char* name;
        double P11[3];
        int parallelogram;
    };
    // The side along vmin has squared length 4. For the second case the opposite side is 2.000001
    // long, squared about 4.000004, and for the third 2.0000001, squared about 4.0000004. The
    // accepted difference thus lies between 4e-7 and 4e-6.
    const Case cases[] = {
        {"a parallelogram", {3, 1, 0}, 1},
        {"sides differing by 4e-6 in squared length", {3.000001, 1, 0}, 0},
        {"sides differing by 4e-7", {3.0000001, 1, 0}, 1},
    };
    for (const Case& c : cases) {
        agSurfaceData s;
        s.u = {0, 1};
        s.v = {0, 1};
        s.points = {0, 0, 0, 2, 0, 0, 1, 1, 0, c.P11[0], c.P11[1], c.P11[2]};
        ag_surface* srf = agMakeSurface(s);
        EXPECT_EQ(ag_q_pln_prll(srf), c.parallelogram) << c.name;
        double P[3], N[3];
        EXPECT_EQ(ag_q_srf_plnr(srf, P, N, 1e-9), 1) << c.name;
        // The sign of the normal is left open, since either direction describes the same plane.
        EXPECT_NEAR(std::fabs(N[2]), 1.0, 1e-15) << c.name;
        // The plane z = 0.5 is parallel to the patch, so every corner is 0.5 away, more than the
        // 0.1 allowed. The distance that led to the answer is handed back in last.
        const double O[3] = {0, 0, 0.5}, Z[3] = {0, 0, 1};
        double last = 0;
        EXPECT_EQ(ag_q_srf_on_pln(srf, O, Z, 0.1, &last), 0) << c.name;
        EXPECT_EQ(last, 0.5);
        ag_delete(&srf);
    }
    // The type decides before the knots do: a power form is refused even with clamped ends and
    // AG_BEZIER01 is accepted without them. Type 0 falls back on the knots, where a single clamped
    // span counts as a Bezier patch.
    const struct
    {
        int stype;
        bool clamped;
        int biBez;
    } patches[] = {{AG_POWER, true, 0}, {AG_POWER01, true, 0}, {AG_BEZIER01, false, 1}, {0, true, 1}, {0, false, 0}};
    for (const auto& c : patches) {
        agSurfaceData s = seeded(2, 2, agKnots(2, 1, c.clamped), agKnots(2, 1, true), 0, 4);
        ag_surface* srf = agMakeSurface(s);
        srf->stype = c.stype;
        EXPECT_EQ(ag_q_biBez(srf), c.biBez) << c.stype << (c.clamped ? ", clamped" : "");
        ag_delete(&srf);
    }
}

} // namespace
