/*
 * Exercises bounding boxes from building and checking through joins, distances, moves and printing
 * to their binary form, and ends with the box of an assembly. Most tests take their boxes from a
 * small owner that builds and releases them, and run tables of named cases so that a failure tells
 * which one broke. Counting hooks watch the memory where allocation matters, and memory streams
 * stand in for files. The inputs are mostly chosen to be exact in binary, which lets results be
 * compared with plain equality.
 */
#include "agCountingHooks.h"
#include "agGeometry.h"
#include "agTestSeams.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cstring>
#include <string>

namespace {

// A box of dim coordinates with the given corners.
struct Box
{
    // Both lists must have the same length: the arrays are sized by min alone, and a longer max
    // would be copied past its end.
    Box(std::initializer_list<double> min, std::initializer_list<double> max)
        : dim(int(min.size())), box(ag_bld_mmbox(dim))
    {
        std::copy(min.begin(), min.end(), box->min);
        std::copy(max.begin(), max.end(), box->max);
    }
    ~Box() { ag_db_mmbox(&box, dim); }
    // Declared before box, since members are initialised in this order and box is built from dim.
    // It must not change afterwards, as the destructor passes it back to release the arrays.
    int dim;
    ag_mmbox* box;
};

TEST(agBox, NewBoxIsEmptyAndInvalid)
{
    agCountingHooks hooks;
    ag_mmbox* box = ag_bld_mmbox(3);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(ag_q_box_valid(box), 0);
    // Code 6 is the one for reversed bounds: a new box has min 1 above max -1, which marks it as
    // empty until corners are set.
    EXPECT_EQ(ag_box_check(box, 3), 6);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(box->min[i], 1.0);
        EXPECT_EQ(box->max[i], -1.0);
    }
    // 16 bytes for the two pointers and 24 for the three doubles of each corner, 64 in all.
    EXPECT_EQ(ag_box_size(box, 3), 16 + 2 * 24);
    ag_db_mmbox(&box, 3);
    EXPECT_EQ(box, nullptr);
    EXPECT_EQ(ag_bld_mmbox(0), nullptr);
    EXPECT_EQ(ag_q_box_valid(nullptr), 0);
    EXPECT_EQ(hooks.outstanding(), 0);
    EXPECT_TRUE(hooks.sizesMatched());

    // Each of the three allocations refused in turn leaves nothing behind.
    for (int n = 1; n <= 3; ++n) {
        hooks.refuseAllocation(n);
        EXPECT_EQ(ag_bld_mmbox(2), nullptr) << "allocation " << n;
        EXPECT_EQ(hooks.outstanding(), 0) << "allocation " << n;
    }
}

TEST(agBox, CheckCodes)
{
    // With a below b, swapping the two makes a reversed box, and using a twice makes a box of no
    // extent, which still counts as sound.
    double a[1] = {0}, b[1] = {1};
    struct Case
    {
        const char* name;
        double* min;
        double* max;
        int dim;
        int code;
    } cases[] = {
        {"sound", a, b, 1, 0},          {"negative dim", a, b, -1, 1}, {"dim 0 with min", a, nullptr, 0, 2},
        {"dim 0 with max", nullptr, b, 0, 3}, {"no min", nullptr, b, 1, 4}, {"no max", a, nullptr, 1, 5},
        {"reversed", b, a, 1, 6},       {"degenerate", a, a, 1, 0},
    };
    for (const Case& c : cases) {
        // The box only borrows the arrays on the stack, so nothing is released here.
        ag_mmbox box = {c.min, c.max};
        EXPECT_EQ(ag_box_check(&box, c.dim), c.code) << c.name;
    }
    EXPECT_EQ(ag_box_check(nullptr, 3), 0) << "a missing box is acceptable";
}

