#pragma once

// The pen's lean as the pen events carry it.
struct TpTabletTilt
{
    float altitude;  // degrees above the tablet, 90 upright
    float direction; // degrees from the view's +x towards +y, 0 up to 360

    // From the tilt vector (each part -1 to 1, y up); a vector longer than 1
    // lies flat.
    static TpTabletTilt fromVector(double tx, double ty);
    // From Qt's tilt angles in degrees, whose y axis points down.
    static TpTabletTilt fromQtTilt(double xTiltDegrees, double yTiltDegrees);
};
