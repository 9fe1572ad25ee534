// The hue wheel's spacing: angles at the thirteen points and between them, turns
// beyond one in either direction, and the two maps undoing each other.

#include <gtest/gtest.h>

#include <cmath>

#include "qoColorUtil.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
}

TEST(HueMap, AnglesGiveTheHuesOfTheWheel)
{
    // Points lie pi/6 apart and hues between them run straight: pi/4 gives 28.5, and one turn plus
    // pi/6 gives 360 + 23 = 383. A negative angle is taken a turn back: -pi/6 stands at the point
    // 11pi/6, so 323 - 360 = -37.
    const struct { double angle, hue; } cases[] = {
        {kPi / 2, 47}, {kPi, 117}, {kPi / 4, 28.5}, {-kPi / 6, -37}, {2 * kPi + kPi / 6, 383},
        {0, 0}, {2 * kPi, 360}, {2 * kPi / 3, 60}, {11 * kPi / 6, 323},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(qoColorUtil::getHueFromAngle(c.angle), c.hue, 1e-9) << c.angle;
}

TEST(HueMap, HuesGiveTheAnglesOfTheWheel)
{
    const struct { double hue, angle; } cases[] = {
        {60, 2 * kPi / 3}, {0, 0},           {360, 2 * kPi}, {117, kPi},
        {28.5, kPi / 4},   {-37, -kPi / 6}, {383, 2 * kPi + kPi / 6},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(qoColorUtil::getAngleFromHue(c.hue), c.angle, 1e-9) << c.hue;
}

TEST(HueMap, TheMapsUndoEachOtherAndHugeValuesComeBack)
{
    // 20000 steps put over 1600 samples between neighbouring points, so a slip in a single stretch
    // shows.
    for (int i = 0; i < 20000; ++i) {
        const double angle = 2 * kPi * i / 20000;
        EXPECT_NEAR(qoColorUtil::getAngleFromHue(qoColorUtil::getHueFromAngle(angle)), angle, 1e-9) << angle;
        const double hue = 360.0 * i / 20000;
        EXPECT_NEAR(qoColorUtil::getHueFromAngle(qoColorUtil::getAngleFromHue(hue)), hue, 1e-9) << hue;
    }
    // Taking 2pi from 1e300 leaves the double unchanged, so a loop of subtractions would never
    // end.
    EXPECT_TRUE(std::isfinite(qoColorUtil::getHueFromAngle(1e300))) << "no turn-by-turn loop";
    EXPECT_TRUE(std::isfinite(qoColorUtil::getAngleFromHue(-1e300)));
}
