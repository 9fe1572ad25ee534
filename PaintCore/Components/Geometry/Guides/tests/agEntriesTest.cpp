/*
 * Checks the Ag_ entries for the length to a point or parameter, the tangent, joining and
 * conversion, and then the counted handles of agShared.h. A typical test builds small objects,
 * calls an entry, compares its return code, with 0 for success, and looks at the output. Outputs
 * are often preset to a value the call has to overwrite, so that one left untouched shows up. What
 * an entry returns is a new object that the test deletes along with its own inputs. Where leaks
 * matter, agCountingHooks counts the blocks still outstanding.
 */
#include "agCountingHooks.h"
#include "agGeometry.h"
#include "agLengthSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The parameter of such a line runs with its length: the tests below find length 6 at t = 6 on a
// line of length 10, and a range of 9 over joined lines of 5 and 4.
ag_curve* line(double x0, double y0, double x1, double y1)
{
    const double P0[2] = {x0, y0}, P1[2] = {x1, y1};
    return ag_crv_line_2pt(P0, P1, 2);
}

// End 0 asks for the start point and end 1 for the end point; the buffer is sized by the curve's
// own dimension.
std::vector<double> endPoint(ag_curve* crv, int end)
{
    std::vector<double> P(std::size_t(crv->dim));
    ag_q_crv_soe(crv, end, P.data());
    return P;
}

// The list takes the objects over: the tests delete the list and not its members, so pass objects
// that nothing else will delete.
ag_list* listOf(const std::vector<ag_ob*>& objects)
{
    auto* list = static_cast<ag_list*>(ag_create(AG_LIST_ID));
    for (ag_ob* ob : objects)
        ag_add_link(list, ob, 1);
    return list;
}

TEST(agHostEntries, LengthToPointOnAStraightCurve)
{
    ag_curve* crv = line(0, 0, 10, 0);
    struct Case
    {
        const char* name;
        double pt[2];
        double len;
    };
    // The nearest point on the segment is the foot of the perpendicular, held to the ends. (5, 3)
    // drops to (5, 0) and gives 5; (14, -2) would drop to x = 14 and is held to 10; (-3, 1) is
    // held to 0.
    const Case cases[] = {
        {"the start", {0, 0}, 0},
        {"the end within 1e-6", {10 + 5e-7, 0}, 10},
        {"beside the middle", {5, 3}, 5},
        {"beyond the end", {14, -2}, 10},
        {"before the start", {-3, 1}, 0},
    };
    for (const Case& c : cases) {
        double len = -1;
        EXPECT_EQ(Ag_get_crv_length_to_pt(crv, c.pt, nullptr, &len), 0) << c.name;
        // The allowance of 1e-9 is far below the 5e-7 by which the second point overshoots, so
        // that case passes when the length is held to the end and not when it runs on to 10 +
        // 5e-7.
        EXPECT_NEAR(len, c.len, 1e-9) << c.name;
    }
    double len = -1;
    // A place on the curve is given either as a point or as a parameter; the argument not used is
    // null.
    const double t0 = 0, t6 = 6;
    EXPECT_EQ(Ag_get_crv_length_to_pt(crv, nullptr, &t0, &len), 0);
    EXPECT_EQ(len, 0) << "t at the start parameter";
    EXPECT_EQ(Ag_get_crv_length_to_pt(crv, nullptr, &t6, &len), 0);
    EXPECT_NEAR(len, 6, 1e-12);

    // Bad input: the values the engine paints with.
    const double nanPoint[2] = {kNaN, 1}, infPoint[2] = {0, INFINITY}, pt[2] = {5, 3};
    struct Bad
    {
        const char* name;
        ag_ob* ob;
        const double* pt;
        const double* t;
        int code;
    };
    // Each row spoils one argument and leaves the rest usable, so the code names that argument: -2
    // for the object, -3 for its class, -4 for the point and -6 for the parameter.
    const Bad bad[] = {
        {"null object", nullptr, pt, nullptr, -2},
        {"NaN pen point", crv, nanPoint, nullptr, -4},
        {"infinite pen point", crv, infPoint, nullptr, -4},
        {"NaN parameter", crv, nullptr, &kNaN, -6},
        {"a class that is no curve", ag_create(AG_CP_LIST_ID), pt, nullptr, -3},
    };
    for (const Bad& b : bad) {
        // Set again before each call: the 0 expected afterwards must then come from the failing
        // call itself and not from the row before.
        len = -1;
        EXPECT_EQ(Ag_get_crv_length_to_pt(b.ob, b.pt, b.t, &len), b.code) << b.name;
        EXPECT_EQ(len, 0) << b.name;
    }
    // The object created inside the table is reachable through its row alone. The rows are const
    // and ag_delete takes the address of a pointer, hence the local copy.
    ag_ob* notCurve = bad[4].ob;
    ag_delete(&notCurve);
    // With no place to put the length there is nothing to set to 0, and the code is -1.
    EXPECT_EQ(Ag_get_crv_length_to_pt(crv, pt, nullptr, nullptr), -1);
    ag_db_crv(&crv);
}

