/*
 * Builds small plates by hand and holds the library's plate functions to exact results: boundary
 * curves, box, check and compare codes, shift, transforms, stream, display and print. makePlate
 * fills an ag_plate from plain vectors, and the tests then call the library and read points back
 * through at and expectNear. A plate is a frame of three points with boundaries given as (s, t)
 * distances along its axes, and its slab lies below the frame by the shift. Curves, copies and
 * plates are deleted separately, and a test that damages a boundary's counts or kinds puts them
 * back before the delete.
 */
#include "agCountingHooks.h"
#include "agDisplayRecorder.h"
#include "agGeometry.h"
#include "agLibraryState.h"
#include "agTestSeams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using agPlate = agLibraryTest;
using V3 = std::vector<double>;

// Kind 1 is a line from its point to the next, kind 2 an arc that takes one extra pair for its
// centre, and kind 0 ends an open path. The last segment of a closed path runs back to the first
// pair, which is not repeated.
struct Boundary
{
    std::vector<unsigned char> kinds;
    std::vector<double> points;  // (s, t) pairs
};

// Each of the three frame vectors must hold exactly three values, because std::copy takes its
// length from the vector and not from the plate's array.
ag_plate* makePlate(V3 P00, V3 P10, V3 P01, double thickness, double shift, const std::vector<Boundary>& boundaries)
{
    auto* plate = static_cast<ag_plate*>(ag_create(AG_PLATE_ID));
    std::copy(P00.begin(), P00.end(), plate->P00);
    std::copy(P10.begin(), P10.end(), plate->P10);
    std::copy(P01.begin(), P01.end(), plate->P01);
    plate->thickness = thickness;
    plate->shift = shift;
    plate->boundary_count = int(boundaries.size());
    // The arrays come from the library's own allocators because the tests never free them one by
    // one: ag_delete on the plate is the only release.
    plate->boundary = static_cast<ag_plate_boundary**>(ag_al_mem(boundaries.size() * sizeof(ag_plate_boundary*)));
    for (std::size_t i = 0; i < boundaries.size(); ++i) {
        auto* b = static_cast<ag_plate_boundary*>(ag_al_mem(sizeof(ag_plate_boundary)));
        b->n = int(boundaries[i].kinds.size());
        b->kinds = static_cast<unsigned char*>(ag_al_mem(boundaries[i].kinds.size()));
        std::copy(boundaries[i].kinds.begin(), boundaries[i].kinds.end(), b->kinds);
        b->points = ag_al_dbl(int(boundaries[i].points.size()));
        std::copy(boundaries[i].points.begin(), boundaries[i].points.end(), b->points);
        // Catches a test whose kinds and pairs disagree. Kinds {1, 2, 1} give three points and one
        // centre, so four pairs or 8 doubles; {1, 1, 0} gives three pairs, the last being the end
        // point.
        EXPECT_EQ(2 * AGI_plate_boundary_points(b), int(boundaries[i].points.size()));
        plate->boundary[i] = b;
    }
    return plate;
}

// Four lines through (0, 0), (2, 0), (2, 3) and (0, 3); the fourth returns to (0, 0).
const Boundary kRectangle = {{1, 1, 1, 1}, {0, 0, 2, 0, 2, 3, 0, 3}};

// The frame's axes are x and y with lengths 2 and 3, the same as the rectangle's sides. The pairs
// are distances and not fractions of the axes, so (2, 3) lands on (2, 3, 0) when the shift is 0.
ag_plate* rectanglePlate(double shift = 0)
{
    return makePlate({0, 0, 0}, {2, 0, 0}, {0, 3, 0}, 1, shift, {kRectangle});
}

// Uses EXPECT and not ASSERT because a fatal assertion can only stand in a function that returns
// void.
V3 at(ag_curve* crv, double t)
{
    double P[3];
    EXPECT_GE(ag_eval1_0(crv, P, t), 0);
    return {P[0], P[1], P[2]};
}

