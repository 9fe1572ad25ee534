/*
 * Checks the rounding helper and the rectangle's containment, intersection, union and emptiness,
 * mostly through tables whose values lie on or just beside an edge.
 */
#include <gtest/gtest.h>

#include "qoUIRectangle.h"
#include "qoUIRound.h"

namespace {

using qoLinear::Point2;
using qoUI::Rectangle;

TEST(Round, HalvesGoAwayFromZero)
{
    // 2.5 tells this rule from rounding to even, which gives 2, and -2.5 tells it from adding a
    // half and taking the floor, which gives -2.
    const struct
    {
        double in;
        int out;
    } cases[] = {
        {0.5, 1}, {-0.5, -1}, {2.5, 3}, {-2.5, -3}, {-0.4, 0}, {0.4, 0}, {1.49, 1}, {-1.6, -2}, {0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qoUI::round(c.in), c.out) << c.in;
}

TEST(Rectangle, ContainsIsHalfOpen)
{
    const Rectangle r(1, 2, 10, 20); // right edge x 11, top edge y 22
    const struct
    {
        const char* name;
        Point2 p;
        bool inside;
    } points[] = {
        {"left edge", {1, 12}, true},       {"bottom edge", {5, 2}, true},
        {"right edge", {11, 12}, false},    {"top edge", {5, 22}, false},
        {"origin corner", {1, 2}, true},    {"far corner", {11, 22}, false},
        {"just inside far", {10.99, 21.99}, true}, {"left of it", {0.99, 12}, false},
    };
    for (const auto& c : points)
        EXPECT_EQ(r.contains(c.p), c.inside) << c.name;

    EXPECT_FALSE(r.contains(r)) << "a rectangle does not contain itself";
    // The far corner decides: here it is (7, 8), inside, while a width of 9 puts it at x 11, which
    // is already outside.
    EXPECT_TRUE(r.contains(Rectangle(2, 3, 5, 5)));
    EXPECT_FALSE(r.contains(Rectangle(2, 3, 9, 5))) << "far corner on the right edge";
}

TEST(Rectangle, Intersect)
{
    const Rectangle a(0, 0, 10, 10);
    // Preset as the output, so the cases without an overlap also prove that a false result leaves
    // it unwritten. Touching edges count as no overlap.
    const Rectangle untouched(-7, -7, 7, 7);
    const struct
    {
        const char* name;
        Rectangle b;
        bool overlaps;
        Rectangle out;
    } cases[] = {
        {"overlap", {5, -3, 10, 6}, true, {5, 0, 5, 3}},
        {"inside", {2, 3, 4, 5}, true, {2, 3, 4, 5}},
        {"touching on the right", {10, 0, 5, 5}, false, untouched},
        {"touching on the top", {0, 10, 5, 5}, false, untouched},
        {"touching on the left", {-5, 2, 5, 5}, false, untouched},
        {"touching below", {2, -5, 5, 5}, false, untouched},
        {"apart", {20, 20, 1, 1}, false, untouched},
    };
    for (const auto& c : cases) {
        Rectangle out = untouched;
        EXPECT_EQ(a.intersect(c.b, out), c.overlaps) << c.name;
        EXPECT_EQ(out, c.out) << c.name;
        // Swapping the two rectangles must change neither the result nor the output.
        Rectangle reversed = untouched;
        EXPECT_EQ(c.b.intersect(a, reversed), c.overlaps) << c.name << " (reversed)";
        EXPECT_EQ(reversed, c.out) << c.name << " (reversed)";
    }
}

TEST(Rectangle, UnionAndEmptiness)
{
    Rectangle out;
    EXPECT_TRUE(Rectangle(1, 1, 0, 0).unionRect(Rectangle(4, 5, 0, 0), out)) << "two empty ones apart";
    EXPECT_EQ(out, Rectangle(1, 1, 3, 4));
    // The result tells whether the union has any extent, not whether an input had: the two points
    // above span 3 by 4 and give true.
    EXPECT_FALSE(Rectangle(2, 2, 0, 0).unionRect(Rectangle(2, 2, 0, 0), out)) << "two empty ones at one place";
    EXPECT_EQ(out, Rectangle(2, 2, 0, 0)) << "always written";
    EXPECT_TRUE(Rectangle(0, 0, 2, 2).unionRect(Rectangle(-3, 1, 1, 5), out));
    EXPECT_EQ(out, Rectangle(-3, 0, 5, 6));

    EXPECT_FALSE(Rectangle(0, 0, 0, 10).isEmpty()) << "a line is not empty";
    EXPECT_FALSE(Rectangle(0, 0, 10, 0).isEmpty());
    // Both sides must be nearly zero, judged by magnitude, so a tiny negative height counts too. A
    // side of 1e-11 is already too long.
    EXPECT_TRUE(Rectangle(3, 3, 1e-13, -1e-13).isEmpty());
    EXPECT_FALSE(Rectangle(0, 0, 1e-11, 0).isEmpty());
}

} // namespace