TEST(agBox, Joins)
{
    Box a({0, 0}, {1, 1});
    Box b({2, -1}, {3, 0.5});
    // The nines differ from the expected results, so a bound the join failed to write would show.
    Box out({9, 9}, {9, 9});
    // Lowest of the mins and highest of the maxes in each axis: x runs from min(0, 2) to max(1,
    // 3), y from min(0, -1) to max(1, 0.5).
    ag_box_box_join(a.box, b.box, out.box, 2);
    EXPECT_EQ(out.box->min[0], 0);
    EXPECT_EQ(out.box->min[1], -1);
    EXPECT_EQ(out.box->max[0], 3);
    EXPECT_EQ(out.box->max[1], 1);
    ag_box_box_join(a.box, nullptr, out.box, 2);
    EXPECT_EQ(out.box->max[0], 1) << "a copied";
    ag_box_box_join(nullptr, nullptr, out.box, 2);
    EXPECT_EQ(out.box->max[0], 1) << "untouched";
    ag_box_box_join(a.box, b.box, a.box, 2);
    EXPECT_EQ(a.box->max[0], 3) << "out may be an input";

    Box grow({0, 0}, {0, 0});
    const double P[2] = {4, -2}, Q[2] = {-1, 5};
    ag_box_V_join(nullptr, P, grow.box, 2);
    EXPECT_EQ(grow.box->min[0], 4);
    EXPECT_EQ(grow.box->max[0], 4) << "a degenerate box at the point";
    // Input and output are the same box here: the point (4, -2) joined with (-1, 5) spans (-1, -2)
    // to (4, 5), whose middle is (1.5, 1.5).
    ag_box_V_join(grow.box, Q, grow.box, 2);
    EXPECT_EQ(grow.box->min[0], -1);
    EXPECT_EQ(grow.box->max[1], 5);
    EXPECT_EQ(grow.box->min[1], -2);

    double mid[2];
    ag_pt_mid_box(grow.box, mid, 2);
    EXPECT_EQ(mid[0], 1.5);
    EXPECT_EQ(mid[1], 1.5);
}

// Distances and tests against references in exact arithmetic.
TEST(agBox, DistancesAndContainment)
{
    Box unit({0, 0}, {1, 1});
    Box apart({2, 0}, {3, 1});
    const double eps = 0.25;
    // 1.25 is exact in binary, so the squared distance is 0.0625 without rounding and shows that
    // the limit itself still counts as near.
    const double onSphere[2] = {1 + eps, 0.5};  // squared distance exactly eps^2
    const double beyond[2] = {1 + eps + 1e-12, 0.5};
    EXPECT_EQ(ag_box_pt_eps2(unit.box, onSphere, 2, eps * eps), 1);
    EXPECT_EQ(ag_box_pt_eps2(unit.box, beyond, 2, eps * eps), 0);
    EXPECT_EQ(ag_box_Vld2(unit.box, onSphere, 2), eps * eps);
    const double corner[2] = {4, 5};
    // The point lies 3 beyond the box in x and 4 in y. With dimension 0 no axis adds anything, so
    // the next result is 0.
    EXPECT_EQ(ag_box_Vld2(unit.box, corner, 2), 9 + 16);
    EXPECT_EQ(ag_box_Vld2(unit.box, corner, 0), 0);

    EXPECT_EQ(ag_box_Xover(unit.box, apart.box, 2, 1.0), 1) << "one apart, slack 1";
    EXPECT_EQ(ag_box_Xover(unit.box, apart.box, 2, 0.999), 0);
    // A negative slack asks for that much overlap: the unit box overlaps itself by 1, enough for
    // -1 but not for -1.5.
    EXPECT_EQ(ag_box_Xover(unit.box, unit.box, 2, -1.0), 1) << "overlap of 1 in every axis";
    EXPECT_EQ(ag_box_Xover(unit.box, unit.box, 2, -1.5), 0);
    EXPECT_EQ(ag_box_Xld2(unit.box, apart.box, 2), 1.0);
    EXPECT_EQ(ag_box_Xld2(unit.box, unit.box, 2), 0.0);

    // One point sits on a corner; the other is below the bound by far less than any usual
    // tolerance and must still be outside.
    const double inside[2] = {1, 0}, outside[2] = {1, -1e-300};
    EXPECT_EQ(ag_box_Vin(inside, unit.box, 2), 1) << "closed bounds";
    EXPECT_EQ(ag_box_Vin(outside, unit.box, 2), 0);
    Box small({0.5, 0}, {1, 0.5});
    EXPECT_EQ(ag_box_Xin(small.box, unit.box, 2), 1);
    EXPECT_EQ(ag_box_Xin(unit.box, small.box, 2), 0);
}

