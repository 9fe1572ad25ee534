/*
 * Reduces a pen's lean to two angles. Qt's tilt angles become a tilt vector through their sines
 * and then take the same path as a native vector.
 */
#include "TpTabletTilt.h"

#include <algorithm>
#include <cmath>

TpTabletTilt TpTabletTilt::fromVector(double tx, double ty)
{
    const double length = std::sqrt(tx * tx + ty * ty);
    TpTabletTilt tilt;
    // The clamp keeps acos within its domain, where a longer vector would give NaN; a length of
    // 0.5 gives 60 degrees.
    tilt.altitude = static_cast<float>(std::acos(std::min(length, 1.0)) * 57.29578);
    float direction = static_cast<float>(std::atan2(ty, tx) * 57.29578);
    while (direction >= 360)
        direction -= 360;
    while (direction < 0)
        direction += 360;
    tilt.direction = direction;
    return tilt;
}

TpTabletTilt TpTabletTilt::fromQtTilt(double xTiltDegrees, double yTiltDegrees)
{
    const double toRadians = 3.14159265358979323846 / 180.0;
    return fromVector(std::sin(xTiltDegrees * toRadians), -std::sin(yTiltDegrees * toRadians));
}