TEST(agHostEntries, SplineMeasuredOnATemporaryCurve)
{
    // The span store keeps what it is given back: empty it before and after,
    // so that only the entry's own blocks are counted.
    ag_cleanup();
    agCountingHooks hooks;
    const double P0[2] = {0, 0}, P1[2] = {10, 0};
    ag_spline* bs = ag_bs_line_2pt(P0, P1, 2);
    // Counted once the spline exists, so the comparison after the call covers what the entry
    // allocated and not the spline's own blocks.
    const int before = hooks.outstanding();
    const double pt[2] = {4, 2};
    double len = -1;
    EXPECT_EQ(Ag_get_crv_length_to_pt(bs, pt, nullptr, &len), 0);
    EXPECT_NEAR(len, 4, 1e-12);
    ag_cleanup();
    EXPECT_EQ(hooks.outstanding(), before) << "the temporary curve is deleted again";
    // A measurement leaves its length record in the sub list of the spline it measured. The list
    // being empty shows that a copy was measured and that the caller's spline was not written to.
    EXPECT_EQ(bs->sub, nullptr) << "the spline itself is not measured";
    ag_db_bs(&bs);
    EXPECT_EQ(hooks.outstanding(), 0);
}

TEST(agHostEntries, Tangent)
{
    const double P0[3] = {0, 0, 0}, P1[3] = {10, 0, 0};
    ag_curve* crv = ag_crv_line_t2pt(P0, P1, 3, 0, 1);
    double tan[3] = {-1, -1, -1};
    EXPECT_EQ(Ag_evaluate_crv_tangent(crv, tan, 0.4), 0);
    // The tangent is the derivative by the parameter and is not scaled to unit length: 10 units of
    // x over a parameter range of 1 give 10.
    EXPECT_EQ(tan[0], 10);
    EXPECT_EQ(tan[1], 0);
    EXPECT_EQ(tan[2], 0);
    EXPECT_EQ(Ag_evaluate_crv_tangent(crv, nullptr, 0.4), -1);
    EXPECT_EQ(Ag_evaluate_crv_tangent(nullptr, tan, 0.4), -2);
    EXPECT_EQ(Ag_evaluate_crv_tangent(crv, tan, kNaN), -3);
    ag_db_crv(&crv);
}

TEST(agHostEntries, ZeroLengthCurve)
{
    // Four equal control points make a cubic that stays at (2, 3) over its whole parameter range,
    // so there is neither length nor direction.
    const double points[] = {2, 3, 2, 3, 2, 3, 2, 3};
    ag_curve* crv = ag_crv_bs(ag_bs_array(3, 1, nullptr, 0, points, 2, 0, nullptr));
    double len = -1, P[2], t = -1, tan[2];
    EXPECT_EQ(ag_len_crv(crv, nullptr, 1e-6), 0);
    const double pen[2] = {7, 7};
    Ag_get_crv_length_to_pt(crv, pen, nullptr, &len);
    EXPECT_EQ(len, 0);
    // 12 lies beyond the total of 0, yet the code is 2, the one for the start, and not 3, the one
    // for the end: on a curve without length the start wins.
    EXPECT_EQ(ag_crvp_fs_crv(crv, P, &t, nullptr, 12, 1e-6), 2);
    EXPECT_EQ(P[0], 2);
    // A derivative of zero gives no tangent and shares the code -3 with a parameter that is not a
    // number.
    EXPECT_EQ(Ag_evaluate_crv_tangent(crv, tan, 0.5), -3);
    ag_db_crv(&crv);
}