void expectNear(const V3& a, const V3& b, double tol, const std::string& what)
{
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(a[i], b[i], tol) << what << " coordinate " << i;
}

TEST_F(agPlate, BoundaryCurveOfFourLines)
{
    for (double shift : {0.0, 0.5}) {
        SCOPED_TRACE(shift);
        ag_plate* plate = rectanglePlate(shift);
        // The curve is a separate object: it is deleted apart from the plate, and other tests
        // still evaluate one after its plate has changed.
        ag_curve* crv = ag_get_plate_boundary_curve(plate, 0);
        ASSERT_NE(crv, nullptr);
        EXPECT_EQ(crv->nbs, 4);
        EXPECT_EQ(crv->form, 1);
        double range[2];
        ASSERT_EQ(ag_domain(crv, range), 0);
        // The parameter grows by 1 per segment, so corner k sits at t = k, and t = 4 gives the
        // first corner again.
        EXPECT_EQ(range[0], 0.0);
        EXPECT_EQ(range[1], 4.0);
        const V3 corners[] = {{0, 0, 0}, {2, 0, 0}, {2, 3, 0}, {0, 3, 0}, {0, 0, 0}};
        for (int k = 0; k <= 4; ++k) {
            V3 expected = corners[k];
            expected[2] = -shift;  // the top face lies shift below the frame, along -N = -z
            expectNear(at(crv, k), expected, 1e-15, "corner " + std::to_string(k));
        }
        double min[3], max[3];
        // The slab hangs from the top face by the thickness of 1: with shift 0.5 it reaches from z
        // = -1.5 up to z = -0.5.
        ASSERT_EQ(ag_box_get(plate, min, max), 0);
        expectNear(V3(min, min + 3), {0, 0, -shift - 1}, 1e-15, "slab min");
        expectNear(V3(max, max + 3), {2, 3, -shift}, 1e-15, "slab max");
        EXPECT_EQ(ag_check(plate), 0);
        ag_delete(&crv);
        ag_delete(&plate);
    }
}