TEST(agBox, SegmentTest)
{
    Box unit({0, 0}, {1, 1});
    // The axis-parallel cases have no extent in x, where a division by the segment's extent would
    // be by zero. With slack 0.5 the right face moves to 1.5, so the segment at x = 1.25 is a hit.
    struct Case
    {
        const char* name;
        double P0[2], P1[2], eps;
        int expected;
    } cases[] = {
        {"through", {-1, 0.5}, {2, 0.5}, 0, 1},
        {"both beyond the right face", {2, 0}, {5, 1}, 0, 0},
        {"axis-parallel between the faces", {0.5, -1}, {0.5, 2}, 0, 1},
        {"axis-parallel outside", {1.5, -1}, {1.5, 2}, 0, 0},
        {"axis-parallel outside within the slack", {1.25, -1}, {1.25, 2}, 0.5, 1},
        {"an end on the widened face counts as outside", {1, 2}, {2, 1}, 0, 0},
        {"diagonal missing the corner", {1.5, 0}, {3, 1.5}, 0, 0},
        {"ending inside", {0.5, 0.5}, {5, 5}, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ag_q_box_line(unit.box, c.P0, c.P1, 2, c.eps), c.expected) << c.name;

    // Both ends beyond one face: rejected before any division, which would raise
    // the inexact flag here ((0 - 2) / 3).
    const double P0[2] = {2, 0}, P1[2] = {5, 0};
    // The floating-point flags stay set until cleared, so earlier arithmetic could otherwise raise
    // a false alarm.
    std::feclearexcept(FE_ALL_EXCEPT);
    EXPECT_EQ(ag_q_box_line(unit.box, P0, P1, 2, 0.0), 0);
    EXPECT_FALSE(std::fetestexcept(FE_INEXACT));
}

TEST(agBox, Moves)
{
    Box box({1, 2}, {3, 4});
    const double V[2] = {1, -1}, O[2] = {0, 0};
    EXPECT_EQ(ag_tr_box_trn(box.box, V, 2), 0);
    EXPECT_EQ(box.box->min[0], 2);
    EXPECT_EQ(box.box->max[1], 3);
    // Scaling (2, 1) to (4, 3) by -1 about the origin gives min (-2, -1) and max (-4, -3), so min
    // ends up above max.
    EXPECT_EQ(ag_tr_box_scl(box.box, O, 2, -1.0), 0);
    EXPECT_EQ(box.box->min[0], -2);
    EXPECT_EQ(box.box->max[0], -4);
    EXPECT_EQ(ag_q_box_valid(box.box), 0) << "the bounds are not reordered";
    EXPECT_EQ(ag_tr_box_trn(nullptr, V, 2), -1);
    EXPECT_EQ(ag_tr_box_trn(box.box, nullptr, 2), -1);
    EXPECT_EQ(ag_tr_box_scl(box.box, O, 0, 2.0), -1);
    // Shares the min array of the box above, which remains its owner.
    ag_mmbox half = {box.box->min, nullptr};
    EXPECT_EQ(ag_tr_box_scl(&half, O, 2, 2.0), -1);
}

TEST(agBox, PrintForm)
{
    Box box({1, -2.5}, {3, 4});
    struct Case
    {
        const char* name;
        const ag_mmbox* box;
        const char* text;
    };
    ag_mmbox noMax = {box.box->min, nullptr};
    ag_mmbox noMin = {nullptr, box.box->max};
    const Case cases[] = {
        {"missing", nullptr, "bounding box is NULL\n"},
        {"full", box.box, "bounding box min          1       -2.5\n             max          3          4\n"},
        {"no max", &noMax, "bounding box min          1       -2.5\n             max is NULL\n"},
        {"no min", &noMin, "bounding box min is NULL\n             max          3          4\n"},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so the text compared is that of one print alone.
        agPrintCapture printed;
        EXPECT_EQ(ag_box_print(c.box, 2), 0) << c.name;
        EXPECT_EQ(printed.text(), c.text) << c.name;
    }
}

TEST(agBox, BinaryForm)
{
    // Values that a careless conversion would spoil: a fraction without an exact binary form, a
    // negative zero, a very large number and the smallest positive double. Plain equality would
    // take -0.0 for 0.0, hence the memcmp below.
    Box box({1.0 / 3, -0.0}, {1e300, 5e-324});
    // Installed after the box was built, so the box's own blocks stay out of the balance checked
    // at the end while it is still alive.
    agCountingHooks hooks;
    agMemoryStream stream;
    ASSERT_EQ(ag_box_write(box.box, 2, stream.handle()), 0);
    // A count of 4 bytes, then two corners of two doubles: 36 bytes.
    EXPECT_EQ(stream.bytes().size(), 4u + 4 * 8);
    agMemoryStream in(stream.bytes());
    ag_mmbox* back = ag_box_read(in.handle());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(std::memcmp(back->min, box.box->min, 16), 0) << "bit for bit";
    EXPECT_EQ(std::memcmp(back->max, box.box->max, 16), 0);
    ag_db_mmbox(&back, 2);

    ag_mmbox noMax = {box.box->min, nullptr};
    agMemoryStream none;
    ASSERT_EQ(ag_box_write(&noMax, 2, none.handle()), 0);
    // A box lacking a corner is written as a bare count of 0 and reads back as null, the same
    // answer as a failed read.
    EXPECT_EQ(none.bytes(), std::vector<std::uint8_t>({0, 0, 0, 0})) << "count 0";
    agMemoryStream noneIn(none.bytes());
    EXPECT_EQ(ag_box_read(noneIn.handle()), nullptr);
    EXPECT_EQ(ag_box_write(box.box, 2, nullptr), -1);
    EXPECT_EQ(ag_box_read(nullptr), nullptr);

    // A short stream at each length, and a short write at each length.
    for (std::size_t cut = 0; cut < stream.bytes().size(); ++cut) {
        agMemoryStream shortIn(std::vector<std::uint8_t>(stream.bytes().begin(), stream.bytes().begin() + cut));
        EXPECT_EQ(ag_box_read(shortIn.handle()), nullptr) << cut << " bytes";
        agMemoryStream shortOut;
        shortOut.limitWrites(cut);
        EXPECT_EQ(ag_box_write(box.box, 2, shortOut.handle()), -1) << cut << " bytes";
    }
    EXPECT_EQ(hooks.outstanding(), 0);
    EXPECT_TRUE(hooks.sizesMatched());
}

TEST(agBox, AssemblyBoxIsTheUnionOfItsParts)
{
    ag_assembly assembly = {};
    assembly.id = AG_ASSEMBLY_ID;
    ag_set_box_assy(&assembly);  // no parts: nothing happens
    assembly.box = ag_bld_mmbox(3);
    ag_part* part = static_cast<ag_part*>(ag_create(AG_PART_ID));
    // A ring of one must point to itself, or the walk over the parts would run into a null link.
    part->next = part->prev = part;
    assembly.part0 = part;
    ag_set_box_assy(&assembly);
    EXPECT_EQ(ag_q_box_valid(assembly.box), 0) << "parts without shells leave the union as it was";

    // Two parts whose outer shells have boxes; a part's further shells add nothing.
    ag_part* second = static_cast<ag_part*>(ag_create(AG_PART_ID));
    second->next = second->prev = part;
    part->next = part->prev = second;
    const double lo1[] = {0, 0, 0}, hi1[] = {1, 2, 3}, lo2[] = {-1, 1, 1}, hi2[] = {0.5, 5, 2};
    const double far[] = {100, 100, 100};
    part->oshell = ag_bld_sh(nullptr, nullptr, part, 0, nullptr);
    second->oshell = ag_bld_sh(nullptr, nullptr, second, 0, nullptr);
    ag_bld_sh(nullptr, second->oshell, second, 0, nullptr);
    ag_box_set(part->oshell, lo1, hi1);
    ag_box_set(second->oshell, lo2, hi2);
    // If this further shell were taken in, the maxima would jump to 100.
    ag_box_set(second->oshell->next, far, far);
    ag_set_box_assy(&assembly);
    // Per axis, the lower of the two lows and the higher of the two highs: y runs from min(0, 1)
    // to max(2, 5).
    const double lo[] = {-1, 0, 0}, hi[] = {1, 5, 3};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(assembly.box->min[i], lo[i]) << i;
        EXPECT_EQ(assembly.box->max[i], hi[i]) << i;
    }
    // Each part becomes a ring of its own again, so that deleting one leaves no link to it in the
    // other.
    part->next = part->prev = part;
    second->next = second->prev = second;
    ag_delete(&part);
    ag_delete(&second);
    // The assembly lives on the stack and never goes through ag_delete, so its box is released by
    // hand.
    ag_db_mmbox(&assembly.box, 3);
}

} // namespace
