#pragma once

// The hue wheel's spacing of hues: a piecewise linear map between a position
// angle on the wheel (radians) and a hue (degrees) through thirteen points at
// every π/6, in which hues 0 to 60 take the first third of the wheel.  Whole
// turns beyond one carry over as whole turns of hue, and back.
class qoColorUtil
{
public:
    static double getHueFromAngle(double angle);
    static double getAngleFromHue(double hue);
};