TEST_F(agPlate, ArcsAndTheirFallback)
{
    // The arc from (2, 0) to (2, 2) about (1, 1) passes through (1 + sqrt 2, 1).
    ag_plate* plate = makePlate({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1, 0, {{{1, 2, 1}, {0, 0, 2, 0, 1, 1, 2, 2}}});
    ag_curve* crv = ag_get_plate_boundary_curve(plate, 0);
    ASSERT_NE(crv, nullptr);
    EXPECT_EQ(crv->nbs, 3);
    expectNear(at(crv, 1), {2, 0, 0}, 1e-15, "arc start");
    expectNear(at(crv, 2), {2, 2, 0}, 1e-15, "arc end");
    // The arc's radius is sqrt 2, so its point furthest along x is 1 + 1.41421... = 2.41421....
    // Its parameter is not assumed: the closest point on the curve is searched, and only then must
    // it fall inside the second segment, between 1 and 2.
    const double top[] = {2.414213562373095, 1, 0};
    double t = 0;
    ASSERT_GE(ag_close_point(crv, top, &t), 0);
    expectNear(at(crv, t), V3(top, top + 3), 1e-12, "arc middle");
    EXPECT_GT(t, 1.0);
    EXPECT_LT(t, 2.0);
    // Halfway along the line from (2, 2) back to (0, 0).
    expectNear(at(crv, 2.5), {1, 1, 0}, 1e-15, "closing line");
    ag_delete(&crv);

    // A centre on the chord's middle leaves no arc: two lines through it.
    plate->boundary[0]->points[4] = 2;
    // Doubles 4 and 5 are the third pair, the arc's centre. At (2, 1) it is the midpoint between
    // (2, 0) and (2, 2), so the arc becomes two lines and the segment count goes from 3 to 4.
    // Later parameters move up by one: t = 2 is now the centre, and the closing line runs from 3
    // to 4.
    plate->boundary[0]->points[5] = 1;
    crv = ag_get_plate_boundary_curve(plate, 0);
    ASSERT_NE(crv, nullptr);
    EXPECT_EQ(crv->nbs, 4);
    expectNear(at(crv, 2), {2, 1, 0}, 1e-15, "the centre");
    expectNear(at(crv, 1.5), {2, 0.5, 0}, 1e-15, "first line");
    ag_delete(&crv);
    // The plate has one boundary, so 0 is the only valid index; one past the end and a negative
    // index both give null.
    EXPECT_EQ(ag_get_plate_boundary_curve(plate, 1), nullptr);
    EXPECT_EQ(ag_get_plate_boundary_curve(plate, -1), nullptr);
    ag_delete(&plate);
}

TEST_F(agPlate, OpenBoundary)
{
    // The closing kind 0 leaves two segments for three points. A curve is still made, with form 0,
    // although ag_check reports the plate with code 6.
    ag_plate* plate = makePlate({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1, 0, {{{1, 1, 0}, {0, 0, 1, 0, 1, 1}}});
    ag_curve* crv = ag_get_plate_boundary_curve(plate, 0);
    ASSERT_NE(crv, nullptr);
    EXPECT_EQ(crv->nbs, 2);
    EXPECT_EQ(crv->form, 0);
    expectNear(at(crv, 2), {1, 1, 0}, 1e-15, "the end point");
    EXPECT_EQ(ag_check(plate), 6);
    ag_delete(&crv);
    ag_delete(&plate);
}

TEST_F(agPlate, ShiftMovesTheFrameAndKeepsThePlate)
{
    // A tilted frame with axes along (0, 3, 4) / 5 and x, so a normal with wrong sign or length
    // shows up in the coordinates. The normal is (0, 0.8, -0.6).
    ag_plate* plate = makePlate({1, 2, 3}, {1, 2 + 3, 3 + 4}, {1 + 5, 2, 3}, 2, 0.25, {kRectangle});
    const V3 P00(plate->P00, plate->P00 + 3), P10(plate->P10, plate->P10 + 3), P01(plate->P01, plate->P01 + 3);
    ag_curve* before = ag_get_plate_boundary_curve(plate, 0);
    double min0[3], max0[3];
    ag_box_get(plate, min0, max0);
    // Adds 1 to the shift and moves the frame by 1 along the normal, P00 going from (1, 2, 3) to
    // (1, 2.8, 2.4). The two cancel, so the curve and the slab stay where they were.
    ASSERT_EQ(ag_shift_plate(plate, 1.0), 0);
    EXPECT_EQ(plate->shift, 1.25);
    ag_curve* shifted = ag_get_plate_boundary_curve(plate, 0);
    for (double t : {0.0, 0.5, 1.7, 3.2})
        expectNear(at(shifted, t), at(before, t), 1e-14, "the plate stays");
    double min1[3], max1[3];
    ag_box_get(plate, min1, max1);
    expectNear(V3(min1, min1 + 3), V3(min0, min0 + 3), 1e-14, "slab min");
    // The opposite shift must bring back the frame as well as the number, within rounding.
    ASSERT_EQ(ag_shift_plate(plate, -1.0), 0);
    EXPECT_EQ(plate->shift, 0.25);
    expectNear(V3(plate->P00, plate->P00 + 3), P00, 1e-15, "P00");
    expectNear(V3(plate->P10, plate->P10 + 3), P10, 1e-15, "P10");
    expectNear(V3(plate->P01, plate->P01 + 3), P01, 1e-15, "P01");

    // A translation brings the shift to 0 and moves everything by the vector.
    const double V[] = {1, -1, 2};
    // The plate enters with shift 0.25 and leaves with 0, so comparing frame points would mislead;
    // the curve taken at the start, moved by V, is what the new curve has to match.
    ASSERT_EQ(ag_translate(plate, V), 0);
    EXPECT_EQ(plate->shift, 0.0);
    ag_curve* moved = ag_get_plate_boundary_curve(plate, 0);
    for (double t : {0.0, 1.5, 3.0}) {
        V3 expected = at(before, t);
        for (int i = 0; i < 3; ++i)
            expected[std::size_t(i)] += V[i];
        expectNear(at(moved, t), expected, 1e-14, "moved");
    }
    for (ag_curve* c : {before, shifted, moved}) {
        ag_curve* doomed = c;
        ag_delete(&doomed);
    }
    // Both axes run along x. The failed call must also leave the shift as it was.
    ag_plate* flat = makePlate({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, 1, 0, {kRectangle});
    EXPECT_EQ(ag_shift_plate(flat, 1.0), -1) << "parallel axes have no normal";
    EXPECT_EQ(flat->shift, 0.0);
    ag_delete(&flat);
    ag_delete(&plate);
}

// A change that turns space inside out leaves the slab on the side where the
// old one went: the box is the image of the old box.
TEST_F(agPlate, MirroredSlabIsTheMirrorOfTheOld)
{
    const double flip[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, 1}};
    // ag_transform gets an array of row pointers, so a plain 4 by 4 array cannot be passed
    // directly.
    const double* M[] = {flip[0], flip[1], flip[2], flip[3]};
    // Boundary points are distances along the frame's axes: a scale moves them
    // with the frame's origin but keeps their distances.
    struct Case
    {
        const char* name;
        std::function<int(ag_plate*)> change;
        std::function<V3(const V3&)> image;
        bool keepsShape;
    } cases[] = {
        {"mirror in z = 0",
         [](ag_plate* p) {
             const double O[] = {0, 0, 0}, N[] = {0, 0, 1};
             return ag_mirror(p, O, N);
         },
         [](const V3& x) { return V3{x[0], x[1], -x[2]}; }, true},
        {"the matrix of that mirror", [&](ag_plate* p) { return ag_transform(p, M); },
         [](const V3& x) { return V3{x[0], x[1], -x[2]}; }, true},
        {"scale by -2 about (1, 1, 1)",
         [](ag_plate* p) {
             const double C[] = {1, 1, 1};
             return ag_scale(p, C, -2);
         },
         [](const V3& x) { return V3{1 - 2 * (x[0] - 1), 1 - 2 * (x[1] - 1), 1 - 2 * (x[2] - 1)}; }, false},
        {"scale by 3 about the origin", [](ag_plate* p) {
             const double C[] = {0, 0, 0};
             return ag_scale(p, C, 3);
         },
         [](const V3& x) { return V3{3 * x[0], 3 * x[1], 3 * x[2]}; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The top face is at z = 1 - 0.5 = 0.5 and the slab reaches down to z = -0.5.
        ag_plate* plate = makePlate({0, 0, 1}, {2, 0, 1}, {0, 3, 1}, 1, 0.5, {kRectangle});
        double min0[3], max0[3];
        ag_box_get(plate, min0, max0);
        ag_curve* before = ag_get_plate_boundary_curve(plate, 0);
        ASSERT_EQ(c.change(plate), 0);
        EXPECT_EQ(ag_check(plate), 0);
        // A reversed side must not be expressed as a negative thickness.
        EXPECT_GT(plate->thickness, 0.0);
        double min1[3], max1[3];
        ASSERT_EQ(ag_box_get(plate, min1, max1), 0);
        // An image can swap the ends of a range, hence the min and max below. Scaling by -2 about
        // (1, 1, 1) sends x from 0..2 to 3..-1 and z from -0.5..0.5 to 4..2.
        const V3 a = c.image(V3(min0, min0 + 3)), b = c.image(V3(max0, max0 + 3));
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(min1[i], std::min(a[i], b[i]), 1e-14) << i;
            EXPECT_NEAR(max1[i], std::max(a[i], b[i]), 1e-14) << i;
        }
        // The boundary curve is the image of the old one, point by point.
        ag_curve* after = ag_get_plate_boundary_curve(plate, 0);
        for (double t : {0.0, 0.3, 1.0, 2.6}) {
            // For the two scales the loop ends at once, so they are judged by the box, the check
            // and the thickness alone.
            if (!c.keepsShape)
                break;
            double foot = 0;
            const V3 image = c.image(at(before, t));
            // The new curve may start elsewhere or run the other way, so the image is looked up by
            // closest point and not at the same t.
            ASSERT_GE(ag_close_point(after, image.data(), &foot), 0);
            expectNear(at(after, foot), image, 1e-12, "boundary point");
        }
        ag_delete(&before);
        ag_delete(&after);
        ag_delete(&plate);
    }
}

// Starts from a sound plate and makes one change per case, so that the code returned belongs to
// that change.
TEST_F(agPlate, CheckAndCompareCodes)
{
    struct Case
    {
        const char* name;
        std::function<void(ag_plate*)> change;
        int check;
    } checks[] = {
        {"sound", [](ag_plate*) {}, 0},
        {"parallel axes", [](ag_plate* p) { p->P01[0] = 4, p->P01[1] = 0; }, 2},
        {"axes at 80 degrees", [](ag_plate* p) { p->P01[0] = 3 * std::cos(80 * M_PI / 180), p->P01[1] = 3 * std::sin(80 * M_PI / 180); }, 2},
        {"no thickness", [](ag_plate* p) { p->thickness = 0; }, 3},
        {"a null boundary", [](ag_plate* p) {
             ag_plate_boundary* b = p->boundary[0];
             p->boundary[0] = nullptr;
             p->boundary_count = 1;
             // Kept for deletion as the second entry of a larger array.
             (void)b;
         }, 5},
        {"a boundary of one segment", [](ag_plate* p) { p->boundary[0]->n = 1; }, 6},
        {"a kind of 3", [](ag_plate* p) { p->boundary[0]->kinds[2] = 3; }, 6},
        {"a representation that is not sound",
         [](ag_plate* p) {
             p->nurbs_representation = ag_create(AG_POINT_ID);
             static_cast<ag_point*>(p->nurbs_representation)->dim = -1;
         },
         7},
    };
    for (const Case& c : checks) {
        SCOPED_TRACE(c.name);
        ag_plate* plate = rectanglePlate();
        // One case overwrites the plate's only pointer to this boundary. The pointer, count and
        // kind are kept here and put back before ag_delete, so that the boundary is released as it
        // was built.
        ag_plate_boundary* saved = plate->boundary[0];
        const int savedN = saved->n;
        const unsigned char savedKind = saved->kinds[2];
        c.change(plate);
        EXPECT_EQ(ag_check(plate), c.check);
        agPrintCapture capture;
        // The class record's check_print gives 100 for a fault and 0 for a sound plate, whatever
        // the fault's code; the code shows only through its message in the captured text.
        EXPECT_EQ(ag_get_class_record(AG_PLATE_ID)->check_print(plate, 0), c.check ? 100 : 0);
        if (c.check) {
            EXPECT_NE(capture.text().find(ag_message(plate, c.check)), std::string::npos);
        }
        plate->boundary[0] = saved;
        saved->n = savedN;
        saved->kinds[2] = savedKind;
        // The cast relies on the last case being the one that attaches a representation, an
        // ag_point.
        if (plate->nurbs_representation)
            static_cast<ag_point*>(plate->nurbs_representation)->dim = 0;
        ag_delete(&plate);
    }
    // Thickness and perpendicular axes are filled in so that the lack of boundaries is all that
    // remains to report.
    ag_plate* empty = static_cast<ag_plate*>(ag_create(AG_PLATE_ID));
    empty->thickness = 1;
    empty->P10[0] = 1;
    empty->P01[1] = 1;
    EXPECT_EQ(ag_check(empty), 4);

    struct Difference
    {
        const char* name;
        std::function<void(ag_plate*)> change;
        int code;
    } differences[] = {
        {"P00", [](ag_plate* p) { p->P00[2] = 1e-3; }, 501},
        {"P01", [](ag_plate* p) { p->P01[1] = 3.5; }, 502},
        {"P10", [](ag_plate* p) { p->P10[0] = 2.5; }, 503},
        {"thickness", [](ag_plate* p) { p->thickness = 2; }, 504},
        {"a boundary point", [](ag_plate* p) { p->boundary[0]->points[3] = 0.1; }, 507},
        {"a kind", [](ag_plate* p) { p->boundary[0]->kinds[3] = 2; }, 507},
        {"shift", [](ag_plate* p) { p->shift = 0.1; }, 508},
    };
    ag_plate* plate = rectanglePlate();
    for (const Difference& d : differences) {
        auto* other = static_cast<ag_plate*>(ag_copy(plate));
        EXPECT_EQ(ag_compare(plate, other), 0) << d.name;
        d.change(other);
        EXPECT_EQ(ag_compare(plate, other), d.code) << d.name;
        // Kind 2 on the fourth segment would call for a fifth pair, while the array holds four, so
        // the line is restored before the delete.
        other->boundary[0]->kinds[3] = 1;
        ag_delete(&other);
    }
    ag_plate* twin = static_cast<ag_plate*>(ag_create(AG_PLATE_ID));
    std::copy(empty->P10, empty->P10 + 3, twin->P10);
    std::copy(empty->P01, empty->P01 + 3, twin->P01);
    twin->thickness = 1;
    // Two plates that agree in frame, thickness and shift still do not compare as equal when
    // neither has a boundary.
    EXPECT_EQ(ag_compare(empty, twin), 506) << "no boundaries to compare";
    ag_delete(&twin);
    ag_delete(&empty);
    ag_delete(&plate);
}

using Bytes = std::vector<std::uint8_t>;

// Writes the value with its highest byte first, as the stream holds it: 6 becomes 0, 0, 0, 6 and
// -1 becomes four bytes of 255. The cast to unsigned keeps the shifts well defined for negative
// values.
void putInt(Bytes& bytes, std::size_t at, std::int32_t value)
{
    ASSERT_LE(at + 4, bytes.size());
    for (int i = 0; i < 4; ++i)
        bytes.at(at + std::size_t(i)) = std::uint8_t(std::uint32_t(value) >> (24 - 8 * i));
}

TEST_F(agPlate, Stream)
{
    ag_plate* plate = makePlate({0, 0, 0}, {2, 0, 0}, {0, 3, 0}, 1, 0.5,
                                {kRectangle, {{1, 2, 1}, {0.5, 0.5, 1.5, 0.5, 1, 1, 1.5, 1.5}}});
    agMemoryStream out;
    ASSERT_EQ(ag_write(plate, out.handle()), 0);
    const Bytes bytes = out.bytes();
    const std::size_t name = sizeof "AG_PLATE";
    // The name with its final zero byte, nine frame coordinates plus thickness and shift, the
    // boundary count, then per boundary a segment count, one byte per kind, a count of doubles and
    // the doubles. That is 9 + 88 + 4 + 76 + 75 = 252 bytes.
    EXPECT_EQ(bytes.size(), name + 11 * 8 + 4 + (4 + 4 + 4 + 8 * 8) + (4 + 3 + 4 + 8 * 8));
    {
        agMemoryStream in(bytes);
        ag_ob* back = ag_read(in.handle());
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(ag_compare(plate, back), 0);
        ag_delete(&back);
    }
    // Cuts the stream at every length short of the whole. A read that fails midway has to return
    // null and give back all it had allocated by then.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        agCountingHooks hooks;
        agMemoryStream in(Bytes(bytes.begin(), bytes.begin() + long(cut)));
        EXPECT_EQ(ag_read(in.handle()), nullptr) << cut;
        EXPECT_EQ(hooks.outstanding(), 0) << cut;
    }
    // Refused: a negative count, a kind other than 0, 1 and 2, and a number of
    // doubles that is not twice the points the kinds give.
    const std::size_t count = name + 88;
    // The first boundary's segment count. Its four kinds begin 4 bytes on and its count of doubles
    // 8 bytes on, which is where the cases below aim.
    const std::size_t first = count + 4;
    const struct
    {
        const char* name;
        std::size_t at;
        std::int32_t value;
        bool byte;
    } cases[] = {
        {"negative boundary count", count, -1, false},
        {"a huge boundary count", count, 0x7fffffff, false},
        {"negative segment count", first, -4, false},
        {"a huge segment count", first, 0x7ffffff0, false},
        {"a kind of 3", first + 4 + 1, 3, true},
        {"an arc without the doubles of its centre", first + 4 + 3, 2, true},
        {"too few doubles", first + 8, 6, false},
        {"too many doubles", first + 8, 10, false},
    };
    for (const auto& c : cases) {
        Bytes changed = bytes;
        if (c.byte)
            changed.at(c.at) = std::uint8_t(c.value);
        else
            putInt(changed, c.at, c.value);
        agCountingHooks hooks;
        agMemoryStream in(changed);
        EXPECT_EQ(ag_read(in.handle()), nullptr) << c.name;
        EXPECT_EQ(hooks.outstanding(), 0) << c.name;
        // Bounds memory by the stream's length, 16 * 252 + 256 = 4288 bytes here, so a huge count
        // must be refused before an array of that size is requested.
        EXPECT_LE(hooks.bytesTaken(), 16 * changed.size() + 256) << c.name;
    }
    // A boundary of one segment cannot be written.
    plate->boundary[1]->n = 1;
    agMemoryStream again;
    EXPECT_EQ(ag_write(plate, again.handle()), -1);
    plate->boundary[1]->n = 3;
    ag_delete(&plate);
}

TEST_F(agPlate, DisplayAndPrint)
{
    ag_plate* plate = makePlate({0, 0, 0}, {2, 0, 0}, {0, 3, 0}, 1, 0,
                                {kRectangle, {{1, 2, 1}, {0.5, 0.5, 1.5, 0.5, 1, 1, 1.5, 1.5}}});
    {
        agDisplayRecorder recorder;
        EXPECT_EQ(ag_display(plate), 0);
        // Fatal, so the events are not examined when their number is wrong.
        ASSERT_EQ(recorder.events().size(), 2u) << "one curve per boundary";
        for (const auto& e : recorder.events())
            EXPECT_EQ(e.kind, "curve");
    }
    std::string text;
    {
        agPrintCapture capture;
        ag_print(plate, 2);
        text = capture.text();
    }
    // Points are numbered by their pair, so the arc's centre uses up number 2 and the arc from
    // point 1 ends at point 3. A closed boundary finishes by printing point 0 again. Strings that
    // span several lines also pin the order of those lines.
    for (const char* line : {"  P10            2 0 0\n", "  boundary_count 2\n", "  nurbs_representation: NULL\n",
                             "  OUTER PLATE BOUNDARY\n", "    point 2:  2 3\n      line segment\n",
                             "  INNER PLATE BOUNDARY 1\n", "    point 1:  1.5 0.5\n      arc segment through 1 1\n",
                             "    point 3:  1.5 1.5\n      line segment\n    point 0:  0.5 0.5\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    // Counts the plate, two pointers, two boundary records, 4 + 3 kind bytes without padding, and
    // 128 bytes of points: two boundaries of four pairs of 8-byte doubles.
    EXPECT_EQ(ag_size(plate), int(sizeof(ag_plate)) + 2 * int(sizeof(ag_plate_boundary*)) +
                                  2 * int(sizeof(ag_plate_boundary)) + 4 + 3 + 2 * 4 * 8 * 2);
    ag_delete(&plate);
}

} // namespace
