#pragma once

#include <algorithm>
#include <cmath>

// Where a source rectangle lands after the flat memory image's scaling and
// rotation about its pivot, shared by the target-size computation and the
// rotated reads so that both give the same box.
namespace ilVQGeometry {

// Degrees to radians as the rotated reads have always converted them.
constexpr double kRadiansPerDegree = 0.017453292942065223;

struct Transform
{
    double sx, sy, px, py, cosA, sinA;

    Transform(double scaleX, double scaleY, double pivotX, double pivotY, double degrees)
        : sx(scaleX), sy(scaleY), px(pivotX), py(pivotY), cosA(std::cos(degrees * kRadiansPerDegree)),
          sinA(std::sin(degrees * kRadiansPerDegree))
    {
    }

    // Source point to scaled, rotated space; the pivot lands at (px sx, py sy).
    void land(double cx, double cy, double& outX, double& outY) const
    {
        const double X = (cx - px) * sx, Y = (cy - py) * sy;
        outX = cosA * X - sinA * Y + px * sx;
        outY = sinA * X + cosA * Y + py * sy;
    }
};

// The landed corners of (x, y) .. (x + w, y + h): the first is where (x, y)
// lands, then the extremes over all four.
struct LandedBox
{
    double firstX, firstY, minX, minY, maxX, maxY;

    LandedBox(const Transform& t, double x, double y, double w, double h)
    {
        const double cx[4] = {x, x + w, x, x + w};
        const double cy[4] = {y, y, y + h, y + h};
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
