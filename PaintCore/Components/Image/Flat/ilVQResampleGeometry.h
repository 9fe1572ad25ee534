#pragma once

#include <algorithm>
#include <cmath>

// Where a source rectangle lands after the flat memory image's scaling and
// rotation about its pivot, shared by the target-size computation and the
// rotated reads so that both give the same box.
namespace ilVQGeometry {

// Degrees to radians as the rotated reads have always converted them.
constexpr double kRadiansPerDegree = 0.017453292942065223;

// Scaling is done in single precision, like the factors themselves, so that
// the box agrees with the scaled reads' extents (10 pixels at 0.3f cover 3, not
// 4); the rotation's sine and cosine are double.
struct Transform
{
    float sx, sy, px, py;
    double cosA, sinA;

    Transform(float scaleX, float scaleY, float pivotX, float pivotY, double degrees)
        : sx(scaleX), sy(scaleY), px(pivotX), py(pivotY), cosA(std::cos(degrees * kRadiansPerDegree)),
          sinA(std::sin(degrees * kRadiansPerDegree))
    {
    }

    // Source point to scaled, rotated space; the pivot lands at (px sx, py sy).
    void land(float cx, float cy, double& outX, double& outY) const
    {
        const float X = (cx - px) * sx, Y = (cy - py) * sy;
        outX = cosA * X - sinA * Y + px * sx;
        outY = sinA * X + cosA * Y + py * sy;
    }
};

// The landed corners of (x, y) .. (x + w, y + h): the first is where (x, y)
// lands, then the extremes over all four.
struct LandedBox
{
    double firstX, firstY, minX, minY, maxX, maxY;

    LandedBox(const Transform& t, float x, float y, float w, float h)
    {
        const float cx[4] = {x, x + w, x, x + w};
        const float cy[4] = {y, y, y + h, y + h};
        t.land(cx[0], cy[0], firstX, firstY);
        minX = maxX = firstX;
        minY = maxY = firstY;
        for (int k = 1; k < 4; ++k) {
            double lx, ly;
            t.land(cx[k], cy[k], lx, ly);
            minX = std::min(minX, lx);
            maxX = std::max(maxX, lx);
            minY = std::min(minY, ly);
            maxY = std::max(maxY, ly);
        }
    }
};

} // namespace ilVQGeometry