TEST(agHostEntries, CircleOfArcs)
{
    const double r = 25, cx = 40, cy = -10;
    ag_curve* crv = agCircleOfArcs(cx, cy, r);
    // The range stays 0.05 clear of the seam on both sides, where a length near 0 and one near the
    // full circle belong to almost the same point.
    for (double phi = 0.05; phi < 2 * M_PI - 0.05; phi += 0.37) {
        const double pt[2] = {cx + 1.3 * r * std::cos(phi), cy + 1.3 * r * std::sin(phi)};
        double len = -1;
        EXPECT_EQ(Ag_get_crv_length_to_pt(crv, pt, nullptr, &len), 0) << phi;
        // A pen at 1.3 r lies on the ray through the nearest circle point, so the angle is kept
        // and the length is r * phi: at phi = 0.42 that is 25 * 0.42 = 10.5.
        EXPECT_NEAR(len, r * phi, 1e-9 * r) << phi;
    }
    // A pen at the centre is as near to every point: the start of one span.
    const double centre[2] = {cx, cy};
    double len = -1;
    Ag_get_crv_length_to_pt(crv, centre, nullptr, &len);
    ASSERT_TRUE(std::isfinite(len));
    // Which span wins the tie is left open. The length divided by a quarter arc, 25 * pi / 2, has
    // to be a whole number, as it is at the start of any of the four spans.
    const double quarters = len / (r * M_PI / 2);
    EXPECT_NEAR(quarters, std::round(quarters), 1e-9);
    ag_db_crv(&crv);
}

TEST(agHostEntries, ClosedRationalCubic)
{
    ag_curve* crv = agClosedRationalCubic();
    EXPECT_EQ(ag_q_crv_clsd(crv), 1);
    // Measured once at the start: the end parameter has to give this length back, and the round
    // trip below takes its distances as fractions of it.
    const double total = ag_len_crv(crv, nullptr, 1e-6);
    double range[2], len = -1;
    ag_domain_crv(crv, range);
    EXPECT_EQ(Ag_get_crv_length_to_pt(crv, nullptr, &range[1], &len), 0);
    EXPECT_NEAR(len, total, 1e-9 * total) << "to the end parameter";
    // Its spline, built as open though it closes, converts to a closed curve.
    ag_curve* converted = nullptr;
    EXPECT_EQ(Ag_convert_to_crv(crv->bs0, &converted), 0);
    EXPECT_EQ(ag_get_form_crv(converted), 1);
    ag_db_crv(&converted);
    // The seam is the start and the end: the start wins.
    const std::vector<double> seam = endPoint(crv, 1);
    EXPECT_EQ(Ag_get_crv_length_to_pt(crv, seam.data(), nullptr, &len), 0);
    EXPECT_EQ(len, 0);
    // Round trip: the length to the point at a distance gives the distance back.
    for (double f : {0.1, 0.35, 0.6, 0.85}) {
        double P[2], t;
        // The fractions keep away from 0 and 1, since a point at the seam would answer 0 whichever
        // end it was taken from.
        ag_crvp_fs_crv(crv, P, &t, nullptr, f * total, 1e-6);
        EXPECT_EQ(Ag_get_crv_length_to_pt(crv, P, nullptr, &len), 0);
        EXPECT_NEAR(len, f * total, 1e-6) << f;
    }
    ag_db_crv(&crv);
}

