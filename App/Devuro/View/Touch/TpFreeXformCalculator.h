#pragma once

#include <functional>

// The canvas view transform that two moving fingers make: the canvas point
// under the first finger stays under it, the scale follows the fingers'
// distance and, when allowed, the rotation their angle (snapped to 0 and 180
// within 3 degrees).  Changes are reported only above 2 pixels of offset, 1 %
// of scale or 1 degree.
class TpFreeXformCalculator
{
public:
    struct Point
    {
        float x = 0, y = 0;
    };
    struct Transform
    {
        float offsetX = 0, offsetY = 0, scale = 1, rotation = 0, centreX = 0, centreY = 0;
    };

    // clamp limits the scale (none: unlimited).
    void init(const Transform& start, Point first, Point second, bool rotationAllowed,
              std::function<void(float&)> clamp = {});
    // The transform for the fingers' new points; true when it differs enough
    // from the last reported one, which it then becomes.
    bool update(Point first, Point second);
    const Transform& get() const { return m_current; }

private:
    Transform m_start, m_current, m_reported;
    Point m_first, m_second;
    float m_startDistance = 0;
    bool m_rotationAllowed = false;
    std::function<void(float&)> m_clamp;
};
