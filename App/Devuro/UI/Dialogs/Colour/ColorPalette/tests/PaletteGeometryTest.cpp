/*
 * Checks the palette's pure geometry functions one at a time, without a pane or picker object.
 * Most tests run a table of named cases through a function and print the case on failure, so a new
 * boundary is added as a row. Offsets are measured from the palette's centre with y pointing up,
 * while frames and origins are screen positions of a lower left corner. The numbers fix one layout
 * throughout: a diamond reaching 34 from the centre, a ring from 37 to 56, and a picker cell of
 * 150 by 175.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TpColorPaletteGeometry.h"

namespace G = TpColorPaletteGeometry;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Turns polar into Cartesian offsets, with degrees running counter-clockwise from the right
// because y points up.
G::Offset at(double degrees, double radius)
{
    const double a = degrees * kPi / 180;
    return {std::cos(a) * radius, std::sin(a) * radius};
}

} // namespace

// Both ring edges count as ring. The diamond is bounded by |dx| + |dy| <= 34, not by a radius:
// (20, 20) sums to 40 and lies outside, and its distance of about 28.3 is also short of the ring's
// 37.
TEST(PaletteGeometry, APressStartsTheRingInsideItsBandAndTheDiamondInsideItsEdges)
{
    struct Case
    {
        const char* name;
        G::Offset p;
        G::Gesture expected;
    } const cases[] = {
        {"just inside the ring's inner edge", {36.9, 0}, G::Gesture::kNone},
        {"on the ring's inner edge", {37, 0}, G::Gesture::kRing},
        {"on the ring's outer edge", {56, 0}, G::Gesture::kRing},
        {"just outside the ring", {56.1, 0}, G::Gesture::kNone},
        {"the ring straight below", {0, -40}, G::Gesture::kRing},
        {"the diamond's right vertex", {34, 0}, G::Gesture::kDiamond},
        {"the diamond's lowest vertex", {0, -34}, G::Gesture::kDiamond},
        {"the centre", {0, 0}, G::Gesture::kDiamond},
        {"between diamond and ring on the diagonal", {20, 20}, G::Gesture::kNone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(G::gestureAt(c.p), c.expected) << c.name;
}

TEST(PaletteGeometry, TheRingSpacesHuesByItsThirteenPointsAndHasNoHueAtTheCentre)
{
    struct Case
    {
        // Hues run linearly within each 30 degree sector but unevenly from one sector to the next.
        // 45 degrees is midway between the points at 30 and 60 and so gets the mean of their hues,
        // 28.5. 195 degrees is midway between 117 at 180 and 191 at 210, which gives 154.
        double degrees, hue;
    } const cases[] = {{0, 0}, {45, 28.5}, {90, 47}, {180, 117}, {195, 154}, {330, 323}};
    for (const Case& c : cases) {
        const std::optional<double> hue = G::ringHue(at(c.degrees, 45));
        ASSERT_TRUE(hue) << c.degrees;
        EXPECT_NEAR(*hue, c.hue, 1e-9) << c.degrees;
    }
    // Straight down lies at 270 degrees, not at −90 (which has no sector).
    EXPECT_NEAR(*G::ringAngle({0, -40}), 3 * kPi / 2, 1e-12);
    // The centre has no angle, so the result is empty and callers must test it before
    // dereferencing.
    EXPECT_FALSE(G::ringHue({0, 0}));
    // The marker of a hue sits on the hue's angle, 46 from the centre.
    for (double hue : {0.0, 28.5, 117.0, 154.0, 300.0}) {
        const G::Offset m = G::ringMarker(hue);
        EXPECT_NEAR(std::hypot(m.dx, m.dy), G::kMarkerRadius, 1e-9) << hue;
        EXPECT_NEAR(*G::ringHue(m), hue, 1e-9) << hue;
    }
}

// Lightness is (dy + 34) / 68, and saturation is the position across the row, whose half width is
// 34 - |dy|. For (-8.5, -17) the half width is 17, so s = (-8.5 + 17) / 34 = 0.25 and l = 17 / 68
// = 0.25. At the top and bottom vertices the row has no width, and s is set to 0.5 instead of
// dividing by zero.
TEST(PaletteGeometry, TheDiamondMapsLightnessUpAndSaturationAcrossEachRow)
{
    struct Case
    {
        const char* name;
        G::Offset p;
        double s, l;
    } const cases[] = {
        {"right vertex", {34, 0}, 1, 0.5},
        {"left vertex", {-34, 0}, 0, 0.5},
        {"lowest vertex", {0, -34}, 0.5, 0},
        {"highest vertex", {0, 34}, 0.5, 1},
        {"centre", {0, 0}, 0.5, 0.5},
        {"right edge of a high row", {17, 17}, 1, 0.75},
        {"middle of a low row", {-8.5, -17}, 0.25, 0.25},
    };
    for (const Case& c : cases) {
        const G::SatLight sl = G::diamondSatLight(c.p);
        EXPECT_NEAR(sl.s, c.s, 1e-12) << c.name;
        EXPECT_NEAR(sl.l, c.l, 1e-12) << c.name;
        if (c.l > 0 && c.l < 1) { // the marker of s and l is the point again
            const G::Offset m = G::diamondMarker(sl);
            EXPECT_NEAR(m.dx, c.p.dx, 1e-9) << c.name;
            EXPECT_NEAR(m.dy, c.p.dy, 1e-9) << c.name;
        }
    }
}

// An outside point close to an axis in angle goes to that vertex; other outside points are scaled
// towards the centre until |dx| + |dy| is 34. (20, 20) sums to 40, so it is scaled by 34 / 40 to
// (17, 17), although its distance from the centre is below 34.
TEST(PaletteGeometry, ADragOutsideTheDiamondSnapsToAVertexOrOntoTheEdge)
{
    struct Case
    {
        const char* name;
        G::Offset p, expected;
    } const cases[] = {
        {"inside stays", {10, -12}, {10, -12}},
        {"3.4 degrees from the right vertex", {50, 3}, {34, 0}},
        {"near the top vertex", {-2, 60}, {0, 34}},
        {"near the left vertex, above", {-60, 4}, {-34, 0}},
        {"near the lowest vertex", {3, -80}, {0, -34}},
        {"on the diagonal", {30, 30}, {17, 17}},
        {"outside the edge but within 34", {20, 20}, {17, 17}},
    };
    for (const Case& c : cases) {
        const G::Offset f = G::fixPointIntoDiamond(c.p);
        EXPECT_NEAR(f.dx, c.expected.dx, 1e-9) << c.name;
        EXPECT_NEAR(f.dy, c.expected.dy, 1e-9) << c.name;
    }
    // Eight degrees off a vertex is beyond the snap: along the ray onto the edge.
    const G::Offset off = at(8, 60), f = G::fixPointIntoDiamond(off);
    EXPECT_NEAR(std::fabs(f.dx) + std::fabs(f.dy), G::kDiamondHalf, 1e-9);
    // An unchanged slope shows that the point moved along its own ray and not straight down or
    // across onto the edge.
    EXPECT_NEAR(f.dy / f.dx, off.dy / off.dx, 1e-9);
}

TEST(PaletteGeometry, TheLibrariesGoWhereTheScreenHasRoom)
{
    struct Case
    {
        const char* name;
        bool flat, roomBelow, gradient, roomRight;
        // The key is a sum of flags: 1 for the picker, 2 flat library, 4 gradient library, 16
        // left, 32 above, 64 right, 128 below. Below and right with both libraries is 1 + 2 + 4 +
        // 64 + 128 = 199. The sideways flags appear only with the gradient library, so the flat
        // one alone gives 35 or 131 even when there is room to the right.
        int key;
        // Cells 0 and 1 are the lower row, left to right, and 2 and 3 the upper row. The flat
        // library shares the picker's column and the gradient library its row.
        std::array<int, 4> cells;
        int pickerCell;
    } const cases[] = {
        {"picker alone", false, true, false, true, 1, {{G::kPicker, 0, 0, 0}}, 0},
        {"flat above", true, false, false, true, 35, {{G::kPicker, 0, G::kFlatLibrary, 0}}, 0},
        {"flat below", true, true, false, true, 131, {{G::kFlatLibrary, 0, G::kPicker, 0}}, 2},
        {"above and right", true, false, true, true, 103, {{G::kPicker, G::kGradientLibrary, G::kFlatLibrary, 0}}, 0},
        {"below and right", true, true, true, true, 199, {{G::kFlatLibrary, 0, G::kPicker, G::kGradientLibrary}}, 2},
        {"above and left", true, false, true, false, 55, {{G::kGradientLibrary, G::kPicker, 0, G::kFlatLibrary}}, 1},
        {"below and left", true, true, true, false, 151, {{0, G::kFlatLibrary, G::kGradientLibrary, G::kPicker}}, 3},
    };
    for (const Case& c : cases) {
        const int key = G::arrangementKey(c.flat, c.roomBelow, c.gradient, c.roomRight);
        EXPECT_EQ(key, c.key) << c.name;
        const G::Arrangement a = G::arrangementFor(key);
        EXPECT_EQ(a.cells, c.cells) << c.name;
        EXPECT_EQ(a.pickerCell, c.pickerCell) << c.name;
    }
    // A gradient library without the flat one is never asked for: the picker
    // stays alone.
    EXPECT_EQ(G::arrangementFor(G::arrangementKey(false, true, true, true)).cells,
              (std::array<int, 4>{{G::kPicker, 0, 0, 0}}));
    // A library's offset inside its cell depends on its side of the picker: the flat one differs
    // in dy between below (199) and above (35), the gradient one in dx between right (199) and
    // left (55).
    EXPECT_EQ(G::partPlace(G::kFlatLibrary, 199).dy, 10);
    EXPECT_EQ(G::partPlace(G::kFlatLibrary, 35).dy, -12);
    EXPECT_EQ(G::partPlace(G::kGradientLibrary, 199).dx, 5);
    EXPECT_EQ(G::partPlace(G::kGradientLibrary, 55).dx, 26);
}

// The origin is the point less half the picker's size, 75 and 87.5, truncated and then held inside
// the screen. 500.7 gives 425.7 and so 425, where rounding would give 426. The screen starts at y
// = 40 and ends at 800, so the highest origin is 800 - 175 = 625.
TEST(PaletteGeometry, ThePickerIsCentredOnItsPointAndKeptOnTheWorkScreen)
{
    const G::Frame screen{0, 40, 1280, 760};
    struct Case
    {
        const char* name;
        double x, y, ox, oy;
    } const cases[] = {
        {"room everywhere, truncated", 500.7, 400.9, 425, 313},
        {"past the left edge", 20, 400, 0, 312},
        {"past the right edge", 1270, 400, 1130, 312},
        {"below the bottom", 500, 50, 425, 40},
        {"above the top", 500, 790, 425, 625},
    };
    for (const Case& c : cases) {
        const G::Offset o = G::pickerOrigin(c.x, c.y, screen);
        EXPECT_EQ(o.dx, c.ox) << c.name;
        EXPECT_EQ(o.dy, c.oy) << c.name;
    }
}

TEST(PaletteGeometry, ThePickerKeepsItsPlaceWhateverTheArrangement)
{
    const G::Offset picker{400, 300};
    struct Case
    {
        const char* name;
        G::Offset corner;
        int oldCell, newCell;
        // Decides what the corner means. With fromSwitch false it is the picker's own corner and
        // oldCell has no effect, as the third case shows. With it true it is the whole pane's
        // corner, and the old cell's offset is added first: (250, 125) in cell 3 becomes (250 +
        // 150, 125 + 175) = (400, 300).
        bool flat, gradient, fromSwitch;
        G::Frame expected;
    } const cases[] = {
        {"shown below and right", picker, 0, 2, true, true, false, {400, 125, 300, 350}},
        {"shown above and left", picker, 0, 1, true, true, false, {250, 300, 300, 350}},
        {"shown again below and right", picker, 2, 2, true, true, false, {400, 125, 300, 350}},
        {"flat above only", picker, 0, 0, true, false, false, {400, 300, 150, 350}},
        {"switched off from the upper right", {250, 125}, 3, 0, false, false, true, {400, 300, 150, 175}},
        {"switched off from the lower right", {250, 300}, 1, 0, false, false, true, {400, 300, 150, 175}},
    };
    for (const Case& c : cases) {
        const G::Frame f = G::arrangedFrame(c.corner, c.oldCell, c.newCell, c.flat, c.gradient, c.fromSwitch);
        EXPECT_EQ(f.x, c.expected.x) << c.name;
        EXPECT_EQ(f.y, c.expected.y) << c.name;
        EXPECT_EQ(f.width, c.expected.width) << c.name;
        EXPECT_EQ(f.height, c.expected.height) << c.name;
    }
}

// A tick is 10 ms. Up to tick 25 the opacity stays 1, then it is (40 - ticks) / 15, so tick 30
// gives 10 / 15. Tick 40 reports close together with opacity 1, not 0, which leaves the pane
// opaque for its next showing.
TEST(PaletteGeometry, TheFadeWaitsAQuarterSecondThenFadesOverFifteenTicks)
{
    struct Case
    {
        int ticks;
        double opacity;
        bool close;
    } const cases[] = {{0, 1, false}, {25, 1, false}, {26, 14.0 / 15, false}, {30, 10.0 / 15, false},
                       {39, 1.0 / 15, false}, {40, 1, true}};
    for (const Case& c : cases) {
        const G::FadeStep s = G::fadeAfter(c.ticks);
        EXPECT_NEAR(s.opacity, c.opacity, 1e-12) << c.ticks;
        EXPECT_EQ(s.close, c.close) << c.ticks;
    }
}