TEST(agJoin, TwoCurves)
{
    struct Case
    {
        const char* name;
        double a[4], b[4];
        int code;
        double start[2], end[2];
    };
    // The first four rows cover the ways two ends can meet. In each the result runs from the free
    // end of the first curve to the free end of the second, whatever direction the inputs had: (5,
    // 0) to (0, 0) joined with (5, 0) to (5, 4) still starts at (0, 0). The first row also has a
    // gap of 0.0005, within the object tolerance of 0.001 that the conversion test reads back; the
    // last row's gap of 0.002 is beyond it.
    const Case cases[] = {
        {"end to start", {0, 0, 5, 0}, {5.0005, 0, 5, 4}, 0, {0, 0}, {5, 4}},
        {"start to start", {5, 0, 0, 0}, {5, 0, 5, 4}, 0, {0, 0}, {5, 4}},
        {"end to end", {0, 0, 5, 0}, {5, 4, 5, 0}, 0, {0, 0}, {5, 4}},
        {"start to end", {5, 0, 0, 0}, {5, 4, 5, 0}, 0, {0, 0}, {5, 4}},
        {"0.002 apart", {0, 0, 5, 0}, {5.002, 0, 5, 4}, -6, {}, {}},
    };
    for (const Case& c : cases) {
        ag_curve* a = line(c.a[0], c.a[1], c.a[2], c.a[3]);
        ag_curve* b = line(c.b[0], c.b[1], c.b[2], c.b[3]);
        // A pointer that is neither null nor an object: on a refusal the entry itself has to set
        // it to null.
        ag_ob* out = reinterpret_cast<ag_ob*>(1);
        EXPECT_EQ(Ag_join(a, b, &out), c.code) << c.name;
        if (c.code == 0) {
            ASSERT_NE(out, nullptr) << c.name;
            auto* joined = static_cast<ag_curve*>(out);
            EXPECT_EQ(joined->nbs, 2) << c.name;
            EXPECT_EQ(ag_get_form_crv(joined), 0) << c.name << ": open";
            const std::vector<double> s = endPoint(joined, 0), e = endPoint(joined, 1);
            EXPECT_NEAR(s[0], c.start[0], 1e-12) << c.name;
            EXPECT_NEAR(s[1], c.start[1], 1e-12) << c.name;
            EXPECT_NEAR(e[0], c.end[0], 1e-12) << c.name;
            EXPECT_NEAR(e[1], c.end[1], 1e-12) << c.name;
            // The parameter runs on from the first piece into the second.
            double range[2];
            ag_domain_crv(joined, range);
            // The pieces are 5 and about 4 long and their parameters run with the length, so the
            // joined range is about 9. A second piece keeping its own start parameter would not
            // give that sum.
            EXPECT_NEAR(range[1] - range[0], 9, 1e-3) << c.name;
            ag_delete(&out);
        } else {
            EXPECT_EQ(out, nullptr) << c.name;
        }
        // The inputs are still the caller's after a join, successful or not, and are deleted apart
        // from the result.
        ag_db_crv(&a);
        ag_db_crv(&b);
    }
}

TEST(agJoin, ClosingRefusalsAndClasses)
{
    // Two half circles meeting at both ends give a closed curve.
    const double O[2] = {0, 0}, A[2] = {3, 0}, B[2] = {-3, 0}, N[3] = {0, 0, -1};
    int code = 0;
    ag_curve* upper = ag_crv_bs(ag_bs_carc_radius(A, B, O, N, 2, &code, 3));
    ag_curve* lower = ag_crv_bs(ag_bs_carc_radius(B, A, O, N, 2, &code, 3));
    ag_ob* out = nullptr;
    EXPECT_EQ(Ag_join_crv_crv(upper, lower, &out), 0);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(static_cast<ag_curve*>(out)->form, 1);
    // Two half circles of radius 3 make a circumference of 2 * pi * 3.
    EXPECT_NEAR(ag_len_crv(static_cast<ag_curve*>(out), nullptr, 1e-6), 6 * M_PI, 1e-9);

    // A closed curve joins nothing; nor does an object with itself.
    ag_ob* again = nullptr;
    // The refusals have codes of their own: -6 when the ends cannot be joined, -3 for an object
    // with itself, -1 without an output and -2 without an input.
    EXPECT_EQ(Ag_join_crv_crv(out, upper, &again), -6);
    EXPECT_EQ(Ag_join_crv_crv(upper, upper, &again), -3);
    EXPECT_EQ(again, nullptr);
    EXPECT_EQ(Ag_join_crv_crv(upper, lower, nullptr), -1);
    EXPECT_EQ(Ag_join_crv_crv(upper, nullptr, &again), -2);
    ag_delete(&out);

    // The class table: two surfaces -5, a curve and a face -3.
    ag_ob* s1 = ag_create(AG_SURFACE_ID);
    ag_ob* s2 = ag_create(AG_SURFACE_ID);
    ag_ob* face = ag_create(AG_FACE_ID);
    ag_ob* points = ag_create(AG_CP_LIST_ID);
    struct Case
    {
        const char* name;
        ag_ob* a;
        ag_ob* b;
        int code;
    };
    // The class pairs are tried in both orders for curve and face, since the code must not depend
    // on which argument comes first. The surfaces are bare objects without nodes, so these rows
    // exercise the choice by class and no geometry.
    const Case cases[] = {
        {"two surfaces", s1, s2, -5},
        {"a curve and a face", upper, face, -3},
        {"a face and a curve", face, upper, -3},
        {"a curve and a point list", upper, points, -3},
        {"a point list and a surface", points, s1, -3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Ag_join(c.a, c.b, &out), c.code) << c.name;
        EXPECT_EQ(out, nullptr) << c.name;
    }
    // ag_delete gets the address of the loop's copy, so s1, s2, face and points keep their old
    // values and must not be used after this.
    for (ag_ob* ob : {s1, s2, face, points})
        ag_delete(&ob);
    ag_db_crv(&upper);
    ag_db_crv(&lower);
}

TEST(agJoin, ListInPlace)
{
    // Three pieces of one polyline, listed second, third, first.
    ag_ob* list = listOf({line(3, 0, 3, 4), line(3, 4, 8, 4), line(0, 0, 3, 0)});
    EXPECT_EQ(Ag_join_list(&list), 0);
    ASSERT_NE(list, nullptr);
    // On success the pointer handed in no longer leads to a list but to the joined curve, which is
    // why the class id is checked before the cast.
    ASSERT_EQ(list->id, AG_CURVE_ID);
    auto* crv = static_cast<ag_curve*>(list);
    EXPECT_NEAR(ag_len_crv(crv, nullptr, 1e-6), 12, 1e-12);
    EXPECT_EQ(ag_get_form_crv(crv), 0);
    ag_delete(&list);

    ag_ob* apart = listOf({line(0, 0, 1, 0), line(5, 5, 6, 5)});
    // 1 is no error code: the list was valid but its curves did not become one, and the pointer
    // still leads to a list that has to be deleted.
    EXPECT_EQ(Ag_join_list(&apart), 1);
    ASSERT_NE(apart, nullptr);
    EXPECT_EQ(static_cast<ag_list*>(apart)->length, 2) << "both kept";
    ag_delete(&apart);

    ag_ob* one = listOf({line(0, 0, 1, 0)});
    // A list of one curve has nothing to join. It is refused with -3 and remains the caller's, as
    // does the object that is no list.
    EXPECT_EQ(Ag_join_list(&one), -3);
    ag_delete(&one);
    ag_ob* notList = line(0, 0, 1, 0);
    EXPECT_EQ(Ag_join_list(&notList), -2);
    ag_delete(&notList);
    ag_ob* none = nullptr;
    EXPECT_EQ(Ag_join_list(&none), -1);
}

TEST(agConvert, ToOneCurve)
{
    ag_curve* crv = line(0, 0, 4, 0);
    const double P0[2] = {0, 0}, P1[2] = {0, 6};
    ag_spline* bs = ag_bs_line_2pt(P0, P1, 2);
    auto* two = static_cast<ag_crvs_list*>(ag_create(AG_CRVS_LIST_ID));
    // These two curves share their start (0, 0), and the conversion is still expected to refuse
    // the curve list. The plain list of touching curves further down is joined instead.
    ag_crvl_app_crv(two, line(0, 0, 1, 0));
    ag_crvl_app_crv(two, line(0, 0, 1, 1));
    auto* single = static_cast<ag_crvs_list*>(ag_create(AG_CRVS_LIST_ID));
    ag_crvl_app_crv(single, line(0, 0, 2, 0));
    ag_ob* disjoint = listOf({line(0, 0, 1, 0), line(5, 5, 6, 5)});
    // Listed against their direction: the second member ends at (1, 0), where the first begins,
    // and together they are 2 long.
    ag_ob* touching = listOf({line(1, 0, 2, 0), line(0, 0, 1, 0)});
    ag_ob* onePoint = listOf({ag_create(AG_CP_LIST_ID)});
    ag_ob* points = ag_create(AG_CP_LIST_ID);
    struct Case
    {
        const char* name;
        ag_ob* ob;
        int code;
        double length;
    };
    const Case cases[] = {
        {"a curve", crv, 0, 4},
        {"a spline", bs, 0, 6},
        {"a curve list of one curve", single, 0, 2},
        {"a curve list of two curves", two, -3, 0},
        {"a list of two disjoint curves", disjoint, -3, 0},
        {"a list of two touching curves", touching, 0, 2},
        {"a list whose one member is no curve", onePoint, -3, 0},
        {"no curve", points, -3, 0},
        {"null", nullptr, -2, 0},
    };
    for (const Case& c : cases) {
        // Preset to a value that is not null, so the null expected on failure shows that the entry
        // cleared it.
        ag_curve* out = reinterpret_cast<ag_curve*>(1);
        EXPECT_EQ(Ag_convert_to_crv(c.ob, &out), c.code) << c.name;
        if (c.code != 0) {
            EXPECT_EQ(out, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(out, nullptr) << c.name;
        // Even a curve given as a curve comes back as a copy; the result is deleted here while the
        // input lives on to the end of the test.
        EXPECT_NE(static_cast<ag_ob*>(out), c.ob) << c.name << ": a new object";
        EXPECT_NEAR(ag_len_crv(out, nullptr, 1e-6), c.length, 1e-12) << c.name;
        ag_db_crv(&out);
    }
    EXPECT_EQ(static_cast<ag_list*>(touching)->length, 2) << "the list given stays as it was";
    EXPECT_EQ(Ag_convert_to_crv(crv, nullptr), -1);
    // The vector type is spelled out because a braced list of pointers to different classes gives
    // the loop no common element type to deduce.
    for (ag_ob* ob : std::vector<ag_ob*>{crv, bs, two, single, disjoint, touching, onePoint, points})
        ag_delete(&ob);

    double tol = 0;
    EXPECT_EQ(Ag_get_object_tolerance(&tol), 0);
    // The two joining gaps above, 0.0005 and 0.002, lie on either side of this value.
    EXPECT_EQ(tol, 0.001);
    EXPECT_EQ(Ag_get_check_status(), 1);
}

// A unit square of the plane z = 0 at (x0, y0) as a bilinear patch.
ag_surface* square(double x0, double y0)
{
    ag_surface* srf = ag_bld_srf_Bez(3, AG_BEZIER, 1, 1, 0, 0, 0, 0);
    EXPECT_NE(srf, nullptr);
    const double corners[4][3] = {{x0, y0, 0}, {x0, y0 + 1, 0}, {x0 + 1, y0, 0}, {x0 + 1, y0 + 1, 0}};
    // The nodes are taken in the order of the corners: the first node, its neighbour in v, its
    // neighbour in u, then the one in both. With the corners above, v runs along y and u along x;
    // changing one order without the other would twist the patch.
    ag_snode* n[4] = {srf->node0, srf->node0->vnext, srf->node0->unext, srf->node0->unext->vnext};
    for (int k = 0; k < 4; ++k)
        std::copy(corners[k], corners[k] + 3, n[k]->Pw);
    return srf;
}

// Counts edges and not pairs, so one shared side adds 2, one from each face. Faces, boundaries and
// edges are closed rings walked until the first member returns; each ring must have at least one
// member, as the first is read without a test for null.
int twinnedEdges(ag_shell* sh)
{
    int twinned = 0;
    ag_face* face = sh->face0;
    do {
        ag_boundary* b = face->ob;
        do {
            ag_tedge* te = b->te0;
            do {
                twinned += te->twin ? 1 : 0;
                te = te->next;
            } while (te != b->te0);
            b = b->next;
        } while (b != face->ob);
        face = face->next;
    } while (face != sh->face0);
    return twinned;
}

// Faces and shells from surfaces, faces and shells; inputs stay as they were.
TEST(agConvert, FacesAndShells)
{
    ag_ob* srf = square(0, 0);
    ag_face* face = nullptr;
    ASSERT_EQ(Ag_convert_to_face(srf, &face), 0);
    ASSERT_NE(face, nullptr);
    EXPECT_NE(static_cast<ag_ob*>(face->srf), srf) << "a copy of the surface";
    ASSERT_NE(face->ob, nullptr);
    // One edge for each side of the rectangle.
    EXPECT_EQ(ag_count(face->ob), 4) << "bounded by the parameter rectangle";

    ag_shell* sh = nullptr;
    ASSERT_EQ(Ag_convert_to_sh(srf, &sh), 0);
    EXPECT_EQ(ag_count(sh), 1);
    EXPECT_EQ(ag_index(sh, 0)->id, AG_FACE_ID);
    ag_shell* fromFace = nullptr;
    EXPECT_EQ(Ag_convert_to_sh(face, &fromFace), 0);
    EXPECT_EQ(ag_count(fromFace), 1);
    ag_face* back = nullptr;
    EXPECT_EQ(Ag_convert_to_face(sh, &back), 0) << "a shell of one face";
    EXPECT_NE(back, nullptr);
    // The face returned is not the one inside the shell, so the shell stays whole and both are
    // deleted separately below.
    EXPECT_NE(back, sh->face0);

    // Two squares side by side, joined into one shell.
    ag_ob* right = square(1, 0);
    ag_ob* joined = nullptr;
    ASSERT_EQ(Ag_join(face, right, &joined), 0);
    ASSERT_NE(joined, nullptr);
    ASSERT_EQ(joined->id, AG_SHELL_ID);
    EXPECT_EQ(ag_count(joined), 2);
    EXPECT_EQ(twinnedEdges(static_cast<ag_shell*>(joined)), 2) << "one pair along the shared side";
    EXPECT_EQ(face->owner, nullptr) << "the face handed in is not used";
    // The ring is walked in a for loop by turning the return to the first edge into null, which
    // ends it after one round.
    for (ag_tedge* te = face->ob->te0; te; te = te->next == face->ob->te0 ? nullptr : te->next)
        EXPECT_EQ(te->twin, nullptr);

    ag_shell* rightShell = nullptr;
    ASSERT_EQ(Ag_convert_to_sh(right, &rightShell), 0);
    ag_ob* shells = nullptr;
    ASSERT_EQ(Ag_join(sh, rightShell, &shells), 0);
    EXPECT_EQ(ag_count(shells), 2);
    EXPECT_EQ(twinnedEdges(static_cast<ag_shell*>(shells)), 2);
    // Each input shell still has its own single face, so the shell of two was built from copies.
    EXPECT_EQ(ag_count(sh), 1);
    EXPECT_EQ(ag_count(rightShell), 1);

    // A shell of two faces is no face; squares apart do not join.
    ag_face* none = nullptr;
    // -7 sets a shell of more than one face apart from -6, used in the next test for a single
    // member that gives no face.
    EXPECT_EQ(Ag_convert_to_face(joined, &none), -7);
    EXPECT_EQ(none, nullptr);
    // Four units lie between x = 1 and x = 5, so no side is shared.
    ag_ob* far = square(5, 0);
    ag_ob* notJoined = nullptr;
    EXPECT_EQ(Ag_join(face, far, &notJoined), -5);
    EXPECT_EQ(Ag_join(sh, far, &notJoined), -5);
    EXPECT_EQ(notJoined, nullptr);

    for (ag_ob* ob : {srf, right, far, joined, shells})
        ag_delete(&ob);
    for (ag_shell* s : {sh, fromFace, rightShell})
        ag_delete(&s);
    ag_delete(&face);
    ag_delete(&back);
}

// A shell of one member gives no face when that member is not a face (a
// shell whose ring was spoilt: its face's class id overwritten for the call),
// or when the face cannot be copied: each allocation refused in turn, with
// nothing leaked, until the conversion goes through.
TEST(agConvert, AShellWhoseFaceCannotBeHad)
{
    // Without the lock hooks the pooled patches and boxes are not kept, so
    // every block comes back through the counting hooks.
    const agLockHook lock = ag_lock, unlock = ag_unlock;
    ag_lock = ag_unlock = nullptr;
    agCountingHooks hooks;
    ag_ob* srf = square(0, 0);
    ag_shell* sh = nullptr;
    ASSERT_EQ(Ag_convert_to_sh(srf, &sh), 0);
    ASSERT_EQ(ag_count(sh), 1);

    ag_face* face = nullptr;
    // The id is changed for the one call and put back right after it, since the copying below
    // needs the member to be a face again.
    sh->face0->id = AG_SURFACE_ID;
    EXPECT_EQ(Ag_convert_to_face(sh, &face), -6) << "a member that is not a face";
    EXPECT_EQ(face, nullptr);
    sh->face0->id = AG_FACE_ID;

    // A refusal in the copy gives -6; one in the check that follows, -99.
    const int before = hooks.outstanding();
    // The code starts at a failure value to let the loop begin. Pass n refuses the n-th allocation
    // of the conversion, so each pass gets one step further; the limit of 1000 ends the loop
    // should the conversion never succeed, and the check after it then fails.
    int code = -6, copyRefusals = 0;
    for (int n = 1; code != 0 && n < 1000; ++n) {
        SCOPED_TRACE(n);
        hooks.refuseAllocation(n);
        code = Ag_convert_to_face(sh, &face);
        // Refusal is switched off before anything else allocates, so it strikes inside the
        // conversion alone.
        hooks.refuseAllocation(0);
        if (code == 0)
            break;
        EXPECT_TRUE(code == -6 || code == -99) << code;
        if (code == -6) {
            // Holds as long as every earlier pass gave -6 too. If passes 1 and 2 gave -6 and pass
            // 3 gave -99, a -6 in pass 4 would meet a count of 2 where 3 is expected.
            EXPECT_EQ(copyRefusals, n - 1) << "the copy's allocations come first";
            ++copyRefusals;
        }
        EXPECT_EQ(face, nullptr);
        EXPECT_EQ(hooks.outstanding(), before) << "nothing left of the refused copy";
    }
    EXPECT_GT(copyRefusals, 0);
    EXPECT_EQ(code, 0) << "the copy goes through once nothing is refused";
    ag_delete(&face);
    ag_delete(&sh);
    ag_delete(&srf);
    EXPECT_EQ(hooks.outstanding(), 0);
    EXPECT_TRUE(hooks.sizesMatched());
    // The lock hooks are global, so the saved ones are put back for whatever runs next.
    ag_lock = lock;
    ag_unlock = unlock;
}

TEST(agSharedHandle, DeletesItsObjectOnce)
{
    agCountingHooks hooks;
    const double P0[2] = {0, 0}, P1[2] = {3, 4};
    {
        // Two counts are at work: qo::Reference counts the AgSplineRef, and the handle inside it
        // counts the AGShared that owns the spline.
        qo::Reference<AgSplineRef> ref(new AgSplineRef(qoAG::AGSharedHandle<ag_spline>(ag_bs_line_2pt(P0, P1, 2))));
        EXPECT_GT(hooks.outstanding(), 0);
        // A second AgSplineRef, made by copying the first and not by sharing it. Its handle refers
        // to the same AGShared, so the spline now has two holders.
        qo::Reference<AgSplineRef> copy(new AgSplineRef(*ref));
        EXPECT_EQ(copy->object(), ref->object()) << "copies share the object";
        ref.reset();
        ASSERT_NE(copy->object(), nullptr);
        // The line from (0, 0) to (3, 4) is 5 long; measuring it also shows that the spline can
        // still be used after the first holder went.
        EXPECT_EQ(ag_len_bs(copy->object(), nullptr, 1e-6), 5) << "alive while a holder is";
        const int frees = hooks.frees();
        copy.reset();
        EXPECT_GT(hooks.frees(), frees);
    }
    // A spline left behind would keep this above 0.
    EXPECT_EQ(hooks.outstanding(), 0) << "deleted, and only once";
    EXPECT_TRUE(hooks.sizesMatched());

    const int frees = hooks.frees();
    {
        qo::Reference<AgCurveRef> empty(new AgCurveRef(qoAG::AGSharedHandle<ag_curve>(nullptr)));
        EXPECT_EQ(empty->object(), nullptr);
        EXPECT_TRUE(empty->handle().isNull());
    }
    EXPECT_EQ(hooks.frees(), frees) << "a handle made from null deletes nothing";
}

} // namespace
